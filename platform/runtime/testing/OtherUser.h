// A second user for tests that need one, as a company's machine has them:
// the unprivileged user "nobody" with its group, played by a process of its
// own. Only a test run as root can play it (Available() tells).
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

namespace rt {

class OtherUser {
 public:
  OtherUser();

  bool Available() const { return m_available; }
  uid_t Uid() const { return m_uid; }
  gid_t Gid() const { return m_gid; }

  // Runs `work` in a process of the other user and waits for it: its exit
  // code, -1 when it did not end by itself.
  int Run(const std::function<int()>& work) const;
  // Starts `work` in a process of the other user without waiting; the
  // process id. The test ends it.
  pid_t Start(const std::function<void()>& work) const;

  // Makes the folder `path` a group folder of the other user's group, as
  // the users of a company share one: setgid, mode 2775.
  void MakeGroupFolder(const std::string& path) const;
  // Gives `path` (a link itself, not what it leads to) to the other user.
  void GiveTo(const std::string& path) const;

 private:
  bool m_available = false;
  uid_t m_uid = 0;
  gid_t m_gid = 0;
};

}  // namespace rt
