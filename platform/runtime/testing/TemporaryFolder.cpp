/*
 * Makes a uniquely named folder under the system temporary folder, whose path Path returns for the
 * test, and removes it with all its contents on destruction, ignoring errors.
 */
#include "runtime/testing/TemporaryFolder.h"

#include <stdlib.h>

#include <stdexcept>
#include <system_error>
#include <vector>

namespace rt {

TemporaryFolder::TemporaryFolder(const std::string& prefix) {
  const std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
  // mkdtemp replaces the trailing XXXXXX in place, so it needs a writable, NUL-terminated buffer
  // instead of the const pattern.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!::mkdtemp(name.data()))
    throw std::system_error(errno, std::generic_category(), "cannot make a temporary folder " + pattern);
  m_path = name.data();
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  // Tests may leave folders they made read-only; open them so that they go.
  for (auto it = std::filesystem::recursive_directory_iterator(m_path, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    // Symbolic links are skipped so the permissions of folders outside the temporary folder are
    // not touched.
    if (it->is_directory(ignored) && !it->is_symlink(ignored))
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                   ignored);
  }
  // Errors are dropped because a destructor must not throw.
  std::filesystem::remove_all(m_path, ignored);
}

std::string TemporaryFolder::Path(const std::string& below) const {
  return below.empty() ? m_path.string() : (m_path / below).string();
}

}  // namespace rt
