#include "FileHandling.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

#include "Global.h"
#include "runtime/Error.h"
#include "runtime/SystemReason.h"
#include "shell/FolderSharing.h"
#include "shell/StagedFile.h"

namespace verscout {

namespace {

constexpr int32_t errDiskFull = 61;
constexpr int32_t errPermissionDenied = 70;
constexpr int32_t errPathFileAccess = 75;
constexpr int32_t errPathNotFound = 76;
// Writes of 64 KB: few system calls, and each write's bytes are still in
// the processor's cache when the system copies them (writes of a megabyte
// made a 200 MB update three times slower to write than curl writes it).
constexpr size_t kWriteBuffer = size_t{64} << 10;

// The description of the last file error raised on this thread, as
// shown and in English.
struct FileErrorWords {
  std::string shown;
  std::string english;
};
thread_local FileErrorWords t_lastFileError;

// The runtime's error for a system error code of a file call.
[[noreturn]] void RaiseFileError(int code, const std::string& path) {
  int32_t number = errPathFileAccess;
  switch (code) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      number = errDiskFull;
      break;
    case EACCES:
    case EPERM:
    case EROFS:
      number = errPermissionDenied;
      break;
    case ENOENT:
    case ENOTDIR:
      number = errPathNotFound;
      break;
    default:
      break;
  }
  // The reason in the assistant's language: it stands in the status list;
  // the log takes it in English.
  const auto reasonIn = [code](bool english) {
    if (code == shell::ERROR_FILE_REPLACED) {
      return english ? std::string("another file took its place while it was written")
                     : std::string("eine andere Datei hat ihren Platz eingenommen, während sie geschrieben wurde");
    }
    if (code == shell::ERROR_NOT_A_PLAIN_FILE) {
      return english ? std::string("it is not a plain file") : std::string("sie ist keine einfache Datei");
    }
    return rt::SystemReason(code, english);
  };
  t_lastFileError = {path + ": " + reasonIn(IsEnglish), path + ": " + reasonIn(true)};
  rt::Raise(number, {}, t_lastFileError.shown);
}

// A file descriptor that is closed when it goes; Close reports the
// closing's error, which is where a network file system tells that the
// data did not fit.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : m_fd(fd) {}
  ~FileDescriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return m_fd; }
  int Close() {
    const int fd = m_fd;
    m_fd = -1;
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int m_fd;
};

int OpenForWriting(const std::string& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

bool IsPlainFile(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::string ReadPlainFileBytes(const std::string& path) {
  // Opening a pipe waits for its writer unless it is opened without
  // waiting; what was opened is read only when it is a plain file.
  FileDescriptor in(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (in.Get() < 0 || !IsPlainFile(in.Get())) return {};
  std::string bytes;
  char block[8192];
  while (true) {
    const ssize_t got = ::read(in.Get(), block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    bytes.append(block, static_cast<size_t>(got));
  }
  return bytes;
}

FileWriter::FileWriter(std::string path) : m_path(std::move(path)) {
  ::unlink(m_path.c_str());
  m_fd = OpenForWriting(m_path);
  if (m_fd < 0) m_error = errno;
  m_buffer.reserve(kWriteBuffer);
}

FileWriter::~FileWriter() {
  if (m_fd < 0 && m_error == 0) return;
  if (m_fd >= 0) ::close(m_fd);
  ::unlink(m_path.c_str());
}

bool FileWriter::Flush() {
  if (m_error == 0) m_error = shell::WriteAll(m_fd, m_buffer);
  m_buffer.clear();
  return m_error == 0;
}

bool FileWriter::Append(std::string_view bytes) {
  if (m_error != 0) return false;
  if (m_buffer.size() + bytes.size() > kWriteBuffer && !Flush()) return false;
  if (bytes.size() >= kWriteBuffer) {
    m_error = shell::WriteAll(m_fd, bytes);
  } else {
    m_buffer.append(bytes);
  }
  return m_error == 0;
}

void FileWriter::Close() {
  if (m_error == 0) Flush();
  if (m_fd >= 0) {
    const int closing = ::close(m_fd) == 0 ? 0 : errno;
    if (m_error == 0) m_error = closing;
    m_fd = -1;
  }
  if (m_error != 0) {
    ::unlink(m_path.c_str());
    const int error = m_error;
    m_error = 0;
    RaiseFileError(error, m_path);
  }
}

void WriteWholeFile(const std::string& path, std::string_view bytes) {
  FileWriter file(path);
  file.Append(bytes);
  file.Close();
}

int SystemRename(const std::string& from, const std::string& to) { return shell::SystemRename(from, to); }

namespace {

constexpr const char* kPart = "part";
constexpr const char* kNew = "new";
constexpr const char* kPrev = "prev";

// The name of a file of a copy: dest & "." & stage & "-" & token (a copy
// of an older version named its files without a token: dest & "." & stage).
std::string CopyName(const std::string& dest, const char* stage, const std::string& token) {
  return dest + "." + stage + (token.empty() ? "" : "-" + token);
}

// A file this user made: a plain file of its own. Files of a copy left by
// another user's run, or put under such a name by another, are not touched.
bool OwnFile(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
}

// Stages the copy of `source` for `dest` in the destination's folder: a
// second name of the source where the file system allows, else a copy.
std::unique_ptr<shell::StagedFile> Stage(const std::string& source, const std::string& dest, const std::string& token) {
  auto staged = std::make_unique<shell::StagedFile>(dest, kPart, token, source);
  if (staged->Error() == 0 && !staged->Linked()) {
    FileDescriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.Get() < 0) RaiseFileError(errno, source);
    staged->CopyFrom(in.Get());
  }
  if (const int error = staged->Finish()) RaiseFileError(error, dest);
  return staged;
}

// Keeps the destination as its ".prev" file of the copy `token`: a second
// name of the same file (link(2) never follows a link nor replaces a
// name) where the file system allows, else a copy of it, read without
// following a link. False when there is no destination to keep.
bool KeepPrevious(const std::string& dest, const std::string& token) {
  // Only a plain file is an update to keep. A link, a pipe or a device that
  // another put at the name is replaced by the rename: a link of another
  // user can't be given a second name (the system protects it), and
  // reading a pipe would wait for ever.
  struct stat info {};
  if (::lstat(dest.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  const std::string prev = CopyName(dest, kPrev, token);
  if (::link(dest.c_str(), prev.c_str()) == 0) return true;
  FileDescriptor in(::open(dest.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  // Put there in place of the file meanwhile: as above.
  if (in.Get() < 0 && errno == ELOOP) return false;
  if (in.Get() < 0) RaiseFileError(errno, dest);
  if (!IsPlainFile(in.Get())) return false;
  shell::StagedFile copy(dest, kPrev, token);
  copy.CopyFrom(in.Get());
  if (const int error = copy.Finish()) RaiseFileError(error, dest);
  copy.Keep();
  return true;
}

}  // namespace

void CopyFilesTogether(const std::vector<FileCopy>& copies, bool& partly, const RenameFile& rename) {
  partly = false;
  // One token names the files of this copy: nobody can guess them, and the
  // next run finds them together.
  const std::string token = shell::UnguessableToken();
  std::vector<std::unique_ptr<shell::StagedFile>> staged;
  std::vector<bool> hadPrevious(copies.size(), false);
  const auto removePrevious = [&] {
    for (size_t i = 0; i < copies.size(); ++i) {
      if (hadPrevious[i]) ::unlink(CopyName(copies[i].dest, kPrev, token).c_str());
    }
  };
  try {
    for (const FileCopy& copy : copies) staged.push_back(Stage(copy.source, copy.dest, token));
    // What would make a rename fail is found before anything is renamed (a
    // link to a folder is replaced as any link is).
    for (const FileCopy& copy : copies) {
      struct stat info {};
      if (::lstat(copy.dest.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) RaiseFileError(EISDIR, copy.dest);
    }
    for (size_t i = 0; i < copies.size(); ++i) {
      if (const int error = staged[i]->RenameTo(CopyName(copies[i].dest, kNew, token), rename)) {
        RaiseFileError(error, copies[i].dest);
      }
    }
    for (size_t i = 0; i < copies.size(); ++i) hadPrevious[i] = KeepPrevious(copies[i].dest, token);
  } catch (...) {
    // The staged files go with their objects.
    removePrevious();
    throw;
  }
  for (size_t i = 0; i < copies.size(); ++i) {
    const int error = staged[i]->Commit(rename);
    if (error == 0) continue;
    // The destinations renamed so far get their old files back (the one
    // that failed too, when what was renamed there was not this copy's).
    const size_t renamed = staged[i]->Path() == copies[i].dest ? i + 1 : i;
    bool putBack = true;
    for (size_t j = 0; j < renamed; ++j) {
      const std::string& dest = copies[j].dest;
      if (hadPrevious[j]) {
        putBack = rename(CopyName(dest, kPrev, token), dest) == 0 && putBack;
        hadPrevious[j] = !putBack;
      } else if (staged[j]->Holds(dest)) {
        putBack = ::unlink(dest.c_str()) == 0 && putBack;
      }
    }
    if (putBack) {
      removePrevious();
    } else {
      // The rest stays for the next run to finish.
      for (const auto& file : staged) file->Keep();
      partly = true;
    }
    RaiseFileError(error, copies[i].dest);
  }
  removePrevious();
}

namespace {

// The files of interrupted copies beside `dests` that this user's runs
// left, by token: for each destination (in the order of `dests`) its
// files of each stage.
struct LeftCopy {
  std::vector<std::map<std::string, std::string>> files;  // per destination: stage -> path
};

std::map<std::string, LeftCopy> FindLeftCopies(const std::vector<std::string>& dests) {
  std::map<std::string, LeftCopy> left;
  std::error_code ignored;
  const std::filesystem::path folder = std::filesystem::path(dests.front()).parent_path();
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder, ignored)) {
    const std::string name = entry.path().filename().string();
    for (size_t k = 0; k < dests.size(); ++k) {
      const std::string base = std::filesystem::path(dests[k]).filename().string() + ".";
      if (!name.starts_with(base)) continue;
      const std::string rest = name.substr(base.size());
      for (const char* stage : {kPart, kNew, kPrev}) {
        const std::string prefix = stage;
        if (!rest.starts_with(prefix)) continue;
        std::string token;
        if (rest.size() > prefix.size()) {
          if (rest[prefix.size()] != '-') continue;
          token = rest.substr(prefix.size() + 1);
          if (token.empty() ||
              token.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789") !=
                  std::string::npos) {
            continue;
          }
        }
        const std::string path = CopyName(dests[k], stage, token);
        if (!OwnFile(path)) continue;
        LeftCopy& copy = left[token];
        copy.files.resize(dests.size());
        copy.files[k][stage] = path;
      }
    }
  }
  return left;
}

}  // namespace

std::string CompleteInterruptedCopy(const std::vector<std::string>& dests, const RenameFile& rename) {
  if (dests.empty()) return {};
  std::string done;
  for (auto& [token, copy] : FindLeftCopies(dests)) {
    bool left = false;
    for (const auto& files : copy.files) left = left || files.count(kPart) || files.count(kNew);
    if (left && copy.files.front().count(kPart)) {
      // The copies are renamed on in order once all are whole: the first's
      // ".part" still there means the copying may not have ended.
      for (const auto& files : copy.files) {
        for (const char* stage : {kPart, kNew}) {
          if (files.count(stage)) ::unlink(files.at(stage).c_str());
        }
      }
      done = "undone";
    } else if (left) {
      // Every rename is tried; the first that fails is raised once all were,
      // and the old files stay kept until the next run completes the pair.
      int failed = 0;
      std::string failedDest;
      for (size_t k = 0; k < dests.size(); ++k) {
        for (const char* stage : {kNew, kPart}) {
          if (!copy.files[k].count(stage)) continue;
          const int error = rename(copy.files[k].at(stage), dests[k]);
          if (error != 0 && failed == 0) {
            failed = error;
            failedDest = dests[k];
          }
        }
      }
      if (failed != 0) RaiseFileError(failed, failedDest);
      done = "finished";
    }
    for (const auto& files : copy.files) {
      if (!files.count(kPrev)) continue;
      ::unlink(files.at(kPrev).c_str());
      if (done.empty()) done = "finished";
    }
  }
  return done;
}

std::string FileErrorInEnglish(const std::string& description) {
  return description == t_lastFileError.shown ? t_lastFileError.english : description;
}

}  // namespace verscout
