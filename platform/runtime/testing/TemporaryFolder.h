// A folder made for one test alone (mkdtemp below the temporary folder, so
// that no other run on the machine can meet it), removed with everything in
// it when the object goes.
#pragma once

#include <filesystem>
#include <string>

namespace rt {

class TemporaryFolder {
 public:
  // The folder's name begins with `prefix`; six random characters follow.
  explicit TemporaryFolder(const std::string& prefix = "qvtest-");
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  // The folder, or a path below it.
  std::string Path(const std::string& below = "") const;
  const std::filesystem::path& Folder() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

}  // namespace rt
