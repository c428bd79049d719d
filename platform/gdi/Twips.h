// Conversions between twips and pixels at the resolution of the display:
// 1440 twips an inch, so 15 twips a pixel at 96 dots per inch (the
// headless screen), 12 at 120, 10 at 144 and 7.5 at 192 (a display whose
// Xft.dpi says so). The resolution is read once, when first needed.
#pragma once

#include <cmath>

namespace gdi {

// The twips of a pixel at 96 dots per inch.
inline constexpr int kTwipsPerPixelX = 15;
inline constexpr int kTwipsPerPixelY = 15;

// The display's dots per inch (96 without a display).
int ScreenDpi();
// 1440 / ScreenDpi(), rounded.
int TwipsPerPixelX();
inline int TwipsPerPixelY() { return TwipsPerPixelX(); }

// 1440 / ScreenDpi() exactly: 7.5 at 192 dots per inch, where the rounded
// 8 would lay forms out at 180 while their fonts follow 192.
double ExactTwipsPerPixel();

// Twips to whole pixels and back, rounded to the nearest.
inline int TwipsToPixelsX(double twips) { return static_cast<int>(std::lround(twips / ExactTwipsPerPixel())); }
inline int TwipsToPixelsY(double twips) { return static_cast<int>(std::lround(twips / ExactTwipsPerPixel())); }
inline int PixelsToTwipsX(int pixels) { return static_cast<int>(std::lround(pixels * ExactTwipsPerPixel())); }
inline int PixelsToTwipsY(int pixels) { return static_cast<int>(std::lround(pixels * ExactTwipsPerPixel())); }

// A font size in points as a character height in pixels (the negative
// LOGFONT height that CreateFont takes is the negated result).
inline int PointsToPixels(double points) { return static_cast<int>(std::lround(points * ScreenDpi() / 72.0)); }

}  // namespace gdi
