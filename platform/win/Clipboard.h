// The clipboard's text, shared with the other programs of the display
// (the CLIPBOARD selection as UTF-8 text), and the primary selection (the
// PRIMARY selection: the text selected last, here or in another program,
// which a middle click pastes); without a display both live in the
// process.
#pragma once

#include <optional>
#include <string>

namespace win {

// Puts text on the clipboard; nullopt empties it.
void SetClipboardText(std::optional<std::string> text);
// The clipboard's text; nullopt when it holds none.
std::optional<std::string> GetClipboardText();

// Offers text as the primary selection; nullopt gives it up.
void SetPrimarySelection(std::optional<std::string> text);
// The primary selection's text; nullopt when there is none.
std::optional<std::string> GetPrimarySelection();

}  // namespace win
