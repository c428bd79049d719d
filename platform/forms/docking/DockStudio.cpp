/*
 * Implements a docking host control that lays out a menu bar, rows of tool bars, a tab strip for
 * document panes and a status bar inside its own window, and draws and hit-tests them itself.
 * Design data or the Add methods fill the tool, bar and panel lists. Each change calls
 * RecalcLayout, which, unless Redraw is off, runs Layout to rebuild m_items and the panel
 * rectangles, then ArrangePanes to size the hosted forms, then invalidates. Mouse handling and
 * drawing index into m_items, so Layout resets m_hot and m_pressed each time. Menus and the
 * tooltip exist only between OnSited and OnUnsited.
 */
#include "forms/docking/DockStudio.h"

#include <algorithm>
#include <cstdlib>

#include "com/ControlFactory.h"
#include "forms/Constants.h"
#include "forms/ControlPainter.h"
#include "forms/docking/MenuTracker.h"
#include "forms/docking/ToolTipPopup.h"
#include "gdi/Gdi.h"
#include "runtime/Clock.h"
#include "runtime/Strings.h"
#include "win/Input.h"
#include "win/InputRouting.h"
#include "win/Messages.h"
#include "win/Timer.h"
#include "win/Window.h"

namespace forms {

namespace {

// Registers DockStudio with the control factory under the two names given.
com::ControlRegistration<DockStudio> registeredDockStudio{"InnovaDSXP2.DockStudio", "DockStudio"};

// Id of the one timer this control sets; WM_TIMER with any other id is passed on unhandled.
constexpr win::UINT_PTR kToolTipTimer = 1;
// How long the pointer must rest on a tool bar button before its tooltip shows.
constexpr uint32_t kToolTipDelayMs = 500;
// Lengths of the 96-dpi look; drawn painter::Scaled at the display's
// resolution, as the tools' icons are.
constexpr int kToolButton96 = 23;
// Height of one tool bar row; buttons are inset 3 pixels from its top and bottom.
constexpr int kToolBarHeight96 = 28;
// Space left of a tool bar's first button for its grip, plus 2 more pixels.
constexpr int kGrip96 = 8;
constexpr int kSeparator96 = 8;
// Width kept free at the right end of the status bar, outside the panels.
constexpr int kSizeGrip96 = 16;

// The class name after the last ".", compared without regard to case.
bool IsKind(const DesignNode& node, std::string_view kind) {
  // For a class name of "X.Tool" the part compared is "Tool"; a name without a dot is compared
  // whole.
  const size_t dot = node.className.rfind('.');
  const std::string name = dot == std::string::npos ? node.className : node.className.substr(dot + 1);
  return rt::StrComp(name, kind, rt::CompareMethod::Text) == 0;
}

// Lowercases a design value so that Kind and Type strings match in any case, e.g. "StatusBar"
// becomes "statusbar".
std::string Lower(const rt::Variant& v) { return rt::LCase(v.ToString()); }

}  // namespace

// Each collection gets a lambda returning the vector as it is at the time of the call, so tools,
// bars and panels added later show up in it.
DockStudio::DockStudio()
    : m_toolCollection(std::make_shared<DockCollection<DockTool>>("Tools", [this] { return m_tools; })),
      m_barCollection(std::make_shared<DockCollection<CommandBar>>("CommandBars", [this] { return m_bars; })),
      m_panelCollection(std::make_shared<DockCollection<StatusPanel>>("Panels", [this] { return m_allPanels; })) {
  DefineReadOnly("Tools", [this] { return com::ToVariant(m_toolCollection); });
  DefineReadOnly("CommandBars", [this] { return com::ToVariant(m_barCollection); });
  DefineReadOnly("Panels", [this] { return com::ToVariant(m_panelCollection); });
  // Read on each access, so a pane whose form is gone yields no pane.
  DefineReadOnly("ActivePane", [this] { return com::ToVariant(ActivePane()); });
  // The script's argument must be a Form object; anything else raises a type mismatch before any
  // pane is touched.
  DefineMethod("ShowForm", [this](com::Args& args) {
    auto form = com::AsObject<Form>(com::RequiredArg(args, 0));
    if (!form) rt::Raise(rt::errTypeMismatch, "DockStudio", "Type mismatch");
    return com::ToVariant(ShowForm(std::static_pointer_cast<Form>(form)));
  });
  DefineMethod("RecalcLayout", [this](com::Args&) {
    RecalcLayout();
    return rt::Variant();
  });
  // Writing Redraw goes through SetRedraw, so setting True also lays out and repaints; 11 is the
  // dispatch id.
  DefineProperty(
      "Redraw", [this] { return rt::Variant(m_redraw); }, [this](const rt::Variant& v) { SetRedraw(v.ToBool()); },
      11);
  // The control takes no focus (CanFocus is false); keys reach it through access keys and open
  // menus.
  SetTabStop(false);
}

DockStudio::~DockStudio() = default;

void DockStudio::OnSited() {
  // Menus and tooltip need the sited control; until then both are null, which OpenMenu, SetHot and
  // OpenMenus check for.
  m_menus = std::make_unique<MenuTracker>(*this);
  m_toolTip = std::make_unique<ToolTipPopup>();
  RecalcLayout();
}

void DockStudio::OnUnsited() {
  // Menus are closed before the tracker is destroyed.
  if (m_menus) m_menus->CloseAll();
  m_menus.reset();
  m_toolTip.reset();
  // Forms still docked go with the window that holds them.
  for (const auto& pane : LivePanes()) {
    FormPtr form = pane->Form();
    // A form whose Unload returns true is skipped; any other live form's window is detached from
    // this control.
    if (!form || form->Unload()) continue;
    const win::HWND hwnd = form->hWnd();
    win::SetParent(hwnd, win::kNoWindow);
  }
  // Pane records are dropped, so ActivePane yields nothing afterwards.
  m_panes.clear();
}

// --- tools, bars and panels -------------------------------------------------

DockToolPtr DockStudio::FindTool(std::string_view key) const {
  // Linear search with exact, case-sensitive key comparison; the first tool with the key wins.
  for (const auto& tool : m_tools) {
    if (tool->Key() == key) return tool;
  }
  return nullptr;
}

DockToolPtr DockStudio::Tool(std::string_view key) const {
  DockToolPtr tool = FindTool(key);
  // Unlike FindTool, a missing key raises instead of returning null.
  if (!tool) rt::Raise(errElementNotFound, "Tools", "Element not found");
  return tool;
}

std::shared_ptr<CommandBar> DockStudio::Bar(std::string_view key) const {
  for (const auto& bar : m_bars) {
    if (bar->Key() == key) return bar;
  }
  rt::Raise(errElementNotFound, "CommandBars", "Element not found");
}

std::shared_ptr<StatusPanel> DockStudio::Panel(std::string_view key) const {
  for (const auto& panel : m_allPanels) {
    if (panel->Key() == key) return panel;
  }
  rt::Raise(errElementNotFound, "Panels", "Element not found");
}

std::shared_ptr<CommandBar> DockStudio::AddBar(std::string key, BarType type) {
  // Bars stay in the order added; Layout uses only the first visible menu bar and status bar, and
  // places tool bars in this order.
  auto bar = std::make_shared<CommandBar>(*this, std::move(key), type);
  m_bars.push_back(bar);
  RecalcLayout();
  return bar;
}

// Returns the existing tool for a key or makes a new one, so the same key in two bars gives one
// shared DockTool whose state shows in both.
DockToolPtr DockStudio::ToolFor(std::string key) {
  if (DockToolPtr tool = FindTool(key)) return tool;
  auto tool = std::make_shared<DockTool>(*this, std::move(key));
  m_tools.push_back(tool);
  return tool;
}

DockToolPtr DockStudio::AddTool(CommandBar& bar, std::string key) {
  DockToolPtr tool = ToolFor(std::move(key));
  // The bar gets the shared tool; RecalcLayout does nothing while Redraw is off.
  bar.AddTool(tool);
  RecalcLayout();
  return tool;
}

DockToolPtr DockStudio::AddTool(DockTool& popup, std::string key) {
  DockToolPtr tool = ToolFor(std::move(key));
  // Adding a child turns the parent into a popup; its children are not placed on a bar, so no
  // layout is needed here.
  popup.SetType(ToolType::Popup);
  popup.AddTool(tool);
  return tool;
}

std::shared_ptr<StatusPanel> DockStudio::AddPanel(CommandBar& statusBar, std::string key) {
  auto panel = std::make_shared<StatusPanel>(*this, std::move(key));
  // The panel is kept both in its status bar and in the flat list that Panel and the Panels
  // collection search; with duplicate keys Panel finds the first.
  statusBar.AddPanel(panel);
  m_allPanels.push_back(panel);
  RecalcLayout();
  return panel;
}

// Exactly one of bar and popup is expected to be set: bar for a command bar's children, popup for
// a tool's children.
void DockStudio::ReadTools(const std::vector<DesignNode>& nodes, CommandBar* bar, DockTool* popup) {
  for (const auto& node : nodes) {
    // Panel blocks count only directly under a bar; inside a popup they are skipped.
    if (IsKind(node, "Panel") && bar) {
      auto panel = AddPanel(*bar, node.name);
      const auto& p = node.properties;
      panel->SetText(p.ReadProperty("Text", "").ToString());
      // A width of 80 at 96 dpi by default; Layout scales it to the display.
      panel->SetWidth(p.ReadProperty("Width", 80).ToLong());
      panel->SetSpring(p.ReadProperty("Spring", false).ToBool());
      const std::string kind = Lower(p.ReadProperty("Kind", ""));
      // Any other Kind, or none, gives a text panel; "Date" lowercases to "date" and matches.
      panel->SetType(kind == "caps"   ? PanelType::CapsLock
                     : kind == "num"  ? PanelType::NumLock
                     : kind == "ins"  ? PanelType::Insert
                     : kind == "date" ? PanelType::Date
                                      : PanelType::Text);
      continue;
    }
    if (!IsKind(node, "Tool")) continue;
    // Checked before AddTool, which would create the tool and make it look known.
    const bool known = FindTool(node.name) != nullptr;
    // The same key added to a second bar adds the same tool object there too.
    DockToolPtr tool = popup ? AddTool(*popup, node.name) : AddTool(*bar, node.name);
    const auto& p = node.properties;
    // A tool shown again in another bar keeps what its first block said.
    if (!known || p.Count() > 0) {
      if (p.Contains("Caption")) tool->SetCaption(p.ReadProperty("Caption").ToString());
      if (p.Contains("Description")) tool->SetDescription(p.ReadProperty("Description").ToString());
      if (p.Contains("ToolTipText")) tool->SetToolTipText(p.ReadProperty("ToolTipText").ToString());
      if (p.Contains("Label")) tool->SetLabel(p.ReadProperty("Label").ToString());
      if (p.Contains("Text")) tool->SetText(p.ReadProperty("Text").ToString());
      if (p.Contains("Shortcut")) tool->SetShortcut(p.ReadProperty("Shortcut").ToString());
      if (p.Contains("Icon")) tool->SetIcon(com::AsObject<com::StdPicture>(p.ReadProperty("Icon")));
      if (p.Contains("Enabled")) tool->SetEnabled(p.ReadProperty("Enabled").ToBool());
      if (p.Contains("Checked")) tool->SetChecked(p.ReadProperty("Checked").ToBool());
      if (p.Contains("Visible")) tool->SetVisible(p.ReadProperty("Visible").ToBool());
      if (p.Contains("ShowCaption")) tool->SetShowCaption(p.ReadProperty("ShowCaption").ToBool());
      // Only a matching Kind changes the type; a block without Kind leaves it as it was.
      if (Lower(p.ReadProperty("Kind", "")) == "windowlist") tool->SetType(ToolType::WindowList);
    }
    // Read for every block, defaulting to the tool's current value, so a later block without
    // BeginGroup keeps the earlier setting; the setting is the tool's, shared by all bars showing
    // it.
    tool->SetBeginGroup(p.ReadProperty("BeginGroup", tool->BeginGroup()).ToBool());
    if (!node.children.empty()) {
      tool->SetType(ToolType::Popup);
      // Children are read with no bar, so they are added to this tool as a popup.
      ReadTools(node.children, nullptr, tool.get());
    }
  }
}

void DockStudio::ReadDesignChildren(const std::vector<DesignNode>& children) {
  // With Redraw off, each AddBar and AddTool call below skips its layout; one layout runs at the
  // end.
  m_redraw = false;
  for (const auto& node : children) {
    if (!IsKind(node, "CommandBar")) continue;
    // A missing Type or any unknown value makes a tool bar.
    const std::string type = Lower(node.properties.ReadProperty("Type", "ToolBar"));
    auto bar = AddBar(node.name, type == "menubar"     ? BarType::MenuBar
                                 : type == "statusbar" ? BarType::StatusBar
                                                       : BarType::ToolBar);
    bar->SetCaption(node.properties.ReadProperty("Caption", "").ToString());
    bar->SetVisible(node.properties.ReadProperty("Visible", true).ToBool());
    ReadTools(node.children, bar.get(), nullptr);
  }
  m_redraw = true;
  RecalcLayout();
}

void DockStudio::SetRedraw(bool redraw) {
  m_redraw = redraw;
  // Turning Redraw off only holds back; turning it on lays out once.
  if (redraw) RecalcLayout();
}

void DockStudio::ToolChanged(const DockTool&) {
  // The tool is not inspected: any change lays out and repaints the whole control.
  if (!m_redraw) return;
  RecalcLayout();
}

void DockStudio::ClickTool(DockToolPtr tool) {
  // Popup and window-list tools, and disabled or hidden ones, raise nothing.
  if (!tool || !tool->Enabled() || !tool->Visible() || tool->Type() != ToolType::Button) return;
  // Holds a reference so that a ToolClick handler that releases the control does not destroy it
  // while RaiseEvent is still running.
  auto keep = shared_from_this();
  com::Args args{com::ToVariant(tool)};
  RaiseEvent("ToolClick", args);
}

// --- document panes ----------------------------------------------------------

std::vector<std::shared_ptr<DocumentPane>> DockStudio::LivePanes() const {
  std::vector<std::shared_ptr<DocumentPane>> live;
  for (const auto& pane : m_panes) {
    // Panes whose Form returns null are left out; m_panes keeps them until ShowForm prunes them or
    // OnUnsited clears the list.
    if (pane->Form()) live.push_back(pane);
  }
  return live;
}

std::vector<std::shared_ptr<DocumentPane>> DockStudio::Panes() const { return LivePanes(); }

std::shared_ptr<DocumentPane> DockStudio::PaneOf(const Form& form) const {
  for (const auto& pane : LivePanes()) {
    // Matches by object identity, not by name.
    if (pane->Form().get() == &form) return pane;
  }
  return nullptr;
}

std::shared_ptr<DocumentPane> DockStudio::ActivePane() const {
  // Null when the pane is gone or its form is.
  auto active = m_active.lock();
  return active && active->Form() ? active : nullptr;
}

FormPtr DockStudio::ActiveForm() const {
  auto pane = ActivePane();
  return pane ? pane->Form() : nullptr;
}

std::shared_ptr<DocumentPane> DockStudio::ShowForm(const FormPtr& form) {
  // Loading first makes the form's window available for the hWnd calls below.
  form->Load();
  // Drops panes whose form is gone before the search, so a form is never matched against a stale
  // record.
  std::erase_if(m_panes, [](const auto& pane) { return !pane->Form(); });
  auto pane = PaneOf(*form);
  if (!pane) {
    // The form becomes a borderless child window of the document area.
    form->SetBorderStyle(vbBSNone);
    const win::HWND hwnd = form->hWnd();
    // Adds the child style before reparenting into this control's window.
    win::SetWindowLongA(hwnd, win::GWL_STYLE, win::GetWindowLongA(hwnd, win::GWL_STYLE) | win::WS_CHILD);
    win::SetParent(hwnd, hWnd());
    pane = std::make_shared<DocumentPane>(form);
    m_panes.push_back(pane);
  }
  ActivatePane(pane);
  return pane;
}

void DockStudio::ActivatePane(const std::shared_ptr<DocumentPane>& pane) {
  if (!pane || !pane->Form()) return;
  // Compared before m_active changes; activating the active pane again shows its form but raises
  // no event.
  const bool changed = ActivePane() != pane;
  m_active = pane;
  // Layout and ArrangePanes run before Show, so the form is already sized and the others hidden
  // when it appears.
  RecalcLayout();
  pane->Form()->Show();
  if (changed) {
    com::Args args{com::ToVariant(pane)};
    RaiseEvent("ActivePaneChanged", args);
  }
}

void DockStudio::ArrangePanes() {
  const auto active = ActivePane();
  const gdi::RECT r = m_documentRect;
  for (const auto& pane : LivePanes()) {
    FormPtr form = pane->Form();
    // The document rectangle is in pixels and Move takes twips, so each value is converted;
    // negative widths and heights become 0.
    form->Move(gdi::PixelsToTwipsX(r.left), gdi::PixelsToTwipsY(r.top),
               gdi::PixelsToTwipsX(std::max(0, static_cast<int>(r.right - r.left))),
               gdi::PixelsToTwipsY(std::max(0, static_cast<int>(r.bottom - r.top))));
    // The active form is not shown here; ActivatePane does that after layout.
    if (pane != active && form->Visible()) form->Hide();
  }
}

// --- layout --------------------------------------------------------------------

void DockStudio::RecalcLayout() {
  if (!m_redraw) return;
  // Layout must run first: ArrangePanes reads the m_documentRect it computes.
  Layout();
  ArrangePanes();
  Invalidate();
}

void DockStudio::Layout() {
  const int toolButton = painter::Scaled(kToolButton96);
  const int toolBarHeight = painter::Scaled(kToolBarHeight96);
  const int grip = painter::Scaled(kGrip96);
  const int separator = painter::Scaled(kSeparator96);
  const int sizeGrip = painter::Scaled(kSizeGrip96);
  m_items.clear();
  m_panelRects.clear();
  // Item indexes change with the rebuild, so hot and pressed indexes would point at other items.
  m_hot = m_pressed = -1;
  auto font = painter::DefaultFont();
  const int lineHeight = painter::LineHeight(font);
  const int width = PixelWidth();
  const int height = PixelHeight();
  int y = 0;
  m_menuBarRect = m_toolRect = m_statusRect = gdi::RECT{};
  for (const auto& bar : m_bars) {
    if (bar->Type() != BarType::MenuBar || !bar->Visible()) continue;
    // E.g. a line height of 16 gives a 24-pixel menu bar.
    const int barHeight = lineHeight + 8;
    m_menuBarRect = gdi::RECT{0, y, width, y + barHeight};
    int x = 2;
    for (const auto& tool : bar->Tools()) {
      if (!tool->Visible()) continue;
      // Each menu title is its text width plus 14; titles are inset 2 pixels above and below.
      const int w = painter::MeasureText(tool->Caption(), font, 0, true).cx + 14;
      m_items.push_back(Item{tool, bar.get(), gdi::RECT{x, y + 2, x + w, y + barHeight - 2}, false});
      x += w;
    }
    y += barHeight;
    // Only the first visible menu bar is laid out.
    break;
  }
  // Tool bars side by side, in rows as wide as the control.
  const int toolTop = y;
  int x = 0;
  bool anyToolBar = false;
  for (const auto& bar : m_bars) {
    if (bar->Type() != BarType::ToolBar || !bar->Visible()) continue;
    std::vector<Item> row;
    // Items are built with x and y relative to the bar and moved to the bar's place once its width
    // is known.
    int bx = grip + 2;
    for (const auto& tool : bar->Tools()) {
      if (!tool->Visible()) continue;
      // A group start draws a separator only after another tool in the row, never as the first
      // item.
      if (tool->BeginGroup() && !row.empty()) {
        row.push_back(Item{nullptr, bar.get(), gdi::RECT{bx, 3, bx + separator, toolBarHeight - 3}, true});
        bx += separator;
      }
      const bool icon = tool->Icon() && !tool->Icon()->IsEmpty();
      int w = toolButton;
      if (!icon || tool->ShowCaption()) {
        // An icon alone takes one button width; a caption is text width plus one button width and
        // 6 with an icon, or plus 14 without.
        w = painter::MeasureText(StripAccessKey(tool->Caption()), font, 0, false).cx + (icon ? toolButton + 6 : 14);
      }
      row.push_back(Item{tool, bar.get(), gdi::RECT{bx, 3, bx + w, toolBarHeight - 3}, false});
      bx += w;
    }
    if (row.empty()) continue;
    const int barWidth = bx + 4;
    // A bar that does not fit starts a new row; one at x 0 never wraps, so a bar wider than the
    // control still gets a row. E.g. in a 300-pixel control, bars 200 and 150 wide go on two rows.
    if (x > 0 && x + barWidth > width) {
      x = 0;
      y += toolBarHeight;
    }
    for (auto& item : row) {
      gdi::OffsetRect(&item.rect, x, y);
      m_items.push_back(item);
    }
    // The bar itself, for its grip and border: an item without tool.
    m_items.push_back(Item{nullptr, bar.get(), gdi::RECT{x, y, x + barWidth, y + toolBarHeight}, false});
    x += barWidth;
    anyToolBar = true;
  }
  // The last row is counted here; earlier rows were added when wrapping.
  if (anyToolBar) y += toolBarHeight;
  m_toolRect = gdi::RECT{0, toolTop, width, y};

  int bottom = height;
  for (const auto& bar : m_bars) {
    if (bar->Type() != BarType::StatusBar || !bar->Visible()) continue;
    const int barHeight = lineHeight + 8;
    // Only the first visible status bar counts; it sits at the bottom whatever its place in the
    // list.
    m_statusRect = gdi::RECT{0, height - barHeight, width, height};
    bottom = m_statusRect.top;
    int fixed = 0;
    int springs = 0;
    for (const auto& panel : bar->Panels()) {
      if (panel->Spring())
        ++springs;
      else
        fixed += painter::Scaled(panel->Width()) + 2;
    }
    // E.g. width 400, a 16-pixel grip and one fixed 80-pixel panel at 96 dpi: fixed is 82 and free
    // is 400-16-82-2 = 300, so two spring panels get 148 each.
    const int free = std::max(0, width - sizeGrip - fixed - 2);
    int px = 2;
    for (const auto& panel : bar->Panels()) {
      const int w = panel->Spring() ? free / std::max(1, springs) - 2 : painter::Scaled(panel->Width());
      m_panelRects.emplace_back(panel, gdi::RECT{px, m_statusRect.top + 2, px + w, height - 1});
      px += w + 2;
    }
    break;
  }
  // The tab strip has no height while no form is docked.
  m_tabRect = gdi::RECT{0, y, width, LivePanes().empty() ? y : y + lineHeight + 8};
  // The bottom is kept at or below the top so that a short control gives an empty rectangle, not
  // an inverted one.
  m_documentRect = gdi::RECT{2, m_tabRect.bottom + 2, width - 2, std::max(m_tabRect.bottom + 2, bottom - 2)};
}

int DockStudio::ItemAt(int x, int y) const {
  for (size_t i = 0; i < m_items.size(); ++i) {
    const Item& item = m_items[i];
    // Separators and bar grip items never hit, so a result of 0 or more always has a tool.
    if (item.tool && !item.separator && gdi::PtInRect(item.rect, win::POINT{x, y})) return static_cast<int>(i);
  }
  return -1;
}

gdi::RECT DockStudio::ToolRect(std::string_view barKey, std::string_view toolKey) const {
  for (const auto& item : m_items) {
    // Empty when the tool is hidden, its bar is hidden, or no layout has run.
    if (item.tool && item.bar->Key() == barKey && item.tool->Key() == toolKey) return item.rect;
  }
  return {};
}

gdi::RECT DockStudio::PanelRect(std::string_view key) const {
  for (const auto& [panel, rect] : m_panelRects) {
    if (panel->Key() == key) return rect;
  }
  return {};
}

gdi::RECT DockStudio::PaneTabRect(const DocumentPane& pane) const {
  auto font = painter::DefaultFont();
  int x = 2;
  // Tabs follow LivePanes order, each its title width plus 20; positions are computed on each
  // call, not stored by Layout.
  for (const auto& p : LivePanes()) {
    const int w = painter::MeasureText(p->Title(), font, 0, false).cx + 20;
    if (p.get() == &pane) return gdi::RECT{x, m_tabRect.top + 2, x + w, m_tabRect.bottom + 1};
    x += w;
  }
  return {};
}

std::vector<DockToolPtr> DockStudio::OpenMenus() const { return m_menus ? m_menus->OpenMenus() : std::vector<DockToolPtr>{}; }

// Empty also before siting, when there is no tooltip.
std::string DockStudio::ShownToolTip() const { return m_toolTip && m_toolTip->IsOpen() ? m_toolTip->Text() : ""; }

// --- input -----------------------------------------------------------------

void DockStudio::SetHot(int item) {
  if (item == m_hot) return;
  m_hot = item;
  // Any change of hot item closes the tooltip, even when moving from one button to the next.
  if (m_toolTip) m_toolTip->Close();
  if (hWnd() != win::kNoWindow) {
    // Restarting the timer means the tooltip shows only after the pointer has rested 500 ms on the
    // same item.
    win::KillTimer(hWnd(), kToolTipTimer);
    if (item >= 0) {
      win::SetTimer(hWnd(), kToolTipTimer, kToolTipDelayMs, nullptr);
      win::TRACKMOUSEEVENT track;
      // Asks for WM_MOUSELEAVE so the hot item clears when the pointer leaves the control.
      track.dwFlags = win::TME_LEAVE;
      track.hwndTrack = hWnd();
      win::_TrackMouseEvent(&track);
    }
  }
  Invalidate();
}

void DockStudio::OpenMenu(int menuItem, bool selectFirst) {
  // Clears the hot item so the menu bar draws the open menu's title as lit instead.
  SetHot(-1);
  if (m_menus) m_menus->Open(menuItem, selectFirst);
}

bool DockStudio::OnAccessKey(char32_t letter) {
  for (size_t i = 0; i < m_items.size(); ++i) {
    const Item& item = m_items[i];
    if (!item.tool || item.bar->Type() != BarType::MenuBar || !item.tool->Enabled()) continue;
    // A letter of 0 opens the first enabled menu title; otherwise the first title whose access key
    // matches.
    if (letter == 0 || AccessKeyOf(item.tool->Caption()) == letter) {
      OpenMenu(static_cast<int>(i), true);
      return true;
    }
  }
  return false;
}

void DockStudio::KeyDown(int16_t& keyCode, int16_t shift) {
  if (m_menus && m_menus->IsOpen()) {
    // Open menus take every key.
    m_menus->KeyDown(static_cast<uint32_t>(keyCode));
    // A key code of 0 consumes the key so the base class does not handle it.
    keyCode = 0;
    return;
  }
  com::Control::KeyDown(keyCode, shift);
}

void DockStudio::KeyPress(int16_t& keyAscii) {
  if (m_menus && m_menus->IsOpen()) {
    // Casting through uint16_t keeps characters above 0x7FFF from sign-extending: a keyAscii of -1
    // becomes 0xFFFF, not 0xFFFFFFFF.
    m_menus->KeyPress(static_cast<char32_t>(static_cast<uint16_t>(keyAscii)));
    keyAscii = 0;
    return;
  }
  com::Control::KeyPress(keyAscii);
}

bool DockStudio::SecondClickOnAnotherTool(const DockTool& tool, int x, int y) const {
  const DockToolPtr clicked = m_clicked.lock();
  // All four must hold: the earlier tool still exists and is another one, and this press is within
  // the double-click time and distance of that click.
  return clicked && clicked.get() != &tool &&
         rt::CurrentClock().TickMs() - m_clickedTime <= static_cast<int64_t>(win::GetDoubleClickTime()) &&
         std::abs(x - m_clickedAt.x) <= win::kDoubleClickDistance &&
         std::abs(y - m_clickedAt.y) <= win::kDoubleClickDistance;
}

bool DockStudio::HandleMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam, win::LRESULT& result) {
  // Read for every message but used only by the mouse cases.
  const int x = win::GET_X_LPARAM(lParam);
  const int y = win::GET_Y_LPARAM(lParam);
  result = 0;
  switch (msg) {
    case win::WM_MOUSEMOVE: {
      const int item = ItemAt(x, y);
      // Disabled tools never become hot, so they get no highlight or tooltip.
      SetHot(item >= 0 && m_items[static_cast<size_t>(item)].tool->Enabled() ? item : -1);
      return true;
    }
    case win::WM_MOUSELEAVE:
      SetHot(-1);
      return true;
    case win::WM_TIMER:
      if (wParam != kToolTipTimer) return false;
      win::KillTimer(hWnd(), kToolTipTimer);
      // Not while a modal window holds the input (its opening closed the
      // tooltip; the pointer may rest where it was).
      if (!win::IsWindowEnabled(win::GetAncestor(hWnd(), win::GA_ROOT))) return true;
      // Tooltips are only for tool bar buttons, and not while a button is held down.
      if (m_hot >= 0 && m_items[static_cast<size_t>(m_hot)].bar->Type() == BarType::ToolBar && m_pressed < 0) {
        const DockTool& tool = *m_items[static_cast<size_t>(m_hot)].tool;
        // Without tooltip text the caption is shown, with its access-key marker removed.
        const std::string text = tool.ToolTipText().empty() ? StripAccessKey(tool.Caption()) : tool.ToolTipText();
        win::POINT at;
        win::GetCursorPos(&at);
        // Placed 20 pixels below the pointer in screen coordinates; an empty text shows nothing.
        if (!text.empty()) m_toolTip->Show(hWnd(), at.x, at.y + 20, text);
      }
      return true;
    case win::WM_LBUTTONDOWN:
    // A double click is handled as a second press, which is why SecondClickOnAnotherTool is
    // needed.
    case win::WM_LBUTTONDBLCLK: {
      if (m_toolTip) m_toolTip->Close();
      const int item = ItemAt(x, y);
      if (item >= 0) {
        const Item& it = m_items[static_cast<size_t>(item)];
        // A menu title opens its menu on press; a tool bar button only records the press and
        // captures the mouse, and the release decides.
        if (it.bar->Type() == BarType::MenuBar && it.tool->Enabled()) {
          OpenMenu(item, false);
        } else if (it.tool->Enabled() && !SecondClickOnAnotherTool(*it.tool, x, y)) {
          m_pressed = item;
          win::SetCapture(hWnd());
          Invalidate();
        }
        return true;
      }
      // A press outside all items may land on a pane's tab, which activates that pane.
      for (const auto& pane : LivePanes()) {
        if (gdi::PtInRect(PaneTabRect(*pane), win::POINT{x, y})) ActivatePane(pane);
      }
      return true;
    }
    case win::WM_LBUTTONUP: {
      // A release with no recorded press, for example after a menu press, does nothing.
      if (m_pressed < 0) return true;
      const int pressed = m_pressed;
      m_pressed = -1;
      // m_pressed is already -1, so the WM_CAPTURECHANGED this causes does not invalidate again.
      if (win::GetCapture() == hWnd()) win::ReleaseCapture();
      Invalidate();
      // The click counts only when released over the same item; dragging off cancels it.
      if (ItemAt(x, y) == pressed) {
        // Recorded before the event so a press arriving during a following double click is checked
        // against this tool.
        m_clicked = m_items[static_cast<size_t>(pressed)].tool;
        m_clickedAt = win::POINT{x, y};
        m_clickedTime = rt::CurrentClock().TickMs();
        ClickTool(m_items[static_cast<size_t>(pressed)].tool);
      }
      return true;
    }
    case win::WM_CAPTURECHANGED:
      // Losing capture to another window cancels the press without a click.
      if (m_pressed >= 0) {
        m_pressed = -1;
        Invalidate();
      }
      return true;
    default:
      return false;
  }
}

// --- drawing -----------------------------------------------------------------

void DockStudio::Draw(gdi::HDC hdc, int x, int y) {
  // Background first, then bars, document area and status bar over it, all shifted by x and y.
  painter::FillSolid(hdc, gdi::RECT{x, y, x + PixelWidth(), y + PixelHeight()}, gdi::SysColor(gdi::COLOR_BTNFACE));
  DrawBars(hdc, x, y);
  DrawDocuments(hdc, x, y);
  DrawStatusBar(hdc, x, y);
}

void DockStudio::DrawBars(gdi::HDC hdc, int x, int y) {
  auto font = painter::DefaultFont();
  // While a menu is open its title is lit and the hot item is ignored for menu titles.
  const int openMenu = m_menus ? m_menus->MenuBarItem() : -1;
  for (size_t i = 0; i < m_items.size(); ++i) {
    const Item& item = m_items[i];
    gdi::RECT r = item.rect;
    gdi::OffsetRect(&r, x, y);
    if (item.bar->Type() == BarType::MenuBar) {
      const bool lit = static_cast<int>(i) == openMenu || (openMenu < 0 && static_cast<int>(i) == m_hot);
      painter::DrawMenuBarItem(hdc, r, item.tool->Caption(), font, item.tool->Enabled(), lit, true);
    } else if (item.separator) {
      painter::DrawToolSeparator(hdc, r);
    } else if (!item.tool) {
      painter::DrawBarGrip(hdc, r);
    } else {
      // A hot button is drawn hot only when nothing is pressed or it is the pressed one; a pressed
      // button is drawn down only while the pointer is still over it.
      const bool hot = static_cast<int>(i) == m_hot && (m_pressed < 0 || m_pressed == m_hot);
      const bool pressed = static_cast<int>(i) == m_pressed && m_hot == m_pressed;
      const DockTool& tool = *item.tool;
      const bool icon = tool.Icon() && !tool.Icon()->IsEmpty();
      painter::DrawToolButton(hdc, r, tool.Icon(), !icon || tool.ShowCaption() ? StripAccessKey(tool.Caption()) : "",
                              font, tool.Enabled(), hot, pressed, tool.Checked());
    }
  }
}

void DockStudio::DrawDocuments(gdi::HDC hdc, int x, int y) {
  const auto panes = LivePanes();
  gdi::RECT area{x, y + m_tabRect.top, x + PixelWidth(), y + m_documentRect.bottom + 2};
  // With no docked form the whole area below the bars is filled in the workspace colour.
  if (panes.empty()) {
    painter::FillSolid(hdc, area, gdi::SysColor(gdi::COLOR_APPWORKSPACE));
    return;
  }
  auto font = painter::DefaultFont();
  painter::DrawTabPage(hdc, gdi::RECT{area.left, y + m_tabRect.bottom, area.right, area.bottom});
  const auto active = ActivePane();
  // Inactive tabs are drawn in the first pass and the active one last, enlarged by 2 pixels left,
  // right and up so it overlaps its neighbours.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& pane : panes) {
      if ((pane == active) != (pass == 1)) continue;
      gdi::RECT r = PaneTabRect(*pane);
      gdi::OffsetRect(&r, x, y);
      if (pane == active) {
        r.left -= 2;
        r.right += 2;
        r.top -= 2;
      }
      painter::DrawTab(hdc, r, pane->Title(), nullptr, font, pane == active, true, false);
    }
  }
  if (!active) return;
  FormPtr form = active->Form();
  // The active form is drawn from a bitmap of it, copied into the document rectangle and cut to
  // its size.
  gdi::OwnedBitmap picture = form->RenderToBitmap(false);
  gdi::OwnedDC source(gdi::CreateCompatibleDC());
  gdi::ScopedSelect<gdi::HBITMAP> select(source.Get(), picture.Get());
  const gdi::SIZE size = gdi::GetBitmapSize(picture.Get());
  gdi::BitBlt(hdc, x + m_documentRect.left, y + m_documentRect.top,
              std::min<int>(size.cx, m_documentRect.right - m_documentRect.left),
              std::min<int>(size.cy, m_documentRect.bottom - m_documentRect.top), source.Get(), 0, 0, gdi::SRCCOPY);
}

void DockStudio::DrawStatusBar(gdi::HDC hdc, int x, int y) {
  // Empty when no visible status bar was laid out.
  if (gdi::IsRectEmpty(m_statusRect)) return;
  auto font = painter::DefaultFont();
  for (const auto& [panel, rect] : m_panelRects) {
    gdi::RECT r = rect;
    gdi::OffsetRect(&r, x, y);
    // A panel whose ShownOn is false is drawn with no text.
    painter::DrawStatusPanel(hdc, r, panel->ShownOn() ? panel->ShownText() : "", font);
  }
  gdi::RECT grip = m_statusRect;
  gdi::OffsetRect(&grip, x, y);
  painter::DrawSizeGrip(hdc, grip);
}

}  // namespace forms
