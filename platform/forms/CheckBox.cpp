/*
 * A check box with three states (unchecked, checked, grayed), held in m_value and exposed as the
 * Value property. Mouse presses reach it through m_press in HandleMessage, and Space through
 * KeyPress. Both end in Click, which goes through SetValue, so the range check, the repaint and
 * the Click event all happen in one place. Loading from a property bag sets m_value directly.
 */
#include "forms/CheckBox.h"

#include <algorithm>

#include "com/ControlFactory.h"
#include "forms/Constants.h"
#include "forms/ControlPainter.h"
#include "gdi/Gdi.h"
#include "runtime/Error.h"
#include "win/Input.h"

namespace forms {

namespace {
com::ControlRegistration<CheckBox> registeredCheckBox{"VB.CheckBox", "CheckBox", "XtremeSuiteControls.CheckBox"};
// The unscaled side of the check square in pixels. Draw scales it to centre the box vertically.
constexpr int kBoxSize = 13;
}  // namespace

// The Value setter goes through SetValue, so a script assignment gets the same range check and
// Click event as a user click.
CheckBox::CheckBox() : StandardControl(0x80000012, 0x8000000F) {
  DefineProperty(
      "Value", [this] { return rt::Variant(m_value); }, [this](const rt::Variant& v) { SetValue(v.ToInteger()); });
}

void CheckBox::SetValue(int16_t value) {
  // Any value outside vbUnchecked..vbGrayed raises 380 before any state changes.
  if (value < vbUnchecked || value > vbGrayed) rt::Raise(380, "CheckBox", "Invalid property value");
  // Assigning the current value does nothing: no repaint and no Click event.
  if (value == m_value) return;
  m_value = value;
  Invalidate();
  RaiseEvent("Click");
}

void CheckBox::Click() {
  if (!Enabled()) return;
  // Any value other than checked becomes checked. A grayed box therefore turns checked on a click
  // and never returns to grayed.
  SetValue(m_value == vbChecked ? vbUnchecked : vbChecked);
}

void CheckBox::KeyPress(int16_t& keyAscii) {
  StandardControl::KeyPress(keyAscii);
  if (keyAscii == vbKeySpace) Click();
}

bool CheckBox::HandleMessage(uint32_t msg, win::WPARAM, win::LPARAM lParam, win::LRESULT& result) {
  bool click = false;
  // Messages that m_press does not take return false for default handling. click is set only when
  // m_press reports a completed click.
  if (!m_press.Handle(*this, msg, lParam, click)) return false;
  if (click) Click();
  result = 0;
  return true;
}

void CheckBox::ReadProperties(const com::PropertyBag& bag) {
  // The value is read straight into m_value without going through SetValue, so loading neither
  // range-checks it nor raises Click.
  m_value = bag.ReadProperty("Value", int16_t{0}).ToInteger();
  StandardControl::ReadProperties(bag);
}

void CheckBox::WriteProperties(com::PropertyBag& bag) {
  StandardControl::WriteProperties(bag);
  bag.WriteProperty("Value", m_value, int16_t{0});
}

void CheckBox::Draw(gdi::HDC hdc, int x, int y) {
  const int w = PixelWidth();
  const int h = PixelHeight();
  const gdi::RECT rect{x, y, x + w, y + h};
  painter::FillSolid(hdc, rect, BackColor());
  // The box is centred vertically. At 96 dpi, a control 17 pixels high gives y + (17 - 13) / 2 = y
  // + 2.
  painter::DrawCheckBox(hdc, x, y + (h - painter::Scaled(kBoxSize)) / 2, m_value, Enabled(), m_press.Pressed());
  const bool focused = hWnd() != win::kNoWindow && win::GetFocus() == hWnd();
  painter::DrawBoxCaption(hdc, painter::CheckBoxTextRect(rect).left, rect, Caption(), Font(), ForeColor(), Enabled(),
                          focused);
}

}  // namespace forms
