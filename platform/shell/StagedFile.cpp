#include "shell/StagedFile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "shell/FolderSharing.h"

namespace shell {

namespace {

// Tries with a fresh token when the name is taken (by chance, or by one who
// guessed it).
constexpr int kCreateTries = 8;

FileIdentity IdentityOfStat(const struct stat& info) { return FileIdentity{info.st_dev, info.st_ino}; }

void FlushFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return 0;
}

int SystemRename(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::string UnguessableToken() {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[12] = {};
  size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0 && errno == EINTR) continue;
    // The system always has a random source; should it fail, the name stays
    // one that exclusive creation guards.
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  std::string token;
  for (unsigned char b : bytes) token += kAlphabet[b % (sizeof kAlphabet - 1)];
  return token;
}

bool IdentityOf(const std::string& path, FileIdentity& identity) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return false;
  identity = IdentityOfStat(info);
  return true;
}

StagedFile::StagedFile(std::string target, const std::string& tag, const std::string& token,
                       const std::string& linkFrom)
    : m_target(std::move(target)) {
  const std::string base = m_target + "." + tag + "-";
  m_path = base + (token.empty() ? UnguessableToken() : token);
  if (!linkFrom.empty() && MakeLinked(linkFrom)) return;
  for (int attempt = 0;; ++attempt) {
    MakeNew();
    // A token of the caller's is kept: files staged together share it.
    if (m_error != EEXIST || !token.empty() || attempt + 1 == kCreateTries) return;
    m_error = 0;
    m_path = base + UnguessableToken();
  }
}

bool StagedFile::MakeLinked(const std::string& source) {
  const int fd = ::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  const FolderSharing sharing = SharingOf(FolderOf(m_target));
  // The file takes the folder's group and mode before it gets its name
  // there; a user outside the folder's group cannot give it, and copies.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ShareAsFolder(fd, NewFileMode(sharing), sharing) != 0 ||
      ::link(source.c_str(), m_path.c_str()) != 0) {
    ::close(fd);
    return false;
  }
  m_fd = fd;
  m_identity = IdentityOfStat(info);
  m_linked = true;
  // The name made is this file's, not something put there meanwhile.
  if (!Holds(m_path)) Fail(ERROR_FILE_REPLACED);
  return true;
}

void StagedFile::MakeNew() {
  // Made for this user alone; opened to the group once it has its mode.
  m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (m_fd < 0) {
    Fail(errno);
    return;
  }
  struct stat info {};
  if (::fstat(m_fd, &info) != 0) {
    Fail(errno);
    return;
  }
  m_identity = IdentityOfStat(info);
  const FolderSharing sharing = SharingOf(FolderOf(m_target));
  if (const int error = ShareAsFolder(m_fd, NewFileMode(sharing), sharing)) Fail(error);
}

StagedFile::~StagedFile() {
  if (m_fd >= 0) ::close(m_fd);
  if (!m_committed && !m_keep && Holds(m_path)) ::unlink(m_path.c_str());
  if (m_held >= 0) ::close(m_held);
}

bool StagedFile::Holds(const std::string& path) const {
  FileIdentity found;
  return m_identity.number != 0 && IdentityOf(path, found) && found == m_identity;
}

bool StagedFile::Write(std::string_view bytes) {
  if (m_error != 0 || m_fd < 0) return false;
  if (const int error = WriteAll(m_fd, bytes)) Fail(error);
  return m_error == 0;
}

bool StagedFile::CopyFrom(int from) {
  if (m_error != 0 || m_fd < 0) return false;
  char buffer[1 << 16];
  bool inKernel = true;
  while (true) {
    ssize_t copied = 0;
    if (inKernel) {
      copied = ::copy_file_range(from, nullptr, m_fd, nullptr, size_t{1} << 30, 0);
      if (copied < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
        inKernel = false;
        continue;
      }
    } else {
      copied = ::read(from, buffer, sizeof buffer);
      if (copied > 0) {
        if (const int error = WriteAll(m_fd, std::string_view(buffer, static_cast<size_t>(copied)))) {
          Fail(error);
          return false;
        }
      }
    }
    if (copied == 0) return true;
    if (copied < 0 && errno != EINTR) {
      Fail(errno);
      return false;
    }
  }
}

int StagedFile::Finish() {
  if (m_fd >= 0) {
    if (m_held < 0) m_held = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    if (::fsync(m_fd) != 0) Fail(errno);
    // The closing is where a network file system tells that the data did
    // not fit.
    if (::close(m_fd) != 0) Fail(errno);
    m_fd = -1;
  }
  return m_error;
}

int StagedFile::RenameTo(const std::string& name, const RenameFunction& rename) {
  if (m_error != 0) return m_error;
  if (!Holds(m_path)) {
    Fail(ERROR_FILE_REPLACED);
  } else if (const int error = rename(m_path, name)) {
    Fail(error);
  } else {
    m_path = name;
  }
  return m_error;
}

int StagedFile::Commit(const RenameFunction& rename) {
  if (Finish() != 0 || RenameTo(m_target, rename) != 0) return m_error;
  if (!Holds(m_target)) {
    Fail(ERROR_FILE_REPLACED);
    return m_error;
  }
  FlushFolder(FolderOf(m_target));
  m_committed = true;
  return 0;
}

int SaveFile(const std::string& path, std::string_view bytes) {
  StagedFile file(path);
  file.Write(bytes);
  return file.Commit();
}

}  // namespace shell
