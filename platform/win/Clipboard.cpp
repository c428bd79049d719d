/*
 * Forwards each clipboard and primary-selection call to the display backend that Display()
 * returns, moving the text in rather than copying it.
 */
#include "win/Clipboard.h"

#include "win/DisplayBackend.h"

namespace win {

void SetClipboardText(std::optional<std::string> text) { Display().SetClipboardText(std::move(text)); }

std::optional<std::string> GetClipboardText() { return Display().ClipboardText(); }

void SetPrimarySelection(std::optional<std::string> text) { Display().SetPrimarySelection(std::move(text)); }

std::optional<std::string> GetPrimarySelection() { return Display().PrimarySelection(); }

}  // namespace win
