// The plain message box (the runtime's MsgBox): a prompt, the standard
// buttons and icon (Constants.h), a title (the application's title when
// empty); returns the result of the button chosen (vbOK .. vbNo).
// The scripted responder answers it first (Responder.h). When none is
// installed, a program with a display shows the box as a modal dialog
// (dialogs/MsgBoxWindow.h) and returns the button the user chose; without
// a display nobody can answer, and MsgBox raises errNoResponder with the
// prompt.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "forms/Constants.h"

namespace forms {

int32_t MsgBox(std::string_view prompt, int32_t buttons = vbOKOnly, std::string_view title = {});

// A button of the caller's own: the result it gives and its caption (with
// its access key).
struct MsgBoxChoice {
  int32_t result = 0;
  std::string caption;
};
// The message box with the caller's buttons, left to right, instead of a
// style's set (for a question the standard sets have no answer for, such
// as "Yes to all"); the style gives the icon, the default button and the
// modality. `escape` is the result of Escape and the close box (0: only a
// button ends the box). Answered by the responder first, as MsgBox.
int32_t MsgBoxChoose(std::string_view prompt, int32_t style, std::string_view title,
                     const std::vector<MsgBoxChoice>& choices, int32_t escape);

// The results of the buttons of a style, left to right; empty for a button
// set that does not exist (6 and 7).
std::vector<int32_t> MsgBoxButtons(int32_t buttons);
// The result that closing the box without a button gives for a style:
// vbOK for OK only, vbCancel when a Cancel button exists, else 0 (the box
// cannot be closed without a button).
int32_t MsgBoxEscapeResult(int32_t buttons);
// Whether `result` is one of the buttons of the style.
bool MsgBoxOffers(int32_t buttons, int32_t result);

// What Ctrl+C in a message box puts on the clipboard, as the platform
// does: the title, then each of `sections` (the text, and the details
// where a box has them), then the buttons' captions (without their access
// keys, each followed by three blanks), each part between lines of 27
// dashes, every line ended by CR LF.
std::string MsgBoxClipboardText(std::string_view title, const std::vector<std::string>& sections,
                                const std::vector<std::string>& buttons);
// Whether a key (KeyDown's code and shift) is the copy key: Ctrl+C or
// Ctrl+Insert.
bool IsCopyKey(int16_t keyCode, int16_t shift);

}  // namespace forms
