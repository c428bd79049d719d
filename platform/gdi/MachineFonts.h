// Fonts as the machine's own fontconfig configuration resolves them, not
// the pinned one: what other programs on the desktop (the window manager)
// draw with.
#pragma once

#include <string>
#include <string_view>

namespace gdi {

// The family that the machine's configuration gives for a face name
// ("sans" -> "DejaVu Sans"); the name itself when it has none.
std::string MachineFontFamily(std::string_view face);

}  // namespace gdi
