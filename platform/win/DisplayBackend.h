// The display behind the window layer: one interface with two backends.
//
// The headless backend (HeadlessBackend.cpp) has no screen: windows live in
// the layer's memory only, the clipboard inside the process, and waiting
// for messages means waiting for the next timer. The X11 backend
// (X11Backend.cpp and the X11*.cpp beside it) shows every top-level window
// as a window of the X server, turns the server's events into the layer's
// input (InputRouting.h), and shows the layer's cursor (Cursor.h). Child
// windows are the layer's own in both: whoever paints a top-level window
// (a form) draws its children into its client area and presents that in
// one piece (gdi/WindowSurface.h).
//
// The backend is chosen once, on first use: the X11 backend when DISPLAY
// names a display that can be opened, else the headless one. Unit tests
// link a file that selects the headless backend before anything else, so
// they never open windows on a developer's display.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "win/Types.h"

namespace win {

class DisplayBackend {
 public:
  virtual ~DisplayBackend() = default;

  // Whether windows are shown on a screen.
  virtual bool HasScreen() const = 0;

  // What the layer tells the backend about top-level windows.
  virtual void WindowShown(HWND hWnd, int showCommand) = 0;  // a ShowWindow command (SW_HIDE hides)
  virtual void WindowDestroyed(HWND hWnd) = 0;
  virtual void WindowPlaced(HWND hWnd) = 0;    // position or size set by the program
  virtual void WindowRestyled(HWND hWnd) = 0;  // text, styles, owner or system menu changed
  virtual void WindowStacked(HWND hWnd, HWND insertAfter) = 0;
  virtual void WindowActivated(HWND hWnd) = 0;  // SetForegroundWindow
  // Brings the top-level window that another process shows on the same
  // screen to the front, with the keyboard focus; false when that process
  // shows none (or there is no screen).
  virtual bool ActivateWindowOfProcess(int32_t pid) = 0;
  // The window follows the pointer until the button is released (a press
  // on a caption area).
  virtual void BeginMoveDrag(HWND hWnd) = 0;
  // Takes over the place where the screen shows the top-level window now,
  // should a window manager have moved it without having told so yet.
  virtual void FollowDisplayedPlace(HWND) {}
  // The widths of the window manager's frame around a top-level window
  // (left, top, right and bottom, in pixels) as the window manager tells
  // them, asked before the window first shows where it answers that;
  // nullopt where nobody tells (no window manager, or one that keeps its
  // frames to itself, as weston does).
  virtual std::optional<RECT> FrameExtents(HWND) { return std::nullopt; }
  // Shows the client area of a top-level window: `pixels` are 32-bit
  // premultiplied ARGB, `width` per row.
  virtual void Present(HWND hWnd, const uint32_t* pixels, int width, int height) = 0;
  // What the screen shows of the client area of a top-level window, as
  // opaque ARGB pixels; false when the window is not shown on a screen.
  virtual bool ReadBack(HWND hWnd, std::vector<uint32_t>& pixels, int& width, int& height) = 0;

  // Handles what the display has sent so far, without waiting; true when
  // there was something (the handling may have ended a modal loop).
  virtual bool ProcessPending() = 0;
  // Nothing is queued: waits for input or until the clock reaches
  // `timerDueMs`; calls `idle` when that is how something can arrive.
  // False when nothing can arrive any more.
  virtual bool Wait(std::optional<int64_t> timerDueMs, const std::function<bool()>& idle) = 0;

  // The monitors, the primary one first: each its rectangle on the screen
  // and the part of it that windows may use (without the desktop's
  // panels). The screen's resolution in dots per inch.
  struct Monitor {
    RECT area;
    RECT work;
  };
  virtual std::vector<Monitor> Monitors() = 0;
  virtual int Dpi() = 0;
  // The font in which the window manager writes the titles of the frames
  // of active windows, where it tells; nullopt when it does not (or there
  // is none).
  struct TitleFont {
    std::string face;  // as the window manager names it ("sans")
    double points = 0;
    bool bold = false;
  };
  virtual std::optional<TitleFont> FrameTitleFont() = 0;

  // How the desktop asks text on the screen to be drawn (its Xft
  // settings), each setting only where it gives one.
  struct TextRendering {
    std::optional<bool> antialias;
    std::optional<bool> hinting;
    std::optional<int> hintStyle;      // 0 none, 1 slight, 2 medium, 3 full
    std::optional<int> subpixelOrder;  // 0 none, 1 RGB, 2 BGR, 3 vertical RGB, 4 vertical BGR
    bool operator==(const TextRendering&) const = default;
  };
  virtual TextRendering DesktopTextRendering() { return {}; }

  // The clipboard's text (nullopt: it holds no text).
  virtual void SetClipboardText(std::optional<std::string> text) = 0;
  virtual std::optional<std::string> ClipboardText() = 0;
  // The primary selection: the text selected last, in this program or
  // another one, which a middle click pastes (nullopt: it holds no text).
  virtual void SetPrimarySelection(std::optional<std::string> text) = 0;
  virtual std::optional<std::string> PrimarySelection() = 0;
};

// The backend of this process.
DisplayBackend& Display();
// Selects the headless backend; no effect once a backend is in use.
void UseHeadlessDisplay();
// Why this process shows no windows: "no display (DISPLAY is not set)" or
// that the named display does not answer; "" when it has a screen.
std::string DisplayProblem();
// Selects the X11 backend on the named display ("": DISPLAY); false, and
// nothing changed, when the display cannot be opened or a backend is
// already in use.
bool UseX11Display(const std::string& name = "");

}  // namespace win
