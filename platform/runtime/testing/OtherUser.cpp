/*
 * Plays a second, unprivileged user by forking a child that drops to the uid and gid of "nobody"
 * before running the test's work. The constructor records that user only when the process runs as
 * root, and both Run and Start rely on this. MakeGroupFolder and GiveTo, which run in the test's
 * own process, hand paths to that user or group.
 */
#include "runtime/testing/OtherUser.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace rt {

namespace {

// Becomes the other user in a process of its own: groups, group, user.
void Become(uid_t uid, gid_t gid) {
  // Supplementary groups and the gid must be changed while the process is still root, so setuid
  // comes last; any failure exits with 99 and the work never runs with root rights.
  if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(99);
}

}  // namespace

OtherUser::OtherUser() {
  const passwd* other = ::getpwnam("nobody");
  // Stays unavailable when "nobody" is missing, when it maps to uid 0, or when the process is not
  // root.
  if (!other || other->pw_uid == 0 || ::geteuid() != 0) return;
  m_uid = other->pw_uid;
  m_gid = other->pw_gid;
  m_available = true;
}

int OtherUser::Run(const std::function<int()>& work) const {
  const pid_t pid = ::fork();
  // A failed fork gives -1 without running the work.
  if (pid < 0) return -1;
  if (pid == 0) {
    Become(m_uid, m_gid);
    ::_exit(work());
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child whose drop of rights failed reports 99 here; a child ended by a signal gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

pid_t OtherUser::Start(const std::function<void()>& work) const {
  const pid_t pid = ::fork();
  if (pid == 0) {
    Become(m_uid, m_gid);
    work();
    ::_exit(0);
  }
  // On a failed fork this returns fork's -1 and no child exists.
  return pid;
}

void OtherUser::MakeGroupFolder(const std::string& path) const {
  ::mkdir(path.c_str(), 0775);
  // mkdir's result is not checked, so an existing folder is reused; chmod sets the exact mode past
  // the umask, and the setgid bit makes new entries inherit the group.
  if (::chown(path.c_str(), ::geteuid(), m_gid) != 0 || ::chmod(path.c_str(), 02775) != 0) {
    throw std::runtime_error("cannot make the group folder " + path);
  }
}

void OtherUser::GiveTo(const std::string& path) const {
  // lchown changes a symbolic link itself, not its target.
  if (::lchown(path.c_str(), m_uid, m_gid) != 0) throw std::runtime_error("cannot give " + path + " to the other user");
}

}  // namespace rt
