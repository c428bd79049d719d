// Checks of forms in real windows: where to click a control, and what the
// screen shows of a form compared with the headless render of the same
// form.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "forms/Form.h"
#include "gdi/Gdi.h"
#include "gdi/WindowSurface.h"
#include "runtime/testing/TestRenders.h"
#include "win/testing/X11Testing.h"

namespace forms::test {

// The centre of a control in client pixels.
inline win::POINT CentreOf(const com::Control& c) {
  return win::POINT{gdi::TwipsToPixelsX(c.Left() + c.Width() / 2), gdi::TwipsToPixelsY(c.Top() + c.Height() / 2)};
}

inline std::string BuildPath(const std::string& name) { return rt::TestRenderPath(name); }

// The largest difference of a colour channel between the screenshot and
// the form's render (-1 when the window shows nothing or differs in size).
inline int ShownAgainstRender(Form& form, gdi::HBITMAP shown) {
  if (shown == gdi::HBITMAP{}) return -1;
  gdi::OwnedBitmap rendered = form.RenderToBitmap(false);
  const gdi::SIZE size = gdi::GetBitmapSize(shown);
  const gdi::SIZE expected = gdi::GetBitmapSize(rendered.Get());
  int worst = -1;
  if (size.cx == expected.cx && size.cy == expected.cy) {
    gdi::OwnedDC a(gdi::CreateCompatibleDC());
    gdi::OwnedDC b(gdi::CreateCompatibleDC());
    gdi::ScopedSelect<gdi::HBITMAP> selectA(a.Get(), shown);
    gdi::ScopedSelect<gdi::HBITMAP> selectB(b.Get(), rendered.Get());
    worst = 0;
    for (int y = 0; y < size.cy; ++y) {
      for (int x = 0; x < size.cx; ++x) {
        const gdi::COLORREF p = gdi::GetPixel(a.Get(), x, y);
        const gdi::COLORREF q = gdi::GetPixel(b.Get(), x, y);
        for (int shift : {0, 8, 16}) {
          worst =
              std::max(worst, std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)));
        }
      }
    }
  }
  return worst;
}

// Waits (at most 20 s) until the screen shows the form as its render does,
// within `tolerance`: on a loaded machine the program and the server draw
// in their own time. Writes the last screenshot to <name>.png in the build
// folder and returns its largest difference (-1 when the window shows
// nothing or differs in size); above `tolerance` the screenshot is written
// to <name>-FAILED.png too.
inline int CompareShownWithRender(Form& form, const std::string& name, int tolerance = 2) {
  gdi::OwnedBitmap shown;
  int worst = -1;
  win::x11test::SettleUntil([&] {
    shown = gdi::OwnedBitmap(gdi::CaptureWindow(form.hWnd()));
    worst = ShownAgainstRender(form, shown.Get());
    return worst >= 0 && worst <= tolerance;
  });
  if (shown.Get() == gdi::HBITMAP{}) return -1;
  gdi::SaveBitmapToPng(shown.Get(), BuildPath(name + ".png"));
  if (worst < 0 || worst > tolerance) gdi::SaveBitmapToPng(shown.Get(), BuildPath(name + "-FAILED.png"));
  return worst;
}

}  // namespace forms::test
