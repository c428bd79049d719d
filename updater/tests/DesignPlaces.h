// Where a control of the update window lies, in pixels of its client area
// as its design places it and on the screen, and a wait for the screen to
// settle: for tests and measurements that click the real window on a
// display.
#pragma once

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "forms/FormDesign.h"
#include "gdi/Twips.h"
#include "win/Types.h"
#include "win/testing/X11Testing.h"
#include "win/tests/x11/ProgramOnDisplay.h"

namespace verscout {

// The control `name` (with `index` in a control array); an empty rectangle
// when the design has none.
inline win::RECT DesignPlace(const std::string& name, int16_t index = -1) {
  static const forms::DesignNode design = forms::ReadDesignFile(std::string(QV_SOURCE_DIR) + "/updater/frmUpdates.frm");
  for (const forms::DesignNode& c : design.children) {
    if (c.name != name || c.index != index) continue;
    const auto twips = [&c](const char* property) { return c.properties.ReadProperty(property, 0).ToLong(); };
    const int left = gdi::TwipsToPixelsX(twips("Left"));
    const int top = gdi::TwipsToPixelsY(twips("Top"));
    return win::RECT{left, top, left + gdi::TwipsToPixelsX(twips("Width")), top + gdi::TwipsToPixelsY(twips("Height"))};
  }
  return {};
}

// The update window of a started program on the display, with its
// controls' places on the screen.
struct ShownWindow {
  win::POINT origin{};
  win::RECT OnScreen(win::RECT r) const {
    return win::RECT{r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y};
  }
  win::POINT Centre(win::RECT r) const {
    const win::RECT s = OnScreen(r);
    return win::POINT{(s.left + s.right) / 2, (s.top + s.bottom) / 2};
  }
  win::RECT Whole() const { return OnScreen(win::RECT{0, 0, 624, 419}); }
};

// Waits until the screen shows the same in the rectangle twice, 150 ms
// apart: what the program draws has settled.
inline bool WaitForStillScreen(const win::RECT& rect) {
  std::vector<uint32_t> last = win::x11test::ScreenPixels(rect);
  return win::x11test::WaitUntil(20000, [&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    std::vector<uint32_t> now = win::x11test::ScreenPixels(rect);
    const bool still = now == last;
    last = std::move(now);
    return still;
  });
}

}  // namespace verscout
