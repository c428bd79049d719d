// Points the registry at a fresh temporary folder for one test and removes
// it afterwards; problems of the store that earlier tests left untaken are
// dropped, so a test sees only its own.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "registry/Registry.h"
#include "runtime/testing/TemporaryFolder.h"

class ScopedRegistryFolder {
 public:
  ScopedRegistryFolder() {
    if (const char* previous = std::getenv("QV_REGISTRY_DIR")) m_previous = previous;
    m_path = m_folder.Folder();
    ::setenv("QV_REGISTRY_DIR", m_path.c_str(), 1);
    reg::TakeStoreProblems();
  }
  ~ScopedRegistryFolder() {
    // A folder that the test process chose before is the registry again.
    if (m_previous)
      ::setenv("QV_REGISTRY_DIR", m_previous->c_str(), 1);
    else
      ::unsetenv("QV_REGISTRY_DIR");
  }
  ScopedRegistryFolder(const ScopedRegistryFolder&) = delete;
  ScopedRegistryFolder& operator=(const ScopedRegistryFolder&) = delete;

  const std::filesystem::path& Path() const { return m_path; }

 private:
  const rt::TemporaryFolder m_folder{"qvreg-"};
  std::filesystem::path m_path;
  std::optional<std::string> m_previous;
};
