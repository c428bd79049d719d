/*
 * A radio button whose group is every OptionButton on the same form under the same holder, ordered
 * by TabIndex. Select sets this button and clears the rest. Choose adds focus and Click for user
 * actions, while SetValue serves code. The arrow keys move the choice to the next enabled, shown
 * button, wrapping around. Tab reaches a group through its set button. Mouse presses go through
 * m_press, which reports a completed click.
 */
#include "forms/controls/OptionButton.h"

#include <algorithm>

#include "com/ControlFactory.h"
#include "forms/Constants.h"
#include "forms/ControlPainter.h"
#include "forms/Form.h"
#include "win/Input.h"
#include "win/InputRouting.h"

namespace forms {

namespace {
com::ControlRegistration<OptionButton> registeredOptionButton{"VB.OptionButton", "OptionButton",
                                                              "XtremeSuiteControls.RadioButton", "RadioButton"};
// The box side and the gap to the caption, in unscaled pixels; painter::Scaled adjusts them when
// drawing.
constexpr int kBoxSize = 12;
constexpr int kTextGap = 5;
}  // namespace

OptionButton::OptionButton() : StandardControl(0x80000012, 0x8000000F) {
  DefineProperty(
      "Value", [this] { return rt::Variant(m_value); }, [this](const rt::Variant& v) { SetValue(v.ToBool()); });
}

// Empty outside a Form; otherwise it includes this button. stable_sort keeps form order among
// buttons with equal TabIndex.
std::vector<std::shared_ptr<OptionButton>> OptionButton::Group() const {
  std::vector<std::shared_ptr<OptionButton>> group;
  auto* form = dynamic_cast<Form*>(Container());
  if (!form) return group;
  const com::Control* holder = form->HolderOf(*this);
  for (const auto& c : form->Controls()) {
    auto option = std::dynamic_pointer_cast<OptionButton>(c);
    if (option && form->HolderOf(*option) == holder) group.push_back(option);
  }
  std::stable_sort(group.begin(), group.end(), [](const auto& a, const auto& b) { return a->TabIndex() < b->TabIndex(); });
  return group;
}

bool OptionButton::Select() {
  // A button that is already set changes nothing. The result tells whether this call set it, and
  // callers raise Click only on true.
  if (m_value) return false;
  m_value = true;
  for (const auto& other : Group()) {
    // Only buttons that were set are cleared and repainted, and clearing them raises no event.
    if (other.get() != this && other->m_value) {
      other->m_value = false;
      other->Invalidate();
    }
  }
  Invalidate();
  return true;
}

void OptionButton::SetValue(bool value) {
  // True raises Click only when the button was not set yet. False clears just this button, which
  // can leave the group with none set, and raises nothing.
  if (value) {
    if (Select()) RaiseEvent("Click");
  } else if (m_value) {
    m_value = false;
    Invalidate();
  }
}

void OptionButton::Choose() {
  // A disabled button ignores user choice. Focus moves even when the button was already set, but
  // Click comes only on a change.
  if (!Enabled()) return;
  const bool changed = Select();
  if (auto* form = dynamic_cast<Form*>(Container())) form->SetFocusTo(*this);
  if (changed) RaiseEvent("Click");
}

void OptionButton::Click() {
  // The Enabled check is made here because SetValue makes none, so code can still set a disabled
  // button.
  if (Enabled()) SetValue(true);
}

bool OptionButton::CanFocus() const {
  if (!StandardControl::CanFocus()) return false;
  // A set button can always take the focus if the base allows it. Otherwise, in a group of A (set)
  // and B, Tab reaches only A, and B can take the focus only while A is hidden or disabled.
  if (m_value) return true;
  // Tab reaches a group through its set button; a group without one
  // through every button.
  const auto group = Group();
  return std::none_of(group.begin(), group.end(), [](const auto& o) { return o->m_value && o->Visible() && o->Enabled(); });
}

bool OptionButton::OnAccessKey(char32_t letter) {
  // A zero letter never matches, even against a caption that has no access key.
  if (letter == 0 || AccessKeyOf(Caption()) != letter) return false;
  Choose();
  return true;
}

void OptionButton::KeyDown(int16_t& keyCode, int16_t shift) {
  StandardControl::KeyDown(keyCode, shift);
  const auto key = static_cast<uint32_t>(keyCode);
  const bool back = key == win::VK_UP || key == win::VK_LEFT;
  // Up and Left move back, Down and Right move forward; any other key leaves.
  if (!back && key != win::VK_DOWN && key != win::VK_RIGHT) return;
  auto* form = dynamic_cast<Form*>(Container());
  auto group = Group();
  // Disabled and unshown buttons are dropped, but this one is kept so its position can be found.
  // Without a Form every other button is dropped.
  std::erase_if(group, [&](const auto& o) { return o.get() != this && (!o->Enabled() || !form || !form->IsShown(*o)); });
  auto it = std::find_if(group.begin(), group.end(), [this](const auto& o) { return o.get() == this; });
  // With only this button left there is nowhere to move.
  if (it == group.end() || group.size() < 2) return;
  const size_t pos = static_cast<size_t>(it - group.begin());
  // Wraps at both ends; for example, going back from position 0 of 3 gives (0 + 3 - 1) % 3 = 2,
  // the last button.
  const auto& next = group[back ? (pos + group.size() - 1) % group.size() : (pos + 1) % group.size()];
  next->Choose();
  // The arrow is zeroed so nothing after this handles it again.
  keyCode = 0;
}

bool OptionButton::HandleMessage(uint32_t msg, win::WPARAM, win::LPARAM lParam, win::LRESULT& result) {
  bool click = false;
  // m_press tracks press and release. Messages it does not take go on unhandled, and click is true
  // only for a completed click.
  if (!m_press.Handle(*this, msg, lParam, click)) return false;
  if (click) Choose();
  result = 0;
  return true;
}

void OptionButton::ReadProperties(const com::PropertyBag& bag) {
  // Value is set before the base reads its properties, and set directly, so loading raises no
  // Click and clears no other button.
  m_value = bag.ReadProperty("Value", false).ToBool();
  StandardControl::ReadProperties(bag);
}

void OptionButton::WriteProperties(com::PropertyBag& bag) {
  StandardControl::WriteProperties(bag);
  bag.WriteProperty("Value", m_value, false);
}

void OptionButton::Draw(gdi::HDC hdc, int x, int y) {
  const gdi::RECT rect{x, y, x + PixelWidth(), y + PixelHeight()};
  painter::FillSolid(hdc, rect, BackColor());
  // The box is centred vertically and drawn pressed while m_press is held.
  painter::DrawOptionButton(hdc, x, y + (PixelHeight() - painter::Scaled(kBoxSize)) / 2, m_value, Enabled(),
                            m_press.Pressed());
  const bool focused = hWnd() != win::kNoWindow && win::GetFocus() == hWnd();
  painter::DrawBoxCaption(hdc, x + painter::Scaled(kBoxSize) + painter::Scaled(kTextGap), rect, Caption(), Font(),
                          ForeColor(), Enabled(), focused);
}

}  // namespace forms
