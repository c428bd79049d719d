// The surfaces of windows on a display. A top-level window shown on a
// screen (win/DisplayBackend.h) has no drawing surface of its own: its
// owner draws the client area, children included, into a bitmap (the
// window's back buffer) and presents it in one piece, so the window never
// shows half a paint. What the screen shows can be read back.
#pragma once

#include <optional>

#include "gdi/Types.h"
#include "win/DisplayBackend.h"
#include "win/Types.h"

namespace gdi {

// Whether top-level windows are shown on a screen (false when headless).
bool HasWindowSurfaces();
// Shows the bitmap selected into `hdc` as the client area of the
// top-level window; false when the window is not shown on a screen.
bool PresentToWindow(win::HWND hWnd, HDC hdc);
// What the screen shows of the window's client area, as a new bitmap
// (delete it); a null handle when the window is not shown on a screen.
HBITMAP CaptureWindow(win::HWND hWnd);

// While an object of this class lives, text is drawn as the desktop asks
// text on the screen to be drawn (its anti-aliasing, hinting and sub-pixel
// order: win::DisplayBackend::DesktopTextRendering); a window's painting
// runs inside one. Everywhere else (pictures, images written to files,
// programs without a screen) text keeps the pinned rendering, so that a
// picture is the same on every machine.
class ScreenTextScope {
 public:
  ScreenTextScope();
  ~ScreenTextScope();
  ScreenTextScope(const ScreenTextScope&) = delete;
  ScreenTextScope& operator=(const ScreenTextScope&) = delete;

 private:
  std::optional<win::DisplayBackend::TextRendering> m_previous;
};

namespace detail {
// The desktop's rendering inside a ScreenTextScope where the desktop asks
// for anything; nullptr otherwise (the pinned rendering).
const win::DisplayBackend::TextRendering* ScreenTextRendering();
}  // namespace detail

}  // namespace gdi
