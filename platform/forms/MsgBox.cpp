/*
 * Message boxes. The low three bits of a style pick the button set, and helpers derive the results
 * a box can end with, its Escape result and the text copied to the clipboard. MsgBox and
 * MsgBoxChoose both build a ModalRequest and pass it to Ask. If there is a next responder, Ask
 * gives it the request and checks its answer. If there is none, Ask shows the window when window
 * surfaces exist and raises an error when they don't.
 */
#include "forms/MsgBox.h"

#include <algorithm>
#include <functional>
#include <string>

#include "com/Control.h"
#include "forms/AccessKeys.h"
#include "forms/App.h"
#include "forms/Responder.h"
#include "forms/dialogs/MsgBoxWindow.h"
#include "gdi/WindowSurface.h"
#include "runtime/Error.h"
#include "win/InputRouting.h"

namespace forms {

std::vector<int32_t> MsgBoxButtons(int32_t buttons) {
  // Icon and default-button bits are masked off, so vbYesNoCancel plus an icon still gives Yes,
  // No, Cancel; a value with no matching case gives an empty list, which MsgBox rejects before
  // showing the window.
  switch (buttons & 0x7) {
    case vbOKOnly:
      return {vbOK};
    case vbOKCancel:
      return {vbOK, vbCancel};
    case vbAbortRetryIgnore:
      return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel:
      return {vbYes, vbNo, vbCancel};
    case vbYesNo:
      return {vbYes, vbNo};
    case vbRetryCancel:
      return {vbRetry, vbCancel};
    default:
      return {};
  }
}

bool MsgBoxOffers(int32_t buttons, int32_t result) {
  const std::vector<int32_t> results = MsgBoxButtons(buttons);
  return std::ranges::find(results, result) != results.end();
}

std::string MsgBoxClipboardText(std::string_view title, const std::vector<std::string>& sections,
                                const std::vector<std::string>& buttons) {
  // Layout: a rule of 27 dashes, the title, a rule, then each section followed by a rule, then the
  // button captions without access keys, each followed by three spaces, and a closing rule.
  const std::string rule = std::string(27, '-') + "\r\n";
  std::string text = rule + std::string(title) + "\r\n" + rule;
  for (const std::string& section : sections) text += section + "\r\n" + rule;
  for (const std::string& button : buttons) text += StripAccessKey(button) + "   ";
  return text + "\r\n" + rule;
}

bool IsCopyKey(int16_t keyCode, int16_t shift) {
  return (shift & com::vbCtrlMask) != 0 && (keyCode == 'C' || keyCode == static_cast<int16_t>(win::VK_INSERT));
}

// A box whose only button is OK ends with OK on Escape; any other box ends with Cancel if it
// offers Cancel, else 0.
int32_t MsgBoxEscapeResult(int32_t buttons) {
  if (MsgBoxButtons(buttons) == std::vector<int32_t>{vbOK}) return vbOK;
  return MsgBoxOffers(buttons, vbCancel) ? vbCancel : 0;
}

namespace {

// Asks the responder, else the user on the screen (`show`); `offered`
// tells whether a result is one the box can end with.
int32_t Ask(const ModalRequest& request, const std::function<int32_t()>& show,
            const std::function<bool(int32_t)>& offered) {
  Responder responder = Responders::Next();
  if (!responder) {
    // Only a user in front of a screen can answer the box.
    if (!gdi::HasWindowSurfaces()) {
      rt::Raise(errNoResponder, "MsgBox", "A message box has no responder to answer it: " + request.prompt);
    }
    return show();
  }
  // The responder's answer is checked against what the box offers, so a wrong scripted answer
  // raises an error instead of returning.
  const int32_t result = responder(request);
  // A message box can only end with one of its buttons.
  if (!offered(result)) {
    rt::Raise(rt::errInvalidProcedureCall, "MsgBox",
              "The responder answered " + std::to_string(result) + ", which the message box does not offer");
  }
  return result;
}

ModalRequest MessageBoxRequest(std::string_view prompt, int32_t buttons, std::string_view title) {
  ModalRequest request;
  request.kind = ModalRequest::Kind::MessageBox;
  request.prompt = std::string(prompt);
  request.buttons = buttons;
  // An empty title falls back to the application's title, for both the responder and the window.
  request.title = title.empty() ? App().Title : std::string(title);
  return request;
}

}  // namespace

int32_t MsgBox(std::string_view prompt, int32_t buttons, std::string_view title) {
  const ModalRequest request = MessageBoxRequest(prompt, buttons, title);
  return Ask(
      request,
      [&] {
        // The style is checked only on the path that shows the window; with a responder, an
        // unknown style simply leaves no answer that passes the offered check.
        if (MsgBoxButtons(buttons).empty()) {
          rt::Raise(rt::errInvalidProcedureCall, "MsgBox",
                    "The message box style " + std::to_string(buttons) + " names no button set");
        }
        return ShowMsgBoxWindow(request.prompt, buttons, request.title);
      },
      [&](int32_t result) { return MsgBoxOffers(buttons, result); });
}

int32_t MsgBoxChoose(std::string_view prompt, int32_t style, std::string_view title,
                     const std::vector<MsgBoxChoice>& choices, int32_t escape) {
  ModalRequest request = MessageBoxRequest(prompt, style, title);
  request.choices = choices;
  return Ask(
      request, [&] { return ShowMsgBoxWindow(request.prompt, style, request.title, choices, escape); },
      [&](int32_t result) {
        // A custom box can end with its escape result when that is nonzero, or with the result of
        // any of its choices.
        return (escape != 0 && result == escape) ||
               std::ranges::any_of(choices, [result](const MsgBoxChoice& c) { return c.result == result; });
      });
}

}  // namespace forms
