/*
 * Connects device contexts to the display backend. It presents a DC's bitmap as a window's client
 * area and reads a window back into a new bitmap object. It also keeps a per-thread text rendering
 * that ScreenTextScope sets and restores.
 */
#include "gdi/WindowSurface.h"

#include <memory>
#include <vector>

#include "gdi/ObjectTable.h"
#include "win/DisplayBackend.h"
#include "win/Window.h"

namespace gdi {

using namespace detail;

namespace {
// Painting runs on the thread of the windows.
thread_local std::optional<win::DisplayBackend::TextRendering> screenText;
}  // namespace

bool HasWindowSurfaces() { return win::Display().HasScreen(); }

bool PresentToWindow(win::HWND hWnd, HDC hdc) {
  auto dc = FindDc(hdc);
  if (!dc || !win::IsWindow(hWnd) || !HasWindowSurfaces()) return false;
  const PixelBuffer& pixels = dc->Target();
  win::Display().Present(hWnd, pixels.pixels.data(), pixels.width, pixels.height);
  return true;
}

HBITMAP CaptureWindow(win::HWND hWnd) {
  std::vector<uint32_t> pixels;
  int width = 0;
  int height = 0;
  // If the read-back fails, the result is a null handle.
  if (!win::Display().ReadBack(hWnd, pixels, width, height)) return HBITMAP{};
  // The buffer is created at the read-back size, then its pixels are replaced by those read back.
  auto buffer = std::make_shared<PixelBuffer>(width, height, 0);
  buffer->pixels = std::move(pixels);
  return HBITMAP{AddObject(std::move(buffer))};
}

// The previous value is saved so that nested scopes restore it. The reset means that a headless
// display, or a desktop asking for the default rendering, leaves nullptr, which selects the pinned
// rendering.
ScreenTextScope::ScreenTextScope() : m_previous(screenText) {
  screenText.reset();
  if (!HasWindowSurfaces()) return;
  const win::DisplayBackend::TextRendering rendering = win::Display().DesktopTextRendering();
  if (rendering != win::DisplayBackend::TextRendering{}) screenText = rendering;
}

ScreenTextScope::~ScreenTextScope() { screenText = m_previous; }

const win::DisplayBackend::TextRendering* detail::ScreenTextRendering() { return screenText ? &*screenText : nullptr; }

}  // namespace gdi
