/*
 * Sets an environment variable when constructed and, when destroyed, restores the value it found
 * or unsets the variable if it had none.
 */
#include "runtime/ScopedEnv.h"

#include <cstdlib>

namespace rt {

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : m_name(name) {
  if (const char* old = std::getenv(name)) {
    m_old = old;
    m_had = true;
  }
  ::setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
  if (m_had) {
    ::setenv(m_name.c_str(), m_old.c_str(), 1);
  } else {
    ::unsetenv(m_name.c_str());
  }
}

}  // namespace rt
