/*
 * Implements a list box on the scroll host inherited from ListControl. m_list holds the item
 * strings and the selection and draws them, while m_itemData keeps one integer per item, in step
 * with m_list. Positions are 0-based and checked by CheckIndex. Inserts and removals shift the
 * selected position so that the same item stays selected. Clicks and keys choose an item through
 * SetListIndex, which raises Click only when the selection really changes.
 */
#include "forms/lists/ListBox.h"

#include "com/ControlFactory.h"
#include "forms/ControlPainter.h"
#include "forms/Form.h"
#include "runtime/Error.h"
#include "win/Input.h"
#include "win/Messages.h"
#include "win/Window.h"

namespace forms {

namespace {
com::ControlRegistration<ListBox> registeredListBox{"VB.ListBox", "ListBox", "XtremeSuiteControls.ListBox"};
}

// m_list is built on the base's scroll host, which exists already because the ListControl base is
// constructed before this class's members.
ListBox::ListBox() : m_list(Scroll()) {
  DefineItemListMembers(*this);
  DefineReadOnly("Text", [this] { return rt::Variant(Text()); });
  DefineProperty(
      "ItemData", [this](com::Args& args) { return rt::Variant(ItemData(com::RequiredArg(args, 0).ToLong())); },
      [this](com::Args& args) {
        SetItemData(com::RequiredArg(args, 0).ToLong(), com::RequiredArg(args, 1).ToLong());
        return rt::Variant();
      });
  DefineProperty(
      "TopIndex", [this] { return rt::Variant(TopIndex()); }, [this](const rt::Variant& v) { SetTopIndex(v.ToLong()); });
}

ListBox::~ListBox() = default;

// The list's content area is inset two pixels from each side of the control.
void ListBox::Arrange() { m_list.Arrange(gdi::RECT{2, 2, PixelWidth() - 2, PixelHeight() - 2}, Font()); }

void ListBox::CheckIndex(int32_t index) const {
  if (index < 0 || index >= ListCount()) rt::Raise(errInvalidArrayIndex, "ListBox", "Invalid property array index");
}

void ListBox::AddItem(std::string item, int32_t index) {
  // -1 and ListCount both append, and any position in between inserts. Only indexes outside
  // -1..ListCount reach CheckIndex, which then raises.
  if (index > ListCount() || index < -1) CheckIndex(index);
  const auto at = static_cast<size_t>(index < 0 ? ListCount() : index);
  m_list.Items().insert(m_list.Items().begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
  m_itemData.insert(m_itemData.begin() + static_cast<std::ptrdiff_t>(at), 0);
  // An insert at or before the selection moves the selection down one. Example: with item 2
  // selected, an insert at 1 makes the selection 3, which is still the same item. No selection
  // (-1) is never shifted.
  if (m_list.Selected() >= static_cast<int>(at)) m_list.SetSelected(m_list.Selected() + 1);
  Arrange();
  Invalidate();
}

void ListBox::RemoveItem(int32_t index) {
  CheckIndex(index);
  m_list.Items().erase(m_list.Items().begin() + index);
  m_itemData.erase(m_itemData.begin() + index);
  const int selected = m_list.Selected();
  // Removing the selected item clears the selection. Removing an item above it moves the selection
  // up by one.
  if (selected == index)
    m_list.SetSelected(-1);
  else if (selected > index)
    m_list.SetSelected(selected - 1);
  Arrange();
  Invalidate();
}

void ListBox::Clear() {
  m_list.Items().clear();
  m_itemData.clear();
  m_list.SetSelected(-1);
  Arrange();
  Invalidate();
}

const std::string& ListBox::List(int32_t index) const {
  CheckIndex(index);
  return m_list.Items()[static_cast<size_t>(index)];
}

void ListBox::SetList(int32_t index, std::string item) {
  CheckIndex(index);
  m_list.Items()[static_cast<size_t>(index)] = std::move(item);
  Invalidate();
}

void ListBox::SetListIndex(int32_t index) {
  // -1 is allowed and clears the selection. Setting the current value returns before the repaint
  // and the Click.
  if (index != -1) CheckIndex(index);
  if (index == m_list.Selected()) return;
  m_list.SetSelected(index);
  Invalidate();
  RaiseEvent("Click");
}

void ListBox::SetListIndexRows(int32_t first, int32_t last) {
  CheckIndex(first);
  CheckIndex(last);
  // Click is raised only when the last row differs from what Selected() reported before the
  // change.
  const bool changed = last != m_list.Selected();
  m_list.SetSelectedRows(first, last);
  Invalidate();
  if (changed) RaiseEvent("Click");
}

bool ListBox::Selected(int32_t index) const {
  CheckIndex(index);
  return m_list.IsSelected(index);
}

int32_t ListBox::ItemData(int32_t index) const {
  CheckIndex(index);
  return m_itemData[static_cast<size_t>(index)];
}

void ListBox::SetItemData(int32_t index, int32_t value) {
  CheckIndex(index);
  m_itemData[static_cast<size_t>(index)] = value;
}

void ListBox::Choose(int index) {
  // Negative indexes, from a miss or from no matching item, are ignored.
  if (index >= 0) SetListIndex(index);
}

void ListBox::KeyDown(int16_t& keyCode, int16_t shift) {
  StandardControl::KeyDown(keyCode, shift);
  // The base handler may already have consumed the key by zeroing it. A key that m_list maps to an
  // item is zeroed here so that it goes no further.
  if (keyCode == 0) return;
  const int index = m_list.IndexForKey(static_cast<uint32_t>(keyCode));
  if (index < 0) return;
  Choose(index);
  keyCode = 0;
}

void ListBox::KeyPress(int16_t& keyAscii) {
  StandardControl::KeyPress(keyAscii);
  // Only characters above space are passed to m_list.IndexForLetter. Control characters and space
  // are left alone.
  if (keyAscii > 32) Choose(m_list.IndexForLetter(static_cast<char32_t>(static_cast<uint16_t>(keyAscii))));
}

bool ListBox::HandleMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam, win::LRESULT& result) {
  const int x = win::GET_X_LPARAM(lParam);
  const int y = win::GET_Y_LPARAM(lParam);
  result = 0;
  switch (msg) {
    case win::WM_LBUTTONDOWN:
      FocusByClick();
      // The press takes the focus even when it lands on no item.
      Choose(m_list.ItemAt(x, y));
      return true;
    case win::WM_LBUTTONDBLCLK:
      // A double click off every item raises nothing, but the message still counts as handled.
      if (m_list.ItemAt(x, y) >= 0) RaiseEvent("DblClick");
      return true;
    case win::WM_LBUTTONUP:
      // The release is swallowed, because the choice was already made on the press.
      return true;
    default:
      return ListControl::HandleMessage(msg, wParam, lParam, result);
  }
}

void ListBox::Draw(gdi::HDC hdc, int x, int y) {
  painter::DrawField(hdc, gdi::RECT{x, y, x + PixelWidth(), y + PixelHeight()}, BackColor(), Enabled());
  m_list.Draw(hdc, x, y, Font(), ForeColor(), Enabled(), Focused());
}

}  // namespace forms
