/*
 * Runs the message window: the constructor loads the design file and routes each control event to
 * its handler, and every handler reads or writes the shared MessageState(). A result button writes
 * its Tag's number to Result and then unloads; Form_QueryUnload refuses to close while Result is
 * still 0, so Escape and the Close command only close once a result is set. Timer1 keeps the
 * remaining seconds in its Tag. Form_Activate and each tick rebuild the countdown captions from
 * that Tag. When the count runs out, the tick either re-enables the buttons (wait time) or unloads
 * the window (auto close).
 */
#include "msgbox/frmMsgBoxIe.h"

#include <vector>

#include "forms/Clipboard.h"
#include "forms/MsgBox.h"
#include "html/KVXHTML.h"
#include "msgbox/MailTo.h"
#include "msgbox/MsgState.h"
#include "runtime/DataFolder.h"
#include "runtime/Date.h"
#include "runtime/Strings.h"
#include "shell/ShellExecute.h"
#include "win/Menu.h"
#include "win/Window.h"

namespace kvctl2 {
namespace {

// Line break for the copied text and the mail body.
constexpr const char* kCrLf = "\r\n";
// The body of an automatic mail when the look gives none.
constexpr const char* kDefaultMailIntro = "Bitte eine m\xc3\xb6glichst genaue Fehlerbeschreibung angeben:";

}  // namespace

std::string MsgBoxDesignFile() { return rt::DataFile("kvctl2/frmMsgBoxIe.frm"); }

frmMsgBoxIe::frmMsgBoxIe() : Form("frmMsgBoxIe") {
  SetDesignFile(MsgBoxDesignFile());
  OnControlEvent("chkMsg", "Click", [this](int16_t, com::Args&) { chkMsg_Click(); });
  OnControlEvent("cmdCopier", "Click", [this](int16_t, com::Args&) { cmdCopier_Click(); });
  OnControlEvent("cmdDetail", "Click", [this](int16_t, com::Args&) { cmdDetail_Click(); });
  OnControlEvent("cmdSys", "Click", [this](int16_t index, com::Args&) { cmdSys_Click(index); });
  OnControlEvent("Timer1", "Timer", [this](int16_t, com::Args&) { Timer1_Timer(); });
  OnControlEvent("txtDetail", "HyperlinkClick", [this](int16_t, com::Args& args) {
    txtDetail_HyperlinkClick(com::OptionalArg(args, 0).ToString(), com::OptionalArg(args, 1).ToString());
  });
}

void frmMsgBoxIe::Form_Load() { m_menuTrimmed = false; }

// Removes Close and the separator above it, so the window offers no Close
// command while only a button may end it. Done once per window: the menu
// keeps its trimmed state across activations.
void frmMsgBoxIe::TrimSystemMenu() {
  if (m_menuTrimmed) return;
  m_menuTrimmed = true;
  const win::HMENU menu = win::GetSystemMenu(hWnd(), win::FALSE);
  const int count = win::GetMenuItemCount(menu);
  if (count <= 0) return;
  // Items are removed by position, last first, so the second position is still valid. For example,
  // a menu of 7 items loses positions 6 and then 5, which leaves 5.
  win::RemoveMenu(menu, static_cast<uint32_t>(count - 1), win::MF_BYPOSITION);
  if (count >= 2) win::RemoveMenu(menu, static_cast<uint32_t>(count - 2), win::MF_BYPOSITION);
  win::DrawMenuBar(hWnd());
}

std::shared_ptr<forms::CommandButton> frmMsgBoxIe::AutoButton() const {
  // MsgState's AutoButton is used as the index into the cmdSys array.
  return cmdSys(static_cast<int16_t>(MessageState().AutoButton));
}

void frmMsgBoxIe::Form_Activate() {
  rt::ResumeNext([&] {
    const MsgState& state = MessageState();
    // The menu is trimmed only while no result is set.
    if (state.Result == 0) TrimSystemMenu();
    // The countdown texts are built from the window's Tag (the caption or
    // the auto button's caption as laid out), so a second activation does
    // not append the count again.
    if (state.WaitTime) SetCaption(" " + rt::Trim(Tag()) + " " + Timer1()->Tag());
    if (state.AutoClose) AutoButton()->SetCaption(Tag() + " " + Timer1()->Tag());
    if (state.TopMost) SetTopMost(true);
  });
}

void frmMsgBoxIe::Form_KeyUp(int16_t& keyCode, int16_t) {
  rt::ResumeNext([&] {
    // Unload passes through Form_QueryUnload, so Escape only closes when Result already holds a
    // value.
    if (keyCode == forms::vbKeyEscape) Unload();
  });
}

void frmMsgBoxIe::Form_QueryUnload(int16_t& cancel, int16_t) {
  // A result of 0 means no button has answered yet, so the close is cancelled.
  if (MessageState().Result == 0) cancel = 1;
}

// Stops the countdown so that no tick runs on an unloaded window.
void frmMsgBoxIe::Form_Unload(int16_t&) { Timer1()->SetEnabled(false); }

void frmMsgBoxIe::Form_Paint() {
  rt::ResumeNext([&] {
    const auto& picture = Picture();
    if (!picture || picture->IsEmpty()) return;
    auto& surface = Surface();
    const int32_t stepX = 1800;
    const int32_t stepY = 1800;
    // Tiles the picture every 1800 twips from (20, 450). For example, a width of 4330 places it at
    // x = 20, 1820 and 3620.
    for (int32_t x = 20; x <= Width(); x += stepX) {
      for (int32_t y = 450; y <= Height(); y += stepY) {
        if (picture->Type() == com::vbPicTypeIcon) {
          surface.PaintPicture(picture->Icon(), x, y);
        } else {
          surface.PaintPicture(picture->Bitmap(), x, y);
        }
      }
    }
  });
}

// Checked means the message should not show again, so the flag is the inverse of the check.
void frmMsgBoxIe::chkMsg_Click() { MessageState().DisplayAgainFlag = chkMsg()->Value() != forms::vbChecked; }

std::string frmMsgBoxIe::DetailsText() const {
  std::string details = txtDetail()->Get("RawText").ToString();
  // Only bold tags are removed; any other markup in RawText stays in the text.
  details = rt::Replace(details, "<b>", "");
  return rt::Replace(details, "</b>", "");
}

std::string frmMsgBoxIe::CopyText() const {
  const rt::DateValue now = rt::Now();
  // The layout is "!> title", a blank line, the message, a blank line, a "<date/time>" line, then
  // the details.
  return "!> " + rt::Trim(Caption()) + kCrLf + kCrLf + lblMsg()->Caption() + kCrLf + kCrLf + "<" +
         rt::ShortDateText(now) + "/" + rt::TimeText(now) + ">" + kCrLf + DetailsText();
}

std::string frmMsgBoxIe::ClipboardText() const {
  std::vector<std::string> sections{lblMsg()->Caption()};
  // The details form a section only when they are not empty.
  if (std::string details = DetailsText(); !details.empty()) sections.push_back(std::move(details));
  // The result buttons and Help, left to right as they stand.
  std::vector<std::string> buttons;
  // Indices 0 to 2 are the result buttons and 3 is Help; only the visible ones are listed.
  for (int16_t i = 0; i <= 3; ++i) {
    if (auto button = cmdSys(i); button->Visible()) buttons.push_back(button->Caption());
  }
  return forms::MsgBoxClipboardText(rt::Trim(Caption()), sections, buttons);
}

void frmMsgBoxIe::Form_KeyDown(int16_t& keyCode, int16_t shift) {
  if (!forms::IsCopyKey(keyCode, shift)) return;
  keyCode = 0;
  rt::ResumeNext([&] {
    // What the user selected in the details pane, else the whole message.
    const auto* pane = dynamic_cast<const KVXHTML*>(txtDetail().get());
    // If the pane is not a KVXHTML, the cast yields null and the text is empty, so the whole
    // message is copied instead.
    std::string text = pane ? pane->SelectedText() : std::string();
    if (text.empty()) text = ClipboardText();
    forms::Clipboard::Clear();
    forms::Clipboard::SetText(text);
  });
}

void frmMsgBoxIe::cmdCopier_Click() {
  MsgState& state = MessageState();
  const std::string text = CopyText();
  forms::Clipboard::Clear();
  forms::Clipboard::SetText(text);
  // The copy button's Tag holds the mail address; an empty Tag means clipboard only, with no mail.
  const std::string address = cmdCopier()->Tag();
  if (!address.empty()) {
    if (!rt::Trim(state.MailBody).empty()) {
      SendMailTo(address, state.MailSubject, state.MailBody);
    } else {
      // The fallback body is the intro, seven line breaks, a rule of 67 asterisks, then the copied
      // text.
      std::string body = kDefaultMailIntro;
      for (int i = 0; i < 7; ++i) body += kCrLf;
      body += std::string(67, '*') + kCrLf + text;
      SendMailTo(address, state.MailSubject, body);
    }
  }
  // Set after every copy, whether or not a mail was opened.
  state.CopyClicked = true;
}

void frmMsgBoxIe::cmdDetail_Click() {
  auto pane = txtDetail();
  auto copier = cmdCopier();
  // The pane's height plus the copy button's height and 180 when the copy button shows, otherwise
  // plus 120. For example, 2070 + 360 + 180 = 2610.
  const int32_t delta = copier->Visible() ? pane->Height() + copier->Height() + 180 : pane->Height() + 120;
  auto button = cmdDetail();
  // While the pane is closed, the button's caption equals the pane's Tag. Closing only shrinks the
  // window back and does not hide the pane.
  if (button->Caption() == pane->Tag()) {
    pane->SetVisible(true);
    SetHeight(Height() + delta);
    button->SetCaption(button->Tag());
  } else {
    SetHeight(Height() - delta);
    button->SetCaption(pane->Tag());
  }
}

void frmMsgBoxIe::cmdSys_Click(int16_t index) {
  rt::ResumeNext([&] {
    // Help leaves Result at its value, so the window stays open.
    if (index == 3) {
      // The help key with the help button active: the help file opens at
      // the button's help context.
      SetFocusTo(*cmdSys(3));
      PressKey(forms::vbKeyF1);
      return;
    }
    // The result code is the button's Tag as a number, for example "6" for Yes. It is set before
    // Unload so that QueryUnload lets the window close.
    MessageState().Result = rt::Variant(cmdSys(index)->Tag()).ToLong();
    Unload();
  });
}

void frmMsgBoxIe::Timer1_Timer() {
  const MsgState& state = MessageState();
  auto timer = Timer1();
  // For example, a Tag of "3" becomes 2 and is written back for the next tick.
  const int32_t remaining = rt::Variant(timer->Tag()).ToLong() - 1;
  timer->SetTag(std::to_string(remaining));
  if (state.WaitTime) {
    SetCaption(" " + Tag() + " " + timer->Tag());
    if (remaining <= 0) {
      timer->SetEnabled(false);
      // Only the three result buttons are enabled again; Help is left as it is.
      for (int16_t i = 0; i <= 2; ++i) cmdSys(i)->SetEnabled(true);
      // The caption goes back to the title without a count.
      SetCaption(" " + Tag());
    }
  }
  if (state.AutoClose) {
    AutoButton()->SetCaption(Tag() + " " + timer->Tag());
    if (remaining <= 0) {
      timer->SetEnabled(false);
      Unload();
    }
  }
}

void frmMsgBoxIe::txtDetail_HyperlinkClick(const std::string&, const std::string& href) {
  // Shown normally: the handler's window must be visible to the user.
  rt::ResumeNext([&] { shell::ShellExecuteA(0, "open", href, "", "", win::SW_SHOWNORMAL); });
}

void frmMsgBoxIe::SetTopMost(bool topMost) {
  rt::ResumeNext([&] {
    // The position and size stay as they are; the window is shown without taking the focus.
    win::SetWindowPos(hWnd(), topMost ? win::HWND_TOPMOST : win::HWND_NOTOPMOST, 0, 0, 0, 0,
                      win::SWP_NOSIZE | win::SWP_NOMOVE | win::SWP_SHOWWINDOW | win::SWP_NOACTIVATE);
  });
}

}  // namespace kvctl2
