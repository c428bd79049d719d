#include "shell/FolderRemoval.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace shell {

namespace {

// Owner of a file descriptor.
class Fd {
 public:
  explicit Fd(int fd) : m_fd(fd) {}
  ~Fd() {
    if (m_fd >= 0) ::close(m_fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int Get() const { return m_fd; }
  int Release() { return std::exchange(m_fd, -1); }

 private:
  int m_fd;
};

FolderIdentity IdentityOf(const struct stat& st) {
  return FolderIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

bool Is(int fd, const FolderIdentity& id) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && IdentityOf(st) == id;
}

// The names in the folder `folderFd`, without "." and "..".
std::vector<std::string> Names(int folderFd, int& error) {
  std::vector<std::string> names;
  Fd listed(::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  DIR* dir = listed.Get() < 0 ? nullptr : ::fdopendir(listed.Get());
  if (!dir) {
    error = errno;
    return names;
  }
  listed.Release();  // closedir closes it
  while (const dirent* entry = ::readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
      names.emplace_back(entry->d_name);
    }
  }
  ::closedir(dir);
  return names;
}

// Removes everything in the folder `folderFd`; the first failure's errno
// goes to `error` (the rest is still tried).
void RemoveContents(int folderFd, int& error) {
  for (const std::string& name : Names(folderFd, error)) {
    // A sub-folder is entered only as a folder, never through a link: what
    // is not one (a link, a file, also one put in its place meanwhile) is
    // unlinked itself.
    Fd sub(::openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (sub.Get() >= 0) {
      RemoveContents(sub.Get(), error);
      if (::unlinkat(folderFd, name.c_str(), AT_REMOVEDIR) != 0 && error == 0) error = errno;
    } else if (::unlinkat(folderFd, name.c_str(), 0) != 0 && errno != ENOENT && error == 0) {
      error = errno;
    }
  }
}

}  // namespace

std::optional<FolderIdentity> IdentifyFolder(const std::string& path, bool followLink) {
  struct stat st {};
  const int rc = followLink ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
  if (rc != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  return IdentityOf(st);
}

FolderRemoval RemoveIdentifiedFolder(const std::string& parent, const FolderIdentity& parentId, const std::string& name,
                                     const FolderIdentity& id, int& error) {
  error = 0;
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) return FolderRemoval::Changed;
  Fd parentFd(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (parentFd.Get() < 0 || !Is(parentFd.Get(), parentId)) return FolderRemoval::Changed;
  Fd folder(::openat(parentFd.Get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (folder.Get() < 0 || !Is(folder.Get(), id)) return FolderRemoval::Changed;
  RemoveContents(folder.Get(), error);
  if (error == 0 && ::unlinkat(parentFd.Get(), name.c_str(), AT_REMOVEDIR) != 0) error = errno;
  return error == 0 ? FolderRemoval::Removed : FolderRemoval::Failed;
}

}  // namespace shell
