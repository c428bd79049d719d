// The controls of a form: creation from design data and at run time,
// control arrays, events, focus and keyboard routing.
#include <algorithm>

#include "com/ControlFactory.h"
#include "com/UserControl.h"
#include "forms/AccessKeys.h"
#include "forms/App.h"
#include "forms/ControlHolder.h"
#include "forms/DesignChildrenReader.h"
#include "forms/Form.h"
#include "forms/containers/TabControl.h"
#include "forms/containers/TabPage.h"
#include "gdi/Twips.h"
#include "runtime/Strings.h"
#include "win/Input.h"
#include "win/InputRouting.h"
#include "win/Messages.h"
#include "win/Window.h"

namespace forms {

namespace {

// Control names match by text comparison rather than binary, the rule every lookup by name below
// uses.
bool SameName(std::string_view a, std::string_view b) { return rt::StrComp(a, b, rt::CompareMethod::Text) == 0; }

// Both parts are lowercased, so a handler registered as "CmdOK"/"Click" is found for an event that
// the control cmdok raises as "click".
std::pair<std::string, std::string> HandlerKey(std::string_view control, std::string_view event) {
  return {rt::LCase(control), rt::LCase(event)};
}

}  // namespace

// Each node's control is appended to the z-order, sited, read and resized before its children are
// made, so the holder exists when they are linked to it. The offsets are the holder's place, which
// turns children's holder-relative coordinates into form coordinates: a holder at 600,300 puts a
// child designed at 120,240 at 720,540.
void Form::CreateControls(const std::vector<DesignNode>& nodes, int32_t offsetLeft, int32_t offsetTop,
                          const com::Control* holder) {
  for (const auto& node : nodes) {
    com::ControlPtr control = com::CreateControl(node.className);
    // Appending keeps design order as z-order, the first node on top.
    AttachControl(control, node.name, node.index, false);
    if (holder) m_holderOf[control.get()] = holder;
    // The extender gives Left and Top in the holder's coordinates; the Move right after shifts
    // them by the offset before the control reads its own properties.
    control->ReadExtender(node.properties);
    if (offsetLeft != 0 || offsetTop != 0) control->Move(control->Left() + offsetLeft, control->Top() + offsetTop);
    control->ReadProperties(node.properties);
    control->NotifyResize();
    // A control that reads its own design children takes all of them; the form creates none and
    // links none to it.
    if (auto* reader = dynamic_cast<DesignChildrenReader*>(control.get())) {
      reader->ReadDesignChildren(node.children);
      continue;
    }
    // Controls placed on a control container go over to it, in its
    // coordinates (the form keeps their names and events).
    auto container = std::dynamic_pointer_cast<com::UserControl>(control);
    if (container && container->AcceptsContainedControls()) {
      // CreateControls only appends, so the children's controls, and any nested under them, start
      // at this index.
      const size_t first = m_controls.size();
      CreateControls(node.children, 0, 0);
      for (size_t i = first; i < m_controls.size(); ++i) {
        // Only controls still sited on this form go over; ones that a nested container already
        // took stay with that container.
        if (m_controls[i]->Container() == this) container->AddContainedControl(m_controls[i]);
      }
      continue;
    }
    // Controls placed on any other control are placed on the form, at the
    // same place on the screen, above the control that holds them.
    const size_t position = m_controls.size() - 1;
    CreateControls(node.children, control->Left(), control->Top(), control.get());
    if (!node.children.empty()) {
      // The place is recorded only for a control that holds something, so HolderMoved and
      // OnControlInvalidated treat only real holders as holders.
      m_holderPlace[control.get()] = {control->Left(), control->Top()};
      // The holder moves behind its children, below them in z-order: [A, H, C1, C2] becomes [A,
      // C1, C2, H].
      std::rotate(m_controls.begin() + static_cast<std::ptrdiff_t>(position),
                  m_controls.begin() + static_cast<std::ptrdiff_t>(position) + 1, m_controls.end());
      // The holder hears of its held controls only once all of them exist.
      if (auto* h = dynamic_cast<ControlHolder*>(control.get())) h->HeldChanged();
    }
  }
}

com::Control* Form::HolderOf(const com::Control& control) const {
  auto it = m_holderOf.find(&control);
  // Null means the control sits on the form itself; the map keeps const pointers, hence the cast.
  return it == m_holderOf.end() ? nullptr : const_cast<com::Control*>(it->second);
}

// Only the controls directly held, in z-order; those held by a held control are not included.
std::vector<com::ControlPtr> Form::HeldBy(const com::Control& holder) const {
  std::vector<com::ControlPtr> held;
  for (const auto& c : m_controls) {
    if (HolderOf(*c) == &holder) held.push_back(c);
  }
  return held;
}

void Form::StackControlWindows() {
  // Walking from the last control, each move to HWND_TOP lifts the earlier ones higher, so the
  // first control's window ends on top.
  for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it) {
    const win::HWND hwnd = (*it)->hWnd();
    // Windowless controls and windows that are not direct children of the form's window are left
    // where they are.
    if (hwnd == win::kNoWindow || win::GetParent(hwnd) != m_hwnd) continue;
    win::SetWindowPos(hwnd, win::HWND_TOP, 0, 0, 0, 0, win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE);
  }
}

void Form::PlaceOn(const com::Control& control, const com::Control* holder) {
  if (holder) {
    m_holderOf[&control] = holder;
    // try_emplace keeps a place already recorded, so a move that has not yet reached the held
    // controls still applies at the next HolderMoved.
    m_holderPlace.try_emplace(holder, holder->Left(), holder->Top());
    // Above its holder in z-order.
    auto self = std::find_if(m_controls.begin(), m_controls.end(), [&](const auto& c) { return c.get() == &control; });
    auto over = std::find_if(m_controls.begin(), m_controls.end(), [&](const auto& c) { return c.get() == holder; });
    // Only a control below its holder is moved; it lands just above the holder: [H, X, C] becomes
    // [C, H, X].
    if (self != m_controls.end() && over != m_controls.end() && self > over) {
      std::rotate(over, self, self + 1);
      StackControlWindows();
    }
  } else {
    m_holderOf.erase(&control);
  }
  // The cast of a null holder yields null, so placing a control on the form tells no holder.
  if (auto* h = dynamic_cast<ControlHolder*>(const_cast<com::Control*>(holder))) h->HeldChanged();
  SyncShownControls();
}

// Walks up the holder chain: each level must be visible and, for a ControlHolder, let the control
// show.
bool Form::IsShown(const com::Control& control) const {
  if (!control.Visible()) return false;
  const com::Control* holder = HolderOf(control);
  if (!holder) return true;
  if (auto* h = dynamic_cast<const ControlHolder*>(holder); h && !h->ShowsHeld(control)) return false;
  return IsShown(*holder);
}

void Form::SyncShownControls() {
  for (const auto& c : m_controls) {
    // Windowless controls and controls invisible at run time have no window to show or hide.
    if (c->hWnd() == win::kNoWindow || c->InvisibleAtRuntime()) continue;
    const bool shown = IsShown(*c);
    // Only windows whose state differs are touched; SW_SHOWNA shows without activating.
    if ((win::IsWindowVisible(c->hWnd()) != win::FALSE) != shown) {
      win::ShowWindow(c->hWnd(), shown ? win::SW_SHOWNA : win::SW_HIDE);
      // A control that hides takes the focus with it to the next one.
      if (!shown && win::GetFocus() == c->hWnd()) FocusNextFrom(c.get());
    }
  }
}

// A holder recorded at 600,300 that is now at 900,250 moves each held control by 300 and -50.
void Form::HolderMoved(com::Control& holder) {
  auto place = m_holderPlace.find(&holder);
  if (place == m_holderPlace.end()) return;
  const int32_t dx = holder.Left() - place->second.first;
  const int32_t dy = holder.Top() - place->second.second;
  if (dx == 0 && dy == 0) return;
  // The new place is stored before the held controls move, so a call arriving again while they
  // move finds no change and moves nothing twice.
  place->second = {holder.Left(), holder.Top()};
  for (const auto& c : HeldBy(holder)) c->Move(c->Left() + dx, c->Top() + dy);
}

void Form::OnControlInvalidated(com::Control& control) {
  HolderMoved(control);
  // For a holder the whole form is resynced; for another control only when some holder exists and
  // its window disagrees with IsShown.
  if (m_holderPlace.count(&control)) {
    // A holder may have shown or hidden what it holds.
    SyncShownControls();
  } else if (control.hWnd() != win::kNoWindow && !control.InvisibleAtRuntime() && !m_holderOf.empty()) {
    const bool shown = IsShown(control);
    if ((win::IsWindowVisible(control.hWnd()) != win::FALSE) != shown) SyncShownControls();
  }
  // A control disabled while it has the focus passes it on to the next
  // one that takes it: the keys never go to a control that ignores them.
  if (!control.Enabled() && control.hWnd() != win::kNoWindow && win::GetFocus() == control.hWnd())
    FocusNextFrom(&control);
  // The form window is repainted only once it exists.
  if (m_hwnd == win::kNoWindow) return;
  win::InvalidateRect(m_hwnd, nullptr, win::FALSE);
  // A form docked inside another one shows through that one's window.
  win::HWND top = m_hwnd;
  // Climbs while the window is a child with a parent, ending at the first window that is not a
  // child.
  while ((static_cast<uint32_t>(win::GetWindowLongA(top, win::GWL_STYLE)) & win::WS_CHILD) != 0 &&
         win::GetParent(top) != win::kNoWindow) {
    top = win::GetParent(top);
  }
  if (top != m_hwnd) win::InvalidateRect(top, nullptr, win::FALSE);
}

void Form::AttachControl(const com::ControlPtr& control, std::string name, int16_t index, bool onTop) {
  // Siting first gives the control its name and index before it is added to the z-order and its
  // events are connected.
  control->Site(*this, name, index);
  // Run-time controls go on top; design controls are appended.
  if (onTop)
    m_controls.insert(m_controls.begin(), control);
  else
    m_controls.push_back(control);
  com::Control* raw = control.get();
  // The cookie lets DetachControl disconnect exactly this connection; the raw pointer stays valid
  // while the control is in m_controls.
  m_eventCookies[raw] = control->Events().ConnectAll(
      [this, raw](std::string_view eventName, com::Args& args) { RouteControlEvent(*raw, eventName, args); });
  // The control is a member of the form: frm.cmdOK, frm.cmdSys(0).
  if (!HasMember(name)) {
    // One read-only member per name, so members of an array share it: without an argument it
    // raises 343 for an array, with one it finds that member.
    DefineProperty(
        name,
        [this, name](com::Args& args) {
          const rt::Variant& index = com::OptionalArg(args, 0);
          return com::ToVariant(index.IsEmpty() ? Control(name) : Control(name, index.ToInteger()));
        },
        nullptr);
  }
}

void Form::DetachControl(const com::ControlPtr& control) {
  // A user control is terminated before its events are disconnected and it is unsited.
  if (auto uc = std::dynamic_pointer_cast<com::UserControl>(control)) uc->Terminate();
  if (auto it = m_eventCookies.find(control.get()); it != m_eventCookies.end()) {
    control->Events().Disconnect(it->second);
    m_eventCookies.erase(it);
  }
  m_runtimeLoaded.erase(control.get());
  m_holderOf.erase(control.get());
  m_holderPlace.erase(control.get());
  // Controls this one held stay on the form but lose their holder link; erase returns the next
  // element.
  for (auto it = m_holderOf.begin(); it != m_holderOf.end();) {
    it = it->second == control.get() ? m_holderOf.erase(it) : std::next(it);
  }
  control->Unsite();
  // The argument keeps the control alive until this returns; the member defined for its name
  // stays.
  std::erase(m_controls, control);
}

void Form::OnControlEvent(std::string_view controlName, std::string_view eventName, ControlEventHandler handler) {
  // Handlers accumulate: duplicates are kept and all run in the order they were registered.
  m_eventHandlers[HandlerKey(controlName, eventName)].push_back(std::move(handler));
}

void Form::RouteControlEvent(com::Control& control, std::string_view eventName, com::Args& args) {
  // The key comes from the control's name, so every array member reaches the same handlers, each
  // with its own Index().
  auto it = m_eventHandlers.find(HandlerKey(control.Name(), eventName));
  if (it == m_eventHandlers.end()) return;
  // Iterating a copy keeps a handler that registers another from invalidating the loop; the new
  // one first runs at the next event.
  auto handlers = it->second;  // a handler may add handlers
  for (const auto& h : handlers) h(control.Index(), args);
}

// The first match in z-order wins; a match that is an array member raises 343 instead, and no
// match raises 730.
com::ControlPtr Form::Control(std::string_view name) const {
  for (const auto& c : m_controls) {
    if (SameName(c->Name(), name)) {
      if (c->IsArrayMember())
        rt::Raise(errNotAControlArray, std::string(name), "Object is a control array: " + std::string(name));
      return c;
    }
  }
  rt::Raise(730, std::string(name), "Control '" + std::string(name) + "' not found");
}

com::ControlPtr Form::Control(std::string_view name, int16_t index) const {
  // A negative index means a single control, with its errors.
  if (index < 0) return Control(name);
  for (const auto& c : m_controls) {
    if (c->Index() == index && SameName(c->Name(), name)) return c;
  }
  rt::Raise(errControlArrayElementMissing, std::string(name),
            "Control array element '" + std::to_string(index) + "' doesn't exist");
}

bool Form::HasControl(std::string_view name, int16_t index) const {
  // Index must match exactly; the default -1 matches only a single control.
  return std::any_of(m_controls.begin(), m_controls.end(),
                     [&](const com::ControlPtr& c) { return c->Index() == index && SameName(c->Name(), name); });
}

std::vector<com::ControlPtr> Form::ControlArray(std::string_view name) const {
  std::vector<com::ControlPtr> members;
  for (const auto& c : m_controls) {
    if (c->IsArrayMember() && SameName(c->Name(), name)) members.push_back(c);
  }
  // Sorted by index, so front() is the lowest; empty when no array has that name.
  std::sort(members.begin(), members.end(),
            [](const com::ControlPtr& a, const com::ControlPtr& b) { return a->Index() < b->Index(); });
  return members;
}

com::ControlPtr Form::AddControl(std::string_view progId, std::string name, int16_t index) {
  // The form loads first, so a control added before showing has a window to live on.
  Load();
  // A single control (index below 0) is also refused when an array of that name exists.
  if (HasControl(name, index) || (index < 0 && !ControlArray(name).empty())) {
    rt::Raise(errObjectAlreadyLoaded, name, "Object already loaded");
  }
  com::ControlPtr control = com::CreateControl(progId);
  control->SetVisible(false);
  AttachControl(control, std::move(name), index, true);
  // No design data exists, so the control initializes its properties rather than reading them.
  control->InitProperties();
  control->NotifyResize();
  // Only controls marked here can be unloaded by UnloadControl.
  m_runtimeLoaded[control.get()] = true;
  return control;
}

com::ControlPtr Form::LoadControl(std::string_view name, int16_t index) {
  auto members = ControlArray(name);
  if (members.empty()) {
    rt::Raise(errControlArrayElementMissing, std::string(name),
              "Control array element '" + std::to_string(index) + "' doesn't exist");
  }
  if (HasControl(name, index)) rt::Raise(errObjectAlreadyLoaded, std::string(name), "Object already loaded");
  const com::ControlPtr& model = members.front();
  com::PropertyBag bag;
  // The lowest member's properties and extender go into one bag that the copy reads.
  model->WriteProperties(bag);
  model->WriteExtender(bag);
  com::ControlPtr control = com::CreateControl(model->ClassName());
  control->SetVisible(false);
  AttachControl(control, model->Name(), index, true);
  control->ReadProperties(bag);
  // Visible is overwritten and TabIndex dropped before the extender is read, so the copy starts
  // hidden whatever the model's state and does not take the model's tab position.
  bag.WriteProperty("Visible", false, true);
  bag.Remove("TabIndex");
  control->ReadExtender(bag);
  int16_t tabIndex = 0;
  // One past the highest TabIndex on the form: with 0 to 4 taken the copy gets 5.
  for (const auto& c : m_controls) tabIndex = std::max<int16_t>(tabIndex, static_cast<int16_t>(c->TabIndex() + 1));
  control->SetTabIndex(tabIndex);
  control->NotifyResize();
  m_runtimeLoaded[control.get()] = true;
  return control;
}

void Form::UnloadControl(std::string_view name, int16_t index) {
  // A missing member raises here (340, or 343/730 for a negative index) before the run-time check.
  com::ControlPtr control = Control(name, index);
  if (!m_runtimeLoaded.count(control.get())) {
    rt::Raise(errCantUnloadDesignControl, std::string(name), "Can't unload controls created at design time");
  }
  DetachControl(control);
}

com::ControlPtr Form::ActiveControl() const {
  // Null when the focus lies in no window, in another form, or in a part inside a control's
  // window; FocusNext handles that last case.
  const win::HWND focus = win::GetFocus();
  if (focus == win::kNoWindow) return nullptr;
  for (const auto& c : m_controls) {
    if (c->hWnd() == focus) return c;
  }
  return nullptr;
}

bool Form::SetFocusTo(com::Control& control) {
  const bool ours =
      std::any_of(m_controls.begin(), m_controls.end(), [&](const com::ControlPtr& c) { return c.get() == &control; });
  // Only a control of this form that can take the focus and shows gets it.
  if (!control.CanFocus() || !ours || !IsShown(control)) return false;
  // The form whose control takes the focus is the active one (a form
  // docked in another becomes active as the user clicks into it).
  if (m_visible && ActiveForm() != this) Activate();
  // Already focused: no focus messages, but still success.
  if (win::GetFocus() == control.hWnd()) return true;
  // The windows' focus messages raise LostFocus and GotFocus.
  win::SetFocus(control.hWnd());
  return true;
}

std::vector<com::ControlPtr> Form::TabOrder() const {
  std::vector<com::ControlPtr> order(m_controls);
  // Stable sort, so controls with equal TabIndex keep their z-order.
  std::stable_sort(order.begin(), order.end(),
                   [](const com::ControlPtr& a, const com::ControlPtr& b) { return a->TabIndex() < b->TabIndex(); });
  return order;
}

namespace {

// A depth counter shared by all forms, so nested Navigating scopes keep NavigatingFocus true until
// the outermost ends.
int& NavigationDepth() {
  static int depth = 0;
  return depth;
}

// While it lives the focus moves by the keyboard's navigation.
class Navigating {
 public:
  Navigating() { ++NavigationDepth(); }
  ~Navigating() { --NavigationDepth(); }
  Navigating(const Navigating&) = delete;
  Navigating& operator=(const Navigating&) = delete;
};

}  // namespace

bool Form::NavigatingFocus() { return NavigationDepth() > 0; }

bool Form::FocusNext(bool backwards) {
  const com::ControlPtr active = ActiveControl();
  const com::Control* from = active.get();
  // The focus may lie in a part of a control (the page of a browser): Tab
  // goes on from the control that holds it.
  const win::HWND focus = win::GetFocus();
  const auto order = TabOrder();
  // When the focus window belongs to no control, the control whose window contains it is the
  // starting point; when none contains it, the search starts with no control.
  if (focus != win::kNoWindow && std::find(order.begin(), order.end(), active) == order.end()) {
    const auto holder = std::find_if(order.begin(), order.end(),
                                     [focus](const com::ControlPtr& c) { return win::IsChild(c->hWnd(), focus); });
    if (holder != order.end()) from = holder->get();
  }
  return FocusNextFrom(from, backwards);
}

bool Form::FocusNextFrom(const com::Control* from, bool backwards) {
  const auto order = TabOrder();
  const size_t n = order.size();
  if (n == 0) return false;
  const auto it = std::find_if(order.begin(), order.end(), [&](const auto& c) { return c.get() == from; });
  // Without a starting control the first (last) one in order comes next.
  const size_t pos = it != order.end() ? static_cast<size_t>(it - order.begin()) : backwards ? 0 : n - 1;
  // The guard lives across SetFocusTo, so the focus messages that raise GotFocus see
  // NavigatingFocus true.
  Navigating navigating;
  // n steps visit every control, the starting one last, so a lone focusable control gets the focus
  // again.
  for (size_t step = 1; step <= n; ++step) {
    const com::ControlPtr& c = order[backwards ? (pos + n - step) % n : (pos + step) % n];
    if (c->CanFocus() && IsShown(*c)) return SetFocusTo(*c);
  }
  return false;
}

bool Form::FocusAfter(const com::Control& control) {
  const auto order = TabOrder();
  auto it = std::find_if(order.begin(), order.end(), [&](const auto& c) { return c.get() == &control; });
  if (it == order.end()) return false;
  Navigating navigating;
  // No wrap: when nothing after the control can take the focus, it returns false.
  for (auto next = std::next(it); next != order.end(); ++next) {
    if ((*next)->CanFocus() && IsShown(**next)) return SetFocusTo(**next);
  }
  return false;
}

bool Form::PressAccessKey(char32_t letter) {
  // Keeps the form alive while an access key handler may unload it.
  FormPtr self = std::static_pointer_cast<Form>(shared_from_this());
  for (const auto& c : TabOrder()) {
    // A tab page answers while its tab control shows, selected or not.
    const com::Control* shownPart = dynamic_cast<TabPage*>(c.get()) ? HolderOf(*c) : c.get();
    if (!c->Enabled() || !shownPart || !IsShown(*shownPart)) continue;
    if (auto* target = dynamic_cast<AccessKeyTarget*>(c.get()); target && target->OnAccessKey(letter)) return true;
  }
  // A form docked in another one passes the key on (to its menus); a
  // top-level form does not pass it to its owner (a message box owned by
  // the main window must not open the main window's menus).
  const auto isChild = [](win::HWND w) {
    return (static_cast<uint32_t>(win::GetWindowLongA(w, win::GWL_STYLE)) & win::WS_CHILD) != 0;
  };
  // Walks up child windows to the nearest enclosing form window; a top-level form's loop never
  // starts.
  for (win::HWND w = isChild(m_hwnd) ? win::GetParent(m_hwnd) : win::kNoWindow; w != win::kNoWindow;
       w = isChild(w) ? win::GetParent(w) : win::kNoWindow) {
    if (win::GetClassNameA(w) == kFormWindowClass) {
      // The enclosing form's window data is read as its Form; the first form window found ends the
      // search with its answer.
      auto* outer = reinterpret_cast<Form*>(win::GetWindowLongA(w, win::GWL_USERDATA));
      return outer && outer->PressAccessKey(letter);
    }
  }
  return false;
}

com::ControlPtr Form::FindButton(bool wantDefault) const {
  for (const auto& c : m_controls) {
    // The first control in z-order that shows, is enabled and has a Default (Cancel) member set to
    // true.
    if (!IsShown(*c) || !c->Enabled() || !c->HasMember(wantDefault ? "Default" : "Cancel")) continue;
    if (c->Get(wantDefault ? "Default" : "Cancel").ToBool()) return c;
  }
  return nullptr;
}

void Form::KeyDown(int16_t keyCode, int16_t shift) {
  // Keeps the form alive while handlers may unload it; m_loaded is checked again later for the
  // same reason.
  FormPtr self = std::static_pointer_cast<Form>(shared_from_this());
  if (!m_loaded) return;
  com::ControlPtr active = ActiveControl();
  // Enter and Escape belong to the default and cancel buttons, unless the
  // active control takes them itself (an open drop-down list).
  if ((keyCode == vbKeyReturn || keyCode == vbKeyEscape) && !(active && active->TakesDialogKey(keyCode))) {
    com::ControlPtr button = keyCode == vbKeyReturn ? FindButton(true) : FindButton(false);
    // Enter on a control that has a Default member clicks that control rather than the default
    // button.
    if (keyCode == vbKeyReturn && active && active->HasMember("Default")) button = active;
    if (button) {
      button->Call("Click");
      return;
    }
  }
  if (m_keyPreview || !active) {
    // A handler that sets keyCode to 0 swallows the key before the active control sees it.
    Form_KeyDown(keyCode, shift);
    if (keyCode == 0) return;
  }
  if (active) active->KeyDown(keyCode, shift);
  const bool ctrl = (shift & com::vbCtrlMask) != 0;
  const bool pageKey = keyCode == static_cast<int16_t>(win::VK_PRIOR) || keyCode == static_cast<int16_t>(win::VK_NEXT);
  if (ctrl && (keyCode == vbKeyTab || pageKey) && m_loaded && active) {
    // Ctrl+Tab and Ctrl+Page Down / Up turn the page of the tab control
    // that the active control sits on.
    const bool backwards =
        keyCode == static_cast<int16_t>(win::VK_PRIOR) || (keyCode == vbKeyTab && (shift & com::vbShiftMask));
    // The first tab control up the holder chain that turns a page takes the key; when none does,
    // Tab still moves the focus below.
    for (com::Control* c = active.get(); c; c = HolderOf(*c)) {
      if (auto* tabs = dynamic_cast<TabControl*>(c); tabs && tabs->StepPage(backwards)) return;
    }
  }
  if (keyCode == vbKeyTab && m_loaded) FocusNext((shift & com::vbShiftMask) != 0);
  if (keyCode == vbKeyF1 && m_loaded) ShowContextHelp();
}

namespace {
Form::HelpHandler& HelpHandlerSlot() {
  // Allocated once and never deleted, so it is never destroyed, even at program exit.
  static Form::HelpHandler* handler = new Form::HelpHandler();
  return *handler;
}
}  // namespace

void Form::SetHelpHandler(HelpHandler handler) { HelpHandlerSlot() = std::move(handler); }

void Form::ShowContextHelp() {
  // The active control's context wins when it is not 0; otherwise the form's.
  int32_t context = m_helpContextId;
  if (com::ControlPtr active = ActiveControl(); active && active->HelpContextID() != 0)
    context = active->HelpContextID();
  // An empty handler makes F1 do nothing.
  if (const HelpHandler& handler = HelpHandlerSlot()) handler(*this, App().HelpFile, context);
}

com::ControlPtr Form::WindowlessControlAt(int x, int y) const {
  for (const auto& c : m_controls) {
    // Only windowless controls that show and sit directly on the form are hit-tested.
    if (c->hWnd() != win::kNoWindow || c->InvisibleAtRuntime() || !IsShown(*c) || c->Container() != this) continue;
    const int left = gdi::TwipsToPixelsX(c->Left());
    const int top = gdi::TwipsToPixelsY(c->Top());
    // Half-open bounds: a control at left 10 and 50 pixels wide takes x from 10 to 59; the first
    // in z-order, the top-most, wins.
    if (x >= left && y >= top && x < left + c->PixelWidth() && y < top + c->PixelHeight()) return c;
  }
  return nullptr;
}

// Mouse messages of the form's own window belong to the windowless control
// under the pointer (a button press keeps them with that control until the
// button is released): they reach its HandleMessage in its own pixel
// coordinates, and a left release on it clicks it.
void Form::RouteMouseToControl(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam) {
  FormPtr self = std::static_pointer_cast<Form>(shared_from_this());
  int x = win::GET_X_LPARAM(lParam);
  int y = win::GET_Y_LPARAM(lParam);
  // Wheel messages carry screen coordinates; the others already carry client coordinates.
  if (msg == win::WM_MOUSEWHEEL) {
    win::POINT pt{x, y};
    win::ScreenToClient(m_hwnd, &pt);
    x = pt.x;
    y = pt.y;
  }
  com::ControlPtr target = m_mouseControl.lock();
  if (!target || msg == win::WM_MOUSEMOVE || msg == win::WM_LBUTTONDOWN || msg == win::WM_RBUTTONDOWN ||
      msg == win::WM_MOUSEWHEEL) {
    // While the form holds capture for a pressed control, moves and presses keep going to it
    // instead of the control under the pointer.
    const bool held = target && (win::GetCapture() == m_hwnd);
    if (!held) target = WindowlessControlAt(x, y);
  }
  if (msg == win::WM_LBUTTONDOWN || msg == win::WM_RBUTTONDOWN) {
    m_mouseControl = target;
    if (target) win::SetCapture(m_hwnd);
  }
  if (msg == win::WM_LBUTTONUP || msg == win::WM_RBUTTONUP) {
    // The release still reaches the control that took the press, even off its bounds, because
    // target was taken before the reset.
    m_mouseControl.reset();
    if (win::GetCapture() == m_hwnd) win::ReleaseCapture();
  }
  // A disabled control receives no mouse messages.
  if (!target || !target->Enabled()) return;
  const int cx = x - gdi::TwipsToPixelsX(target->Left());
  const int cy = y - gdi::TwipsToPixelsY(target->Top());
  // Other messages get coordinates relative to the control's top left; the wheel keeps its
  // original screen lParam.
  const win::LPARAM local = msg == win::WM_MOUSEWHEEL ? lParam : win::MAKELPARAM(cx, cy);
  win::LRESULT result = 0;
  if (target->HandleMessage(msg, wParam, local, result)) return;
  const bool inside = cx >= 0 && cy >= 0 && cx < target->PixelWidth() && cy < target->PixelHeight();
  // A left release the control did not handle clicks it only when the pointer is still over it.
  if (msg == win::WM_LBUTTONUP && inside) target->ForwardMouseClick();
}

void Form::KeyPress(int16_t keyAscii) {
  FormPtr self = std::static_pointer_cast<Form>(shared_from_this());
  if (!m_loaded) return;
  // Enter and Escape characters are dropped when a default or cancel button exists; KeyDown
  // already clicked it.
  if ((keyAscii == vbKeyReturn && FindButton(true)) || (keyAscii == vbKeyEscape && FindButton(false))) return;
  com::ControlPtr active = ActiveControl();
  if (m_keyPreview || !active) {
    Form_KeyPress(keyAscii);
    if (keyAscii == 0) return;
  }
  if (active) active->KeyPress(keyAscii);
}

void Form::KeyUp(int16_t keyCode, int16_t shift) {
  FormPtr self = std::static_pointer_cast<Form>(shared_from_this());
  if (!m_loaded) return;
  com::ControlPtr active = ActiveControl();
  if (m_keyPreview || !active) {
    Form_KeyUp(keyCode, shift);
    if (keyCode == 0) return;
  }
  // The form handler may have unloaded the form, hence the second check of m_loaded.
  if (active && m_loaded) active->KeyUp(keyCode, shift);
}

void Form::PressKey(int16_t keyCode, int16_t shift) {
  FormPtr self = std::static_pointer_cast<Form>(shared_from_this());
  KeyDown(keyCode, shift);
  const bool types = keyCode == vbKeyReturn || keyCode == vbKeyEscape || keyCode == vbKeyBack ||
                     keyCode == vbKeySpace || (keyCode >= '0' && keyCode <= '9') || (keyCode >= 'A' && keyCode <= 'Z');
  if (types && m_loaded) {
    int16_t ascii = keyCode;
    // Without Shift a letter types lowercase: keyCode 65 gives 97; digits and the other keys pass
    // their code unchanged.
    if (keyCode >= 'A' && keyCode <= 'Z' && (shift & com::vbShiftMask) == 0) ascii = static_cast<int16_t>(keyCode + 32);
    KeyPress(ascii);
  }
  // KeyDown or KeyPress may have unloaded the form; then no KeyUp follows.
  if (m_loaded) KeyUp(keyCode, shift);
}

}  // namespace forms
