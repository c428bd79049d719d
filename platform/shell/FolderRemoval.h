// Removing a folder that was looked at before, as it was found: the folder
// is named by its parent and its name, and known by the file system's
// device and number of both, so that what stands under those names since
// then (another folder, a link) is left alone. Everything in it is removed
// through descriptors of the folders themselves: a link inside, also one
// put in the place of a sub-folder meanwhile, is removed as a link and
// never followed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace shell {

// A folder as the file system knows it.
struct FolderIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const FolderIdentity&) const = default;
};

// The identity of the folder `path`. A link is followed when `followLink`,
// else it is no folder. nullopt when `path` names no folder.
std::optional<FolderIdentity> IdentifyFolder(const std::string& path, bool followLink);

enum class FolderRemoval {
  Removed,  // the folder and everything in it are gone
  Changed,  // the parent or the folder is not the one identified (moved,
            // replaced, a link now, gone): nothing was removed
  Failed,   // something could not be removed; `error` tells why (errno)
};

// Removes the folder `name` of the folder `parent` (a link to the parent is
// followed) with everything in it, when the parent is still `parentId` and
// `name` in it is still the real folder `id`.
FolderRemoval RemoveIdentifiedFolder(const std::string& parent, const FolderIdentity& parentId, const std::string& name,
                                     const FolderIdentity& id, int& error);

}  // namespace shell
