/*
 * Measures and draws page text for the render passes. TextMeasures keeps one entry per font, with
 * its text widths, line height and ascent, and fills each value the first time it is asked for. A
 * Slot held by the caller stores the generation and index of its font's entry, so lookups skip
 * font comparison until the font changes or the cache is cleared. PageCanvas holds the font,
 * colour and pen, measures through TextMeasures, and hands shapes to the display list only when it
 * has one.
 */
#include "html/PageCanvas.h"

#include <algorithm>
#include <cmath>

namespace kvctl2::html {

namespace {

// A line break inside a text (a lone CR in a word) is drawn as a blank:
// printing never leaves the line.
std::string_view OneLine(std::string_view text, std::string& buffer) {
  // Fast path: a text without CR or LF is returned as it is. Otherwise the result points into
  // `buffer`, which must outlive its use.
  if (std::none_of(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; })) return text;
  buffer.assign(text);
  for (char& c : buffer) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return buffer;
}

bool Invisible(std::string_view text, const gdi::SurfaceFont& font) {
  // A run of blanks with no underline or strikethrough leaves no ink, so Print does not record it,
  // though the pen still moves.
  return text.find_first_not_of(' ') == std::string_view::npos && !font.Underline && !font.Strikethrough;
}

// The surface in the font, to measure something.
gdi::DrawingSurface& InFont(gdi::DrawingSurface& surface, const gdi::SurfaceFont& font) {
  // Setting the font costs more than comparing it, so the surface only takes a font that differs
  // from its own.
  if (!(surface.Font() == font)) surface.SetFont(font);
  return surface;
}

}  // namespace

TextMeasures::FontMeasures& TextMeasures::For(const gdi::SurfaceFont& font, Slot& slot) {
  const gdi::FontBackend* backend = &gdi::CurrentFontBackend();
  // A new font backend makes every measure stale. Clear also bumps the generation, which
  // invalidates every caller's slot.
  if (backend != m_backend) {
    Clear();
    m_backend = backend;
  }
  // A slot from the current generation still points at its font's entry.
  if (slot.Generation == m_generation) return m_fonts[slot.Index];
  // Repeated asks for the same font skip the search. When the font is new, `known - begin` equals
  // the old size, for example 3, which becomes the new entry's index after push_back.
  if (m_last >= m_fonts.size() || !(m_fonts[m_last].Font == font)) {
    const auto known =
        std::find_if(m_fonts.begin(), m_fonts.end(), [&](const FontMeasures& m) { return m.Font == font; });
    m_last = static_cast<size_t>(known - m_fonts.begin());
    if (known == m_fonts.end()) m_fonts.push_back(FontMeasures{font, {}, -1, -1, -1});
  }
  slot = {m_generation, m_last};
  return m_fonts[m_last];
}

double TextMeasures::Width(gdi::DrawingSurface& surface, const gdi::SurfaceFont& font, std::string_view text,
                           Slot& slot) {
  FontMeasures& measures = For(font, slot);
  const bool blank = text.size() == 1 && text[0] == ' ';
  if (blank && measures.BlankWidth >= 0) return measures.BlankWidth;
  const auto found = measures.Widths.find(text);
  if (found != measures.Widths.end()) return found->second;
  const double width = InFont(surface, font).TextWidth(text);
  // The key is copied once. Later lookups hash the string_view through the transparent TextHash.
  measures.Widths.emplace(std::string(text), width);
  if (blank) measures.BlankWidth = width;
  return width;
}

double TextMeasures::LineHeight(gdi::DrawingSurface& surface, const gdi::SurfaceFont& font, Slot& slot) {
  FontMeasures& measures = For(font, slot);
  if (measures.LineHeight < 0) measures.LineHeight = InFont(surface, font).TextHeight("X");
  return measures.LineHeight;
}

double TextMeasures::Ascent(gdi::DrawingSurface& surface, const gdi::SurfaceFont& font, Slot& slot) {
  FontMeasures& measures = For(font, slot);
  if (measures.Ascent < 0) {
    // The backend reports ascent in pixels, which is converted to the surface's user scale.
    const gdi::TEXTMETRIC tm = gdi::CurrentFontBackend().Metrics(gdi::ToLogFont(font));
    measures.Ascent = surface.ScaleY(tm.tmAscent, gdi::vbPixels, gdi::vbUser);
  }
  return measures.Ascent;
}

void TextMeasures::Clear() {
  m_fonts.clear();
  m_last = 0;
  // Generations start at 1 and a default Slot holds 0, so a fresh slot never matches.
  ++m_generation;
}

PageCanvas::PageCanvas(gdi::DrawingSurface& metrics, TextMeasures& measures, PageDisplayList* record)
    : m_metrics(metrics), m_font(metrics.Font()), m_measures(measures), m_record(record) {}

void PageCanvas::Cls() {
  m_currentX = 0;
  m_currentY = 0;
}

double PageCanvas::TextWidth(std::string_view text) {
  std::string buffer;
  return m_measures.Width(m_metrics, m_font, OneLine(text, buffer), m_slot);
}

double PageCanvas::TextHeight() { return m_measures.LineHeight(m_metrics, m_font, m_slot); }
double PageCanvas::TextAscent() { return m_measures.Ascent(m_metrics, m_font, m_slot); }

void PageCanvas::Print(std::string_view text) {
  std::string buffer;
  const std::string_view line = OneLine(text, buffer);
  const double width = m_measures.Width(m_metrics, m_font, line, m_slot);
  if (m_record && !Invisible(line, Font())) {
    const int64_t x = std::lround(m_currentX), y = std::lround(m_currentY);
    m_record->Text(x, y, std::lround(width), std::lround(TextHeight()), std::string(line), m_record->FontIndex(Font()),
                   m_foreColor, m_colorLink, PageDisplayList::kNoClipLeft, PageDisplayList::kNoClipRight);
  }
  // The unrounded width is added, so rounding errors do not pile up along a line.
  m_currentX += width;
}

void PageCanvas::Line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t color) {
  if (m_record) m_record->Line(x1, y1, x2, y2, color);
  m_currentX = static_cast<double>(x2);
  m_currentY = static_cast<double>(y2);
}

void PageCanvas::Fill(int64_t left, int64_t top, int64_t right, int64_t bottom, uint32_t color) {
  if (m_record) m_record->Fill(left, top, right, bottom, color);
  m_currentX = static_cast<double>(right);
  m_currentY = static_cast<double>(bottom);
}

void PageCanvas::PaintPicture(const com::StdPicturePtr& picture, int64_t x, int64_t y, int64_t width, int64_t height) {
  // Unlike Line and Fill, a picture leaves the pen where it was.
  if (m_record) m_record->Picture(picture, x, y, width, height);
}

}  // namespace kvctl2::html
