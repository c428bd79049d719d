// The X11 backend's connection and its top-level windows, shared by the
// backend's sources (X11Backend.cpp: windows and waiting; X11Events.cpp:
// the server's events; X11Clipboard.cpp: the CLIPBOARD selection) and the
// test helpers (X11Testing.cpp). Not for the layer's users.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo-xlib.h>
// X.h names a size class of XQueryBestSize so; the layer names its cursor
// shapes so.
#undef CursorShape

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "win/Cursor.h"
#include "win/DisplayBackend.h"

namespace win::detail {

// The X window that shows a top-level window of the layer.
struct X11Window {
  Window xid = 0;
  XIC ic = nullptr;
  cairo_surface_t* surface = nullptr;
  bool overrideRedirect = false;
  bool mapped = false;
  bool focusOnMap = false;
  // The window manager was asked for the frame's widths.
  bool extentsAsked = false;
  // The geometry last asked of the server, in the layer's coordinates.
  RECT placed{};
  // The window manager's frame that holds the window: its outermost
  // window below the root, whose moves the backend follows; 0 while the
  // window sits on the root itself.
  Window frame = 0;
};

class X11Backend final : public DisplayBackend {
 public:
  X11Backend(::Display* display);
  ~X11Backend() override;
  X11Backend(const X11Backend&) = delete;
  X11Backend& operator=(const X11Backend&) = delete;

  bool HasScreen() const override { return true; }
  void WindowShown(HWND hWnd, int showCommand) override;
  void WindowDestroyed(HWND hWnd) override;
  void WindowPlaced(HWND hWnd) override;
  void WindowRestyled(HWND hWnd) override;
  void WindowStacked(HWND hWnd, HWND insertAfter) override;
  void WindowActivated(HWND hWnd) override;
  bool ActivateWindowOfProcess(int32_t pid) override;  // X11OtherWindows.cpp
  void BeginMoveDrag(HWND hWnd) override;
  void FollowDisplayedPlace(HWND hWnd) override;
  void Present(HWND hWnd, const uint32_t* pixels, int width, int height) override;
  bool ReadBack(HWND hWnd, std::vector<uint32_t>& pixels, int& width, int& height) override;
  bool ProcessPending() override;
  bool Wait(std::optional<int64_t> timerDueMs, const std::function<bool()>& idle) override;
  std::vector<Monitor> Monitors() override;
  int Dpi() override { return m_dpi; }
  TextRendering DesktopTextRendering() override { return m_textRendering; }
  std::optional<TitleFont> FrameTitleFont() override;    // X11WindowManager.cpp
  std::optional<RECT> FrameExtents(HWND hWnd) override;  // X11WindowManager.cpp
  void SetClipboardText(std::optional<std::string> text) override;
  std::optional<std::string> ClipboardText() override;
  void SetPrimarySelection(std::optional<std::string> text) override;
  std::optional<std::string> PrimarySelection() override;

  ::Display* Connection() const { return m_display; }
  // The X window of a top-level window; 0 when it has none (yet).
  Window XWindowOf(HWND hWnd) const;
  // The layer's window shown by an X window; 0 when none.
  HWND WindowOfX(Window xid) const;
  // Waits up to `timeoutMs` of wall time for the connection to become
  // readable; false on time-out.
  bool WaitReadable(int timeoutMs);
  // Shows the layer's cursor on the program's windows (Cursor.h).
  void ShowCursor(HCURSOR cursor);

  // Atoms the backend uses.
  struct Atoms {
    Atom wmProtocols, wmDeleteWindow, wmState, netWmName, utf8String, netWmState, netWmStateAbove,
        netWmStateMaximizedVert, netWmStateMaximizedHorz, netWmStateHidden, netWmStateModal, netActiveWindow,
        netWmMoveResize, netWmWindowType, netWmWindowTypeNormal, netWmWindowTypeDialog, netWmWindowTypeToolbar,
        netWmPid, netWorkArea, netSupportingWmCheck, netSupported, netFrameExtents, netRequestFrameExtents,
        motifWmHints, clipboard, targets, text, clipboardProperty, timestampProperty;
  };
  const Atoms& atom() const { return m_atoms; }

  // The connection broke (the server was killed, the session ended):
  // from now on nothing is sent to the server, and the program is told
  // that its session ended when it next looks for input.
  void MarkLost() { m_lost = true; }

 private:
  void HandleEvent(XEvent& event);
  void HandleConfigure(HWND hWnd, const XConfigureEvent& event);
  // The window went into a window manager's frame or out of it.
  void FollowFrame(HWND hWnd);
  // Takes over where the server shows the window now (the corner of its
  // client area on the root window) and, with `size`, its size.
  void TakeServerPlace(HWND hWnd, std::optional<SIZE> size = std::nullopt);
  void HandleKey(HWND hWnd, XKeyEvent& event);
  void HandleButton(HWND hWnd, const XButtonEvent& event);
  void HandleFocus(HWND hWnd, const XFocusChangeEvent& event);
  void ReadKeyboardState();
  void HandleClientMessage(HWND hWnd, const XClientMessageEvent& event);
  void HandleProperty(HWND hWnd, const XPropertyEvent& event);
  // A property of the root window changed: the desktop's resources, where
  // it is they (X11Resources.cpp).
  void HandleRootProperty(const XPropertyEvent& event);
  void HandleSelectionRequest(const XSelectionRequestEvent& event);
  // Owns a selection with the text (nullopt: gives it up), and reads a
  // selection's text from its owner (X11Clipboard.cpp).
  void OwnSelection(Atom selection, std::optional<std::string>& held, std::optional<std::string> text);
  std::optional<std::string> ReadSelection(Atom selection, const std::optional<std::string>& held);
  // The server's time now (CurrentTime when the server does not tell in
  // time).
  Time ServerTime();
  void HandleDestroyed(HWND hWnd);
  void EndSession();
  // Forgets the X window of a top-level window; false when it had none.
  bool Forget(HWND hWnd, bool destroy);
  X11Window* Ensure(HWND hWnd);
  X11Window* Find(HWND hWnd);
  void ApplyStyle(HWND hWnd, X11Window& w);
  void ApplyState(HWND hWnd, X11Window& w);
  void SendState(X11Window& w, bool add, Atom first, Atom second = 0);
  void Activate(X11Window& w);
  void PassActivationToOwner(HWND hWnd);
  bool HasWindowManager();
  bool IsOpenbox();                       // X11WindowManager.cpp
  bool WindowManagerSupports(Atom hint);  // X11WindowManager.cpp
  HWND ModalWindowOver(HWND hWnd);        // X11Events.cpp
  POINT ScreenPoint(HWND hWnd, int x, int y) const;
  void DragWithoutWindowManager(HWND hWnd);
  // Moves the dragged window with a pointer event; false when no drag runs.
  bool FollowDrag(const XEvent& event);

  ::Display* m_display;
  int m_screen;
  Window m_root;
  XIM m_im = nullptr;
  int m_dpi = 96;
  TextRendering m_textRendering;
  Atoms m_atoms{};
  std::map<int32_t, X11Window> m_windows;
  std::map<Window, HWND> m_byXid;
  // The window managers' frames, by their X window: the window each holds.
  std::map<Window, HWND> m_byFrame;
  // Set while the layer follows what the server did, so that the change
  // is not sent back to it.
  bool m_following = false;
  Time m_lastEventTime = CurrentTime;
  // A window that follows the pointer without a window manager.
  struct Drag {
    HWND window = kNoWindow;
    POINT start;   // the pointer where the drag began
    POINT origin;  // the window's corner then
  };
  Drag m_drag;
  // The X cursors made for the layer's cursors, and the one shown.
  std::map<int32_t, Cursor> m_cursors;
  Cursor m_cursor = None;
  // The clipboard and the primary selection: a window of our own owns
  // them while the program's text is on them.
  Window m_clipboardWindow = 0;
  std::optional<std::string> m_clipboard;
  std::optional<std::string> m_primary;
  bool m_lost = false;
  bool m_sessionEnded = false;
};

// The X11 backend in use; nullptr when the display is headless.
X11Backend* CurrentX11();

// The answer to a request for a selection that refuses it; setting its
// property grants it.
XEvent SelectionRefusal(const XSelectionRequestEvent& request);

// The pixels of an image read from the server, as opaque ARGB, row by row.
std::vector<uint32_t> OpaquePixels(XImage* image);

// The desktop's resources (X11Resources.cpp): the resolution it gives
// (Xft.dpi; 96 without), and how it asks text to be drawn.
int ReadDpi(::Display* display);
DisplayBackend::TextRendering ReadTextRendering(::Display* display);

// The virtual-key code of a key symbol (0 when it has none).
uint32_t VirtualKeyOf(unsigned long keysym);

// Windows of any client (X11OtherWindows.cpp): the process id a window
// announces in `netWmPid` (0 when none), a window's children bottom first,
// and whether a window shows as a window of its own (mapped and viewable,
// not an override-redirect pop-up).
int32_t PidOf(::Display* display, Window xid, Atom netWmPid);
std::vector<Window> ChildrenOf(::Display* display, Window xid);
bool Viewable(::Display* display, Window xid);

}  // namespace win::detail
