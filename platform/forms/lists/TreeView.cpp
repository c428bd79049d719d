/*
 * Implements the tree view control. All nodes are held as shared pointers in one flat list,
 * m_nodes, while each parent links to its children through raw pointers. A cached list of visible
 * rows is what drawing, hit testing and the keys read. Add, Remove, Clear and expanding or
 * collapsing each end in NodeChanged, which marks the rows dirty, re-arranges the scroll area and
 * repaints. Clicks and keys pick a node through NodeAt or the row list and then Choose, which
 * selects it and raises NodeClick. TreeNodes exposes Add, Item, Count, Remove and Clear to
 * late-bound callers.
 */
#include "forms/lists/TreeView.h"

#include <algorithm>

#include "com/ControlFactory.h"
#include "forms/ControlPainter.h"
#include "forms/Form.h"
#include "forms/lists/ImageList.h"
#include "gdi/Gdi.h"
#include "runtime/Error.h"
#include "win/Input.h"
#include "win/InputRouting.h"
#include "win/Messages.h"
#include "win/Window.h"

namespace forms {

namespace {

com::ControlRegistration<TreeView> registeredTreeView{"SSActiveTreeView.SSTree", "SSTree", "SSActiveTreeView",
                                                      "MSComctlLib.TreeCtrl", "TreeView"};

// Pixels per nesting level, and the square size of node pictures; Indent, RowHeight, NodeAt and
// Draw all derive their positions from these.
constexpr int kIndent = 19;
constexpr int kImage = 16;

// The Nodes collection of a tree.
class TreeNodes : public com::Dispatch {
 public:
  // Each member forwards to the tree captured by reference, reading its arguments by position as
  // in Add(Relative, Relationship, Key, Text, Image, SelectedImage).
  explicit TreeNodes(TreeView& tree) {
    DefineMethod("Add", [&tree](com::Args& args) {
      const rt::Variant& relationship = com::OptionalArg(args, 1);
      const rt::Variant& key = com::OptionalArg(args, 2);
      // A missing relationship means tvwLast, and a missing key or text becomes an empty string,
      // which Add treats as having no key.
      return com::ToVariant(tree.Add(com::OptionalArg(args, 0), relationship.IsEmpty() ? tvwLast : relationship.ToInteger(),
                                     key.IsEmpty() ? std::string() : key.ToString(),
                                     com::OptionalArg(args, 3).IsEmpty() ? std::string() : com::OptionalArg(args, 3).ToString(),
                                     com::OptionalArg(args, 4), com::OptionalArg(args, 5)));
    });
    // Item accepts a node object, a 1-based index or a key, as Node resolves them.
    DefineMethod("Item", [&tree](com::Args& args) { return com::ToVariant(tree.Node(com::RequiredArg(args, 0))); });
    DefineReadOnly("Count", [&tree] { return rt::Variant(tree.Count()); });
    DefineMethod("Remove", [&tree](com::Args& args) {
      tree.Remove(com::RequiredArg(args, 0));
      return rt::Variant();
    });
    DefineMethod("Clear", [&tree](com::Args&) {
      tree.Clear();
      return rt::Variant();
    });
  }
  std::string TypeName() const override { return "Nodes"; }
};

}  // namespace

TreeView::TreeView() : m_nodesCollection(std::make_shared<TreeNodes>(*this)) {
  DefineReadOnly("Nodes", [this] { return com::ToVariant(m_nodesCollection); });
  DefineObjectProperty(
      "SelectedItem", [this](com::Args&) { return com::ToVariant(SelectedItem()); },
      [this](com::Args& args) {
        // Only a TreeNode object is accepted here, and SetSelectedItem ignores a node that is not
        // in this tree.
        auto node = com::AsObject<TreeNode>(com::RequiredArg(args, 0));
        SetSelectedItem(node.get());
        return rt::Variant();
      });
  DefineObject<ImageList>(
      "ImageList", [this] { return m_imageList; }, [this](std::shared_ptr<ImageList> v) { SetImageList(std::move(v)); });
}

// Clears each node's back pointer, since callers may still hold nodes through their shared
// pointers.
TreeView::~TreeView() {
  for (const auto& node : m_nodes) node->m_tree = nullptr;
}

// Index is 1-based and follows the order of m_nodes, so it is rerun after each insert or erase.
// For example, inserting before the first root shifts every old index up by one.
void TreeView::Renumber() {
  for (size_t i = 0; i < m_nodes.size(); ++i) m_nodes[i]->m_index = static_cast<int32_t>(i + 1);
}

// Roots are the nodes without a parent, in their m_nodes order, which Add keeps as the display
// order of the roots.
std::vector<TreeNode*> TreeView::Roots() const {
  std::vector<TreeNode*> roots;
  for (const auto& node : m_nodes) {
    if (!node->m_parent) roots.push_back(node.get());
  }
  return roots;
}

// A linear search that turns a raw pointer back into its owning shared pointer; it returns nullptr
// for a removed node or one from another tree.
TreeNodePtr TreeView::Find(const TreeNode* node) const {
  for (const auto& n : m_nodes) {
    if (n.get() == node) return n;
  }
  return nullptr;
}

// A node object must belong to this tree, a number is a 1-based index checked against Count, and
// anything else is compared as a key, where an empty key never matches. Object and key misses fall
// through to errKeyNotFound.
TreeNodePtr TreeView::Node(const rt::Variant& indexOrKey) const {
  if (indexOrKey.IsObject()) {
    if (auto node = com::AsObject<TreeNode>(indexOrKey); node && Find(node.get())) return node;
  } else if (!indexOrKey.IsString() && indexOrKey.IsNumeric()) {
    const int32_t index = indexOrKey.ToLong();
    if (index < 1 || index > Count()) rt::Raise(errIndexOutOfBounds, "Nodes", "Index out of bounds");
    return m_nodes[static_cast<size_t>(index - 1)];
  } else {
    const std::string key = indexOrKey.ToString();
    for (const auto& node : m_nodes) {
      if (!key.empty() && node->Key() == key) return node;
    }
  }
  rt::Raise(errKeyNotFound, "Nodes", "Element not found");
}

TreeNodePtr TreeView::Add(const rt::Variant& relative, int16_t relationship, std::string key, std::string text,
                          rt::Variant image, rt::Variant selectedImage) {
  // Duplicate non-empty keys are rejected before anything changes; empty keys may repeat.
  if (!key.empty()) {
    for (const auto& node : m_nodes) {
      if (node->Key() == key) rt::Raise(errKeyNotUnique, "Nodes", "Key is not unique in collection");
    }
  }
  // An empty relative, or an empty string, adds a root at the end; any other relative must resolve
  // through Node or the call raises.
  TreeNode* anchor = relative.IsEmpty() || (relative.IsString() && relative.ToString().empty())
                         ? nullptr
                         : Node(relative).get();
  auto node = std::make_shared<TreeNode>(*this, std::move(key), std::move(text));
  node->m_image = std::move(image);
  node->m_selectedImage = std::move(selectedImage);
  // Where it goes: below the anchor, or beside it among its siblings.
  TreeNode* parent = nullptr;
  TreeNode* before = nullptr;  // insert before this sibling (nullptr: at the end)
  if (anchor) {
    switch (relationship) {
      case tvwChild:
        parent = anchor;
        break;
      case tvwFirst:
        parent = anchor->m_parent;
        // The new node becomes the first sibling: before the parent's first child, or before the
        // first root when the anchor is a root (Roots is not empty then, since it contains the
        // anchor).
        before = parent ? (parent->m_children.empty() ? nullptr : parent->m_children.front()) : Roots().front();
        break;
      case tvwNext:
        parent = anchor->m_parent;
        // NextSibling is nullptr for the last sibling, which makes the insert append at the end.
        before = anchor->NextSibling();
        break;
      case tvwPrevious:
        parent = anchor->m_parent;
        before = anchor;
        break;
      // tvwLast, and any unknown value, append after the anchor's last sibling.
      default:
        parent = anchor->m_parent;
        break;
    }
  }
  node->m_parent = parent;
  if (parent) {
    auto& children = parent->m_children;
    children.insert(before ? std::find(children.begin(), children.end(), before) : children.end(), node.get());
  }
  // Roots keep their order in the node list: a root placed before another
  // goes before it there.
  auto at = m_nodes.end();
  // Children are always appended to m_nodes, since their order comes from m_children, so only
  // roots need a position here. For example, with roots A and B, adding X as tvwPrevious of B
  // gives A, X, B with indexes 1, 2, 3.
  if (!parent && before) at = std::find_if(m_nodes.begin(), m_nodes.end(), [&](const auto& n) { return n.get() == before; });
  m_nodes.insert(at, node);
  Renumber();
  NodeChanged();
  return node;
}

void TreeView::Remove(const rt::Variant& indexOrKey) {
  TreeNodePtr node = Node(indexOrKey);
  // The node goes with everything below it.
  std::vector<TreeNode*> gone{node.get()};
  // Breadth-first gathering: gone grows while the loop reads it, so the loop uses indexes, which
  // push_back cannot invalidate the way it can iterators.
  for (size_t i = 0; i < gone.size(); ++i) {
    for (TreeNode* child : gone[i]->m_children) gone.push_back(child);
  }
  // Only the top node is unlinked from its parent; its descendants leave together with it.
  if (node->m_parent) std::erase(node->m_parent->m_children, node.get());
  for (TreeNode* n : gone) {
    // A selection inside the removed subtree is dropped rather than moved to another node.
    if (n == m_selected) m_selected = nullptr;
    n->m_tree = nullptr;
  }
  std::erase_if(m_nodes, [&](const auto& n) { return std::find(gone.begin(), gone.end(), n.get()) != gone.end(); });
  Renumber();
  NodeChanged();
}

void TreeView::Clear() {
  for (const auto& node : m_nodes) node->m_tree = nullptr;
  m_nodes.clear();
  m_selected = nullptr;
  NodeChanged();
}

// A valid node has its collapsed ancestors expanded and is scrolled into view; nullptr just clears
// the selection.
void TreeView::SetSelectedItem(TreeNode* node) {
  if (node && !Find(node)) return;
  m_selected = node;
  if (node) EnsureVisible(*node);
  Invalidate();
}

void TreeView::SetImageList(std::shared_ptr<ImageList> images) {
  m_imageList = std::move(images);
  Arrange();
  Invalidate();
}

// The rows are marked dirty before Arrange, because Arrange reads Rows() to size the scroll range
// and the widest row.
void TreeView::NodeChanged() {
  m_rowsDirty = true;
  Arrange();
  Invalidate();
}

void TreeView::Expanding(TreeNode& node, bool expand) {
  node.m_expanded = expand;
  // Collapsing hides a selected node below: the collapsed node takes the
  // selection.
  if (!expand && m_selected) {
    // Walks up from the selection's parent. For example, with A > B > C and C selected, collapsing
    // A moves the selection to A, while collapsing C changes nothing.
    for (TreeNode* p = m_selected->m_parent; p; p = p->m_parent) {
      if (p == &node) {
        m_selected = &node;
        break;
      }
    }
  }
  NodeChanged();
  com::Args args{com::ToVariant(Find(&node))};
  RaiseEvent(expand ? "Expand" : "Collapse", args);
}

// Expands each collapsed ancestor, rebuilds the rows only if one changed, and then scrolls to the
// node's row.
void TreeView::EnsureVisible(TreeNode& node) {
  bool changed = false;
  for (TreeNode* p = node.m_parent; p; p = p->m_parent) {
    if (!p->m_expanded) {
      p->m_expanded = true;
      changed = true;
    }
  }
  if (changed) NodeChanged();
  const int row = RowOf(&node);
  if (row >= 0) Scroll().EnsureVisible(row);
}

// Builds a depth-first pre-order with an explicit stack. Siblings are pushed in reverse so the
// first is popped first, and children of collapsed nodes are skipped. For example, roots A
// (expanded, with A1 and A2) and B give the rows A, A1, A2, B.
const std::vector<TreeNode*>& TreeView::Rows() const {
  // The cache is mutable so const readers rebuild it lazily; within this file, only NodeChanged
  // marks it dirty.
  if (!m_rowsDirty) return m_rows;
  m_rows.clear();
  std::vector<TreeNode*> stack;
  auto roots = Roots();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
  while (!stack.empty()) {
    TreeNode* node = stack.back();
    stack.pop_back();
    m_rows.push_back(node);
    if (node->m_expanded) {
      for (auto it = node->m_children.rbegin(); it != node->m_children.rend(); ++it) stack.push_back(*it);
    }
  }
  m_rowsDirty = false;
  return m_rows;
}

// Returns -1 for a node under a collapsed ancestor or not in the tree, such as a removed
// selection.
int TreeView::RowOf(const TreeNode* node) const {
  const auto& rows = Rows();
  auto it = std::find(rows.begin(), rows.end(), node);
  return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
}

// A row is as tall as the picture or a text line, whichever is taller, plus 2 pixels.
int TreeView::RowHeight() const { return std::max(kImage, painter::LineHeight(Font())) + 2; }

// The left edge of the node's picture: a node whose Level() is 0 starts at 4 + 19 = 23, which
// leaves one kIndent column for its expander and lines.
int TreeView::Indent(const TreeNode* node) const { return 4 + (node->Level() + 1) * kIndent; }

// Does nothing until the control has a container. The content width is the widest visible row
// (indent, picture, text and margins), and the height is the row count times RowHeight. The scroll
// helper returns the viewport left inside a 2-pixel border.
void TreeView::Arrange() {
  if (!Container()) return;
  int widest = 0;
  for (const TreeNode* node : Rows()) {
    widest = std::max(widest, Indent(node) + kImage + 4 + painter::MeasureText(node->Text(), Font(), 0, false).cx + 6);
  }
  m_viewport = Scroll().Arrange(gdi::RECT{2, 2, PixelWidth() - 2, PixelHeight() - 2}, widest,
                                static_cast<int>(Rows().size()) * RowHeight(), RowHeight());
}

// Maps a control pixel to a row through the scroll offsets. The expander area is the kIndent
// pixels just left of the picture, and it only counts when the node has children.
TreeNode* TreeView::NodeAt(int x, int y, bool* onExpander) const {
  if (x < m_viewport.left || x >= m_viewport.right || y < m_viewport.top || y >= m_viewport.bottom) return nullptr;
  const int row = Scroll().TopLine() + (y - m_viewport.top) / RowHeight();
  const auto& rows = Rows();
  if (row < 0 || row >= static_cast<int>(rows.size())) return nullptr;
  TreeNode* node = rows[static_cast<size_t>(row)];
  const int indent = m_viewport.left - Scroll().LeftPixel() + Indent(node);
  if (onExpander) *onExpander = x >= indent - kIndent && x < indent && !node->m_children.empty();
  return node;
}

// Gives an empty rect for a hidden node. The text starts 3 pixels after the picture and is 5
// pixels wider than the measured text.
gdi::RECT TreeView::TextRect(const TreeNode* node) const {
  const int row = RowOf(node);
  if (row < 0) return {};
  const int top = m_viewport.top + (row - Scroll().TopLine()) * RowHeight();
  const int left = m_viewport.left - Scroll().LeftPixel() + Indent(node) + kImage + 3;
  return gdi::RECT{left, top, left + painter::MeasureText(node->Text(), Font(), 0, false).cx + 5, top + RowHeight()};
}

void TreeView::Choose(TreeNode* node, bool clicked) {
  if (!node) return;
  // This is compared before selecting, because SetSelectedItem overwrites m_selected.
  const bool changed = node != m_selected;
  SetSelectedItem(node);
  if (changed || clicked) {
    com::Args args{com::ToVariant(Find(node))};
    RaiseEvent("NodeClick", args);
  }
}

void TreeView::KeyDown(int16_t& keyCode, int16_t shift) {
  // The base handler runs first; if it sets keyCode to 0, tree handling stops here.
  StandardControl::KeyDown(keyCode, shift);
  const auto& rows = Rows();
  if (keyCode == 0 || rows.empty()) return;
  const int count = static_cast<int>(rows.size());
  // With no selection, row is 0, so paging starts from the top, while Up and Down pick the first
  // row.
  const int row = std::max(0, RowOf(m_selected));
  // A page moves PageLines - 1 rows, at least 1; for example, 10 visible lines move 9.
  const int page = std::max(1, Scroll().PageLines() - 1);
  TreeNode* target = nullptr;
  switch (static_cast<uint32_t>(keyCode)) {
    case win::VK_UP:
      target = rows[static_cast<size_t>(m_selected ? std::max(0, row - 1) : 0)];
      break;
    case win::VK_DOWN:
      target = rows[static_cast<size_t>(m_selected ? std::min(count - 1, row + 1) : 0)];
      break;
    case win::VK_PRIOR:
      target = rows[static_cast<size_t>(std::max(0, row - page))];
      break;
    case win::VK_NEXT:
      target = rows[static_cast<size_t>(std::min(count - 1, row + page))];
      break;
    case win::VK_HOME:
      target = rows.front();
      break;
    case win::VK_END:
      target = rows.back();
      break;
    case win::VK_RIGHT:
      // Right expands a collapsed parent first; only a second press moves to its first child.
      if (!m_selected || m_selected->m_children.empty()) return;
      if (!m_selected->m_expanded)
        m_selected->SetExpanded(true);
      else
        target = m_selected->m_children.front();
      break;
    case win::VK_LEFT:
      if (!m_selected) return;
      if (m_selected->m_expanded && !m_selected->m_children.empty())
        m_selected->SetExpanded(false);
      else
        target = m_selected->m_parent;
      break;
    default:
      return;
  }
  Choose(target);
  // Marks the key as handled, including a Right or Left press that only expanded or collapsed a
  // node.
  keyCode = 0;
}

void TreeView::KeyPress(int16_t& keyAscii) {
  StandardControl::KeyPress(keyAscii);
  // "+" and "-" act only on a selected node that has children.
  if (!m_selected || m_selected->m_children.empty()) return;
  if (keyAscii == '+') m_selected->SetExpanded(true);
  if (keyAscii == '-') m_selected->SetExpanded(false);
}

bool TreeView::HandleMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam, win::LRESULT& result) {
  const int x = win::GET_X_LPARAM(lParam);
  const int y = win::GET_Y_LPARAM(lParam);
  result = 0;
  switch (msg) {
    case win::WM_LBUTTONDOWN: {
      FocusByClick();
      bool onExpander = false;
      TreeNode* node = NodeAt(x, y, &onExpander);
      // A click on the box toggles without selecting or raising NodeClick. Elsewhere Choose runs,
      // and it ignores a nullptr from a miss.
      if (node && onExpander)
        node->SetExpanded(!node->m_expanded);
      else
        Choose(node, true);
      return true;
    }
    case win::WM_LBUTTONDBLCLK: {
      bool onExpander = false;
      TreeNode* node = NodeAt(x, y, &onExpander);
      if (!node) return true;
      // On the text, a double click raises DblClick; on the text or the box, it toggles a node
      // that has children.
      if (!onExpander) RaiseEvent("DblClick");
      if (!node->m_children.empty()) node->SetExpanded(!node->m_expanded);
      return true;
    }
    // Button-up is consumed here, so ListControl::HandleMessage never sees it.
    case win::WM_LBUTTONUP:
      return true;
    default:
      return ListControl::HandleMessage(msg, wParam, lParam, result);
  }
}

void TreeView::Draw(gdi::HDC hdc, int x, int y) {
  painter::DrawField(hdc, gdi::RECT{x, y, x + PixelWidth(), y + PixelHeight()}, BackColor(), Enabled());
  const gdi::RECT view{x + m_viewport.left, y + m_viewport.top, x + m_viewport.right, y + m_viewport.bottom};
  // The DC state is saved so the clip to the viewport is undone before Scroll().Draw.
  const int saved = gdi::SaveDC(hdc);
  gdi::IntersectClipRect(hdc, view.left, view.top, view.right, view.bottom);
  const bool focused = Focused();
  const auto& rows = Rows();
  const int rowHeight = RowHeight();
  const int first = Scroll().TopLine();
  // Draws from the top row through one viewport of rows plus 2, capped at the row count. For
  // example, a 100-pixel viewport with 18-pixel rows and top row 5 draws rows 5 to 11.
  const int last = std::min(static_cast<int>(rows.size()), first + (view.bottom - view.top) / rowHeight + 2);
  const int left = view.left - Scroll().LeftPixel();
  auto rowTop = [&](int row) { return view.top + (row - first) * rowHeight; };
  for (int row = first; row < last; ++row) {
    const TreeNode* node = rows[static_cast<size_t>(row)];
    const int top = rowTop(row);
    const int mid = top + rowHeight / 2;
    const int indent = left + Indent(node);
    // Tree lines: to the node from its parent's line, down to its next
    // sibling, and the lines of the levels above that go on below.
    const int lineX = indent - kIndent / 2 - 1;
    painter::DrawDottedLine(hdc, lineX, mid, indent - 1, mid);
    // The vertical line starts at the row's top unless this is the first row with nothing above
    // it. It runs to the row's bottom only when a next sibling follows.
    const bool hasPrev = node->m_parent || node->PreviousSibling() || row > 0;
    painter::DrawDottedLine(hdc, lineX, hasPrev ? top : mid, lineX, node->NextSibling() ? top + rowHeight : mid + 1);
    // Each ancestor that has a following sibling continues its own vertical line through this row.
    for (const TreeNode* p = node->m_parent; p; p = p->m_parent) {
      if (p->NextSibling()) {
        const int px = left + Indent(p) - kIndent / 2 - 1;
        painter::DrawDottedLine(hdc, px, top, px, top + rowHeight);
      }
    }
    if (!node->m_children.empty()) painter::DrawExpander(hdc, lineX, mid, node->m_expanded);
    const bool selected = node == m_selected;
    if (m_imageList) {
      // The selected picture is used only for the selected node and only when it has one;
      // otherwise the normal image is used.
      const rt::Variant& which = selected && !node->m_selectedImage.IsEmpty() ? node->m_selectedImage : node->m_image;
      if (auto picture = m_imageList->Find(which)) {
        picture->Render(hdc, indent, top + (rowHeight - kImage) / 2, kImage, kImage);
      }
    }
    gdi::RECT text = TextRect(node);
    // TextRect is in control pixels, so it is shifted by the drawing origin.
    gdi::OffsetRect(&text, x, y);
    uint32_t color = Enabled() ? ForeColor() : gdi::SysColor(gdi::COLOR_GRAYTEXT);
    if (selected) {
      painter::DrawSelection(hdc, text, focused);
      color = gdi::SysColor(focused ? gdi::COLOR_HIGHLIGHTTEXT : gdi::COLOR_WINDOWTEXT);
    }
    painter::DrawText(hdc, node->Text(), gdi::RECT{text.left + 2, text.top, text.right, text.bottom},
                      gdi::DT_LEFT | gdi::DT_VCENTER | gdi::DT_SINGLELINE | gdi::DT_NOPREFIX, Font(), color);
    if (selected && focused) painter::DrawFocusRect(hdc, text);
  }
  gdi::RestoreDC(hdc, saved);
  Scroll().Draw(hdc, x, y);
}

}  // namespace forms
