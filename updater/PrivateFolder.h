// The user's own folder below the machine's shared temporary folder: it
// holds the assistant's temporary folder and its run lock, so that the runs
// of different users never meet, and nobody else can read or change what
// a run downloads before it is copied into the update folder.
#pragma once

#include <string>

namespace verscout {

// The folder of the user this process runs as: `tempDir` (with its closing
// separator) & "QVVerscout-" & the user's number & "/".
std::string PrivateTempRoot(const std::string& tempDir);

// Makes `folder` (with or without its closing separator) the user's own:
// made with mode 0700 when it is missing; one that exists is used only
// when it is a real folder (no link) that this user owns, and is then
// closed to others (0700). "" on success, else the reason in the
// assistant's language.
std::string MakePrivateFolder(const std::string& folder);

}  // namespace verscout
