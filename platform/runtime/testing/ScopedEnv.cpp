/*
 * Sets or, for a null value, removes an environment variable, and on destruction restores the
 * value found or unsets it.
 */
#include "runtime/testing/ScopedEnv.h"

#include <cstdlib>

namespace rt {

ScopedEnv::ScopedEnv(const char* name, const char* value) : m_name(name) {
  if (const char* old = std::getenv(name)) {
    m_old = old;
    m_had = true;
  }
  if (value) {
    ::setenv(name, value, 1);
  } else {
    ::unsetenv(name);
  }
}

ScopedEnv::~ScopedEnv() {
  if (m_had) {
    ::setenv(m_name.c_str(), m_old.c_str(), 1);
  } else {
    ::unsetenv(m_name.c_str());
  }
}

}  // namespace rt
