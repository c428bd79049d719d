/*
 * Adds editing commands, a one-step undo and the primary selection on top of an EditBuffer and its
 * view. Each text change runs through Edit, which snapshots the text, caret and anchor before the
 * step and records the text after it. Typed characters in a row merge into one undo record while
 * m_typingRun holds; caret moves, clicks and other edits end the run. The code point stored by
 * Typed from WM_CHAR is consumed by the next KeyPress.
 */
#include "forms/controls/EditField.h"

#include <utility>

#include "com/Control.h"
#include "forms/Constants.h"
#include "win/Clipboard.h"
#include "win/InputRouting.h"

namespace forms {

namespace {
// Ctrl+letter arrives as the letter's position in the alphabet.
constexpr char32_t kCtrlA = 1;
constexpr char32_t kCtrlC = 3;
constexpr char32_t kCtrlV = 22;
constexpr char32_t kCtrlX = 24;
constexpr char32_t kCtrlZ = 26;
}  // namespace

template <class Step>
bool EditField::Edit(bool typing, Step step) {
  Change change{m_buffer.Text(), m_buffer.Caret(), m_buffer.Anchor(), {}};
  if (!step()) return false;
  // Merges with the previous typing only when that change ended at this text. Typing "a" then "b"
  // gives one record from "" to "ab", so a single undo clears both.
  const bool goesOn = typing && m_typingRun && m_lastChange && m_lastChange->after == change.before;
  if (!goesOn) m_lastChange = std::move(change);
  // The record's after-text is updated in both cases, so it always ends at the current text.
  m_lastChange->after = m_buffer.Text();
  m_typingRun = typing;
  return true;
}

bool EditField::Undo() {
  m_typingRun = false;
  // Undo works only while the text still equals the record's after-text; any change made elsewhere
  // makes the record unusable.
  if (m_locked || !m_lastChange || m_lastChange->after != m_buffer.Text()) return false;
  // What is undone now is what a second Ctrl+Z brings back.
  Change redo{m_buffer.Text(), m_buffer.Caret(), m_buffer.Anchor(), m_lastChange->before};
  m_buffer.SetText(m_lastChange->before);
  // Anchor first and caret second (extending) restores the earlier selection.
  m_buffer.MoveCaret(m_lastChange->anchor, false);
  m_buffer.MoveCaret(m_lastChange->caret, true);
  m_lastChange = std::move(redo);
  return true;
}

bool EditField::KeyDown(uint32_t key, int16_t shift, bool& changed) {
  const bool extend = (shift & com::vbShiftMask) != 0;
  const bool ctrl = (shift & com::vbCtrlMask) != 0;
  changed = false;
  // The keys of the characters typed come here too and go on the run.
  switch (key) {
    case win::VK_LEFT:
      m_typingRun = false;
      m_buffer.MoveLeft(ctrl, extend);
      return true;
    case win::VK_RIGHT:
      m_typingRun = false;
      m_buffer.MoveRight(ctrl, extend);
      return true;
    case win::VK_HOME:
      m_typingRun = false;
      m_buffer.MoveHome(extend);
      return true;
    case win::VK_END:
      m_typingRun = false;
      m_buffer.MoveEnd(extend);
      return true;
    case win::VK_DELETE:
      // Shift+Delete cuts; plain Delete removes one character.
      if (!m_locked) changed = Edit(false, [&] { return extend ? m_buffer.Cut() : m_buffer.Delete(); });
      return true;
    case win::VK_INSERT:
      // Ctrl+Insert copies and Shift+Insert pastes.
      if (ctrl) m_buffer.Copy();
      if (extend && !m_locked) changed = Edit(false, [&] { return m_buffer.Paste(); });
      return true;
    default:
      // False tells the caller that the key is not an editing key.
      return false;
  }
}

bool EditField::KeyPress(int16_t keyAscii, bool& changed) {
  changed = false;
  const auto code = static_cast<char32_t>(static_cast<uint16_t>(keyAscii));
  // Cleared here, so a stored code point applies to one KeyPress only.
  const char32_t typed = std::exchange(m_typed, 0);
  switch (code) {
    case kCtrlA:
      m_typingRun = false;
      m_buffer.SelectAll();
      return true;
    case kCtrlC:
      m_buffer.Copy();
      return true;
    case kCtrlX:
      if (!m_locked) changed = Edit(false, [&] { return m_buffer.Cut(); });
      return true;
    case kCtrlV:
      if (!m_locked) changed = Edit(false, [&] { return m_buffer.Paste(); });
      return true;
    case kCtrlZ:
      changed = Undo();
      return true;
    case static_cast<char32_t>(vbKeyBack):
      if (!m_locked) changed = Edit(false, [&] { return m_buffer.Backspace(); });
      return true;
    default:
      // Any other control character is left unhandled.
      if (code < 32) return false;
      // Typed characters are the only changes that extend a typing run.
      if (!m_locked) changed = Edit(true, [&] { return m_buffer.ReplaceSelection(TypedText(keyAscii, typed)); });
      return true;
  }
}

void EditField::Press(int x, const com::StdFontPtr& font, bool extend) {
  m_typingRun = false;
  m_buffer.MoveCaret(m_view.PositionAt(m_buffer, font, x), extend);
}

void EditField::Drag(int x, const com::StdFontPtr& font) {
  m_buffer.MoveCaret(m_view.PositionAt(m_buffer, font, x), true);
}

void EditField::DoubleClick(int x, const com::StdFontPtr& font) {
  m_typingRun = false;
  m_buffer.SelectWordAt(m_view.PositionAt(m_buffer, font, x));
}

bool EditField::PasteSelection(int x, const com::StdFontPtr& font) {
  m_typingRun = false;
  const std::optional<std::string> text = win::GetPrimarySelection();
  const size_t at = m_view.PositionAt(m_buffer, font, x);
  // When the field is locked or nothing is offered, the click still moves the caret.
  if (m_locked || !text) {
    m_buffer.MoveCaret(at, false);
    return false;
  }
  return Edit(false, [&] { return m_buffer.PasteAt(at, *text); });
}

void EditField::OfferSelection() {
  // Clearing m_offered lets the same text be offered again later.
  if (m_buffer.Password() || m_buffer.SelLength() == 0) {
    m_offered.clear();
    return;
  }
  std::string text = m_buffer.SelText();
  // Edited calls this after every edit; unchanged text is not sent again.
  if (text == m_offered) return;
  m_offered = text;
  win::SetPrimarySelection(std::move(text));
}

void EditField::FocusArrives(bool byNavigation) {
  m_typingRun = false;
  // Only navigation into the field selects all; focus by click keeps the caret where the press put
  // it.
  if (byNavigation) m_buffer.SelectAll();
}

}  // namespace forms
