#include "MessagePump.h"

#include "win/MessageQueue.h"

namespace verscout {

bool MessagePump::Run() {
  const auto now = std::chrono::steady_clock::now();
  if (m_ran && now - m_last < kInterval) return false;
  win::DoEvents();
  m_ran = true;
  // The pass's own time counts: a window busy painting gets its interval
  // after it.
  m_last = std::chrono::steady_clock::now();
  return true;
}

}  // namespace verscout
