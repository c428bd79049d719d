/*
 * Rasterises shapes, lines and scaled pictures into a PixelBuffer of 32-bit pixels. FillShape and
 * StrokeShape wrap the buffer in a clipped cairo context, build a path with ShapePath and fill or
 * stroke it. DrawThinLine bypasses cairo: it writes one raw pixel value along a dashed line.
 * DrawAveraged box-filters a source rectangle into a target rectangle, and DrawScaled samples the
 * nearest source pixel, optionally blending with BlendOver. Each of these limits its writes to the
 * clip rectangle and the target buffer.
 */
#include "gdi/Raster.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace gdi::detail {

namespace {

// A cairo context drawing straight into the pixels, clipped.
struct CairoTarget {
  // The surface draws straight into the buffer's own memory, so nothing needs copying back.
  // Antialiasing is off, so every pixel is either painted or left alone.
  CairoTarget(PixelBuffer& target, const RECT& clip) {
    // A stride of width * 4 treats the rows as packed 32-bit pixels with no padding between them.
    surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(target.pixels.data()),
                                                  CAIRO_FORMAT_ARGB32, target.width, target.height, target.width * 4);
    cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_rectangle(cr, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
    cairo_clip(cr);
  }
  // The context is destroyed first, and the surface is flushed before it is destroyed, so all
  // drawing has reached the buffer when the destructor returns.
  ~CairoTarget() {
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
  }
  CairoTarget(const CairoTarget&) = delete;
  CairoTarget& operator=(const CairoTarget&) = delete;

  // Each COLORREF channel is scaled from 0..255 to 0..1, and the colour is opaque.
  void SetColor(COLORREF c) {
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
  }

  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
};

// Adds an ellipse inscribed in the box by scaling a unit circle. For example, box (0,0)-(10,4)
// gives centre (5,2) and radii 5 and 2. An empty or inverted box adds nothing.
void EllipsePath(cairo_t* cr, double l, double t, double r, double b) {
  double w = r - l, h = b - t;
  if (w <= 0 || h <= 0) return;
  // Save and restore limit the scale to building the path. A later stroke therefore keeps an
  // unscaled line width.
  cairo_save(cr);
  cairo_translate(cr, l + w / 2, t + h / 2);
  cairo_scale(cr, w / 2, h / 2);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

// The corner radii are half the corner ellipse, capped at half the box. For example, a 20x10 box
// with ew 30 and eh 6 gives rx 10 and ry 3. A zero radius falls back to a plain rectangle.
void RoundRectPath(cairo_t* cr, double l, double t, double r, double b, double ew, double eh) {
  double rx = std::min(ew / 2, (r - l) / 2), ry = std::min(eh / 2, (b - t) / 2);
  if (rx <= 0 || ry <= 0) {
    cairo_rectangle(cr, l, t, r - l, b - t);
    return;
  }
  auto corner = [&](double cx, double cy, double a1, double a2) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, a1, a2);
    cairo_restore(cr);
  };
  // A new sub-path keeps the first arc from joining an earlier point. Each arc then draws a line
  // from the previous arc's end, and the corners run clockwise on screen from the top right.
  cairo_new_sub_path(cr);
  corner(r - rx, t + ry, -M_PI / 2, 0);
  corner(r - rx, b - ry, 0, M_PI / 2);
  corner(l + rx, b - ry, M_PI / 2, M_PI);
  corner(l + rx, t + ry, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// The path of a shape, with its outline inset by `inset` pixels.
void ShapePath(cairo_t* cr, const Shape& s, double inset) {
  RECT b = Normalized(s.box);
  switch (s.kind) {
    case ShapeKind::Ellipse:
      EllipsePath(cr, b.left + inset, b.top + inset, b.right - inset, b.bottom - inset);
      break;
    case ShapeKind::RoundRect:
      RoundRectPath(cr, b.left + inset, b.top + inset, b.right - inset, b.bottom - inset, s.ellipseWidth,
                    s.ellipseHeight);
      break;
    case ShapeKind::Polygon:
    case ShapeKind::Polyline:
      for (size_t i = 0; i < s.points.size(); ++i) {
        // Adding 0.5 puts each vertex at a pixel centre, so a 1-pixel stroke covers whole pixels.
        // The inset does not apply to point lists.
        double x = s.points[i].x + 0.5, y = s.points[i].y + 0.5;
        if (i == 0)
          cairo_move_to(cr, x, y);
        else
          cairo_line_to(cr, x, y);
      }
      // Only a polygon is closed; a polyline stays open. An empty point list adds no path.
      if (s.kind == ShapeKind::Polygon) cairo_close_path(cr);
      break;
  }
}

// Dash patterns of the pen styles, in pixels.
std::vector<int> DashPattern(int style) {
  // The lengths alternate on and off, starting with on. An empty pattern means a solid line.
  switch (style) {
    case PS_DASH:
      return {18, 6};
    case PS_DOT:
      return {3, 3};
    case PS_DASHDOT:
      return {9, 6, 3, 6};
    case PS_DASHDOTDOT:
      return {9, 3, 3, 3, 3, 3};
    default:
      return {};
  }
}

}  // namespace

void FillShape(PixelBuffer& target, const RECT& clip, const Shape& shape, COLORREF color) {
  // An empty buffer draws nothing, and no cairo surface is created for it.
  if (target.pixels.empty()) return;
  CairoTarget t(target, clip);
  t.SetColor(color);
  // An inset of 0.5 runs the outline through the centres of the box's edge pixels.
  ShapePath(t.cr, shape, 0.5);
  cairo_fill(t.cr);
}

void StrokeShape(PixelBuffer& target, const RECT& clip, const Shape& shape, COLORREF color, int width, int style) {
  // PS_NULL draws nothing.
  if (target.pixels.empty() || style == PS_NULL) return;
  CairoTarget t(target, clip);
  t.SetColor(color);
  cairo_set_line_width(t.cr, width);
  // Wide pens get round caps and joins, while 1-pixel pens get square caps and mitred joins.
  cairo_set_line_cap(t.cr, width > 1 ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_SQUARE);
  cairo_set_line_join(t.cr, width > 1 ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
  // Dashes apply only to pens at most 1 pixel wide; wider pens are always drawn solid.
  std::vector<int> pattern = width > 1 ? std::vector<int>{} : DashPattern(style);
  if (!pattern.empty()) {
    // cairo_set_dash takes doubles, so the integer lengths are converted.
    std::vector<double> dashes(pattern.begin(), pattern.end());
    cairo_set_dash(t.cr, dashes.data(), static_cast<int>(dashes.size()), 0);
  }
  // An ellipse or round rectangle is inset by half the pen width, so the stroke stays inside its
  // box. Point lists are stroked centred on their vertices.
  ShapePath(t.cr, shape, shape.kind == ShapeKind::Ellipse || shape.kind == ShapeKind::RoundRect ? width / 2.0 : 0);
  cairo_stroke(t.cr);
}

// Writes `pixel` unchanged into the buffer, with no blending.
void DrawThinLine(PixelBuffer& target, const RECT& clip, POINT from, POINT to, uint32_t pixel, int style) {
  if (style == PS_NULL) return;
  const RECT area = Intersect(clip, target.Bounds());
  if (area.left >= area.right || area.top >= area.bottom) return;
  const std::vector<int> pattern = DashPattern(style);
  // The period is the sum of the pattern; for example, PS_DASHDOT gives 24.
  int period = 0;
  for (int p : pattern) period += p;
  // Whether the pixel `step` pixels from the start is drawn: the dash
  // pattern runs from the line's first pixel.
  auto on = [&](int64_t step) {
    // Here is how step 20 resolves for PS_DASHDOT {9,6,3,6}. The position becomes 20, 11, 5, then
    // 2, which falls inside entry 3. Entry 3 is odd, so the pixel is off.
    if (period == 0) return true;
    int64_t pos = step % period;
    for (size_t i = 0; i < pattern.size(); ++i) {
      if (pos < pattern[i]) return i % 2 == 0;
      pos -= pattern[i];
    }
    return true;
  };
  auto put = [&](int x, int y) {
    if (x >= area.left && x < area.right && y >= area.top && y < area.bottom) target.Row(y)[x] = pixel;
  };
  // A line wholly outside the area draws nothing.
  if (std::max(from.x, to.x) < area.left || std::min(from.x, to.x) >= area.right || std::max(from.y, to.y) < area.top ||
      std::min(from.y, to.y) >= area.bottom)
    return;
  // A horizontal or vertical line (every frame) walks only the pixels inside
  // the area, so that the frame of a huge picture costs no more than what
  // shows of it. The last point is not drawn.
  if (from.x == to.x || from.y == to.y) {
    const bool horizontal = from.y == to.y;
    const int64_t start = horizontal ? from.x : from.y, end = horizontal ? to.x : to.y;
    const int64_t low = horizontal ? area.left : area.top, high = horizontal ? area.right : area.bottom;
    // The length stops short of `end`, so the last point is excluded. The arithmetic uses int64 so
    // that coordinates near ±2e9 cannot overflow.
    const int64_t dir = start < end ? 1 : -1, length = (end - start) * dir;
    // Steps k with low <= start + k * dir < high.
    const int64_t first = std::max<int64_t>(0, dir > 0 ? low - start : start - high + 1);
    const int64_t last = std::min<int64_t>(length, dir > 0 ? high - start : start - low + 1);
    for (int64_t k = first; k < last; ++k) {
      if (!on(k)) continue;
      const int moving = static_cast<int>(start + k * dir);
      horizontal ? put(moving, from.y) : put(from.x, moving);
    }
    return;
  }
  // This is Bresenham's error form, with dy negative. One iteration can step both axes, which
  // makes a diagonal step.
  const int64_t dx = std::abs(int64_t{to.x} - from.x), dy = -std::abs(int64_t{to.y} - from.y);
  const int sx = from.x < to.x ? 1 : -1, sy = from.y < to.y ? 1 : -1;
  int64_t err = dx + dy;
  int x = from.x, y = from.y;
  // The step count is the pixel index along the line, which drives the dashes. The loop ends on
  // reaching `to` without drawing it. put discards pixels outside the area.
  for (int64_t step = 0; !(x == to.x && y == to.y); ++step) {
    if (on(step)) put(x, y);
    const int64_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

void DrawAveraged(PixelBuffer& dst, const RECT& clip, const PixelBuffer& src, const RECT& srcRect,
                  const RECT& dstRect) {
  const int dw = dstRect.right - dstRect.left, dh = dstRect.bottom - dstRect.top;
  const int sw = srcRect.right - srcRect.left, sh = srcRect.bottom - srcRect.top;
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  const RECT area = Intersect(Intersect(dstRect, clip), dst.Bounds());
  // The source span [first, last) that target pixel i of n covers.
  auto span = [](int i, int n, int start, int length) {
    const int first = start + static_cast<int>(static_cast<int64_t>(i) * length / n);
    const int last = start + static_cast<int>(static_cast<int64_t>(i + 1) * length / n);
    return std::pair<int, int>{first, std::max(last, first + 1)};
  };
  for (int y = area.top; y < area.bottom; ++y) {
    const auto [y0, y1] = span(y - dstRect.top, dh, srcRect.top, sh);
    uint32_t* row = dst.Row(y);
    for (int x = area.left; x < area.right; ++x) {
      const auto [x0, x1] = span(x - dstRect.left, dw, srcRect.left, sw);
      uint64_t sum[3] = {0, 0, 0};
      uint64_t count = 0;
      // Source spans are clamped to the source buffer. If nothing of the span remains, the target
      // pixel is left unchanged.
      for (int sy = std::max(y0, 0); sy < std::min(y1, src.height); ++sy) {
        const uint32_t* srow = src.Row(sy);
        for (int sx = std::max(x0, 0); sx < std::min(x1, src.width); ++sx) {
          // Only the low three bytes are averaged; source alpha is ignored.
          for (int c = 0; c < 3; ++c) sum[c] += (srow[sx] >> (8 * c)) & 0xFF;
          ++count;
        }
      }
      if (count == 0) continue;
      uint32_t p = 0xFF000000u;
      // The mean is rounded: sum 5 over count 2 gives 3. The result is always opaque.
      for (int c = 0; c < 3; ++c) p |= static_cast<uint32_t>((sum[c] + count / 2) / count) << (8 * c);
      row[x] = p;
    }
  }
}

void DrawScaled(PixelBuffer& dst, const RECT& clip, const PixelBuffer& src, const RECT& srcRect, const RECT& dstRect,
                bool over) {
  int dw = dstRect.right - dstRect.left, dh = dstRect.bottom - dstRect.top;
  int sw = srcRect.right - srcRect.left, sh = srcRect.bottom - srcRect.top;
  // Only zero sizes are rejected. A negative width or height maps mirrored: with dw -8 from left 8
  // and sw 4, x 0 samples source column 3 and x 7 samples column 0.
  if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return;
  RECT area = Intersect(Intersect(Normalized(dstRect), clip), dst.Bounds());
  for (int y = area.top; y < area.bottom; ++y) {
    // The source pixel under this target pixel's centre.
    int sy = srcRect.top + static_cast<int>(std::floor((y - dstRect.top + 0.5) * sh / dh));
    // Rows and columns that fall outside the source leave the target pixel untouched.
    if (sy < 0 || sy >= src.height) continue;
    uint32_t* row = dst.Row(y);
    const uint32_t* srow = src.Row(sy);
    for (int x = area.left; x < area.right; ++x) {
      int sx = srcRect.left + static_cast<int>(std::floor((x - dstRect.left + 0.5) * sw / dw));
      if (sx < 0 || sx >= src.width) continue;
      uint32_t p = srow[sx];
      // Without `over`, the source pixel is copied and its alpha forced opaque.
      row[x] = over ? BlendOver(row[x], p) : (p | 0xFF000000u);
    }
  }
}

}  // namespace gdi::detail
