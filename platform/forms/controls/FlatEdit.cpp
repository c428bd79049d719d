/*
 * Wires an EditField into a StandardControl. Properties, keys, mouse messages and focus go to the
 * field, and each path ends in Edited, which resets the view, scrolls the caret into sight within
 * the text's width, offers the selection, repaints, and raises Change only when the text changed.
 * Key events reach the base control first, so a handler that zeroes the key keeps it from the
 * field. WM_CHAR only records the character for the KeyPress that follows it.
 */
#include "forms/controls/FlatEdit.h"

#include <algorithm>
#include <utility>

#include "com/ControlFactory.h"
#include "forms/Constants.h"
#include "forms/ControlPainter.h"
#include "forms/Form.h"
#include "gdi/Gdi.h"
#include "win/Input.h"
#include "win/InputRouting.h"
#include "win/Messages.h"

namespace forms {

namespace {
com::ControlRegistration<FlatEdit> registeredFlatEdit{"XtremeSuiteControls.FlatEdit", "FlatEdit"};
constexpr int kInset = 2;  // between the border and the text
}  // namespace

// Each property is exposed by name through a getter and setter that call the accessors below, so a
// script assignment takes the same checks and the same Edited path as a call from code.
FlatEdit::FlatEdit() : StandardControl(0x80000008, 0x80000005) {
  DefineProperty(
      "Text", [this] { return rt::Variant(Text()); }, [this](const rt::Variant& v) { SetText(v.ToString()); });
  DefineProperty(
      "SelStart", [this] { return rt::Variant(SelStart()); }, [this](const rt::Variant& v) { SetSelStart(v.ToLong()); });
  DefineProperty(
      "SelLength", [this] { return rt::Variant(SelLength()); },
      [this](const rt::Variant& v) { SetSelLength(v.ToLong()); });
  DefineProperty(
      "SelText", [this] { return rt::Variant(SelText()); }, [this](const rt::Variant& v) { SetSelText(v.ToString()); });
  DefineProperty(
      "PasswordChar", [this] { return rt::Variant(PasswordChar()); },
      [this](const rt::Variant& v) { SetPasswordChar(v.ToString()); });
  DefineProperty(
      "MaxLength", [this] { return rt::Variant(MaxLength()); },
      [this](const rt::Variant& v) { SetMaxLength(v.ToLong()); });
  DefineProperty(
      "Locked", [this] { return rt::Variant(Locked()); }, [this](const rt::Variant& v) { SetLocked(v.ToBool()); });
}

void FlatEdit::SetText(std::string text) {
  // Setting the text it already has returns here, so no Change is raised and the view is not
  // reset.
  if (text == Text()) return;
  m_field.Buffer().SetText(std::move(text));
  Edited(true);
}

void FlatEdit::SetSelStart(int32_t start) {
  // Negative values raise the runtime error before the buffer is touched; no upper bound is
  // checked here.
  if (start < 0) rt::Raise(380, "FlatEdit", "Invalid property value");
  m_field.Buffer().Select(static_cast<size_t>(start), 0);
  Edited(false);
}

void FlatEdit::SetSelLength(int32_t length) {
  if (length < 0) rt::Raise(380, "FlatEdit", "Invalid property value");
  // The length counts from the current SelStart, so setting SelStart and then SelLength selects a
  // range, while setting SelStart alone leaves the selection empty.
  m_field.Buffer().Select(m_field.Buffer().SelStart(), static_cast<size_t>(length));
  Edited(false);
}

// ReplaceSelection reports whether the text changed, and Change is raised only when it did.
void FlatEdit::SetSelText(std::string_view text) { Edited(m_field.Buffer().ReplaceSelection(text)); }

void FlatEdit::SetPasswordChar(std::string passwordChar) {
  m_field.View().SetPasswordChar(std::move(passwordChar));
  // Any non-empty PasswordChar puts the buffer in password mode, and an empty one takes it out.
  m_field.Buffer().SetPassword(!m_field.View().PasswordChar().empty());
  Invalidate();
}

void FlatEdit::SetMaxLength(int32_t length) {
  if (length < 0) rt::Raise(380, "FlatEdit", "Invalid property value");
  // Only the buffer's limit changes; there is no repaint and no Change.
  m_field.Buffer().SetMaxLength(static_cast<size_t>(length));
}

void FlatEdit::Edited(bool changed) {
  const gdi::RECT text = TextRect(0, 0);
  // Reset followed by ScrollToCaret works out the scroll from scratch, so the caret ends up
  // visible inside the text rectangle's width.
  m_field.View().Reset();
  m_field.View().ScrollToCaret(m_field.Buffer(), Font(), text.right - text.left);
  m_field.OfferSelection();
  Invalidate();
  if (changed) RaiseEvent("Change");
}

gdi::RECT FlatEdit::TextRect(int x, int y) const {
  // Leaves 2 pixels of border on every side, plus kInset on the left and right. For example, at x
  // = 0 a 100-pixel-wide box gives text from 4 to 96, which is 92 pixels wide.
  return gdi::RECT{x + 2 + kInset, y + 2, x + PixelWidth() - 2 - kInset, y + PixelHeight() - 2};
}

void FlatEdit::GotFocus() {
  // NavigatingFocus is read first to decide between select-all and keeping the caret. Edited then
  // scrolls to the result and offers it, and the base raises GotFocus last.
  m_field.FocusArrives(Form::NavigatingFocus());
  Edited(false);
  StandardControl::GotFocus();
}

void FlatEdit::KeyDown(int16_t& keyCode, int16_t shift) {
  // The base raises the KeyDown event first; a handler that set keyCode to 0 stops the key here,
  // before the field sees it.
  StandardControl::KeyDown(keyCode, shift);
  bool changed = false;
  if (keyCode != 0 && m_field.KeyDown(static_cast<uint32_t>(keyCode), shift, changed)) Edited(changed);
}

void FlatEdit::KeyPress(int16_t& keyAscii) {
  StandardControl::KeyPress(keyAscii);
  bool changed = false;
  // KeyPress follows the same order as KeyDown: the event first, then the field, unless the key
  // was zeroed.
  if (keyAscii != 0 && m_field.KeyPress(keyAscii, changed)) Edited(changed);
}

bool FlatEdit::HandleMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam, win::LRESULT& result) {
  // The pointer's x relative to the text's left edge, in the field's terms. Only the mouse cases
  // use it.
  const int x = win::GET_X_LPARAM(lParam) - TextRect(0, 0).left;
  switch (msg) {
    case win::WM_CHAR:
      // The code point is only stored. Returning false lets the message go on, so the form
      // produces the KeyPress that uses it.
      m_field.Typed(static_cast<char32_t>(wParam));
      return false;
    case win::WM_LBUTTONDOWN:
      // Focus is taken before the caret is placed. Capture keeps later moves coming here while the
      // button is held, and WM_MOUSEMOVE relies on it.
      if (auto* form = dynamic_cast<Form*>(Container())) form->SetFocusTo(*this);
      m_field.Press(x, Font(), (wParam & win::MK_SHIFT) != 0);
      win::SetCapture(hWnd());
      Edited(false);
      break;
    case win::WM_MOUSEMOVE:
      // Without capture a move is not a drag and is left unhandled.
      if (win::GetCapture() != hWnd()) return false;
      m_field.Drag(x, Font());
      Edited(false);
      break;
    case win::WM_LBUTTONUP:
      if (win::GetCapture() == hWnd()) win::ReleaseCapture();
      // Click is raised on release, whether or not the pointer is still over the box.
      RaiseEvent("Click");
      break;
    case win::WM_LBUTTONDBLCLK:
      // The window class has CS_DBLCLKS, so this message arrives instead of a second button-down.
      // The word is selected before DblClick is raised.
      m_field.DoubleClick(x, Font());
      Edited(false);
      RaiseEvent("DblClick");
      break;
    case win::WM_MBUTTONDOWN:
    case win::WM_MBUTTONDBLCLK:
      // The primary selection goes in where the middle button was pressed.
      if (auto* form = dynamic_cast<Form*>(Container())) form->SetFocusTo(*this);
      Edited(m_field.PasteSelection(x, Font()));
      break;
    default:
      return false;
  }
  // Handled messages return 0 and skip default processing.
  result = 0;
  return true;
}

void FlatEdit::ReadProperties(const com::PropertyBag& bag) {
  StandardControl::ReadProperties(bag);
  // Locked, PasswordChar and MaxLength are applied before the text, so the text loads into a
  // buffer that already has them. The text goes straight into the buffer, which raises no Change
  // while loading.
  m_field.SetLocked(bag.ReadProperty("Locked", false).ToBool());
  SetPasswordChar(bag.ReadProperty("PasswordChar", "").ToString());
  SetMaxLength(bag.ReadProperty("MaxLength", 0).ToLong());
  m_field.Buffer().SetText(bag.ReadProperty("Text", "").ToString());
  m_field.View().Reset();
}

void FlatEdit::WriteProperties(com::PropertyBag& bag) {
  StandardControl::WriteProperties(bag);
  // The base writes a Caption entry, which is removed here; the contents are stored as Text
  // instead.
  bag.Remove("Caption");
  bag.WriteProperty("Text", Text(), "");
  bag.WriteProperty("Locked", Locked(), false);
  bag.WriteProperty("PasswordChar", PasswordChar(), "");
  bag.WriteProperty("MaxLength", MaxLength(), 0);
}

void FlatEdit::Draw(gdi::HDC hdc, int x, int y) {
  const gdi::RECT rect{x, y, x + PixelWidth(), y + PixelHeight()};
  painter::DrawField(hdc, rect, BackColor(), Enabled());
  // Caret and selection are drawn as focused only when the control has a window that holds the
  // focus; a windowless draw shows them unfocused.
  const bool focused = hWnd() != win::kNoWindow && win::GetFocus() == hWnd();
  m_field.View().Draw(hdc, TextRect(x, y), m_field.Buffer(), Font(), ForeColor(), Enabled(), focused);
}

}  // namespace forms
