/*
 * Helpers for premultiplied ARGB32 pixels: turning a pixel back into a colour, clipping
 * rectangles, and filling or copying pixels in runs of eight.
 */
#include "gdi/PixelBuffer.h"

namespace gdi::detail {

COLORREF FromPixel(uint32_t pixel) noexcept {
  uint32_t a = pixel >> 24;
  auto ch = [&](int shift) -> uint8_t {
    uint32_t v = (pixel >> shift) & 0xFF;
    // Without alpha no colour survives premultiplication, so black is returned.
    if (a == 0) return 0;
    if (a == 255) return static_cast<uint8_t>(v);
    // Un-premultiplies with rounding: v 64 at a 128 gives (16320 + 64) / 128 = 128; values above
    // alpha clamp to 255.
    return static_cast<uint8_t>(std::min<uint32_t>(255, (v * 255 + a / 2) / a));
  };
  return RGB(ch(16), ch(8), ch(0));
}

bool PixelBuffer::AnyTransparent() const noexcept {
  return std::any_of(pixels.begin(), pixels.end(), [](uint32_t p) { return (p >> 24) != 255; });
}

RECT Intersect(const RECT& a, const RECT& b) noexcept {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  // Disjoint rectangles all give the same all-zero rectangle.
  if (IsEmptyRect(r)) return RECT{};
  return r;
}

RECT Normalized(const RECT& r) noexcept {
  return RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
              std::max(r.top, r.bottom)};
}

void FillRun(uint32_t* out, size_t count, uint32_t pixel) noexcept {
  size_t i = 0;
  // A count of 19 fills two blocks of eight, then three single pixels.
  for (; i + 8 <= count; i += 8) {
    for (size_t k = 0; k < 8; ++k) out[i + k] = pixel;
  }
  for (; i < count; ++i) out[i] = pixel;
}

void CopyOpaque(uint32_t* __restrict out, const uint32_t* __restrict in, size_t count) noexcept {
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    for (size_t k = 0; k < 8; ++k) out[i + k] = in[i + k] | 0xFF000000u;
  }
  for (; i < count; ++i) out[i] = in[i] | 0xFF000000u;
}

void FillPixels(PixelBuffer& target, const RECT& clip, RECT rect, uint32_t pixel) {
  // Clipping to the bounds keeps every Row index inside the buffer.
  RECT r = Intersect(Intersect(rect, clip), target.Bounds());
  if (IsEmptyRect(r)) return;
  const size_t width = static_cast<size_t>(r.right - r.left);
  // Full-width rows touch end to end, so a single run covers all of them.
  if (r.left == 0 && r.right == target.width) {  // whole rows lie side by side
    FillRun(target.Row(r.top), width * static_cast<size_t>(r.bottom - r.top), pixel);
    return;
  }
  for (int y = r.top; y < r.bottom; ++y) FillRun(target.Row(y) + r.left, width, pixel);
}

}  // namespace gdi::detail
