// Creation, destruction, the window tree, slots, properties, text and
// sending messages.
#include "win/Window.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>

#include "win/DisplayBackend.h"
#include "win/WindowState.h"

namespace win {

using detail::Find;
using detail::GetState;
using detail::State;
using detail::WindowData;

namespace detail {
// Defined elsewhere; yields the procedure that new windows of a class start with, or null, which
// CreateWindowExA treats as an unknown class.
WNDPROC ClassProcedure(std::string_view className);
}  // namespace detail

namespace {

bool IsChildStyle(uint32_t style) { return (style & WS_CHILD) != 0; }

// Top-level windows are the ones a display shows.
bool IsTopLevel(const WindowData& w) { return !IsChildStyle(w.style); }

// The windows whose parent or owner is `hWnd`: owned windows first, then
// the children in z-order.
std::vector<HWND> Dependents(HWND hWnd) {
  // Owned windows are found by scanning every window for a non-child one whose parent slot is
  // hWnd; children come from the window's own z-ordered list.
  std::vector<HWND> result;
  for (const auto& [handle, w] : GetState().windows) {
    if (w->parent == hWnd && !IsChildStyle(w->style)) result.push_back(w->handle);
  }
  if (WindowData* w = Find(hWnd)) result.insert(result.end(), w->children.begin(), w->children.end());
  return result;
}

// Flags the whole tree before any message is sent, so a DestroyWindow call made by a handler on
// any of these windows returns FALSE instead of starting a second teardown.
void MarkDestroying(HWND hWnd) {
  if (WindowData* w = Find(hWnd)) {
    w->destroying = true;
    for (HWND dependent : Dependents(hWnd)) MarkDestroying(dependent);
  }
}

// Destruction never lets a procedure's failure stop it half-way.
void SendQuietly(HWND hWnd, uint32_t msg) {
  try {
    SendMessageA(hWnd, msg, 0, 0);
  } catch (...) {
  }
}

// Dependents are listed after the window's own WM_DESTROY returns, so they reflect what its
// handler changed; the Find check skips windows already gone.
void SendDestroyTopDown(HWND hWnd) {
  if (!Find(hWnd)) return;
  SendQuietly(hWnd, WM_DESTROY);
  for (HWND dependent : Dependents(hWnd)) SendDestroyTopDown(dependent);
}

// Dependents are removed completely before the window gets its WM_NCDESTROY, so a parent's handler
// finds its children already invalid.
void SendNcDestroyBottomUp(HWND hWnd) {
  if (!Find(hWnd)) return;
  for (HWND dependent : Dependents(hWnd)) SendNcDestroyBottomUp(dependent);
  SendQuietly(hWnd, WM_NCDESTROY);
  WindowData* w = Find(hWnd);
  if (!w) return;
  if (IsTopLevel(*w)) Display().WindowDestroyed(hWnd);
  // The sibling list is left before the map entry is erased, since erasing frees the WindowData
  // that SiblingList reads.
  std::erase(detail::SiblingList(*w), hWnd);
  detail::ForgetWindow(hWnd);
  GetState().windows.erase(ToInt(hWnd));
}

// HWND_TOP and HWND_TOPMOST put the window first; a handle found in the list puts it just after
// that sibling; HWND_BOTTOM, HWND_NOTOPMOST and a handle not in the list, including the window's
// own after the erase, put it last.
void MoveInZOrder(WindowData& w, HWND insertAfter) {
  std::vector<HWND>& list = detail::SiblingList(w);
  std::erase(list, w.handle);
  if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST) {
    list.insert(list.begin(), w.handle);
  } else if (auto it = std::find(list.begin(), list.end(), insertAfter);
             insertAfter != HWND_BOTTOM && insertAfter != HWND_NOTOPMOST && it != list.end()) {
    list.insert(it + 1, w.handle);
  } else {
    list.push_back(w.handle);
  }
}

// Adds the position of each WS_CHILD ancestor and of the top-level window that ends the chain; an
// owner adds nothing. E.g. a child at (10,20) in a top-level window at (100,50) starts at
// (110,70).
POINT ScreenOrigin(const WindowData& w) {
  POINT origin{w.x, w.y};
  for (WindowData* p = IsChildStyle(w.style) ? Find(w.parent) : nullptr; p;
       p = IsChildStyle(p->style) ? Find(p->parent) : nullptr) {
    origin.x += p->x;
    origin.y += p->y;
  }
  return origin;
}

}  // namespace

HWND CreateWindowExA(uint32_t exStyle, std::string_view className, std::string_view windowName, uint32_t style, int x,
                     int y, int width, int height, HWND parent, void* createParam) {
  // Checks run before anything is stored: an unknown class, a parent handle that is not a window,
  // or WS_CHILD without a parent give kNoWindow.
  WNDPROC proc = detail::ClassProcedure(className);
  if (!proc) return kNoWindow;
  if (parent != kNoWindow && !Find(parent)) return kNoWindow;
  if (IsChildStyle(style) && parent == kNoWindow) return kNoWindow;

  State& s = GetState();
  auto data = std::make_unique<WindowData>();
  data->handle = ToHwnd(s.nextHandle++);
  data->className = std::string(className);
  data->text = std::string(windowName);
  // WS_VISIBLE is dropped here and applied by ShowWindow at the end, so the window becomes visible
  // only after WM_CREATE and then gets WM_SHOWWINDOW and a paint mark.
  data->style = style & ~WS_VISIBLE;
  data->exStyle = exStyle;
  data->proc = proc;
  data->parent = parent;
  data->x = x;
  data->y = y;
  data->width = width;
  data->height = height;
  data->processId = GetCurrentProcessId();
  data->threadId = GetCurrentThreadId();
  HWND hWnd = data->handle;
  WindowData& w = *data;
  // Stored before any message so Find works inside the handlers; w stays valid after the move
  // because the unique_ptr keeps the same object.
  s.windows.emplace(ToInt(hWnd), std::move(data));
  detail::SiblingList(w).insert(detail::SiblingList(w).begin(), hWnd);

  // Owned copies give CREATESTRUCTA null-terminated strings, which a string_view does not promise;
  // they live until the function returns.
  std::string classText(className);
  std::string nameText(windowName);
  CREATESTRUCTA cs;
  cs.lpCreateParams = createParam;
  cs.hwndParent = parent;
  cs.cx = width;
  cs.cy = height;
  cs.x = x;
  cs.y = y;
  cs.style = style;
  cs.lpszName = nameText.c_str();
  cs.lpszClass = classText.c_str();
  cs.dwExStyle = exStyle;
  LPARAM csParam = reinterpret_cast<LPARAM>(&cs);

  // The Find check catches a handler that destroyed the window itself; DestroyWindow then just
  // returns FALSE.
  if (SendMessageA(hWnd, WM_NCCREATE, 0, csParam) == 0 || !Find(hWnd)) {
    DestroyWindow(hWnd);
    return kNoWindow;
  }
  RECT proposed{x, y, x + width, y + height};
  SendMessageA(hWnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&proposed));
  if (SendMessageA(hWnd, WM_CREATE, 0, csParam) == -1 || !Find(hWnd)) {
    DestroyWindow(hWnd);
    return kNoWindow;
  }
  SendMessageA(hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
  SendMessageA(hWnd, WM_MOVE, 0, MAKELPARAM(x, y));
  if ((style & WS_VISIBLE) != 0) ShowWindow(hWnd, SW_SHOW);
  return Find(hWnd) ? hWnd : kNoWindow;
}

BOOL DestroyWindow(HWND hWnd) {
  WindowData* w = Find(hWnd);
  // A window already being torn down is refused, which stops re-entrant calls from its handlers.
  if (!w || w->destroying) return FALSE;
  MarkDestroying(hWnd);
  SendDestroyTopDown(hWnd);
  SendNcDestroyBottomUp(hWnd);
  return TRUE;
}

BOOL IsWindow(HWND hWnd) { return Find(hWnd) ? TRUE : FALSE; }

HWND GetParent(HWND hWnd) {
  WindowData* w = Find(hWnd);
  return w ? w->parent : kNoWindow;
}

HWND SetParent(HWND hWnd, HWND newParent) {
  WindowData* w = Find(hWnd);
  // Refuses a missing window or parent, the window itself and any of its own WS_CHILD descendants,
  // which would form a cycle.
  if (!w || (newParent != kNoWindow && !Find(newParent)) || newParent == hWnd || IsChild(hWnd, newParent)) {
    return kNoWindow;
  }
  HWND old = w->parent;
  // Erased from the list chosen by the old parent, then inserted at the top of the one chosen by
  // the new parent.
  std::erase(detail::SiblingList(*w), hWnd);
  w->parent = newParent;
  // Without a parent the window becomes top-level; a non-null parent does not set WS_CHILD, so a
  // top-level window then only gains an owner.
  if (newParent == kNoWindow) w->style &= ~WS_CHILD;
  detail::SiblingList(*w).insert(detail::SiblingList(*w).begin(), hWnd);
  return old;
}

BOOL IsChild(HWND parent, HWND hWnd) {
  // Climbs only through WS_CHILD windows, so an owned top-level window is never a child of its
  // owner; depth is unlimited.
  for (WindowData* w = Find(hWnd); w && IsChildStyle(w->style); w = Find(w->parent)) {
    if (w->parent == parent) return TRUE;
  }
  return FALSE;
}

HWND GetAncestor(HWND hWnd, uint32_t flags) {
  WindowData* w = Find(hWnd);
  if (!w) return kNoWindow;
  if (flags == GA_PARENT) return IsChildStyle(w->style) ? w->parent : kNoWindow;
  // GA_ROOT and any other flag climb through WS_CHILD parents that still exist; the last window
  // reached is the root.
  HWND root = hWnd;
  while (w && IsChildStyle(w->style) && Find(w->parent)) {
    root = w->parent;
    w = Find(root);
  }
  return root;
}

HWND GetWindow(HWND hWnd, uint32_t cmd) {
  WindowData* w = Find(hWnd);
  if (!w) return kNoWindow;
  if (cmd == GW_CHILD) return w->children.empty() ? kNoWindow : w->children.front();
  if (cmd == GW_OWNER) return IsChildStyle(w->style) ? kNoWindow : w->parent;
  // Sibling commands walk the list that holds the window itself; next and previous give 0 at its
  // ends.
  const std::vector<HWND>& list = detail::SiblingList(*w);
  auto it = std::find(list.begin(), list.end(), hWnd);
  switch (cmd) {
    case GW_HWNDFIRST:
      return list.front();
    case GW_HWNDLAST:
      return list.back();
    case GW_HWNDNEXT:
      return it + 1 < list.end() ? *(it + 1) : kNoWindow;
    case GW_HWNDPREV:
      return it != list.begin() ? *(it - 1) : kNoWindow;
    default:
      return kNoWindow;
  }
}

std::string GetClassNameA(HWND hWnd) {
  WindowData* w = Find(hWnd);
  return w ? w->className : std::string();
}

LONG_PTR GetWindowLongA(HWND hWnd, int index) {
  WindowData* w = Find(hWnd);
  if (!w) return 0;
  switch (index) {
    case GWL_WNDPROC:
      return ProcToLong(w->proc);
    case GWL_HWNDPARENT:
      return ToInt(w->parent);
    case GWL_ID:
      return w->id;
    case GWL_STYLE:
      return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE:
      return static_cast<LONG_PTR>(w->exStyle);
    case GWL_USERDATA:
      return w->userData;
    default:
      return 0;
  }
}

LONG_PTR SetWindowLongA(HWND hWnd, int index, LONG_PTR newValue) {
  WindowData* w = Find(hWnd);
  if (!w) return 0;
  // An optional failure hook in the shared state can refuse the change; it is asked before the old
  // value is read, so a refusal changes nothing.
  if (GetState().setWindowLongFailure && GetState().setWindowLongFailure(hWnd, index, newValue)) return 0;
  LONG_PTR old = GetWindowLongA(hWnd, index);
  switch (index) {
    case GWL_WNDPROC:
      if (newValue == 0 || w->processId != GetCurrentProcessId()) return 0;
      w->proc = LongToProc(newValue);
      return old;
    case GWL_ID:
      w->id = newValue;
      return old;
    case GWL_HWNDPARENT:
      // Sets the owner of a top-level window.
      if (IsChildStyle(w->style) || (newValue != 0 && !Find(ToHwnd(static_cast<int32_t>(newValue))))) return 0;
      w->parent = ToHwnd(static_cast<int32_t>(newValue));
      Display().WindowRestyled(hWnd);
      return old;
    case GWL_STYLE: {
      uint32_t style = static_cast<uint32_t>(newValue);
      const bool wasTopLevel = IsTopLevel(*w);
      // Toggling WS_CHILD on a window with a parent can change which list SiblingList picks, so
      // the window is erased before the style changes and inserted at the top after.
      if (IsChildStyle(style) != IsChildStyle(w->style) && w->parent != kNoWindow) {
        std::erase(detail::SiblingList(*w), hWnd);
        w->style = style;
        detail::SiblingList(*w).insert(detail::SiblingList(*w).begin(), hWnd);
      } else {
        w->style = style;
      }
      // The display learns of every style change of a top-level window, including one that just
      // stopped being a child.
      if (IsTopLevel(*w)) {
        Display().WindowRestyled(hWnd);
      } else if (wasTopLevel) {
        // A child now (a form docked in another one): its parent shows it,
        // and the display forgets it as a window of its own.
        Display().WindowDestroyed(hWnd);
      }
      return old;
    }
    case GWL_EXSTYLE:
      w->exStyle = static_cast<uint32_t>(newValue);
      if (IsTopLevel(*w)) Display().WindowRestyled(hWnd);
      return old;
    case GWL_USERDATA:
      w->userData = newValue;
      return old;
    default:
      return 0;
  }
}

LRESULT CallWindowProcA(WNDPROC proc, HWND hWnd, uint32_t msg, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hWnd, msg, wParam, lParam) : 0;
}

LRESULT CallWindowProcA(LONG_PTR proc, HWND hWnd, uint32_t msg, WPARAM wParam, LPARAM lParam) {
  return CallWindowProcA(LongToProc(proc), hWnd, msg, wParam, lParam);
}

LRESULT SendMessageA(HWND hWnd, uint32_t msg, WPARAM wParam, LPARAM lParam) {
  WindowData* w = Find(hWnd);
  if (!w || !w->proc) return 0;
  if (msg != WM_PAINT) return w->proc(hWnd, msg, wParam, lParam);
  // A window paints the whole of its client area from what it shows now,
  // so what it invalidates while it paints is what it is painting: that
  // asks for no further WM_PAINT (InvalidateRect).
  struct Painting {
    HWND hWnd;
    // A counter, not a flag, so nested WM_PAINT sends to the same window keep it painting until
    // the outermost returns; the destructor looks the window up again because the procedure may
    // have destroyed it.
    explicit Painting(HWND h, WindowData& data) : hWnd(h) { ++data.painting; }
    ~Painting() {
      if (WindowData* data = Find(hWnd)) --data->painting;
    }
    Painting(const Painting&) = delete;
    Painting& operator=(const Painting&) = delete;
  } painting(hWnd, *w);
  return w->proc(hWnd, msg, wParam, lParam);
}

BOOL SetPropA(HWND hWnd, std::string_view name, LONG_PTR value) {
  WindowData* w = Find(hWnd);
  // An empty name is refused; an existing name, matched without regard to case, keeps its original
  // spelling and gets the new value, otherwise a new entry is appended.
  if (!w || name.empty()) return FALSE;
  if (GetState().setPropFailure && GetState().setPropFailure(hWnd, name, value)) return FALSE;
  for (auto& [key, stored] : w->props) {
    if (detail::NamesEqual(key, name)) {
      stored = value;
      return TRUE;
    }
  }
  w->props.emplace_back(std::string(name), value);
  return TRUE;
}

LONG_PTR GetPropA(HWND hWnd, std::string_view name) {
  WindowData* w = Find(hWnd);
  if (!w) return 0;
  for (const auto& [key, stored] : w->props) {
    if (detail::NamesEqual(key, name)) return stored;
  }
  return 0;
}

LONG_PTR RemovePropA(HWND hWnd, std::string_view name) {
  WindowData* w = Find(hWnd);
  if (!w) return 0;
  auto it = std::find_if(w->props.begin(), w->props.end(),
                         [name](const auto& prop) { return detail::NamesEqual(prop.first, name); });
  if (it == w->props.end()) return 0;
  LONG_PTR value = it->second;
  w->props.erase(it);
  return value;
}

BOOL SetWindowTextA(HWND hWnd, std::string_view text) {
  if (!Find(hWnd)) return FALSE;
  // The copy gives the procedure a null-terminated string; the text is stored only if the
  // procedure keeps it, as DefWindowProcA does, and the result is its answer.
  std::string copy(text);
  return SendMessageA(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(copy.c_str())) ? TRUE : FALSE;
}

std::string GetWindowTextA(HWND hWnd) {
  WindowData* w = Find(hWnd);
  return w ? w->text : std::string();
}

BOOL MoveWindow(HWND hWnd, int x, int y, int width, int height, BOOL repaint) {
  BOOL ok = SetWindowPos(hWnd, kNoWindow, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  if (ok && repaint) InvalidateRect(hWnd, nullptr, TRUE);
  return ok;
}

BOOL SetWindowPos(HWND hWnd, HWND insertAfter, int x, int y, int cx, int cy, uint32_t flags) {
  WindowData* w = Find(hWnd);
  if (!w) return FALSE;
  WINDOWPOS pos{hWnd, insertAfter, x, y, cx, cy, flags};
  // Omitted parts take the current values, so the comparison below sees no change in them.
  if ((flags & SWP_NOMOVE) != 0) {
    pos.x = w->x;
    pos.y = w->y;
  }
  if ((flags & SWP_NOSIZE) != 0) {
    pos.cx = w->width;
    pos.cy = w->height;
  }
  if ((flags & SWP_NOSENDCHANGING) == 0) {
    // The handler may rewrite pos through the pointer; every later step uses the edited values,
    // and the window is looked up again because the handler may have destroyed it.
    SendMessageA(hWnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    if (!(w = Find(hWnd))) return FALSE;
  }
  if ((flags & SWP_FRAMECHANGED) != 0) {
    ++w->frameChanges;
    RECT proposed{pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
    SendMessageA(hWnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&proposed));
    if (!(w = Find(hWnd))) return FALSE;
  }
  // Both flags compare the final pos with the stored geometry, so WM_MOVE and WM_SIZE fire only on
  // real changes: SWP_NOMOVE with cx 200 on a 100-wide window sends only WM_SIZE.
  bool moved = pos.x != w->x || pos.y != w->y;
  bool sized = pos.cx != w->width || pos.cy != w->height;
  w->x = pos.x;
  w->y = pos.y;
  w->width = pos.cx;
  w->height = pos.cy;
  if ((flags & SWP_NOZORDER) == 0) {
    MoveInZOrder(*w, insertAfter);
    if (insertAfter == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
    if (insertAfter == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
  }
  // Show and hide take effect only when they change WS_VISIBLE, so the display hears of no
  // repeated state.
  const bool shown = (flags & SWP_SHOWWINDOW) != 0 && (w->style & WS_VISIBLE) == 0;
  const bool hidden = (flags & SWP_HIDEWINDOW) != 0 && (w->style & WS_VISIBLE) != 0;
  if (shown) w->style |= WS_VISIBLE;
  if (hidden) w->style &= ~WS_VISIBLE;
  // Only top-level windows reach the display, and before the handlers get WM_WINDOWPOSCHANGED; the
  // window is looked up again after the display calls.
  if (IsTopLevel(*w)) {
    DisplayBackend& display = Display();
    if ((flags & SWP_FRAMECHANGED) != 0) display.WindowRestyled(hWnd);
    if (moved || sized) display.WindowPlaced(hWnd);
    if ((flags & SWP_NOZORDER) == 0) display.WindowStacked(hWnd, insertAfter);
    if (shown || hidden) display.WindowShown(hWnd, shown ? SW_SHOWNA : SW_HIDE);
    if (!(w = Find(hWnd))) return FALSE;
  }
  SendMessageA(hWnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  if (sized) SendMessageA(hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(pos.cx, pos.cy));
  if (moved) SendMessageA(hWnd, WM_MOVE, 0, MAKELPARAM(pos.x, pos.y));
  return TRUE;
}

BOOL GetWindowRect(HWND hWnd, RECT* rect) {
  WindowData* w = Find(hWnd);
  if (!w || !rect) return FALSE;
  POINT origin = ScreenOrigin(*w);
  *rect = RECT{origin.x, origin.y, origin.x + w->width, origin.y + w->height};
  return TRUE;
}

void FollowDisplayedPlace(HWND hWnd) {
  if (Find(hWnd)) Display().FollowDisplayedPlace(hWnd);
}

BOOL GetClientRect(HWND hWnd, RECT* rect) {
  WindowData* w = Find(hWnd);
  if (!w || !rect) return FALSE;
  *rect = RECT{0, 0, w->width, w->height};
  return TRUE;
}

BOOL ClientToScreen(HWND hWnd, POINT* pt) {
  WindowData* w = Find(hWnd);
  if (!w || !pt) return FALSE;
  POINT origin = ScreenOrigin(*w);
  pt->x += origin.x;
  pt->y += origin.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hWnd, POINT* pt) {
  WindowData* w = Find(hWnd);
  if (!w || !pt) return FALSE;
  POINT origin = ScreenOrigin(*w);
  pt->x -= origin.x;
  pt->y -= origin.y;
  return TRUE;
}

int FrameChangeCount(HWND hWnd) {
  WindowData* w = Find(hWnd);
  return w ? w->frameChanges : 0;
}

BOOL ShowWindow(HWND hWnd, int cmd) {
  WindowData* w = Find(hWnd);
  if (!w) return FALSE;
  bool wasVisible = (w->style & WS_VISIBLE) != 0;
  // Every command except SW_HIDE shows the window; the minimise and maximise bits change even when
  // visibility does not.
  bool show = cmd != SW_HIDE;
  switch (cmd) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
      w->style = (w->style & ~WS_MAXIMIZE) | WS_MINIMIZE;
      break;
    case SW_SHOWMAXIMIZED:
      w->style = (w->style & ~WS_MINIMIZE) | WS_MAXIMIZE;
      break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
      w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
      break;
    default:
      break;
  }
  // WM_SHOWWINDOW and the paint mark come only with a change of visibility.
  if (show != wasVisible) {
    if (show) {
      w->style |= WS_VISIBLE;
    } else {
      w->style &= ~WS_VISIBLE;
    }
    SendMessageA(hWnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    if (show) InvalidateRect(hWnd, nullptr, TRUE);
  }
  // The display hears of every command for a top-level window, even without a visibility change,
  // so minimising a visible window still reaches it.
  if ((w = Find(hWnd)) && IsTopLevel(*w)) Display().WindowShown(hWnd, cmd);
  return wasVisible ? TRUE : FALSE;
}

BOOL IsIconic(HWND hWnd) {
  WindowData* w = Find(hWnd);
  return w && (w->style & WS_MINIMIZE) != 0 ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hWnd) {
  WindowData* w = Find(hWnd);
  return w && (w->style & WS_MAXIMIZE) != 0 ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hWnd) {
  // Checks the window and each WS_CHILD ancestor up to its top-level window; an owner's visibility
  // does not count. The final Find makes an invalid handle FALSE, since the loop does not run for
  // it.
  for (WindowData* w = Find(hWnd); w; w = IsChildStyle(w->style) ? Find(w->parent) : nullptr) {
    if ((w->style & WS_VISIBLE) == 0) return FALSE;
  }
  return Find(hWnd) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hWnd, BOOL enable) {
  WindowData* w = Find(hWnd);
  if (!w) return FALSE;
  bool wasDisabled = (w->style & WS_DISABLED) != 0;
  // Equal values mean the request changes the state: a disabled window asked to enable, or an
  // enabled one asked to disable.
  if (wasDisabled == static_cast<bool>(enable)) {
    if (enable) {
      w->style &= ~WS_DISABLED;
    } else {
      w->style |= WS_DISABLED;
    }
    SendMessageA(hWnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    // The windows it owns are modal to it while it is disabled.
    if ((w = Find(hWnd)) && IsTopLevel(*w)) Display().WindowRestyled(hWnd);
  }
  return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hWnd) {
  WindowData* w = Find(hWnd);
  return w && (w->style & WS_DISABLED) == 0 ? TRUE : FALSE;
}

BOOL InvalidateRect(HWND hWnd, const RECT*, BOOL) {
  // With no window every window is marked except those painting now; the rectangle and erase flag
  // never narrow the mark, since WM_PAINT covers the whole client area.
  if (hWnd == kNoWindow) {
    for (auto& [handle, w] : GetState().windows) w->needsPaint = w->needsPaint || w->painting == 0;
    return TRUE;
  }
  WindowData* w = Find(hWnd);
  if (!w) return FALSE;
  // A window that is painting now shows what it is invalidated for.
  if (w->painting == 0) w->needsPaint = true;
  return TRUE;
}

BOOL UpdateWindow(HWND hWnd) {
  WindowData* w = Find(hWnd);
  if (!w) return FALSE;
  // The mark is cleared before WM_PAINT so the pump does not deliver the same paint again.
  if (w->needsPaint) {
    w->needsPaint = false;
    SendMessageA(hWnd, WM_PAINT, 0, 0);
  }
  return TRUE;
}

uint32_t GetWindowThreadProcessId(HWND hWnd, uint32_t* processId) {
  WindowData* w = Find(hWnd);
  if (!w) return 0;
  if (processId) *processId = w->processId;
  return w->threadId;
}

uint32_t GetCurrentProcessId() { return static_cast<uint32_t>(::getpid()); }

uint32_t GetCurrentThreadId() { return static_cast<uint32_t>(::syscall(SYS_gettid)); }

}  // namespace win
