/*
 * Drives a real X server for tests: it starts a private Xvfb or one for another program, an
 * openbox window manager and a dock panel, swaps desktop resources, and fakes pointer, button and
 * key input through XTest on the backend's connection. Most helpers then call Settle, which syncs
 * with the server and pumps this program's events and posted messages so that effects are visible
 * before a test checks them. Acts of another client use a connection of their own, or a thread
 * that is woken and joined on destruction. Queries read properties, focus, pointer and pixels
 * straight from the server.
 */
#include "win/testing/X11Testing.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xrandr.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <future>
#include <thread>
#include <vector>

#include "runtime/Clock.h"
#include "win/DisplayBackend.h"
#include "win/MessageQueue.h"
#include "win/Window.h"
#include "win/X11Display.h"
#include "win/testing/WakeableThread.h"

namespace win::detail {
// Replaces the backend in use (DisplayBackend.cpp).
void ReplaceDisplay(std::unique_ptr<DisplayBackend> backend);
// PrivateServer's destructor uses this to put a headless backend back in place of the X11 one it
// installed.
std::unique_ptr<DisplayBackend> CreateHeadlessBackend();
}  // namespace win::detail

namespace win::x11test {

namespace {

// Bound in milliseconds on the waits for Xvfb's display number and for the window manager to come
// up and show a probe window.
constexpr int kStartTimeoutMs = 20000;
constexpr int kSettleRounds = 100;

// Every helper here needs the X11 backend, so a missing one ends the process instead of handing
// out a null connection.
detail::X11Backend& Backend() {
  detail::X11Backend* backend = detail::CurrentX11();
  if (!backend) std::abort();  // a real-window helper without a real display
  return *backend;
}

::Display* Connection() { return Backend().Connection(); }

// Maps a code point to a keysym: control characters to their keys, Latin-1 code points to keysyms
// of the same value, and others to the Unicode keysym range 0x1000000 plus the code point. For
// example U+00E9 gives 0xE9 and U+4E2D gives 0x1004E2D; the euro sign has a keysym of its own.
KeySym SymbolOf(char32_t cp) {
  switch (cp) {
    case U'\r':
    case U'\n':
      return XK_Return;
    case U'\t':
      return XK_Tab;
    case U'\b':
      return XK_BackSpace;
    case 0x1B:
      return XK_Escape;
    case 0x20AC:
      return XK_EuroSign;
    default:
      return cp < 0x100 ? static_cast<KeySym>(cp) : static_cast<KeySym>(0x1000000 + cp);
  }
}

// Decodes UTF-8 without checking it: the lead byte decides how many continuation bytes follow
// (0xC0 and up one, 0xE0 two, 0xF0 three), and each adds six bits. For example E2 82 AC gives 2,
// then 0x82, then (0x82 << 6) | 0x2C = 0x20AC. A stray continuation byte passes through as its own
// value.
std::vector<char32_t> CodePoints(std::string_view text) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 3 ? (b & 0x07) : extra == 2 ? (b & 0x0F) : extra == 1 ? (b & 0x1F) : b;
    // Stops at the end of a cut-off sequence; i still advances by the full length, so the outer
    // loop then ends.
    for (int k = 1; k <= extra && i + static_cast<size_t>(k) < text.size(); ++k) {
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0x3F);
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

// A keycode without symbols, given `sym` for the time of one key press.
KeyCode SpareKeyFor(::Display* display, KeySym sym) {
  int minCode = 0, maxCode = 0;
  XDisplayKeycodes(display, &minCode, &maxCode);
  int perCode = 0;
  // Fetches the whole map, perCode symbols per keycode, and scans from the highest keycode down
  // for one whose symbols are all NoSymbol.
  KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(minCode), maxCode - minCode + 1, &perCode);
  KeyCode spare = 0;
  for (int code = maxCode; code >= minCode && spare == 0; --code) {
    bool empty = true;
    for (int k = 0; k < perCode; ++k) empty = empty && map[(code - minCode) * perCode + k] == NoSymbol;
    if (empty) spare = static_cast<KeyCode>(code);
  }
  XFree(map);
  // With no empty keycode the caller gets 0 and sends no key.
  if (spare == 0) return 0;
  // The keysym goes in both the plain and the shifted place, so it comes out whatever the Shift
  // state; XSync applies the mapping before the fake press is sent.
  KeySym syms[2] = {sym, sym};
  XChangeKeyboardMapping(display, spare, 2, syms, 1);
  XSync(display, False);
  return spare;
}

// Stops a helper process of the tests by its pid and waits for its end.
void StopProcess(pid_t pid, int signal) {
  kill(pid, signal);
  int status = 0;
  // Reaping the child keeps it from lingering as a zombie; its status is not looked at.
  waitpid(pid, &status, 0);
}

// Starts Xvfb on a free display (-displayfd) and waits until it takes
// clients: its pid, -1 with `error` set when it did not start.
pid_t StartXvfb(int width, int height, std::string& name, std::string& error) {
  int fds[2];
  if (pipe(fds) != 0) {
    error = "no pipe";
    return -1;
  }
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // -displayfd gets the number of the write end, which the child inherits across exec.
  const std::string fd = std::to_string(fds[1]);
  const pid_t pid = fork();
  // In the child: output goes to /dev/null, and a failed exec leaves with 127 through _exit,
  // skipping the parent's exit handlers.
  if (pid == 0) {
    close(fds[0]);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-nolisten", "tcp", "-screen", "0", screen.c_str(),
           "-dpi", "96", static_cast<char*>(nullptr));
    _exit(127);
  }
  // The parent drops its copy of the write end, so a server that dies before writing makes read
  // see end of file.
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    error = "cannot start Xvfb";
    return -1;
  }
  // The server writes its display number when it is ready for clients.
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  while (number.empty() || number.back() != '\n') {
    char c = 0;
    // Each byte waits up to kStartTimeoutMs; a timeout, a poll error or end of file ends the loop
    // before the newline.
    if (poll(&p, 1, kStartTimeoutMs) <= 0 || read(fds[0], &c, 1) != 1) break;
    number += c;
  }
  close(fds[0]);
  if (number.empty() || number.back() != '\n') {
    error = "Xvfb did not start (is the package xvfb installed?)";
    StopProcess(pid, SIGKILL);
    return -1;
  }
  // For example "1\n" from the pipe gives the name ":1".
  number.pop_back();
  name = ":" + number;
  return pid;
}

}  // namespace

// Starts its own Xvfb and makes it this process's display; m_started is set only when both steps
// succeed, and the destructor relies on it to go back to a headless backend.
PrivateServer::PrivateServer(int width, int height, int dpi) {
  m_pid = StartXvfb(width, height, m_name, m_error);
  if (m_pid < 0) return;
  // Another dpi is written as an Xft.dpi entry in the root's RESOURCE_MANAGER on a short-lived
  // connection, before UseX11Display connects the backend.
  if (dpi != 96) {
    XInitThreads();
    if (::Display* setup = XOpenDisplay(m_name.c_str())) {
      const std::string resources = "Xft.dpi:\t" + std::to_string(dpi) + "\n";
      XChangeProperty(setup, DefaultRootWindow(setup), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(resources.data()), static_cast<int>(resources.size()));
      XCloseDisplay(setup);
    }
  }
  if (!UseX11Display(m_name)) {
    m_error = "cannot use the display " + m_name;
    return;
  }
  m_started = true;
}

// The backend is replaced before the server is stopped, so this process no longer talks to the
// Xvfb it ends.
PrivateServer::~PrivateServer() {
  if (m_started) detail::ReplaceDisplay(detail::CreateHeadlessBackend());
  if (m_pid > 0) StopProcess(m_pid, SIGTERM);
}

// Only starts Xvfb; unlike PrivateServer it leaves this process's backend unchanged.
ServerForProgram::ServerForProgram(int width, int height) { m_pid = StartXvfb(width, height, m_name, m_error); }

ServerForProgram::~ServerForProgram() { Kill(); }

// m_pid becomes -1 so that the destructor's call after an explicit Kill does nothing.
void ServerForProgram::Kill() {
  if (m_pid > 0) StopProcess(m_pid, SIGKILL);
  m_pid = -1;
}

namespace {

// True once the root carries a one-window _NET_SUPPORTING_WM_CHECK property, as a running EWMH
// window manager sets it.
bool WindowManagerRuns(::Display* display) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &count, &after, &data) == Success &&
                     data && count == 1;
  if (data) XFree(data);
  return found;
}

}  // namespace

WindowManager::WindowManager() {
  const std::string display = DisplayName();
  // Without an X11 backend nothing starts and m_started stays false.
  if (display.empty()) return;
  m_pid = fork();
  if (m_pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
    setenv("DISPLAY", display.c_str(), 1);
    // The packaged configuration, whatever the user running the tests set,
    // and no log or session files in the user's home.
    setenv("XDG_CONFIG_HOME", "/nonexistent", 1);
    setenv("XDG_CACHE_HOME", "/nonexistent", 1);
    setenv("XDG_DATA_HOME", "/nonexistent", 1);
    execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
    _exit(127);
  }
  // Polls for the check property every 50 ms; if openbox exits meanwhile, m_pid becomes -1 and
  // m_started stays false.
  if (m_pid < 0) return;
  const int64_t start = rt::SystemClock().TickMs();
  while (!WindowManagerRuns(Connection()) && rt::SystemClock().TickMs() - start < kStartTimeoutMs) {
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
      m_pid = -1;
      return;
    }
    usleep(50 * 1000);
  }
  // The check window comes before the window manager handles requests, and
  // it drops what was asked while it started: it is ready once it has shown
  // a window of another client (asked again every half second).
  ::Display* probe = WindowManagerRuns(Connection()) ? XOpenDisplay(display.c_str()) : nullptr;
  if (probe) {
    const Window window = XCreateSimpleWindow(probe, DefaultRootWindow(probe), 0, 0, 10, 10, 0, 0, 0);
    XWindowAttributes attributes{};
    // Starting a second back lets the first round map the probe at once.
    int64_t asked = -1000;
    while (rt::SystemClock().TickMs() - start < kStartTimeoutMs &&
           !(XGetWindowAttributes(probe, window, &attributes) && attributes.map_state == IsViewable)) {
      if (rt::SystemClock().TickMs() - asked >= 500) {
        asked = rt::SystemClock().TickMs();
        XUnmapWindow(probe, window);
        XMapWindow(probe, window);
        XSync(probe, False);
      }
      // This program answers what the window manager asks of it meanwhile.
      Backend().ProcessPending();
      Backend().WaitReadable(20);
    }
    // Started only if the probe became viewable within the same kStartTimeoutMs, which counts from
    // the fork, not from this loop.
    m_started = attributes.map_state == IsViewable;
    XDestroyWindow(probe, window);
    XCloseDisplay(probe);
  }
  Settle();
}

WindowManager::~WindowManager() {
  if (m_pid > 0) StopProcess(m_pid, SIGTERM);
  // The window manager's properties go with it.
  if (m_started) {
    // Removing the check window's property keeps WindowManagerRuns from finding the ended manager
    // for a later WindowManager.
    XDeleteProperty(Connection(), DefaultRootWindow(Connection()),
                    XInternAtom(Connection(), "_NET_SUPPORTING_WM_CHECK", False));
    Settle();
  }
}

// A dock window on a connection of its own that reserves, through the strut properties, the band
// from the screen's top down to rect.bottom, over x from rect.left to rect.right - 1; for example
// rect {0,0,800,30} reserves 30 pixels across x 0 to 799.
TopPanel::TopPanel(RECT rect) {
  m_display = XOpenDisplay(DisplayName().c_str());
  if (!m_display) return;
  const Window panel = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), rect.left, rect.top,
                                           static_cast<unsigned>(rect.right - rect.left),
                                           static_cast<unsigned>(rect.bottom - rect.top), 0, 0, 0x303030);
  const Atom dock = XInternAtom(m_display, "_NET_WM_WINDOW_TYPE_DOCK", False);
  XChangeProperty(m_display, panel, XInternAtom(m_display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&dock), 1);
  // Left, right, top, bottom, then the extent of each along its edge.
  const long strut[12] = {0, 0, rect.bottom, 0, 0, 0, 0, 0, rect.left, rect.right - 1, 0, 0};
  XChangeProperty(m_display, panel, XInternAtom(m_display, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 12);
  // The older _NET_WM_STRUT takes only the first four values: left, right, top, bottom.
  XChangeProperty(m_display, panel, XInternAtom(m_display, "_NET_WM_STRUT", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(strut), 4);
  XMapWindow(m_display, panel);
  XSync(m_display, False);
}

TopPanel::~TopPanel() {
  // Its window goes with its connection.
  if (m_display) XCloseDisplay(m_display);
  Settle();
}

namespace {

// nullopt deletes the property, so a root that had no resources ends without one.
void SetRootResources(const std::optional<std::string>& resources) {
  ::Display* display = Connection();
  if (resources) {
    XChangeProperty(display, DefaultRootWindow(display), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources->data()), static_cast<int>(resources->size()));
  } else {
    XDeleteProperty(display, DefaultRootWindow(display), XA_RESOURCE_MANAGER);
  }
  XSync(display, False);
}

}  // namespace

// Saves the current RESOURCE_MANAGER text (up to 1 << 20 32-bit units, 4 MiB) and appends the
// given resources; a property that is absent or not 8-bit counts as empty.
DesktopResources::DesktopResources(const std::string& resources) {
  ::Display* display = Connection();
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, DefaultRootWindow(display), XA_RESOURCE_MANAGER, 0, 1 << 20, False, XA_STRING, &type,
                         &format, &count, &after, &data) == Success &&
      data && format == 8) {
    m_before.emplace(reinterpret_cast<const char*>(data), count);
  }
  if (data) XFree(data);
  // A resource named again takes the later value.
  SetRootResources(m_before.value_or("") + resources);
}

// Puts back the saved text or, when there was none, deletes the property.
DesktopResources::~DesktopResources() { SetRootResources(m_before); }

// Client coordinates become screen coordinates through the window's origin on the server; for
// example origin (100,50) and client (10,5) move the pointer to (110,55).
void MovePointer(HWND hWnd, POINT client) {
  const POINT origin = ServerOrigin(hWnd);
  MovePointerToScreen(POINT{origin.x + client.x, origin.y + client.y});
}

void MovePointerToScreen(POINT screen) {
  // Screen -1 stands for the current screen.
  XTestFakeMotionEvent(Connection(), -1, screen.x, screen.y, CurrentTime);
  XFlush(Connection());
}

// Button numbers as X counts them: 1 is the left button, 4 and 5 the wheel in TurnWheelAtScreen.
void PressButton(int button, bool down) {
  XTestFakeButtonEvent(Connection(), static_cast<unsigned>(button), down ? True : False, CurrentTime);
  XFlush(Connection());
}

void Click(HWND hWnd, POINT client) {
  MovePointer(hWnd, client);
  PressButton(1, true);
  PressButton(1, false);
}

// Returns whether the server reported the pointer at the target within ms; the events are settled
// either way.
bool MovePointerAndWait(HWND hWnd, POINT client, int ms) {
  const POINT origin = ServerOrigin(hWnd);
  const POINT target{origin.x + client.x, origin.y + client.y};
  MovePointer(hWnd, client);
  // A window manager that holds a click for its own focus handling
  // freezes the pointer until it lets the click through: the server has the
  // pointer at the new place once it has handled every event before.
  const bool moved = SettleUntil(
      [&] {
        Window root = 0, child = 0;
        int x = 0, y = 0, windowX = 0, windowY = 0;
        unsigned int mask = 0;
        XQueryPointer(Connection(), DefaultRootWindow(Connection()), &root, &child, &x, &y, &windowX, &windowY, &mask);
        return x == target.x && y == target.y;
      },
      ms);
  // What the server sent this program meanwhile is handled.
  Settle();
  return moved;
}

// The one-pixel move after the click can only land once the server has dealt with the click, so
// its arrival stands for the click's.
bool ClickAndSettle(HWND hWnd, POINT client, int ms) {
  Click(hWnd, client);
  return MovePointerAndWait(hWnd, POINT{client.x + 1, client.y}, ms);
}

// took tells when the click has had its effect; false when it has not within ms.
bool ClickAndWait(HWND hWnd, POINT client, const std::function<bool()>& took, int ms) {
  Click(hWnd, client);
  return SettleUntil(took, ms);
}

// Looks for a keycode whose plain symbol is sym, then one whose shifted symbol is, with Shift_L
// held around the tap, and else maps a spare keycode for this tap alone; with none of these it
// sends nothing.
void TapKeySymbol(unsigned long sym) {
  ::Display* display = Connection();
  KeyCode code = XKeysymToKeycode(display, sym);
  bool shifted = false;
  bool spare = false;
  if (code != 0 && XkbKeycodeToKeysym(display, code, 0, 0) != sym) {
    shifted = XkbKeycodeToKeysym(display, code, 0, 1) == sym;
    if (!shifted) code = 0;
  }
  if (code == 0) {
    code = SpareKeyFor(display, sym);
    spare = true;
    if (code == 0) return;
  }
  const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
  if (shifted) XTestFakeKeyEvent(display, shift, True, CurrentTime);
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  if (shifted) XTestFakeKeyEvent(display, shift, False, CurrentTime);
  if (spare) {
    // The key's symbol must stay until this program has looked the key
    // up: let it handle the events first.
    Settle();
    // The spare keycode is emptied again so that a later SpareKeyFor can take it.
    KeySym none[2] = {NoSymbol, NoSymbol};
    XChangeKeyboardMapping(display, code, 2, none, 1);
  }
  XFlush(display);
}

// Presses the modifier's key, taps sym through TapKeySymbol, then releases the modifier.
void TapKeyWith(unsigned long modifier, unsigned long sym) {
  ::Display* display = Connection();
  const KeyCode code = XKeysymToKeycode(display, modifier);
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  TapKeySymbol(sym);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  XFlush(display);
}

// Each code point is one tap; for example "é\n" taps 0xE9 then Return.
void TypeText(std::string_view utf8) {
  for (char32_t cp : CodePoints(utf8)) TapKeySymbol(SymbolOf(cp));
}

namespace {

// Sends a client message about the window: to the window itself, or to the
// root window where the window manager takes requests.
void SendClientMessage(HWND hWnd, Atom type, long first, long second, bool toWindowManager) {
  const Window xid = Backend().XWindowOf(hWnd);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = xid;
  event.xclient.message_type = type;
  event.xclient.format = 32;
  event.xclient.data.l[0] = first;
  event.xclient.data.l[1] = second;
  if (toWindowManager) {
    // Requests to the window manager go to the root with the substructure masks, as EWMH and the
    // ICCCM ask; a message to the window itself needs no mask, since client messages reach the
    // window's owner anyway.
    XSendEvent(Connection(), DefaultRootWindow(Connection()), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
  } else {
    XSendEvent(Connection(), xid, False, NoEventMask, &event);
  }
  XFlush(Connection());
}

}  // namespace

// WM_PROTOCOLS carrying WM_DELETE_WINDOW and the time, as a window manager sends to close a
// window.
void RequestClose(HWND hWnd) {
  SendClientMessage(hWnd, Backend().atom().wmProtocols, static_cast<long>(Backend().atom().wmDeleteWindow), CurrentTime,
                    false);
}

// WM_CHANGE_STATE with IconicState asks the window manager to minimize the window.
void RequestMinimize(HWND hWnd) {
  SendClientMessage(hWnd, XInternAtom(Connection(), "WM_CHANGE_STATE", False), IconicState, 0, true);
}

void RequestActivate(HWND hWnd) {
  // 2: the request comes from a pager or task bar.
  SendClientMessage(hWnd, XInternAtom(Connection(), "_NET_ACTIVE_WINDOW", False), 2, CurrentTime, true);
}

void Settle() {
  // Syncing first queues every event the server has for this program before they are handled.
  XSync(Connection(), False);
  Backend().ProcessPending();
  // What the handlers post goes too, round by round; the rounds are
  // bounded so that a window that never rests cannot hold a test.
  for (int round = 0; round < kSettleRounds && DoEvents() > 0; ++round) {
  }
  // A second sync catches what the handlers asked of the server during the rounds.
  XSync(Connection(), False);
  Backend().ProcessPending();
}

// Settles at least once before the first check and waits up to 20 ms for more events between
// checks; ms counts from entry, so the last check may come a little after it.
bool SettleUntil(const std::function<bool()>& done, int ms) {
  const int64_t start = rt::SystemClock().TickMs();
  for (;;) {
    Settle();
    if (done()) return true;
    if (rt::SystemClock().TickMs() - start >= ms) return false;
    Backend().WaitReadable(20);
  }
}

void DestroyFromOutside(HWND hWnd) {
  ::Display* other = XOpenDisplay(DisplayString(Connection()));
  if (!other) return;
  XDestroyWindow(other, Backend().XWindowOf(hWnd));
  XSync(other, False);
  XCloseDisplay(other);
}

void MoveFromOutside(HWND hWnd, POINT corner) {
  ::Display* other = XOpenDisplay(DisplayString(Connection()));
  if (!other) return;
  XMoveWindow(other, Backend().XWindowOf(hWnd), corner.x, corner.y);
  XSync(other, False);
  XCloseDisplay(other);
}

void FocusElsewhere() {
  ::Display* other = XOpenDisplay(DisplayString(Connection()));
  if (!other) return;
  // Focus None from another client leaves no window with the keyboard focus.
  XSetInputFocus(other, None, RevertToNone, CurrentTime);
  XSync(other, False);
  XCloseDisplay(other);
}

namespace {

// The topmost shown window of the process: a child of the root or, under
// a window manager, a window in one of its frames.
Window ShownWindowOf(::Display* display, pid_t pid) {
  const Atom netWmPid = XInternAtom(display, "_NET_WM_PID", False);
  const std::vector<Window> top = detail::ChildrenOf(display, DefaultRootWindow(display));
  // Children come bottom to top, so walking them in reverse finds the topmost first; only one
  // level inside each top window is searched.
  for (auto it = top.rbegin(); it != top.rend(); ++it) {
    if (!detail::Viewable(display, *it)) continue;
    if (detail::PidOf(display, *it, netWmPid) == pid) return *it;
    for (Window child : detail::ChildrenOf(display, *it)) {
      if (detail::Viewable(display, child) && detail::PidOf(display, child, netWmPid) == pid) return child;
    }
  }
  return 0;
}

}  // namespace

// Empty when the backend is not X11, which WindowManager takes as no display.
std::string DisplayName() { return detail::CurrentX11() ? DisplayString(Connection()) : ""; }

// An empty name searches the backend's own display; any other name is opened on a connection of
// its own, closed again afterwards; 0 when nothing is found.
unsigned long ShownWindowOfProcess(pid_t pid, const std::string& display) {
  if (display.empty()) return ShownWindowOf(Connection(), pid);
  ::Display* other = XOpenDisplay(display.c_str());
  if (!other) return 0;
  const Window found = ShownWindowOf(other, pid);
  XCloseDisplay(other);
  return found;
}

// Where the window's own (0,0) lies in root coordinates.
POINT ScreenOriginOf(unsigned long xid) {
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(Connection(), xid, DefaultRootWindow(Connection()), 0, 0, &x, &y, &child);
  return POINT{x, y};
}

std::string TitleOf(unsigned long xid) {
  ::Display* display = Connection();
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  // Reads up to 4096 32-bit units of UTF8_STRING _NET_WM_NAME; the title stays empty when the
  // property is absent or not 8-bit.
  if (XGetWindowProperty(display, xid, XInternAtom(display, "_NET_WM_NAME", False), 0, 4096, False,
                         XInternAtom(display, "UTF8_STRING", False), &type, &format, &items, &after,
                         &data) == Success &&
      data && format == 8) {
    title.assign(reinterpret_cast<const char*>(data), items);
  }
  if (data) XFree(data);
  return title;
}

void IconifyXWindow(unsigned long xid) {
  ::Display* display = Connection();
  // Asks the window manager to iconify any X window, not only one of this program's.
  XIconifyWindow(display, xid, DefaultScreen(display));
  XSync(display, False);
}

void ClickAtScreen(POINT screen) {
  XTestFakeMotionEvent(Connection(), -1, screen.x, screen.y, CurrentTime);
  PressButton(1, true);
  PressButton(1, false);
  XSync(Connection(), False);
}

void TurnWheelAtScreen(POINT screen, int notches) {
  XTestFakeMotionEvent(Connection(), -1, screen.x, screen.y, CurrentTime);
  // Positive notches press button 4 that many times, negative ones button 5; for example -3 gives
  // three clicks of button 5, and 0 only moves the pointer.
  const int button = notches > 0 ? 4 : 5;
  for (int i = 0; i < (notches > 0 ? notches : -notches); ++i) {
    PressButton(button, true);
    PressButton(button, false);
  }
  XSync(Connection(), False);
}

std::vector<uint32_t> ScreenPixels(RECT rect) {
  // Reads the rectangle from the root window; an empty result when the server gives no image, for
  // example for a rectangle outside the screen.
  XImage* image = XGetImage(Connection(), DefaultRootWindow(Connection()), rect.left, rect.top,
                            static_cast<unsigned>(rect.right - rect.left),
                            static_cast<unsigned>(rect.bottom - rect.top), AllPlanes, ZPixmap);
  if (!image) return {};
  std::vector<uint32_t> pixels = detail::OpaquePixels(image);
  XDestroyImage(image);
  return pixels;
}

bool IsShown(HWND hWnd) {
  const Window xid = Backend().XWindowOf(hWnd);
  XWindowAttributes attributes{};
  // False when the window has no X window yet, or it or one of its ancestors is unmapped.
  return xid != 0 && XGetWindowAttributes(Connection(), xid, &attributes) && attributes.map_state == IsViewable;
}

POINT ServerOrigin(HWND hWnd) {
  const Window xid = Backend().XWindowOf(hWnd);
  int x = 0, y = 0;
  Window child = 0;
  // (0,0) when the window has no X window.
  if (xid != 0) XTranslateCoordinates(Connection(), xid, DefaultRootWindow(Connection()), 0, 0, &x, &y, &child);
  return POINT{x, y};
}

RECT ServerRect(HWND hWnd) {
  const POINT origin = ServerOrigin(hWnd);
  const Window xid = Backend().XWindowOf(hWnd);
  XWindowAttributes attributes{};
  // A zero-size rectangle at the origin when the attributes cannot be read; width and height are
  // the X window's own, without any frame.
  if (xid == 0 || !XGetWindowAttributes(Connection(), xid, &attributes))
    return RECT{origin.x, origin.y, origin.x, origin.y};
  return RECT{origin.x, origin.y, origin.x + attributes.width, origin.y + attributes.height};
}

void SetMonitors(const std::vector<RECT>& monitors) {
  ::Display* display = Connection();
  const Window root = DefaultRootWindow(display);
  int count = 0;
  // Monitors set before go; the server's own monitor gives way to the
  // first one set here, which takes its output.
  if (XRRMonitorInfo* current = XRRGetMonitors(display, root, False, &count)) {
    for (int i = 0; i < count; ++i) XRRDeleteMonitor(display, root, current[i].name);
    XRRFreeMonitors(current);
  }
  RROutput output = None;
  if (XRRScreenResources* resources = XRRGetScreenResources(display, root)) {
    if (resources->noutput > 0) output = resources->outputs[0];
    XRRFreeScreenResources(resources);
  }
  // With fewer than two rectangles nothing is added, so only the deletions take effect.
  for (size_t i = 0; i < monitors.size() && monitors.size() > 1; ++i) {
    const bool first = i == 0 && output != None;
    XRRMonitorInfo* monitor = XRRAllocateMonitor(display, first ? 1 : 0);
    if (first) monitor->outputs[0] = output;
    // Names run QV-0, QV-1 and so on; the first is primary.
    const std::string name = "QV-" + std::to_string(i);
    monitor->name = XInternAtom(display, name.c_str(), False);
    monitor->primary = i == 0;
    monitor->automatic = False;
    monitor->x = monitors[i].left;
    monitor->y = monitors[i].top;
    monitor->width = monitors[i].right - monitors[i].left;
    monitor->height = monitors[i].bottom - monitors[i].top;
    // Millimetres for 96 dpi, pixels times 25.4 over 96; for example 1920 pixels give 508 mm.
    monitor->mwidth = monitor->width * 254 / 960;
    monitor->mheight = monitor->height * 254 / 960;
    XRRSetMonitor(display, root, monitor);
    XFree(monitor);
  }
  XSync(display, False);
}

bool IsOverrideRedirect(HWND hWnd) {
  XWindowAttributes attributes{};
  const Window xid = Backend().XWindowOf(hWnd);
  return xid != 0 && XGetWindowAttributes(Connection(), xid, &attributes) && attributes.override_redirect;
}

// Names up to 64 atoms of the property; empty when the window has no X window or no such property
// of type ATOM.
std::vector<std::string> AtomsOf(HWND hWnd, const std::string& property) {
  std::vector<std::string> names;
  const Window xid = Backend().XWindowOf(hWnd);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (xid != 0 &&
      XGetWindowProperty(Connection(), xid, XInternAtom(Connection(), property.c_str(), False), 0, 64, False, XA_ATOM,
                         &type, &format, &count, &after, &data) == Success &&
      data) {
    for (unsigned long i = 0; i < count; ++i) {
      char* name = XGetAtomName(Connection(), reinterpret_cast<const Atom*>(data)[i]);
      names.emplace_back(name);
      XFree(name);
    }
  }
  if (data) XFree(data);
  return names;
}

std::vector<std::string> WindowStates(HWND hWnd) { return AtomsOf(hWnd, "_NET_WM_STATE"); }

RECT FrameExtents(HWND hWnd) {
  RECT extents{};
  const Window xid = Backend().XWindowOf(hWnd);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (xid != 0 &&
      XGetWindowProperty(Connection(), xid, XInternAtom(Connection(), "_NET_FRAME_EXTENTS", False), 0, 4, False,
                         XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
      data && count == 4 && format == 32) {
    // The property holds left, right, top, bottom, while the RECT takes left, top, right, bottom;
    // for example {5,5,29,5} gives RECT{5,29,5,5}.
    const long* v = reinterpret_cast<const long*>(data);
    extents = RECT{static_cast<int32_t>(v[0]), static_cast<int32_t>(v[2]), static_cast<int32_t>(v[1]),
                   static_cast<int32_t>(v[3])};
  }
  if (data) XFree(data);
  return extents;
}

HWND FocusWindow() {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(Connection(), &focus, &revert);
  // The backend maps the focus X window back to its HWND.
  return Backend().WindowOfX(focus);
}

unsigned long FocusedXWindow() {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(Connection(), &focus, &revert);
  // The raw focus, which may also be None or PointerRoot.
  return focus;
}

namespace {

// Pumps this program's events until the future is ready (at most 10 s).
template <class T>
T PumpUntil(std::future<T>& future) {
  const int64_t start = rt::SystemClock().TickMs();
  while (future.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready &&
         rt::SystemClock().TickMs() - start < 10000) {
    Backend().ProcessPending();
    Backend().WaitReadable(50);
  }
  // get still blocks past the 10 s when the task has not finished.
  return future.get();
}

}  // namespace

// Reads the selection as UTF8_STRING from another connection on a worker, while this thread pumps
// its own events so that this program can answer; nullopt when the connection fails or the owner
// refuses.
std::optional<std::string> OtherClientReadsClipboard(const std::string& selection) {
  const std::string name = DisplayString(Connection());
  std::future<std::optional<std::string>> result = std::async(std::launch::async, [name, selection] {
    std::optional<std::string> text;
    ::Display* other = XOpenDisplay(name.c_str());
    if (!other) return text;
    const Window window = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(other, selection.c_str(), False);
    const Atom utf8 = XInternAtom(other, "UTF8_STRING", False);
    const Atom property = XInternAtom(other, "OTHER_CLIENT", False);
    XConvertSelection(other, clipboard, utf8, property, window, CurrentTime);
    XEvent event;
    // Blocks the worker until SelectionNotify arrives.
    XIfEvent(
        other, &event, [](::Display*, XEvent* e, XPointer) -> Bool { return e->type == SelectionNotify; }, nullptr);
    if (event.xselection.property != None) {
      Atom type = None;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* data = nullptr;
      // Reading with delete set removes the property once read.
      if (XGetWindowProperty(other, window, property, 0, 1 << 20, True, AnyPropertyType, &type, &format, &count, &after,
                             &data) == Success &&
          data) {
        text = std::string(reinterpret_cast<const char*>(data), count);
      }
      if (data) XFree(data);
    }
    XDestroyWindow(other, window);
    XCloseDisplay(other);
    return text;
  });
  return PumpUntil(result);
}

struct OtherClipboardOwner::Worker : WakeableThread {};

// Owns the selection from another client on a thread of its own; the constructor waits until the
// thread holds the ownership or failed to connect, so a test may read at once.
OtherClipboardOwner::OtherClipboardOwner(std::string text, const std::string& selection)
    : m_worker(std::make_unique<Worker>()) {
  const std::string name = DisplayString(Connection());
  // Without a wake pipe no thread starts.
  if (!m_worker->OpenWake()) return;
  std::promise<void> owning;
  std::future<void> owned = owning.get_future();
  Worker* worker = m_worker.get();
  worker->thread = std::thread([worker, name, text, selection, owning = std::move(owning)]() mutable {
    ::Display* other = XOpenDisplay(name.c_str());
    if (!other) {
      owning.set_value();
      return;
    }
    const Window window = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(other, selection.c_str(), False);
    const Atom utf8 = XInternAtom(other, "UTF8_STRING", False);
    XSetSelectionOwner(other, clipboard, window, CurrentTime);
    XSync(other, False);
    owning.set_value();
    pollfd fds[2] = {{ConnectionNumber(other), POLLIN, 0}, {worker->WakeFd(), POLLIN, 0}};
    while (!worker->stop) {
      while (XPending(other) > 0) {
        XEvent event;
        XNextEvent(other, &event);
        if (event.type != SelectionRequest) continue;
        const XSelectionRequestEvent& request = event.xselectionrequest;
        // Each reply starts as a refusal and becomes an answer only for UTF8_STRING; every other
        // target, TARGETS included, is refused.
        XEvent reply = detail::SelectionRefusal(request);
        if (request.target == utf8) {
          XChangeProperty(other, request.requestor, request.property, utf8, 8, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
          reply.xselection.property = request.property;
        }
        XSendEvent(other, request.requestor, False, 0, &reply);
        XFlush(other);
      }
      // Blocks until the server sends more or Stop writes to the wake pipe; the stop flag is
      // checked after each wake.
      poll(fds, 2, -1);
    }
    XDestroyWindow(other, window);
    XCloseDisplay(other);
  });
  owned.wait();
}

// Stop sets the flag, wakes the thread, joins it and closes the pipe.
OtherClipboardOwner::~OtherClipboardOwner() { m_worker->Stop(); }

}  // namespace win::x11test
