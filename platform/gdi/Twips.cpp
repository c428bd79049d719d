#include "gdi/Twips.h"

#include <algorithm>

#include "win/DisplayBackend.h"

namespace gdi {

// Reads the display resolution once, clamped to 48..480, and keeps each value derived from it in a
// function-local static.
int ScreenDpi() {
  static const int dpi = std::clamp(win::Display().Dpi(), 48, 480);
  return dpi;
}

double ExactTwipsPerPixel() {
  static const double twips = 1440.0 / ScreenDpi();
  return twips;
}

int TwipsPerPixelX() {
  static const int twips = static_cast<int>(std::lround(1440.0 / ScreenDpi()));
  return twips;
}

}  // namespace gdi
