// Opening a file that lines are appended to (a log) in a folder that others
// may write, never through a name another user prepared: a link at the
// name is never followed, and a name that holds anything but a plain file
// of one name (a folder, a pipe, a device, a second name of another file)
// is refused, so that the lines never reach a file of someone else's
// choosing. A missing file is made exclusively (whoever makes it first,
// the other finds it made) with the group and mode its folder passes on.
#pragma once

#include <string>

namespace shell {

enum class PlainOpen {
  Append,  // for writing, made when it is missing
  Read,    // for reading, only when it exists
};

// The open file (positioned at its start), or -1 with `error` set to the
// system's error code (ENOENT for a missing file to read, EACCES for one
// this user may not open so) or ERROR_NOT_A_PLAIN_FILE. `created` tells
// whether the file was made by this call.
int OpenPlainFile(const std::string& path, PlainOpen how, bool& created, int& error);

}  // namespace shell
