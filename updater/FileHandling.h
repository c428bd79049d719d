// File routines of the update assistant: writing a downloaded file and
// copying the update into the update folder, each failure seen at once and
// raised as the runtime's error with the file and the system's reason.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/StagedFile.h"

namespace verscout {

// The bytes of the plain file `path` (a link is followed to it), "" when
// it cannot be opened or is no plain file. A version file lies in a folder
// that others may write: a pipe or a device put at its name is never read
// (a pipe would hold the run for ever, a device never end).
std::string ReadPlainFileBytes(const std::string& path);

// Writes `bytes` as the whole file `path`, replacing it. Every write and
// the closing are checked, so a full disk shows here, also for a body so
// small that it would reach the disk only when the file is closed; a file
// that could not be written whole is removed. Raises "Disk full" (61),
// "Permission denied" (70), "Path not found" (76) or "Path/File access
// error" (75), described as the path, ": " and the system's reason (or,
// for a file that another put in its place meanwhile, that).
void WriteWholeFile(const std::string& path, std::string_view bytes);

// A file written from its start in chunks, as they come, through a buffer
// of 64 KB; every write and the closing are checked. The first
// failure is kept: Append then refuses every chunk, and Close raises it as
// WriteWholeFile does and removes the file. A writer that is not closed
// removes its file.
class FileWriter {
 public:
  // Replaces the file `path` with an empty one.
  explicit FileWriter(std::string path);
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  // False once a write has failed.
  bool Append(std::string_view bytes);
  bool Failed() const { return m_error != 0; }
  // Writes what is buffered and closes the file; raises the first failure.
  void Close();

 private:
  bool Flush();

  std::string m_path;
  int m_fd = -1;
  int m_error = 0;
  std::string m_buffer;
};

struct FileCopy {
  std::string source;
  std::string dest;
};

// The description of a file error that these routines raised, in English
// for the log: `description` is the one in the assistant's language (as
// Err() holds it); any other description comes back as it is.
std::string FileErrorInEnglish(const std::string& description);

// Renames a file over another; 0 or the system's error code.
using RenameFile = shell::RenameFunction;
int SystemRename(const std::string& from, const std::string& to);

// Copies each source over its destination so that the destinations change
// together, all or none. The update folder may be written by others: the
// files of the copy are named with a token nobody can guess
// (dest & "." & stage & "-" & token), made exclusively and never opened
// through a link, and each rename checks that the name still holds the
// file it made (shell/StagedFile.h):
// 1. every copy is staged beside its destination as its ".part" file (a
//    second name of the source where source and destination lie on one
//    file system, else a copy), with the group and mode the folder passes
//    on, flushed to the disk, and, once all are whole, renamed to its
//    ".new" file;
// 2. every destination that is a plain file is kept as its ".prev" file (a
//    second name of the same file, else a copy); anything else at its
//    name (a link, a pipe, a device that another put there) is no update
//    to keep and is replaced by the rename;
// 3. the ".new" files are renamed over the destinations, each checked to
//    be in place; when one fails, the destinations renamed before it get
//    their ".prev" back (or go, when there was none);
// 4. the ".prev" files go.
// On a failure the destinations are as they were and no file of the copy is
// left; the error is raised as WriteWholeFile raises it, naming the file
// that failed. Only when a destination cannot be put back either, the
// copy is left to be finished (CompleteInterruptedCopy) and `partly` is
// set. `rename` renames a file (the system's rename, unless a test says).
void CopyFilesTogether(const std::vector<FileCopy>& copies, bool& partly, const RenameFile& rename = SystemRename);

// What an interrupted CopyFilesTogether of this user left beside the
// destinations `dests` (which lie in one folder), in the order they were
// copied (a process killed in the middle, or a rename that failed and
// could not be undone), copy by copy (by token; files named without a
// token, as an older version named them, count as one copy). Only plain
// files of this user count: what another user's run left, or another put
// under such a name, is not touched. While the first's ".part" file is
// left, the copying may not have ended and nothing was renamed over a
// destination: the copy is undone (its files removed). Otherwise every
// copy was whole: the copy is finished (what is left of it renamed over the
// destinations with `rename`). The ".prev" files go once the destinations
// are whole. What was done, in English for the log: "finished", "undone",
// or "" when nothing was left. When a rename fails, the error is raised as
// WriteWholeFile raises it, naming the destination, and what is left (the
// ".prev" files too) stays for the next run.
std::string CompleteInterruptedCopy(const std::vector<std::string>& dests, const RenameFile& rename = SystemRename);

}  // namespace verscout
