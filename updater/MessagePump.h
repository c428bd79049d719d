// Lets the window's pending messages through during a transfer often
// enough for the window to keep answering, but not for every one of a
// large file's many small chunks: a pass over the display's input costs
// system calls, and a 200 MB update comes in 200,000 chunks of 1 KB.
#pragma once

#include <chrono>

namespace verscout {

class MessagePump {
 public:
  // How long the window may wait for its messages at most.
  static constexpr std::chrono::milliseconds kInterval{10};

  // Lets the pending messages through (win::DoEvents) when this is the
  // first call since Restart, or the last pass is kInterval ago; true when
  // it did.
  bool Run();
  // The next Run lets the messages through in any case.
  void Restart() { m_ran = false; }

 private:
  bool m_ran = false;
  std::chrono::steady_clock::time_point m_last;
};

}  // namespace verscout
