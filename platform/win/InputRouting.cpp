/*
 * Turns display input into window messages, keeping a single static InputState that the Route
 * functions update before they send anything. Mouse input first moves the pointer and ends leave
 * tracking (PointerOver), then picks a target (MouseTarget), sends it WM_SETCURSOR, and finally
 * delivers the message unless a mouse hook swallows it. Keys and text go to KeyTarget. GetKeyState
 * and GetAsyncKeyState read the same held and toggled arrays that routed input and
 * SyncKeyboardState write, so they reflect only input that passed through here.
 */
#include "win/InputRouting.h"

#include <array>
#include <cstdlib>

#include "runtime/Clock.h"
#include "win/Cursor.h"
#include "win/Hooks.h"
#include "win/Input.h"
#include "win/Menu.h"
#include "win/Window.h"
#include "win/WindowState.h"

namespace win {

namespace {

// IsDoubleClick compares this against ticks of the replaceable clock, and GetDoubleClickTime
// reports the same value.
constexpr uint32_t kDoubleClickTimeMs = 500;

struct ButtonMessages {
  uint32_t down, up, doubleClick;
  uint32_t vk;
};

// Any value other than Right or Middle, Left included, ends up with the left-button messages.
ButtonMessages MessagesOf(MouseButton button) {
  switch (button) {
    case MouseButton::Right:
      return {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, VK_RBUTTON};
    case MouseButton::Middle:
      return {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, VK_MBUTTON};
    case MouseButton::Left:
      break;
  }
  return {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, VK_LBUTTON};
}

// What routed input remembers between calls.
struct InputState {
  // Indexed by virtual-key code; mouse buttons live here too under VK_LBUTTON, VK_RBUTTON and
  // VK_MBUTTON, so key-state queries report them.
  std::array<bool, 256> down{};
  // Flipped only by RouteKey on an up-to-down change, so mouse buttons never toggle.
  std::array<bool, 256> toggled{};
  HWND underPointer = kNoWindow;  // the window the last move was over
  // Set by _TrackMouseEvent; cleared when WM_MOUSELEAVE is sent or the tracking is cancelled.
  HWND leaveTracked = kNoWindow;
  // The last press, for double clicks.
  HWND lastPressWindow = kNoWindow;
  uint32_t lastPressMessage = 0;
  int64_t lastPressTime = 0;
  POINT lastPressPoint;
  // A press that became a double click blocks the next one, so a third quick press starts a new
  // pair.
  bool lastPressWasDouble = false;
};

InputState& Input() {
  static InputState state;
  return state;
}

// Codes of 256 and above read as up rather than indexing past the array.
bool IsDown(uint32_t vk) { return vk < 256 && Input().down[vk]; }

WPARAM MouseKeyState() {
  WPARAM keys = 0;
  if (IsDown(VK_LBUTTON)) keys |= MK_LBUTTON;
  if (IsDown(VK_RBUTTON)) keys |= MK_RBUTTON;
  if (IsDown(VK_MBUTTON)) keys |= MK_MBUTTON;
  if (IsDown(VK_SHIFT)) keys |= MK_SHIFT;
  if (IsDown(VK_CONTROL)) keys |= MK_CONTROL;
  return keys;
}

HWND TopLevelOf(HWND hWnd) {
  // Falls back to the window itself when GetAncestor finds no root.
  const HWND root = GetAncestor(hWnd, GA_ROOT);
  return root != kNoWindow ? root : hWnd;
}

// The window mouse input at `screen` goes to: the capture window, else the
// window under the point unless its top-level window is disabled.
HWND Hit(POINT screen, HWND topLevel) {
  return topLevel != kNoWindow ? detail::WindowFromPointWithin(topLevel, screen) : WindowFromPoint(screen);
}

HWND MouseTarget(POINT screen, HWND topLevel) {
  // The capture window gets the input even when its top-level window is disabled.
  if (HWND capture = GetCapture(); IsWindow(capture)) return capture;
  HWND hit = Hit(screen, topLevel);
  if (hit == kNoWindow || !IsWindowEnabled(TopLevelOf(hit))) return kNoWindow;
  return hit;
}

LPARAM ClientPoint(HWND hWnd, POINT screen) {
  POINT pt = screen;
  ScreenToClient(hWnd, &pt);
  return MAKELPARAM(pt.x, pt.y);
}

void EndLeaveTracking() {
  // Cleared before sending, so a WM_MOUSELEAVE handler that calls _TrackMouseEvent again keeps its
  // new tracking.
  HWND tracked = Input().leaveTracked;
  Input().leaveTracked = kNoWindow;
  if (IsWindow(tracked)) SendMessageA(tracked, WM_MOUSELEAVE, 0, 0);
}

// Moves the pointer: ends leave tracking when the pointer is over another
// window now.
void PointerOver(POINT screen, HWND topLevel) {
  // Moved first, so handlers that ask for the cursor position see the new point.
  SetCursorPos(screen.x, screen.y);
  HWND over = Hit(screen, topLevel);
  Input().underPointer = over;
  if (Input().leaveTracked != kNoWindow && Input().leaveTracked != over) EndLeaveTracking();
}

// Lets the window (and through its default procedure its parents) choose
// the cursor; when none of them did, the arrow is shown.
void SendSetCursor(HWND target, uint32_t mouseMessage) {
  const LRESULT chosen = SendMessageA(target, WM_SETCURSOR, static_cast<WPARAM>(ToInt(target)),
                                      MAKELPARAM(HTCLIENT, static_cast<int32_t>(mouseMessage)));
  // A zero answer means no window in the chain chose a cursor.
  if (!chosen) SetCursor(LoadCursorA(IDC_ARROW));
}

// Delivers a mouse message unless a mouse hook swallows it.
void DeliverMouse(HWND target, uint32_t msg, WPARAM wParam, LPARAM lParam, POINT screen) {
  if (!MouseHookSwallows(msg, target, screen, HTCLIENT)) SendMessageA(target, msg, wParam, lParam);
}

bool IsDoubleClick(HWND target, uint32_t downMessage, POINT screen, int64_t now) {
  const InputState& s = Input();
  // Example: a left press on window A at 1000 ms, then another at 1400 ms 3 px away, is a double
  // click if A's class has CS_DBLCLKS; at 1600 ms, or 5 px away, it is a plain press.
  if (s.lastPressWasDouble || s.lastPressWindow != target || s.lastPressMessage != downMessage) return false;
  if (now - s.lastPressTime > static_cast<int64_t>(kDoubleClickTimeMs)) return false;
  if (std::abs(screen.x - s.lastPressPoint.x) > kDoubleClickDistance ||
      std::abs(screen.y - s.lastPressPoint.y) > kDoubleClickDistance) {
    return false;
  }
  const detail::WindowData* w = detail::Find(target);
  return w && (detail::ClassStyle(w->className) & CS_DBLCLKS) != 0;
}

// Characters of UTF-8 text as code points; a malformed byte stands for
// itself.
template <class Fn>
void ForEachCodePoint(std::string_view text, Fn fn) {
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 3 ? (b & 0x07) : extra == 2 ? (b & 0x0F) : extra == 1 ? (b & 0x1F) : b;
    // All continuation bytes must lie inside the text. For example, 0xC3 0xA9 gives (0x03 << 6) |
    // 0x29 = 0xE9, while a lone 0xC3 at the end is passed on as 0xC3.
    bool valid = extra == 0 || i + static_cast<size_t>(extra) < text.size();
    for (int k = 1; valid && k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((c & 0xC0) != 0x80) valid = false;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (!valid) {
      fn(static_cast<char32_t>(b));
      ++i;
    } else {
      fn(cp);
      i += static_cast<size_t>(extra) + 1;
    }
  }
}

// The focus window, else the foreground window; none while its top-level
// window is disabled (the owner of a modal window takes no keys).
HWND KeyTarget() {
  HWND target = GetFocus();
  if (!IsWindow(target)) target = GetForegroundWindow();
  if (target != kNoWindow && !IsWindowEnabled(TopLevelOf(target))) return kNoWindow;
  return target;
}

}  // namespace

void RouteMouseMove(POINT screen, HWND topLevel) {
  PointerOver(screen, topLevel);
  HWND target = MouseTarget(screen, topLevel);
  if (target == kNoWindow) return;
  SendSetCursor(target, WM_MOUSEMOVE);
  // The WM_SETCURSOR handler may have destroyed the target, so it is checked again.
  if (IsWindow(target)) DeliverMouse(target, WM_MOUSEMOVE, MouseKeyState(), ClientPoint(target, screen), screen);
}

void RouteMouseButton(POINT screen, MouseButton button, bool down, HWND topLevel) {
  PointerOver(screen, topLevel);
  const ButtonMessages m = MessagesOf(button);
  // Recorded before the target is looked for, so a press that nobody receives still updates the
  // button state.
  Input().down[m.vk] = down;
  HWND target = MouseTarget(screen, topLevel);
  if (target == kNoWindow) return;
  if (!down) {
    DeliverMouse(target, m.up, MouseKeyState(), ClientPoint(target, screen), screen);
    return;
  }
  // Activation comes before the press is delivered, so the window is already foreground when it
  // handles it.
  if (HWND top = TopLevelOf(target); GetForegroundWindow() != top) SetForegroundWindow(top);
  const int64_t now = rt::CurrentClock().TickMs();
  // Computed before the last-press fields are overwritten, because IsDoubleClick compares against
  // them.
  const bool doubleClick = IsDoubleClick(target, m.down, screen, now);
  InputState& s = Input();
  s.lastPressWindow = target;
  s.lastPressMessage = m.down;
  s.lastPressTime = now;
  s.lastPressPoint = screen;
  s.lastPressWasDouble = doubleClick;
  SendSetCursor(target, m.down);
  if (IsWindow(target)) {
    DeliverMouse(target, doubleClick ? m.doubleClick : m.down, MouseKeyState(), ClientPoint(target, screen), screen);
  }
}

void RouteMouseWheel(POINT screen, int delta, HWND topLevel) {
  PointerOver(screen, topLevel);
  HWND target = MouseTarget(screen, topLevel);
  if (target == kNoWindow) return;
  // The delta is truncated to 16 bits (-120 becomes 0xFF88 in the high word); unlike the other
  // mouse messages, lParam keeps screen coordinates.
  const WPARAM wParam = (static_cast<WPARAM>(static_cast<uint16_t>(delta)) << 16) | MouseKeyState();
  DeliverMouse(target, WM_MOUSEWHEEL, wParam, MAKELPARAM(screen.x, screen.y), screen);
}

void RouteMouseLeftDisplay() {
  Input().underPointer = kNoWindow;
  EndLeaveTracking();
}

void RouteKey(uint32_t vk, bool down) {
  if (vk >= 256) return;
  InputState& s = Input();
  const bool wasDown = s.down[vk];
  // A press repeated while the key is held leaves the toggle as it is.
  if (down && !wasDown) s.toggled[vk] = !s.toggled[vk];
  s.down[vk] = down;
  HWND target = KeyTarget();
  if (target == kNoWindow) return;
  // Alt held, Alt itself or F10 selects the WM_SYS messages.
  const bool system = IsDown(VK_MENU) || vk == VK_MENU || vk == VK_F10;
  const uint32_t msg = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  // lParam: repeat count 1, bit 29 with Alt, bit 30 for a key that was
  // down, bit 31 for a release.
  uint32_t flags = 1;
  if (IsDown(VK_MENU)) flags |= 1u << 29;
  // Example: a first press gives 0x00000001, an auto-repeat 0x40000001, and the release
  // 0xC0000001.
  if (wasDown || !down) flags |= 1u << 30;
  if (!down) flags |= 1u << 31;
  SendMessageA(target, msg, vk, static_cast<LPARAM>(static_cast<int32_t>(flags)));
}

void SyncKeyboardState(const std::array<bool, 256>& down) {
  InputState& s = Input();
  for (size_t vk = 0; vk < down.size(); ++vk) {
    // Button state comes only from RouteMouseButton, so a keyboard snapshot cannot release a held
    // button.
    if (vk == VK_LBUTTON || vk == VK_RBUTTON || vk == VK_MBUTTON) continue;
    s.down[vk] = down[vk];
  }
}

void RouteText(std::string_view utf8) {
  ForEachCodePoint(utf8, [](char32_t cp) {
    // Looked up again for each code point, since a WM_CHAR handler may move the focus.
    HWND target = KeyTarget();
    if (target == kNoWindow) return;
    SendMessageA(target, IsDown(VK_MENU) ? WM_SYSCHAR : WM_CHAR, static_cast<WPARAM>(cp), 1);
  });
}

int16_t GetKeyState(int vk) {
  if (vk < 0 || vk >= 256) return 0;
  // 0x8000 as int16_t is negative, so callers may test the sign for "down".
  int16_t state = Input().down[static_cast<size_t>(vk)] ? static_cast<int16_t>(0x8000) : 0;
  if (Input().toggled[static_cast<size_t>(vk)]) state = static_cast<int16_t>(state | 1);
  return state;
}

int16_t GetAsyncKeyState(int vk) {
  if (vk < 0 || vk >= 256) return 0;
  return Input().down[static_cast<size_t>(vk)] ? static_cast<int16_t>(0x8000) : 0;
}

uint32_t GetDoubleClickTime() { return kDoubleClickTimeMs; }

BOOL _TrackMouseEvent(TRACKMOUSEEVENT* track) {
  // Without TME_LEAVE the request is refused, even when TME_HOVER is set.
  if (!track || (track->dwFlags & TME_LEAVE) == 0 || !IsWindow(track->hwndTrack)) return FALSE;
  InputState& s = Input();
  if (track->dwFlags & TME_CANCEL) {
    if (s.leaveTracked == track->hwndTrack) s.leaveTracked = kNoWindow;
    return TRUE;
  }
  s.leaveTracked = track->hwndTrack;
  // Asked for a window the pointer is not over: it has left already.
  if (s.underPointer != track->hwndTrack) EndLeaveTracking();
  return TRUE;
}

}  // namespace win
