#include "shell/FolderSharing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <vector>

namespace shell {

namespace {

// The umask of /proc/self/status ("Umask:\t0022"); -1 where the system
// does not tell it.
int UmaskFromProc() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) != 0) continue;
    try {
      return std::stoi(line.substr(6), nullptr, 8);
    } catch (...) {
      return -1;
    }
  }
  return -1;
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : m_fd(fd) {}
  ~Descriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return m_fd; }

 private:
  int m_fd;
};

}  // namespace

FolderSharing SharingOf(const std::string& folder) {
  struct stat info {};
  if (::stat(folder.empty() ? "." : folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return {};
  FolderSharing sharing;
  sharing.byGroup = (info.st_mode & S_ISGID) && (info.st_mode & S_IWGRP);
  sharing.group = info.st_gid;
  return sharing;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

mode_t CurrentUmask() {
  const int fromProc = UmaskFromProc();
  if (fromProc >= 0) return static_cast<mode_t>(fromProc);
  // Read by setting it: for the moment between the two calls the umask is
  // 0, which only a file made meanwhile by another thread would notice.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

mode_t NewFileMode(const FolderSharing& sharing) {
  return (0666 & ~CurrentUmask()) | (sharing.byGroup ? S_IRGRP | S_IWGRP : 0);
}

mode_t NewFolderMode(const FolderSharing& sharing) {
  return (0777 & ~CurrentUmask()) | (sharing.byGroup ? S_ISGID | S_IRWXG : 0);
}

int ShareAsFolder(int fd, mode_t mode, const FolderSharing& sharing) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return errno;
  if (sharing.byGroup && info.st_gid != sharing.group && ::fchown(fd, static_cast<uid_t>(-1), sharing.group) != 0) {
    return errno;
  }
  // After the group: changing the owner or group of a file clears its setgid bit.
  return ::fchmod(fd, mode) == 0 ? 0 : errno;
}

int MakeFolders(const std::string& path) {
  if (path.empty()) return ENOENT;
  std::string folder = path;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // The missing folders, innermost first.
  std::vector<std::string> missing;
  for (std::string at = folder;; at = FolderOf(at)) {
    struct stat info {};
    if (::stat(at.c_str(), &info) == 0) {
      if (!S_ISDIR(info.st_mode)) return ENOTDIR;
      break;
    }
    if (errno != ENOENT) return errno;
    missing.push_back(at);
    if (at == "/" || at == ".") break;
  }
  for (auto made = missing.rbegin(); made != missing.rend(); ++made) {
    const FolderSharing sharing = SharingOf(FolderOf(*made));
    // Made closed and opened up once it has its group: nobody else enters
    // it before.
    if (::mkdir(made->c_str(), 0700) != 0) {
      if (errno == EEXIST) continue;  // made by another meanwhile
      return errno;
    }
    // The folder just made, not a link that took its name meanwhile.
    Descriptor fd(::open(made->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.Get() < 0) return errno;
    if (const int error = ShareAsFolder(fd.Get(), NewFolderMode(sharing), sharing)) return error;
  }
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) return errno;
  return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

}  // namespace shell
