// What a folder passes on to the files and folders made in it. A folder
// that a group of users shares (setgid, so that what is made in it takes
// its group, and writable by that group) gets files its group may write
// and folders that pass the group on in turn, as a repository shared by a
// group does; in any other folder a new file has the writing user's group
// and the mode the user's umask leaves (0644 with the usual 022).
#pragma once

#include <sys/types.h>

#include <string>

namespace shell {

// Failures of files in shared folders, beside the system's error codes:
// a name that no longer holds the file that was made under it (another
// who may write the folder put something else there meanwhile), and a name
// that holds something other than a plain file of one name (a link, a
// folder, a device, a second name of another file).
inline constexpr int ERROR_FILE_REPLACED = 0x10001;
inline constexpr int ERROR_NOT_A_PLAIN_FILE = 0x10002;

struct FolderSharing {
  // Setgid and writable by its group.
  bool byGroup = false;
  // The folder's group.
  gid_t group = 0;
};

// How `folder` shares what is made in it; not shared when it cannot be read.
FolderSharing SharingOf(const std::string& folder);
// The folder of `path` (its parent; "." for a bare name).
std::string FolderOf(const std::string& path);

// The process's umask, read without changing it.
mode_t CurrentUmask();
// The mode of a new file in a folder that shares as `sharing` says: 0666
// less the umask, plus read and write for the group when the folder is
// shared by its group.
mode_t NewFileMode(const FolderSharing& sharing);
// The same for a new folder: 0777 less the umask, plus read, write, enter
// and setgid for a folder shared by its group.
mode_t NewFolderMode(const FolderSharing& sharing);

// Gives the open file or folder `fd` the mode `mode` and, in a folder shared
// by its group, that group. 0 or the system's error code (the group too:
// a user who is not in the folder's group cannot give it).
int ShareAsFolder(int fd, mode_t mode, const FolderSharing& sharing);

// Makes the folder `path` with every missing parent; each folder made takes
// the group and mode its parent passes on (NewFolderMode). Existing folders
// are left as they are. 0 when the folder exists afterwards, else the
// system's error code.
int MakeFolders(const std::string& path);

}  // namespace shell
