/*
 * Implements the combo box control. An EditField holds the text, caret and selection, a vector
 * holds the item strings, and an index marks the chosen item. A pop-up list is created on first
 * use and copies the items each time it opens. Choosing from the list, the arrow and page keys,
 * the wheel, and assigning ListIndex all go through SetListIndex, which writes the item's text
 * into the field. Edited then rescrolls the view, offers the selection in style 0, repaints and
 * raises Change. While the pop-up is open it holds mouse capture, and its highlighted row stays
 * apart from ListIndex until Choose commits it.
 */
#include "forms/controls/ComboBox.h"

#include <algorithm>
#include <utility>

#include "com/ControlFactory.h"
#include "forms/Constants.h"
#include "forms/ControlPainter.h"
#include "forms/Form.h"
#include "forms/Popup.h"
#include "gdi/Gdi.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"
#include "win/Input.h"
#include "win/InputRouting.h"
#include "win/Messages.h"
#include "win/Metrics.h"
#include "win/Window.h"

namespace forms {

namespace {
// Makes the control creatable under each of these three class names.
com::ControlRegistration<ComboBox> registeredComboBox{"VB.ComboBox", "ComboBox", "XtremeSuiteControls.ComboBox"};
// Rows the open list shows before it scrolls; with the list closed, PageUp and PageDown also step
// ListIndex by this many items.
constexpr int kVisibleItems = 8;
constexpr uint32_t kF4 = win::VK_F1 + 3;
}  // namespace

// The open list: a pop-up below the combo box that follows the mouse and
// chooses on a click; it has the mouse, so a press outside closes it.
class ComboBox::DropDownList : public Popup {
 public:
  // The scroll host reaches the pop-up only through these callbacks (its window handle and a
  // repaint). m_list is built from m_scroll, so m_scroll must stay declared before it.
  explicit DropDownList(ComboBox& owner)
      : m_owner(owner),
        m_scroll(ScrollHost::Client{[this] { return hWnd(); }, [this] { Invalidate(); }, [this] { Invalidate(); }}),
        m_list(m_scroll) {}
  ~DropDownList() override { m_scroll.Detach(); }

  ItemList& List() { return m_list; }
  const ItemList& List() const { return m_list; }

  // Called with screen coordinates, so the pop-up sits directly under the control and is as wide
  // as it.
  void Show(int x, int y, int width) {
    // The items are copied at each opening, so the list shows the owner's items as they were at
    // that moment.
    m_list.Items() = m_owner.m_items;
    // Between 1 and kVisibleItems rows, plus 2 pixels for the one-pixel frame at top and bottom.
    // For example, 20 items with 16-pixel rows give 8*16+2 = 130; an empty list still gets one
    // row.
    const int rows = std::clamp(static_cast<int>(m_owner.m_items.size()), 1, kVisibleItems);
    const int height = rows * ItemList::RowHeight(m_owner.Font()) + 2;
    Open(m_owner.hWnd(), x, y, width, height);
    // Attached only after Open, once the pop-up has a window for the hWnd callback to return.
    m_list.Scroll().Attach();
    m_list.Arrange(gdi::RECT{1, 1, width - 1, height - 1}, m_owner.Font());
    m_list.SetSelected(m_owner.m_listIndex);
    // With capture, presses outside the pop-up arrive here with coordinates outside its client
    // area, which is how the WM_LBUTTONDOWN case below recognises them.
    win::SetCapture(hWnd());
  }

 protected:
  void Paint(gdi::HDC hdc, int width, int height) override {
    painter::DrawDropDownFrame(hdc, gdi::RECT{0, 0, width, height});
    m_list.Draw(hdc, 0, 0, m_owner.Font(), gdi::SysColor(gdi::COLOR_WINDOWTEXT), true, true);
  }

  bool OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam) override {
    const win::POINT p{win::GET_X_LPARAM(lParam), win::GET_Y_LPARAM(lParam)};
    // Coordinates are relative to the pop-up and can be negative or beyond its size while it holds
    // capture.
    const bool inside = p.x >= 0 && p.y >= 0 && p.x < Width() && p.y < Height();
    // The scroll bar works as if the list did not hold the mouse.
    if (msg >= win::WM_MOUSEMOVE && msg <= win::WM_MBUTTONDBLCLK) {
      // A mouse message over a scroll bar, or any mouse message while a press that began on a bar
      // is still held, goes to that bar in the bar's own client coordinates. m_barPressed keeps a
      // thumb drag going when the mouse leaves the bar.
      if (win::HWND bar = m_list.Scroll().BarAt(p); bar != win::kNoWindow || m_barPressed != win::kNoWindow) {
        if (bar == win::kNoWindow) bar = m_barPressed;
        win::POINT local = p;
        win::ClientToScreen(hWnd(), &local);
        win::ScreenToClient(bar, &local);
        if (msg == win::WM_LBUTTONDOWN) m_barPressed = bar;
        if (msg == win::WM_LBUTTONUP) m_barPressed = win::kNoWindow;
        win::SendMessageA(bar, msg, wParam, win::MAKELPARAM(local.x, local.y));
        // The bar may have taken capture for itself. Once no bar button is held, capture returns
        // to the pop-up so that outside presses still close it.
        if (IsOpen() && win::GetCapture() != hWnd() && m_barPressed == win::kNoWindow) win::SetCapture(hWnd());
        return true;
      }
    }
    switch (msg) {
      case win::WM_MOUSEMOVE:
        // Hovering moves only the highlight, not the owner's ListIndex.
        if (const int item = m_list.ItemAt(p.x, p.y); item >= 0 && item != m_list.Selected()) {
          m_list.SetSelected(item);
          Invalidate();
        }
        return true;
      case win::WM_LBUTTONDOWN:
        // A press outside closes the list without a choice. A press inside does nothing, because
        // the choice is made on release.
        if (!inside) m_owner.CloseUp();
        return true;
      case win::WM_LBUTTONUP:
        // A release over a row chooses it. A release off every row leaves the list open.
        if (const int item = m_list.ItemAt(p.x, p.y); item >= 0) m_owner.Choose(item);
        return true;
      case win::WM_MOUSEWHEEL:
        // The wheel delta is the signed high word of wParam.
        m_list.Scroll().Wheel(static_cast<int16_t>(win::HIWORD(wParam)));
        return true;
      case win::WM_CAPTURECHANGED:
        return true;
      default:
        return false;
    }
  }

  // The owner repaints so that its drop button is drawn released, since Draw reads DroppedDown().
  void OnClosed() override { m_owner.Invalidate(); }

 private:
  ComboBox& m_owner;
  ScrollHost m_scroll;
  ItemList m_list;
  win::HWND m_barPressed = win::kNoWindow;
};

// Each property setter goes through the same methods as code does. Setting SelStart empties the
// selection; setting SelLength keeps the current start.
ComboBox::ComboBox() : StandardControl(0x80000008, 0x80000005) {
  DefineItemListMembers(*this);
  DefineProperty(
      "Text", [this] { return rt::Variant(Text()); }, [this](const rt::Variant& v) { SetText(v.ToString()); });
  DefineProperty(
      "Style", [this] { return rt::Variant(m_style); }, [this](const rt::Variant& v) { SetStyle(v.ToInteger()); });
  DefineProperty(
      "SelStart", [this] { return rt::Variant(SelStart()); }, [this](const rt::Variant& v) { Select(v.ToLong(), 0); });
  DefineProperty(
      "SelLength", [this] { return rt::Variant(SelLength()); },
      [this](const rt::Variant& v) { Select(SelStart(), v.ToLong()); });
  DefineProperty(
      "Locked", [this] { return rt::Variant(Locked()); }, [this](const rt::Variant& v) { SetLocked(v.ToBool()); });
}

ComboBox::~ComboBox() = default;

std::string ComboBox::WindowClass() const { return ControlWindowClass("QvControlDbl", win::CS_DBLCLKS); }

// The pop-up is dropped with the window; the next DropDown creates a new one.
void ComboBox::OnUnsited() { m_dropDown.reset(); }

void ComboBox::SetStyle(int16_t style) {
  // Only the two known styles are accepted; any other value raises a runtime error and leaves the
  // style unchanged.
  if (style != cbDropDownCombo && style != cbDropDownList) rt::Raise(380, "ComboBox", "Invalid property value");
  m_style = style;
  Invalidate();
}

void ComboBox::CheckIndex(int32_t index) const {
  if (index < 0 || index >= ListCount()) rt::Raise(381, "ComboBox", "Invalid property array index");
}

void ComboBox::AddItem(std::string item, int32_t index) {
  // An index of -1 or of exactly ListCount appends. Any other index outside 0..ListCount makes
  // CheckIndex raise. With 3 items, index 3 appends and index 4 or -2 raises.
  if (index > ListCount() || index < -1) CheckIndex(index);
  const int32_t at = index < 0 ? ListCount() : index;
  m_items.insert(m_items.begin() + at, std::move(item));
  // Keeps ListIndex on the same item. With ListIndex 2, inserting at 2 makes it 3. A ListIndex of
  // -1 stays -1, because `at` is never negative.
  if (m_listIndex >= at) ++m_listIndex;
}

void ComboBox::RemoveItem(int32_t index) {
  CheckIndex(index);
  m_items.erase(m_items.begin() + index);
  // Removing the chosen item clears ListIndex but leaves the shown text. Removing an earlier item
  // shifts the index down by one.
  if (m_listIndex == index)
    m_listIndex = -1;
  else if (m_listIndex > index)
    --m_listIndex;
}

void ComboBox::Clear() {
  // Closed first, so the open list does not go on showing items that no longer exist.
  CloseUp();
  m_items.clear();
  m_listIndex = -1;
  // Only a drop-down list empties its text; style 0 keeps what was typed.
  if (m_style == cbDropDownList) m_field.Buffer().SetText({});
  Edited(false);
}

const std::string& ComboBox::List(int32_t index) const {
  CheckIndex(index);
  return m_items[static_cast<size_t>(index)];
}

void ComboBox::SetList(int32_t index, std::string item) {
  CheckIndex(index);
  m_items[static_cast<size_t>(index)] = std::move(item);
  // Renaming the chosen item updates the shown text. No Change is raised.
  if (index == m_listIndex) m_field.Buffer().SetText(m_items[static_cast<size_t>(index)]);
  Edited(false);
}

void ComboBox::SetListIndex(int32_t index) {
  if (index != -1) CheckIndex(index);
  m_listIndex = index;
  // ListIndex -1 empties the text.
  const std::string text = index < 0 ? std::string() : m_items[static_cast<size_t>(index)];
  const bool changed = text != Text();
  m_field.Buffer().SetText(text);
  // The new text is selected only when the control has the focus.
  if (win::GetFocus() == hWnd()) m_field.Buffer().SelectAll();
  // Change fires only for style 0 and only when the text differs. Click always follows, even when
  // the same index is assigned again.
  Edited(changed && m_style == cbDropDownCombo);
  RaiseEvent("Click");
}

int32_t ComboBox::ExactMatch(const std::string& text) const {
  for (size_t i = 0; i < m_items.size(); ++i) {
    // Uses text comparison, which ignores case. The first matching item wins, so with duplicates
    // the lower index is chosen.
    if (rt::StrComp(m_items[i], text, rt::CompareMethod::Text) == 0) return static_cast<int32_t>(i);
  }
  return -1;
}

void ComboBox::SetText(std::string text) {
  const int32_t match = ExactMatch(text);
  if (m_style == cbDropDownList) {
    // A drop-down list accepts only the text of an existing item; assigning the current item again
    // raises no Click.
    if (match < 0) rt::Raise(383, "ComboBox", "'Text' property is read-only");
    if (match != m_listIndex) SetListIndex(match);
    return;
  }
  // In style 0, ListIndex follows the text (-1 when nothing matches) without raising Click.
  // Unchanged text returns before Change.
  m_listIndex = match;
  if (text == Text()) return;
  m_field.Buffer().SetText(std::move(text));
  Edited(true);
}

void ComboBox::Select(int32_t start, int32_t length) {
  // Negative values clamp to 0; the buffer cuts both values to the text length.
  m_field.Buffer().Select(static_cast<size_t>(std::max(0, start)), static_cast<size_t>(std::max(0, length)));
  Edited(false);
}

void ComboBox::Edited(bool changed) {
  m_field.View().Reset();
  const gdi::RECT text = TextRect();
  // The view is reset and then scrolled so that the caret is visible within the width of the text
  // area.
  m_field.View().ScrollToCaret(m_field.Buffer(), Font(), text.right - text.left);
  // The text of a drop-down list is chosen, not selected.
  if (m_style == cbDropDownCombo) m_field.OfferSelection();
  Invalidate();
  if (changed) RaiseEvent("Change");
}

bool ComboBox::DroppedDown() const { return m_dropDown && m_dropDown->IsOpen(); }

int32_t ComboBox::HighlightedItem() const { return DroppedDown() ? m_dropDown->List().Selected() : -1; }

int32_t ComboBox::TopIndex() const { return DroppedDown() ? m_dropDown->List().TopIndex() : 0; }

void ComboBox::DropDown() {
  // Does nothing when already open, disabled or windowless. The DropDown event comes before Show
  // copies the items, so items added by its handler appear in the list.
  if (DroppedDown() || !Enabled() || hWnd() == win::kNoWindow) return;
  RaiseEvent("DropDown");
  if (!m_dropDown) m_dropDown = std::make_unique<DropDownList>(*this);
  win::RECT rect;
  win::GetWindowRect(hWnd(), &rect);
  m_dropDown->Show(rect.left, rect.bottom, rect.right - rect.left);
  Invalidate();
}

void ComboBox::CloseUp() {
  // With no pop-up created yet, this only repaints.
  if (m_dropDown) m_dropDown->Close();
  Invalidate();
}

void ComboBox::Choose(int32_t index) {
  CloseUp();
  // Closing always happens. An index of -1, or the current index, changes nothing and raises no
  // Click.
  if (index >= 0 && index != m_listIndex) SetListIndex(index);
}

gdi::RECT ComboBox::ButtonRect() const {
  const int button = win::GetSystemMetrics(win::SM_CXVSCROLL);
  // The button is as wide as a vertical scroll bar and inset 2 pixels. For example, a 120-pixel
  // control with a 17-pixel scroll bar gives left 101 and right 118.
  return gdi::RECT{PixelWidth() - 2 - button, 2, PixelWidth() - 2, PixelHeight() - 2};
}

// The text runs from 4 pixels in to 2 pixels short of the button: 99 in the example above.
gdi::RECT ComboBox::TextRect() const { return gdi::RECT{4, 3, ButtonRect().left - 2, PixelHeight() - 3}; }

void ComboBox::KeyDown(int16_t& keyCode, int16_t shift) {
  // The base class may clear keyCode (for instance from a KeyDown handler); a cleared key is not
  // processed.
  StandardControl::KeyDown(keyCode, shift);
  if (keyCode == 0) return;
  const auto key = static_cast<uint32_t>(keyCode);
  const bool alt = (shift & com::vbAltMask) != 0;
  // While the list is open, Enter and Alt+Up choose the highlighted row, Escape and F4 close it,
  // and other keys move the highlight through IndexForKey. Keys matched by none of these pass on
  // with keyCode unchanged.
  if (DroppedDown()) {
    ItemList& list = m_dropDown->List();
    if (key == win::VK_RETURN || (alt && key == win::VK_UP)) {
      Choose(list.Selected());
    } else if (key == win::VK_ESCAPE || key == kF4) {
      CloseUp();
    } else if (const int index = list.IndexForKey(key); index >= 0) {
      list.SetSelected(index);
      m_dropDown->Invalidate();
    } else {
      return;
    }
    // Zeroing keyCode marks the key as consumed.
    keyCode = 0;
    return;
  }
  if (key == kF4 || (alt && key == win::VK_DOWN)) {
    DropDown();
    keyCode = 0;
    return;
  }
  // With the list closed, the arrow and page keys step ListIndex. Home and End do so only in style
  // 2, because in style 0 they move the caret.
  if (key == win::VK_UP || key == win::VK_DOWN || key == win::VK_PRIOR || key == win::VK_NEXT ||
      (m_style == cbDropDownList && (key == win::VK_HOME || key == win::VK_END))) {
    // With no items, the key is left unconsumed.
    if (ListCount() == 0) return;
    int32_t index = m_listIndex;
    // From ListIndex -1, both Up and Down reach item 0: max(0, -2) = 0 and min(n-1, 0) = 0.
    // PageDown from 3 with 20 items gives 11.
    if (key == win::VK_UP || key == win::VK_PRIOR) index = std::max(0, index - (key == win::VK_UP ? 1 : kVisibleItems));
    if (key == win::VK_DOWN || key == win::VK_NEXT)
      index = std::min(ListCount() - 1, index + (key == win::VK_DOWN ? 1 : kVisibleItems));
    if (key == win::VK_HOME) index = 0;
    if (key == win::VK_END) index = ListCount() - 1;
    if (index != m_listIndex) SetListIndex(index);
    keyCode = 0;
    return;
  }
  // A drop-down list has no edit keys.
  if (m_style == cbDropDownList) return;
  bool changed = false;
  if (!m_field.KeyDown(key, shift, changed)) return;
  // Editing re-syncs ListIndex to an exactly matching item, without Click.
  if (changed) m_listIndex = ExactMatch(Text());
  Edited(changed);
}

bool ComboBox::TakesDialogKey(int16_t keyCode) const {
  return DroppedDown() &&
         (keyCode == static_cast<int16_t>(win::VK_ESCAPE) || keyCode == static_cast<int16_t>(win::VK_RETURN));
}

void ComboBox::KeyPress(int16_t& keyAscii) {
  StandardControl::KeyPress(keyAscii);
  if (keyAscii == 0) return;
  // keyAscii is read as an unsigned 16-bit code, so values above 32767 do not turn negative.
  const auto code = static_cast<char32_t>(static_cast<uint16_t>(keyAscii));
  if (m_style == cbDropDownList || DroppedDown()) {
    // Control characters neither move the highlight nor choose an item.
    if (code < 32) return;
    if (DroppedDown()) {
      ItemList& list = m_dropDown->List();
      if (const int index = list.IndexForLetter(code); index >= 0) {
        list.SetSelected(index);
        m_dropDown->Invalidate();
      }
      return;
    }
    // Searches from the current item, so repeated presses of one letter cycle through the items
    // that start with it.
    if (const int index = NextItemStartingWith(m_items, m_listIndex, code); index >= 0 && index != m_listIndex) {
      SetListIndex(index);
    }
    return;
  }
  bool changed = false;
  if (!m_field.KeyPress(keyAscii, changed)) return;
  if (changed) m_listIndex = ExactMatch(Text());
  Edited(changed);
}

void ComboBox::GotFocus() {
  m_field.FocusArrives(Form::NavigatingFocus());
  Edited(false);
  StandardControl::GotFocus();
}

void ComboBox::LostFocus() {
  CloseUp();
  StandardControl::LostFocus();
}

bool ComboBox::HandleMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam, win::LRESULT& result) {
  const int x = win::GET_X_LPARAM(lParam);
  const int y = win::GET_Y_LPARAM(lParam);
  result = 0;
  const gdi::RECT button = ButtonRect();
  const bool onButton = gdi::PtInRect(button, win::POINT{x, y});
  switch (msg) {
    case win::WM_CHAR:
      // Records the code point for the KeyPress that follows; returning false lets the message go
      // on.
      m_field.Typed(static_cast<char32_t>(wParam));
      return false;
    case win::WM_LBUTTONDOWN:
    case win::WM_LBUTTONDBLCLK: {
      // A click focuses the control through its form before acting.
      if (auto* form = dynamic_cast<Form*>(Container())) form->SetFocusTo(*this);
      // In a drop-down list the whole control acts as the button.
      if (onButton || m_style == cbDropDownList) {
        if (DroppedDown())
          CloseUp();
        else
          DropDown();
      } else if (msg == win::WM_LBUTTONDBLCLK) {
        // Positions are relative to the left edge of the text area.
        m_field.DoubleClick(x - TextRect().left, Font());
        Edited(false);
      } else {
        m_field.Press(x - TextRect().left, Font(), (wParam & win::MK_SHIFT) != 0);
        Edited(false);
      }
      return true;
    }
    case win::WM_LBUTTONUP:
      return true;
    case win::WM_MBUTTONDOWN:
    case win::WM_MBUTTONDBLCLK:
      // The primary selection goes in where the middle button was pressed
      // on the text.
      if (m_style != cbDropDownCombo || onButton) return true;
      if (auto* form = dynamic_cast<Form*>(Container())) form->SetFocusTo(*this);
      Edited(m_field.PasteSelection(x - TextRect().left, Font()));
      return true;
    case win::WM_MOUSEWHEEL:
      // The wheel steps through the items, as the keys do.
      if (!DroppedDown() && ListCount() > 0) {
        // A positive delta (wheel away from the user) steps up. The clamp keeps the index in
        // range: from -1 a step up gives max(0, -2) = 0.
        const int32_t step = static_cast<int16_t>(win::HIWORD(wParam)) > 0 ? -1 : 1;
        const int32_t index = std::clamp(m_listIndex + step, 0, ListCount() - 1);
        if (index != m_listIndex) SetListIndex(index);
      }
      return true;
    default:
      return false;
  }
}

void ComboBox::ReadProperties(const com::PropertyBag& bag) {
  StandardControl::ReadProperties(bag);
  // Read straight into the fields without raising events or matching an item.
  m_style = bag.ReadProperty("Style", cbDropDownCombo).ToInteger();
  m_field.SetLocked(bag.ReadProperty("Locked", false).ToBool());
  m_field.Buffer().SetText(bag.ReadProperty("Text", "").ToString());
  // The view is reset so that it starts from the beginning of the loaded text.
  m_field.View().Reset();
}

void ComboBox::WriteProperties(com::PropertyBag& bag) {
  StandardControl::WriteProperties(bag);
  // Drops any Caption entry.
  bag.Remove("Caption");
  bag.WriteProperty("Style", m_style, cbDropDownCombo);
  bag.WriteProperty("Locked", Locked(), false);
  // The text of style 2 is not written, because it comes from the chosen item.
  if (m_style == cbDropDownCombo) bag.WriteProperty("Text", Text(), "");
}

void ComboBox::Draw(gdi::HDC hdc, int x, int y) {
  const gdi::RECT rect{x, y, x + PixelWidth(), y + PixelHeight()};
  painter::DrawField(hdc, rect, BackColor(), Enabled());
  // Without a window, the control never counts as focused.
  const bool focused = hWnd() != win::kNoWindow && win::GetFocus() == hWnd();
  gdi::RECT button = ButtonRect();
  gdi::OffsetRect(&button, x, y);
  painter::DrawDropButton(hdc, button, DroppedDown(), Enabled());
  gdi::RECT text = TextRect();
  gdi::OffsetRect(&text, x, y);
  if (m_style == cbDropDownCombo) {
    // The caret and selection show only while the control is focused and the list is closed.
    m_field.View().Draw(hdc, text, m_field.Buffer(), Font(), ForeColor(), Enabled(), focused && !DroppedDown());
    return;
  }
  // A drop-down list shows its item highlighted while it has the focus.
  gdi::RECT item{x + 2, y + 2, button.left, y + PixelHeight() - 2};
  uint32_t color = Enabled() ? ForeColor() : gdi::SysColor(gdi::COLOR_GRAYTEXT);
  if (focused && !DroppedDown()) {
    // Shrinks the rectangle by one pixel on each side so that the focus rectangle sits inside the
    // border.
    gdi::InflateRect(&item, -1, -1);
    painter::DrawSelection(hdc, item, true);
    painter::DrawFocusRect(hdc, item);
    color = gdi::SysColor(gdi::COLOR_HIGHLIGHTTEXT);
  }
  painter::DrawText(hdc, Text(), text, gdi::DT_LEFT | gdi::DT_VCENTER | gdi::DT_SINGLELINE | gdi::DT_NOPREFIX, Font(),
                    color, true);
}

}  // namespace forms
