// A file written into a folder that others may write (a shared update
// folder, the folder of the clients' configuration file), so that another
// user of that folder can neither make the program write through a name he
// prepared nor slip something else in under the file's name, and so that
// a failure is seen as one:
// - the file is made beside its target under a name nobody can guess or
//   take first: target & "." & tag & "-" & a random token, created
//   exclusively (O_CREAT | O_EXCL | O_NOFOLLOW: a link or anything else at
//   that name makes the creation fail; it is never followed), or made a
//   second name of an existing file with link(2), which never replaces
//   either;
// - it gets the group and mode the folder passes on (FolderSharing);
// - once written it is flushed to the disk and closed, each step checked;
// - it is renamed over the target: a rename replaces a link at the target
//   instead of writing through it. Every rename first checks that the name
//   still holds this file (whoever may write the folder may rename in it),
//   and the target is checked once the file is in place;
// - a file that is not committed (or kept) is removed when the object goes.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

namespace shell {

// Renames `from` to `to`; 0 or the system's error code.
using RenameFunction = std::function<int(const std::string& from, const std::string& to)>;
int SystemRename(const std::string& from, const std::string& to);

// Writes all of `bytes` to the open file `fd`, again after an interrupted
// write; 0 or the system's error code.
int WriteAll(int fd, std::string_view bytes);

// A token of 12 letters and digits from the system's random source.
std::string UnguessableToken();

// Where a file lies: its device and number.
struct FileIdentity {
  dev_t device = 0;
  ino_t number = 0;
  bool operator==(const FileIdentity&) const = default;
};
// What `path` itself names (a link is not followed); false when nothing.
bool IdentityOf(const std::string& path, FileIdentity& identity);

class StagedFile {
 public:
  // Stages a new, empty file for `target`, open for writing, under
  // target & "." & tag & "-" & token (a new token when none is given; files
  // staged together may share one). With `linkFrom`, the staged file is
  // made a second name of that file instead, where the two lie on one file
  // system and the file can take the folder's group; where it cannot,
  // the staged file is a new, empty one (Linked() false) for a copy.
  explicit StagedFile(std::string target, const std::string& tag = "tmp", const std::string& token = {},
                      const std::string& linkFrom = {});
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // The first failure: 0, the system's error code or ERROR_FILE_REPLACED.
  int Error() const { return m_error; }
  // Where the staged file lies now.
  const std::string& Path() const { return m_path; }
  const std::string& Target() const { return m_target; }
  // Whether it is a second name of the `linkFrom` file.
  bool Linked() const { return m_linked; }
  // The open file, -1 once finished (or failed).
  int Fd() const { return m_fd; }
  FileIdentity Identity() const { return m_identity; }

  // Appends `bytes`; false once a write has failed.
  bool Write(std::string_view bytes);
  // Copies the rest of the open file `from` into it; false on a failure.
  bool CopyFrom(int from);
  // Flushes the file to the disk and closes it; 0 or the first failure.
  int Finish();
  // Renames the staged file to `name` in the same folder, once the name it
  // has still holds it; 0 or the failure (ERROR_FILE_REPLACED when
  // something else lies there now).
  int RenameTo(const std::string& name, const RenameFunction& rename = SystemRename);
  // Finishes the file, renames it over the target and checks that the
  // target is this file; 0 or the first failure. The rename is made
  // durable (the folder flushed).
  int Commit(const RenameFunction& rename = SystemRename);
  // Whether `path` names this file.
  bool Holds(const std::string& path) const;
  // Leaves the file where it lies when the object goes.
  void Keep() { m_keep = true; }

 private:
  void Fail(int error) {
    if (m_error == 0) m_error = error;
  }
  bool MakeLinked(const std::string& source);
  void MakeNew();

  std::string m_target;
  std::string m_path;
  int m_fd = -1;
  // The file stays open from its making to the object's end, also once
  // finished: while it is open no other file can get its number, so a
  // file put in its place after it was removed is never taken for it.
  int m_held = -1;
  int m_error = 0;
  FileIdentity m_identity;
  bool m_linked = false;
  bool m_keep = false;
  bool m_committed = false;
};

// Writes `bytes` as the whole file `path` through a StagedFile: the file
// is either the old one or the new one whole, never written through a link
// or under a name prepared by another. 0 or the first failure.
int SaveFile(const std::string& path, std::string_view bytes);

}  // namespace shell
