/*
 * Runs test work in a forked child that takes a given user number, group number and supplementary
 * groups, and finds user and group numbers that no account of this machine has. UsersOfOneGroup
 * uses those searches to build users who share one group, each with a private group placed after
 * it. RunAs and SpawnAs fork, call Become in the child, and then either run a callback or start a
 * program.
 */
#include "shell/testing/RunAs.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace shell {

namespace {

// Becomes `user` in a child process; false when the system refused.
bool Become(const TestUser& user) {
  // The order matters: supplementary groups and the group number can only be changed while the
  // process still has root's user number, so setresuid comes last.
  if (::setgroups(user.groups.size(), user.groups.data()) != 0) return false;
  if (::setresgid(user.gid, user.gid, user.gid) != 0) return false;
  if (::setresuid(user.uid, user.uid, user.uid) != 0) return false;
  ::umask(user.umask);
  return true;
}

}  // namespace

bool CanRunAsOthers() { return ::geteuid() == 0; }

// Scans upward for a run of count numbers without an account. On a taken number at start + free it
// jumps past it (start += free, then ++start). With from 1000, count 3 and 1001 taken, the next
// try begins at 1002.
uid_t UnusedUserNumber(uid_t from, unsigned count) {
  for (uid_t start = from;; ++start) {
    unsigned free = 0;
    while (free < count && ::getpwuid(start + free) == nullptr) ++free;
    if (free == count) return start;
    start += free;
  }
}

gid_t UnusedGroupNumber(gid_t from, unsigned count) {
  for (gid_t start = from;; ++start) {
    unsigned free = 0;
    while (free < count && ::getgrgid(start + free) == nullptr) ++free;
    if (free == count) return start;
    start += free;
  }
}

UsersOfAGroup UsersOfOneGroup(unsigned from, unsigned count) {
  UsersOfAGroup made;
  // Asks for count + 1 free group numbers: the shared group itself and, after it, one private
  // group per user (group + 1 + i).
  made.group = UnusedGroupNumber(from, count + 1);
  const uid_t first = UnusedUserNumber(from, count);
  for (unsigned i = 0; i < count; ++i) made.users.push_back(TestUser{first + i, made.group + 1 + i, {made.group}});
  return made;
}

int RunAs(const TestUser& user, const std::function<int()>& work) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    // A refused Become ends the child with 255, and the parent returns that 255 as it is. Of
    // work()'s result only the low 8 bits survive the exit status.
    if (!Become(user)) ::_exit(255);
    ::_exit(work() & 0xFF);
  }
  int status = 0;
  // Waits again after an interrupted wait so that the child is reaped; any other error gives -1.
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

pid_t SpawnAs(const TestUser& user, const std::string& program, char* const* argv, char* const* envp,
              const std::string& errorOutput) {
  // The C strings are taken in the parent, so the child only uses these pointers and the system
  // calls below.
  const char* path = program.c_str();
  const char* errors = errorOutput.c_str();
  const pid_t child = ::fork();
  if (child != 0) return child;
  // Only calls that are safe in the child of a process with threads.
  const int fd = ::open(errors, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  // The error file is opened before Become, so it is made with the parent's rights. dup2 gives
  // descriptor 2 without close-on-exec, so it stays open at execve while fd closes. Exit code 127
  // marks any failure before the program starts.
  if (fd < 0 || ::dup2(fd, 2) < 0 || !Become(user)) ::_exit(127);
  ::execve(path, argv, envp);
  ::_exit(127);
}

}  // namespace shell
