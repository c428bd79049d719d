// A thread of a test's second X client that waits on its connection and on
// a wake pipe: Stop() asks it to end, wakes it from its wait, joins it and
// closes the pipe. Test support.
#pragma once

#include <unistd.h>

#include <atomic>
#include <thread>

namespace win::x11test {

struct WakeableThread {
  std::thread thread;
  std::atomic<bool> stop{false};
  int wake[2] = {-1, -1};

  // Opens the wake pipe; false when it cannot be made.
  bool OpenWake() { return ::pipe(wake) == 0; }
  // The end the thread polls beside its connection.
  int WakeFd() const { return wake[0]; }

  void Stop() {
    stop = true;
    if (wake[1] >= 0) {
      const char c = 0;
      (void)!::write(wake[1], &c, 1);
    }
    if (thread.joinable()) thread.join();
    for (int& fd : wake) {
      if (fd >= 0) ::close(fd);
      fd = -1;
    }
  }
};

}  // namespace win::x11test
