/*
 * Implements text drawing and measuring for device contexts. Each call looks up its DC with FindDc
 * and fails on an unknown handle. It takes font metrics and widths from the current font backend
 * through a LineMeasure. DrawTextA lays the text out into lines, aligns them and hands each to
 * PaintLine, while TextOutA paints a single unwrapped line. PaintLine draws the background, the
 * glyph pieces and the underline and strike-out bars in the DC's text colour.
 */
#include "gdi/Text.h"

#include <algorithm>

#include "gdi/Canvas.h"
#include "gdi/FontBackend.h"
#include "gdi/ObjectTable.h"
#include "gdi/TextLayout.h"

namespace gdi {

using namespace detail;

namespace {

std::string_view Cut(std::string_view text, int count) {
  // A negative count, or one at least the text's length, keeps the whole text. For example,
  // "Hello" with 3 gives "Hel".
  return count >= 0 && static_cast<size_t>(count) < text.size() ? text.substr(0, static_cast<size_t>(count)) : text;
}

// Builds the font part of a recorded drawing call, naming only the attributes that are set.
std::string FontText(const LOGFONT& f) {
  return "font='" + f.lfFaceName + "' h=" + std::to_string(f.lfHeight) + (f.lfWeight >= FW_BOLD ? " bold" : "") +
         (f.lfItalic ? " italic" : "") + (f.lfUnderline ? " underline" : "");
}

// Draws one line of text at (x, top): background when the DC is opaque,
// the glyphs, the font's underline and strike-out, and the access-key
// underline at [ulX, ulX + ulWidth).
void PaintLine(DcObj& dc, const RECT& clip, const LineMeasure& measure, const TEXTMETRIC& tm, int lineHeight, int x,
               int top, const std::string& text, int width, int ulX, int ulWidth) {
  const LOGFONT& font = dc.state.font->font;
  COLORREF color = dc.state.textColor;
  Canvas canvas(dc.Target(), clip);
  // The opaque background spans the line's full given width and height, behind the glyphs.
  if (dc.state.bkMode == OPAQUE) canvas.FillRect(RECT{x, top, x + width, top + lineHeight}, dc.state.bkColor);
  FontBackend& backend = CurrentFontBackend();
  // Each non-empty piece is drawn at its offset from x, as measure reports it.
  for (auto& [offset, piece] : measure.Pieces(text))
    if (!piece.empty()) backend.DrawString(canvas, font, x + offset, top, piece, color);
  // The bar thickness is a sixteenth of the cell height, at least 1. For example, tmHeight 13
  // gives 1 and tmHeight 32 gives 2.
  int thickness = std::max(1, tm.tmHeight / 16);
  // The underline sits one pixel below the baseline, but never so low that it leaves the cell.
  int underlineY = std::min(top + tm.tmAscent + 1, top + tm.tmHeight - thickness);
  if (font.lfUnderline) canvas.FillRect(RECT{x, underlineY, x + width, underlineY + thickness}, color);
  if (ulWidth > 0) canvas.FillRect(RECT{x + ulX, underlineY, x + ulX + ulWidth, underlineY + thickness}, color);
  if (font.lfStrikeOut) {
    // The strike-out bar lies two thirds of the ascent below the top.
    int y = top + tm.tmAscent * 2 / 3;
    canvas.FillRect(RECT{x, y, x + width, y + thickness}, color);
  }
}

}  // namespace

int DrawTextA(HDC hdc, std::string_view text, int count, RECT* rect, uint32_t format) {
  auto dc = FindDc(hdc);
  // An unknown DC or a null rect returns 0.
  if (!dc || rect == nullptr) return 0;
  text = Cut(text, count);
  const LOGFONT& font = dc->state.font->font;
  FontBackend& backend = CurrentFontBackend();
  TEXTMETRIC tm = backend.Metrics(font);
  int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
  // A tab stop is 8 average characters; for example, an average of 6 gives 48. Without
  // DT_EXPANDTABS the tab width passed is 0.
  int tabWidth = (format & DT_EXPANDTABS) ? 8 * std::max(1, tm.tmAveCharWidth) : 0;
  LineMeasure measure(backend, font, tabWidth);
  int width = rect->right - rect->left;
  std::vector<TextLine> lines = LayoutText(measure, text, width, format);
  int textHeight = static_cast<int>(lines.size()) * lineHeight;

  // DT_CALCRECT only measures: it widens or narrows rect to the widest line and the total height,
  // and nothing is drawn or recorded.
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const TextLine& line : lines) widest = std::max(widest, line.width);
    rect->right = rect->left + widest;
    rect->bottom = rect->top + textHeight;
    return textHeight;
  }

  dc->Record("DrawText '" + std::string(text) + "' " + RectText(*rect) + " flags=" + HexText(format) + " " +
             ColorText(dc->state.textColor) + " " + FontText(font));
  int y = rect->top;
  bool single = (format & DT_SINGLELINE) != 0;
  // For example, a rect 30 high with a 13-pixel line starts at y = 8.
  if (single && (format & DT_VCENTER))
    y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
  else if (single && (format & DT_BOTTOM))
    y = rect->bottom - lineHeight;
  RECT clip = (format & DT_NOCLIP) ? dc->ClipRect() : Intersect(dc->ClipRect(), Normalized(*rect));
  for (const TextLine& line : lines) {
    int x = rect->left;
    // A line wider than the rect gives a negative offset, so it overhangs both sides equally.
    if (format & DT_CENTER)
      x = rect->left + (width - line.width) / 2;
    else if (format & DT_RIGHT)
      x = rect->right - line.width;
    PaintLine(*dc, clip, measure, tm, lineHeight, x, y, line.text, line.width, line.underlineX, line.underlineWidth);
    y += lineHeight;
  }
  // For single-line vertical placement, the result is the distance from rect->top to the bottom of
  // the line, which is 21 in the example above.
  if (single && (format & (DT_VCENTER | DT_BOTTOM))) return y - rect->top;
  return textHeight;
}

bool TextOutA(HDC hdc, int x, int y, std::string_view text, int count) {
  auto dc = FindDc(hdc);
  if (!dc) return false;
  text = Cut(text, count);
  const LOGFONT& font = dc->state.font->font;
  FontBackend& backend = CurrentFontBackend();
  TEXTMETRIC tm = backend.Metrics(font);
  LineMeasure measure(backend, font, 0);
  if (dc->recording)
    dc->Record("TextOut '" + std::string(text) + "' " + std::to_string(x) + "," + std::to_string(y) + " " +
               ColorText(dc->state.textColor) + " " + FontText(font));
  std::string line(text);
  // The width is needed only for a background, an underline or a strike-out.
  const bool widthNeeded = dc->state.bkMode == OPAQUE || font.lfUnderline || font.lfStrikeOut;
  // The line height is the font's cell height. A width of 0 is passed when nothing needs the
  // measurement, and no access-key underline is drawn.
  PaintLine(*dc, dc->ClipRect(), measure, tm, tm.tmHeight, x, y, line, widthNeeded ? measure.Width(line) : 0, 0, 0);
  return true;
}

bool GetTextExtentPoint32A(HDC hdc, std::string_view text, int count, SIZE* size) {
  auto dc = FindDc(hdc);
  if (!dc || size == nullptr) return false;
  const LOGFONT& font = dc->state.font->font;
  FontBackend& backend = CurrentFontBackend();
  *size = SIZE{backend.TextWidth(font, Cut(text, count)), backend.Metrics(font).tmHeight};
  return true;
}

bool GetTextMetrics(HDC hdc, TEXTMETRIC* metrics) {
  auto dc = FindDc(hdc);
  if (!dc || metrics == nullptr) return false;
  *metrics = CurrentFontBackend().Metrics(dc->state.font->font);
  return true;
}

bool PathCompactPathA(HDC hdc, std::string& path, int width) {
  auto dc = FindDc(hdc);
  if (!dc) return false;
  LineMeasure measure(CurrentFontBackend(), dc->state.font->font, 0);
  bool fits = false;
  // The path is rewritten in place; the result tells whether it fits the width.
  path = PathEllipsis(measure, path, width, &fits);
  return fits;
}

}  // namespace gdi
