#include "PrivateFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "Global.h"
#include "runtime/SystemReason.h"

namespace verscout {

std::string PrivateTempRoot(const std::string& tempDir) {
  return tempDir + "QVVerscout-" + std::to_string(::geteuid()) + "/";
}

std::string MakePrivateFolder(const std::string& folder) {
  std::string path = folder;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return rt::SystemReason(errno, IsEnglish);
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return rt::SystemReason(errno, IsEnglish);
  if (!S_ISDIR(info.st_mode)) {
    return Text("The name is taken by something that is not a folder.",
                "Der Name gehört zu etwas, das kein Ordner ist.");
  }
  if (info.st_uid != ::geteuid()) {
    return Text("The folder belongs to another user.", "Der Ordner gehört einem anderen Benutzer.");
  }
  // A folder of this user that others may enter (made by hand, or by an
  // older version) is closed to them before anything is put into it.
  if ((info.st_mode & 07777) != 0700 && ::chmod(path.c_str(), 0700) != 0) return rt::SystemReason(errno, IsEnglish);
  return {};
}

}  // namespace verscout
