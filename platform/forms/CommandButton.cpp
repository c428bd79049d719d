/*
 * A push button with Default, Cancel and Picture properties, plus a Value property that clicks the
 * button when set to True. Mouse presses go through m_press in HandleMessage and Space goes
 * through KeyPress; both end in Click. KeyDown moves the focus among sibling buttons on the same
 * holder with the arrow keys, sorting them by Top and then Left. Draw decides from the window that
 * has the focus whether to show the default frame, has the painter draw the face, and lays out the
 * picture and caption itself.
 */
#include "forms/CommandButton.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "com/ControlFactory.h"
#include "forms/Constants.h"
#include "forms/ControlPainter.h"
#include "forms/Form.h"
#include "gdi/Gdi.h"
#include "win/Input.h"
#include "win/InputRouting.h"
#include "win/Window.h"

namespace forms {

namespace {
com::ControlRegistration<CommandButton> registeredCommandButton{"VB.CommandButton", "CommandButton",
                                                                "XtremeSuiteControls.PushButton", "PushButton"};
}

CommandButton::CommandButton() : StandardControl(0x80000012, 0x8000000F) {
  DefineProperty(
      "Default", [this] { return rt::Variant(m_default); }, [this](const rt::Variant& v) { SetDefault(v.ToBool()); });
  DefineProperty(
      "Cancel", [this] { return rt::Variant(m_cancel); }, [this](const rt::Variant& v) { SetCancel(v.ToBool()); });
  DefineObject<com::StdPicture>(
      "Picture", [this] { return m_picture; }, [this](com::StdPicturePtr v) { SetPicture(std::move(v)); });
  // Value always reads False. Assigning a true value clicks the button, and a false value does
  // nothing.
  DefineProperty(
      "Value", [] { return rt::Variant(false); },
      [this](const rt::Variant& v) {
        if (v.ToBool()) Click();
      });
}

void CommandButton::SetDefault(bool value) {
  // Default changes how the frame is drawn, so the button is repainted. SetCancel needs no repaint
  // because Cancel is never drawn.
  m_default = value;
  Invalidate();
}

void CommandButton::SetPicture(com::StdPicturePtr picture) {
  m_picture = std::move(picture);
  Invalidate();
}

bool CommandButton::HandleMessage(uint32_t msg, win::WPARAM, win::LPARAM lParam, win::LRESULT& result) {
  bool click = false;
  if (!m_press.Handle(*this, msg, lParam, click)) return false;
  if (click) Click();
  result = 0;
  return true;
}

void CommandButton::ReadProperties(const com::PropertyBag& bag) {
  m_default = bag.ReadProperty("Default", false).ToBool();
  m_cancel = bag.ReadProperty("Cancel", false).ToBool();
  // Picture is replaced only when the bag has an entry, so a missing entry keeps any picture
  // already set.
  if (bag.Contains("Picture")) m_picture = com::AsObject<com::StdPicture>(bag.ReadProperty("Picture"));
  StandardControl::ReadProperties(bag);
}

void CommandButton::WriteProperties(com::PropertyBag& bag) {
  StandardControl::WriteProperties(bag);
  bag.WriteProperty("Default", m_default, false);
  bag.WriteProperty("Cancel", m_cancel, false);
  // A null Picture writes nothing. A non-null one is always written, because its default is
  // Nothing.
  if (m_picture) bag.WriteProperty("Picture", com::ToVariant(m_picture), com::Nothing());
}

void CommandButton::KeyDown(int16_t& keyCode, int16_t shift) {
  StandardControl::KeyDown(keyCode, shift);
  const auto key = static_cast<uint32_t>(keyCode);
  const bool back = key == win::VK_UP || key == win::VK_LEFT;
  // Only the four arrow keys are handled, and Up and Left step backwards.
  if (!back && key != win::VK_DOWN && key != win::VK_RIGHT) return;
  auto* form = dynamic_cast<Form*>(Container());
  // Only buttons whose container is a Form take part. For any other container the key is left
  // alone.
  if (!form) return;
  const com::Control* holder = form->HolderOf(*this);
  std::vector<com::Control*> row;
  for (const auto& c : form->Controls()) {
    // This button is always kept. Every other control is kept only if it is a CommandButton on the
    // same holder that can take the focus and is shown. Keeping this button lets its position in
    // the row be found even if it could not take the focus.
    if (c.get() != this && (!dynamic_cast<CommandButton*>(c.get()) || form->HolderOf(*c) != holder || !c->CanFocus() ||
                            !form->IsShown(*c))) {
      continue;
    }
    row.push_back(c.get());
  }
  // stable_sort keeps the collection order among buttons that share both Top and Left.
  std::stable_sort(row.begin(), row.end(), [](const com::Control* a, const com::Control* b) {
    return std::pair(a->Top(), a->Left()) < std::pair(b->Top(), b->Left());
  });
  const auto it = std::find(row.begin(), row.end(), this);
  // With fewer than two buttons there is nowhere to move.
  if (row.size() < 2 || it == row.end()) return;
  const size_t pos = static_cast<size_t>(it - row.begin());
  // The index wraps round the ends. With 3 buttons and this one at position 0, Up gives (0 + 3 -
  // 1) % 3 = 2, the last button. At position 2, Down gives (2 + 1) % 3 = 0.
  form->SetFocusTo(*row[back ? (pos + row.size() - 1) % row.size() : (pos + 1) % row.size()]);
  // keyCode is cleared only after the focus has moved.
  keyCode = 0;
}

void CommandButton::KeyPress(int16_t& keyAscii) {
  StandardControl::KeyPress(keyAscii);
  if (keyAscii == vbKeySpace) Click();
}

void CommandButton::Draw(gdi::HDC hdc, int x, int y) {
  const bool focused = hWnd() != win::kNoWindow && win::GetFocus() == hWnd();
  const gdi::RECT rect{x, y, x + PixelWidth(), y + PixelHeight()};
  const bool hasPicture = m_picture && !m_picture->IsEmpty();
  // The focused button is the one Enter presses: it shows the default
  // frame, and the Default button shows it only while no other button has
  // the focus.
  bool otherButtonFocused = false;
  if (const win::HWND focus = win::GetFocus(); focus != win::kNoWindow && focus != hWnd()) {
    // The focused window's user data is read as its Control pointer. It counts as another button
    // only if it is a CommandButton whose window has the same parent as this one.
    auto* control = reinterpret_cast<com::Control*>(win::GetWindowLongA(focus, win::GWL_USERDATA));
    otherButtonFocused = control && win::GetParent(focus) == win::GetParent(hWnd()) &&
                         dynamic_cast<CommandButton*>(control) != nullptr;
  }
  const bool showsDefault = focused || (m_default && !otherButtonFocused);
  // With a picture, the painter draws an empty caption, and the caption is drawn further down
  // beside the picture.
  painter::DrawButton(hdc, rect, hasPicture ? std::string() : Caption(), Font(), ForeColor(), BackColor(), Enabled(),
                      showsDefault, m_press.Pressed(), focused);
  if (!hasPicture) return;
  // The picture alone, or left of the caption.
  gdi::RECT content = rect;
  gdi::InflateRect(&content, -4, -3);
  // The content moves one pixel down and right while pressed, as DrawButton does with its caption.
  if (m_press.Pressed()) gdi::OffsetRect(&content, 1, 1);
  if (Caption().empty()) {
    painter::DrawPicture(hdc, content, m_picture, Enabled());
    return;
  }
  const gdi::SIZE text = painter::MeasureText(Caption(), Font(), 0, true);
  const int total = m_picture->PixelWidth() + 4 + text.cx;
  // Centres the picture, the 4-pixel gap and the text as one block. Content 100 wide, a 16-pixel
  // picture and 40-pixel text give a total of 60 and left = content.left + 20. When the total is
  // wider than the content, the block starts at the left edge.
  const int left = content.left + std::max(0, static_cast<int>(content.right - content.left - total) / 2);
  painter::DrawPicture(hdc, gdi::RECT{left, content.top, left + m_picture->PixelWidth(), content.bottom}, m_picture,
                       Enabled());
  // The text is left-aligned after the picture and the gap, and is clipped at content.right.
  painter::DrawText(hdc, Caption(), gdi::RECT{left + m_picture->PixelWidth() + 4, content.top, content.right, content.bottom},
                    gdi::DT_LEFT | gdi::DT_VCENTER | gdi::DT_SINGLELINE, Font(), ForeColor(), Enabled());
}

}  // namespace forms
