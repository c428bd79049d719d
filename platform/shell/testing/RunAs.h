// Running a piece of a test as one of several users of one group, as two
// administrators and a user who plants links in their shared folder would
// (rt::OtherUser plays the one account "nobody"): a child process that
// takes a user number, a group number and supplementary groups which need
// no account (numbers that no account of this machine has), so that tests
// running side by side, on this machine or in CI, never add or remove
// accounts. Only a process of root can do this (CanRunAsOthers).
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace shell {

struct TestUser {
  uid_t uid = 0;
  gid_t gid = 0;
  std::vector<gid_t> groups;  // supplementary groups
  mode_t umask = 022;
};

// Whether this process can run work as other users (it runs as root).
bool CanRunAsOthers();

// A user or group number, from `from` on, that no account or group of
// this machine has; `count` consecutive such numbers start there.
uid_t UnusedUserNumber(uid_t from, unsigned count = 1);
gid_t UnusedGroupNumber(gid_t from, unsigned count = 1);

// `count` users of one group, each with a private group of its own as
// well: numbers without accounts, the first ones free from `from` on.
struct UsersOfAGroup {
  gid_t group = 0;
  std::vector<TestUser> users;
};
UsersOfAGroup UsersOfOneGroup(unsigned from, unsigned count);

// Runs `work` in a child process as `user` and waits for it; its result
// (0..255), or -1 when the child could not become the user or did not end
// normally. The child runs only `work`, which must not wait for threads of
// the parent (a child has none).
int RunAs(const TestUser& user, const std::function<int()>& work);

// Starts `program` with `argv` and `envp` (null-ended) as `user`, its
// error output into the file `errorOutput` (made when missing, emptied);
// the child's process id, or -1. Safe in a process that runs threads: the
// child does nothing but take the user and start the program.
pid_t SpawnAs(const TestUser& user, const std::string& program, char* const* argv, char* const* envp,
              const std::string& errorOutput);

}  // namespace shell
