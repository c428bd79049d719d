#include "registry/RootFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <random>
#include <utility>
#include <vector>

#include "registry/Registry.h"
#include "registry/StoreProblems.h"

namespace reg::detail {

namespace {

// Owner of a file descriptor.
class Fd {
 public:
  explicit Fd(int fd = -1) : m_fd(fd) {}
  ~Fd() {
    if (m_fd >= 0) ::close(m_fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int Get() const { return m_fd; }
  // Closes now and tells whether closing succeeded.
  bool Close() {
    int fd = std::exchange(m_fd, -1);
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int m_fd;
};

bool MakeFolders(const std::string& path) {
  std::string partial;
  size_t start = 0;
  while (start <= path.size()) {
    size_t p = path.find('/', start);
    if (p == std::string::npos) p = path.size();
    partial = path.substr(0, p);
    if (!partial.empty() && ::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
    start = p + 1;
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode)) errno = ENOTDIR;
  return S_ISDIR(st.st_mode);
}

bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Reads a whole file of a folder; 0, or the errno saying why it cannot be
// read.
int ReadAll(int folderFd, const std::string& name, std::string& out) {
  Fd fd(::openat(folderFd, name.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) return errno;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return 0;
    out.append(buffer, static_cast<size_t>(n));
  }
}

std::string Reason(int error) { return std::strerror(error); }

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

bool Exists(int folderFd, const std::string& name) {
  struct stat st {};
  return ::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// Makes a new file named `prefix` and six random characters in the folder,
// open for writing (mode 0600); the name is put into `name`. The
// descriptor, or -1 with errno set.
int MakeTemporary(int folderFd, const std::string& prefix, std::string& name) {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device source;
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = prefix;
    for (int i = 0; i < 6; ++i) name += kLetters[source() % (sizeof kLetters - 1)];
    const int fd = ::openat(folderFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

std::string FolderReason(StoreFailure::Step step, const std::string& folder) {
  return step == StoreFailure::Step::OtherOwner ? "its folder " + folder + " belongs to another user"
                                                : "other users may write into its folder " + folder;
}

}  // namespace

std::string ResolveRegistryFolder() {
  if (const char* dir = std::getenv("QV_REGISTRY_DIR"); dir && *dir) return dir;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) {
    return std::string(config) + "/quorvelle-registry";
  }
  std::string home;
  if (const char* h = std::getenv("HOME"); h && *h) {
    home = h;
  } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
    home = pw->pw_dir;
  }
  return home + "/.config/quorvelle-registry";
}

namespace {

// Whether the group `gid` is the user's own: the user is its one member,
// by the primary group or by membership (the private group of a user
// whose files are made group-writable, umask 002). Another member, or
// none, makes it a group of others. Asked once a process for each group.
bool IsPrivateGroup(gid_t gid) {
  static std::mutex mutex;
  static std::map<gid_t, bool> known;
  std::lock_guard lock(mutex);
  if (const auto it = known.find(gid); it != known.end()) return it->second;
  bool alone = false;
  const uid_t self = ::geteuid();
  if (const group* gr = ::getgrgid(gid)) {
    int members = 0;
    bool others = false;
    ::setpwent();
    while (const passwd* pw = ::getpwent()) {
      if (pw->pw_gid != gid) continue;
      ++members;
      others = others || pw->pw_uid != self;
    }
    ::endpwent();
    const passwd* me = ::getpwuid(self);
    for (char** member = gr->gr_mem; member && *member; ++member) {
      ++members;
      others = others || !me || std::strcmp(*member, me->pw_name) != 0;
    }
    alone = members > 0 && !others;
  }
  known[gid] = alone;
  return alone;
}

}  // namespace

StoreFailure::Step ForeignFolderStep(uint32_t ownerUid, uint32_t groupGid, uint32_t mode) {
  // Whoever owns the folder, or may write into it, can put other files
  // in the place of the user's: the settings would be theirs.
  if (ownerUid != ::geteuid()) return StoreFailure::Step::OtherOwner;
  if ((mode & S_IWOTH) != 0) return StoreFailure::Step::OpenToOthers;
  if ((mode & S_IWGRP) != 0 && !IsPrivateGroup(groupGid)) return StoreFailure::Step::OpenToOthers;
  return StoreFailure::Step::None;
}

const char* RootName(uint32_t rootIndex) {
  static constexpr const char* names[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",     "HKEY_LOCAL_MACHINE",
                                          "HKEY_USERS",        "HKEY_PERFORMANCE_DATA", "HKEY_CURRENT_CONFIG",
                                          "HKEY_DYN_DATA"};
  return names[rootIndex];
}

RootFile::RootFile(uint32_t rootIndex)
    : m_folder(ResolveRegistryFolder()),
      m_fileName(std::string(RootName(rootIndex)) + ".reg"),
      m_path(m_folder + "/" + m_fileName),
      m_tree(std::make_unique<Key>()) {
  if (!OpenFolder()) return;
  const std::string lockName = std::string(RootName(rootIndex)) + ".lock";
  m_lockFd = ::openat(m_folderFd, lockName.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (m_lockFd < 0) {
    Refuse(ERROR_CANTOPEN, StoreFailure::Step::OpenLock, errno, "its lock file cannot be opened");
    return;
  }
  int rc;
  do {
    rc = ::flock(m_lockFd, LOCK_EX);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    Refuse(ERROR_CANTOPEN, StoreFailure::Step::Lock, errno, "its lock file cannot be locked");
    return;
  }
  Load();
}

bool RootFile::OpenFolder() {
  if (!MakeFolders(m_folder)) {
    Refuse(ERROR_CANTOPEN, StoreFailure::Step::MakeFolder, errno, "its folder cannot be made");
    return false;
  }
  // Opened once (a link followed), examined, and used by its descriptor
  // from here on.
  m_folderFd = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  struct stat st {};
  if (m_folderFd < 0 || ::fstat(m_folderFd, &st) != 0) {
    Refuse(ERROR_CANTOPEN, StoreFailure::Step::MakeFolder, errno, "its folder cannot be made");
    return false;
  }
  const StoreFailure::Step step = ForeignFolderStep(st.st_uid, st.st_gid, st.st_mode);
  if (step != StoreFailure::Step::None) {
    Refuse(ERROR_CANTOPEN, step, 0, FolderReason(step, m_folder));
    return false;
  }
  return true;
}

void RootFile::Refuse(int32_t status, StoreFailure::Step step, int error, const std::string& what) {
  m_status = status;
  m_why = error != 0 ? what + " (" + Reason(error) + ")" : what;
  m_failure = StoreFailure{step, error};
  StoreProblem problem{StoreProblem::Kind::Unusable, m_path, "", m_why};
  problem.failure = m_failure;
  RecordProblemOnce(std::move(problem));
}

void RootFile::FailedWriting(int error) {
  m_why = "writing it failed (" + Reason(error) + ")";
  m_failure = StoreFailure{StoreFailure::Step::Write, error};
}

RootFile::~RootFile() {
  // Closing the descriptor releases the lock.
  if (m_lockFd >= 0) ::close(m_lockFd);
  if (m_folderFd >= 0) ::close(m_folderFd);
}

void RootFile::Load() {
  // Under the lock no writer is at work: a temporary file is what a writer
  // that was killed left behind.
  RemoveStaleTemporaries();
  std::string text;
  if (int error = ReadAll(m_folderFd, m_fileName, text); error != 0) {
    if (error != ENOENT) Refuse(ERROR_CANTREAD, StoreFailure::Step::Read, error, "reading it failed");
    return;
  }
  ParsedFile parsed = Parse(text);
  m_tree = std::move(parsed.tree);
  if (!parsed.problem.empty()) PutAside(parsed.problem, parsed.line);
}

void RootFile::RemoveStaleTemporaries() const {
  // The listing gets a descriptor of its own (closedir closes it).
  const int listed = ::openat(m_folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listed < 0) return;
  DIR* dir = ::fdopendir(listed);
  if (!dir) {
    ::close(listed);
    return;
  }
  std::string prefix = m_fileName + ".tmp-";
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(dir)) {
    if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0) stale.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  for (const auto& name : stale) ::unlinkat(m_folderFd, name.c_str(), 0);
}

void RootFile::PutAside(const std::string& damage, int line) {
  const bool kept = m_tree && (!m_tree->values.empty() || !m_tree->subkeys.empty());
  std::string aside = m_fileName + ".broken-" + Timestamp();
  for (int n = 2; Exists(m_folderFd, aside); ++n)
    aside = m_fileName + ".broken-" + Timestamp() + "-" + std::to_string(n);
  if (::renameat(m_folderFd, m_fileName.c_str(), m_folderFd, aside.c_str()) != 0) {
    // Not moved: what was read is used, but nothing is written over the
    // only copy of the rest.
    m_readOnly = true;
    const int error = errno;
    const std::string failed = "moving it aside failed (" + Reason(error) + ")";
    m_why = "it is damaged and " + failed;
    m_failure = StoreFailure{StoreFailure::Step::MoveAside, error};
    StoreProblem problem{StoreProblem::Kind::Damaged, m_path, "", damage + "; " + failed};
    problem.line = line;
    problem.kept = kept;
    problem.failure = m_failure;
    RecordProblemOnce(std::move(problem));
    return;
  }
  StoreProblem problem{StoreProblem::Kind::Damaged, m_path, m_folder + "/" + aside, damage};
  problem.line = line;
  problem.kept = kept;
  RecordProblemOnce(std::move(problem));
  // What was read before the damage becomes the root's file again, so that
  // the next call, and every other program, finds it.
  if (Save() != ERROR_SUCCESS) {
    StoreProblem unsaved{StoreProblem::Kind::NotSaved, m_path, "",
                         "the settings read before the damage (" + m_why + ")"};
    unsaved.failure = m_failure;
    RecordProblem(std::move(unsaved));
  }
}

int32_t RootFile::Save() {
  if (m_status != ERROR_SUCCESS) return m_status;
  if (m_readOnly) return ERROR_CANTWRITE;
  std::string text = Serialize(*m_tree);
  std::string name;
  Fd fd(MakeTemporary(m_folderFd, m_fileName + ".tmp-", name));
  if (fd.Get() < 0) {
    FailedWriting(errno);
    return ERROR_CANTWRITE;
  }
  int error = 0;
  if (!WriteAll(fd.Get(), text) || ::fsync(fd.Get()) != 0) error = errno;
  if (!fd.Close() && error == 0) error = errno;
  if (error == 0 && ::renameat(m_folderFd, name.c_str(), m_folderFd, m_fileName.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlinkat(m_folderFd, name.c_str(), 0);
    FailedWriting(error);
    return ERROR_CANTWRITE;
  }
  // Make the rename itself durable.
  ::fsync(m_folderFd);
  return ERROR_SUCCESS;
}

}  // namespace reg::detail
