#include "shell/PlainFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "shell/FolderSharing.h"

namespace shell {

namespace {

// Rounds of "open the file, else make it": another process may make or
// remove it between the two.
constexpr int kRounds = 8;

// Checks what was opened; the descriptor, or -1 (closed) with `error` set.
int CheckedPlain(int fd, int& error) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    error = errno;
  } else if (!S_ISREG(info.st_mode) || info.st_nlink != 1) {
    error = ERROR_NOT_A_PLAIN_FILE;
  } else {
    // Opened without waiting (a pipe would wait for a reader); a plain file
    // is read and written as usual.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
  }
  ::close(fd);
  return -1;
}

}  // namespace

int OpenPlainFile(const std::string& path, PlainOpen how, bool& created, int& error) {
  created = false;
  error = 0;
  const int access = how == PlainOpen::Append ? O_WRONLY : O_RDONLY;
  for (int round = 0; round < kRounds; ++round) {
    const int fd = ::open(path.c_str(), access | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) return CheckedPlain(fd, error);
    // O_NOFOLLOW refuses a link with ELOOP, a folder refuses writing, a
    // pipe without a reader or a socket is ENXIO.
    if (errno == ELOOP || errno == ENXIO || (errno == EISDIR && how == PlainOpen::Append)) {
      error = ERROR_NOT_A_PLAIN_FILE;
      return -1;
    }
    if (errno != ENOENT || how == PlainOpen::Read) {
      error = errno;
      return -1;
    }
    const int made = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (made < 0) {
      if (errno == EEXIST) continue;  // made by another meanwhile: opened as it is
      error = errno;
      return -1;
    }
    const FolderSharing sharing = SharingOf(FolderOf(path));
    if (const int failed = ShareAsFolder(made, NewFileMode(sharing), sharing)) {
      ::close(made);
      ::unlink(path.c_str());
      error = failed;
      return -1;
    }
    created = true;
    return made;
  }
  error = EAGAIN;
  return -1;
}

}  // namespace shell
