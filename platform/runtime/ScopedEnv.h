// An environment variable set for the lifetime of the object and put back
// as it was (unset, or its old value) when it goes; for tests.
#pragma once

#include <string>

namespace rt {

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string m_name;
  std::string m_old;
  bool m_had = false;
};

}  // namespace rt
