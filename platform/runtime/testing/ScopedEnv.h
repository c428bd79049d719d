// An environment variable set (or, for a null value, removed) for the
// lifetime of the object and put back as it was (unset, or its old value)
// when it goes; for tests.
#pragma once

#include <string>

namespace rt {

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  ScopedEnv(const char* name, const std::string& value) : ScopedEnv(name, value.c_str()) {}
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string m_name;
  std::string m_old;
  bool m_had = false;
};

}  // namespace rt
