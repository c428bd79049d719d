// The page as the render pass sees it: the page picture's font, colour
// and pen, its text measures, and drawing onto it. Text is measured on a
// surface of the page's width, each text in each font once per document
// (TextMeasures, kept by the control across its passes); the drawing pass
// records what it draws into a display list, the measuring pass draws
// nothing. The canvas keeps its font itself and gives it to the surface
// only to measure a text not measured before: inline tags change the font
// far more often than a new word needs measuring.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "com/StdPicture.h"
#include "gdi/DrawingSurface.h"
#include "gdi/FontBackend.h"
#include "html/PageDisplayList.h"

namespace kvctl2::html {

// Widths and line heights of texts, by font. Valid for one font backend;
// the control empties it with each new document.
class TextMeasures {
 public:
  // Where a caller keeps the measures of the font it measures in, so that
  // they are found without comparing fonts until its font changes.
  struct Slot {
    uint64_t Generation = 0;  // 0: not found yet
    size_t Index = 0;
  };
  // In `font`, which `surface` takes when something has to be measured.
  double Width(gdi::DrawingSurface& surface, const gdi::SurfaceFont& font, std::string_view text, Slot& slot);
  double LineHeight(gdi::DrawingSurface& surface, const gdi::SurfaceFont& font, Slot& slot);
  // From the top of a line of text down to its base line.
  double Ascent(gdi::DrawingSurface& surface, const gdi::SurfaceFont& font, Slot& slot);
  void Clear();

 private:
  // Looked up by the text as it stands, without a copy.
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  struct FontMeasures {
    gdi::SurfaceFont Font;
    std::unordered_map<std::string, double, TextHash, std::equal_to<>> Widths;
    double LineHeight = -1;
    double BlankWidth = -1;  // " ", measured between most words
    double Ascent = -1;
  };
  FontMeasures& For(const gdi::SurfaceFont& font, Slot& slot);

  std::vector<FontMeasures> m_fonts;
  size_t m_last = 0;
  uint64_t m_generation = 1;  // changes whenever m_fonts loses entries
  const gdi::FontBackend* m_backend = nullptr;
};

class PageCanvas {
 public:
  // `metrics` is a surface of the page's width in pixels; `record` the
  // display list of a drawing pass (null for a measuring pass).
  PageCanvas(gdi::DrawingSurface& metrics, TextMeasures& measures, PageDisplayList* record);

  bool Drawing() const { return m_record != nullptr; }
  PageDisplayList* Record() { return m_record; }

  // The page.
  double ScaleWidth() const { return m_metrics.ScaleWidth(); }
  double ScaleX(double value, int fromMode, int toMode) const { return m_metrics.ScaleX(value, fromMode, toMode); }
  double ScaleY(double value, int fromMode, int toMode) const { return m_metrics.ScaleY(value, fromMode, toMode); }
  uint32_t BackColor() const { return m_backColor; }
  void SetBackColor(uint32_t color) { m_backColor = color; }
  void Cls();

  // Font and colour. A font size the platform refuses raises 380 and
  // leaves the font as it was. The colour of a link's text remembers the
  // link (its element index).
  const gdi::SurfaceFont& Font() const { return m_font; }
  void SetFont(const gdi::SurfaceFont& font) {
    gdi::CheckFontSize(font.Size);
    Change(m_font, font);
  }
  void SetFontName(std::string_view name) { Change(m_font.Name, std::string(name)); }
  void SetFontSize(double points) {
    gdi::CheckFontSize(points);
    Change(m_font.Size, points);
  }
  void SetFontBold(bool value) { Change(m_font.Bold, value); }
  void SetFontItalic(bool value) { Change(m_font.Italic, value); }
  void SetFontUnderline(bool value) { Change(m_font.Underline, value); }
  uint32_t ForeColor() const { return m_foreColor; }
  int32_t ColorLink() const { return m_colorLink; }
  void SetForeColor(uint32_t color, int32_t link = PageDisplayList::kNoLink) {
    m_foreColor = color;
    m_colorLink = link;
  }

  // Text in the current font: one line (line breaks count as blanks).
  double TextWidth(std::string_view text);
  double TextHeight();
  double TextAscent();

  // The pen.
  double CurrentX() const { return m_currentX; }
  double CurrentY() const { return m_currentY; }
  void SetCurrentX(double x) { m_currentX = x; }
  void SetCurrentY(double y) { m_currentY = y; }

  // Drawing. Print draws one line at the pen in the current font and
  // colour over the page and moves the pen on by its width; the pen's y
  // stays. Line and Fill draw in the given colour, both ends included,
  // and move the pen to the second point.
  void Print(std::string_view text);
  void Line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t color);
  void Fill(int64_t left, int64_t top, int64_t right, int64_t bottom, uint32_t color);
  void PaintPicture(const com::StdPicturePtr& picture, int64_t x, int64_t y, int64_t width, int64_t height);

 private:
  // A part of the font takes a new value; the measures of another font
  // are looked up anew.
  template <typename T>
  void Change(T& part, T value) {
    if (part == value) return;
    part = std::move(value);
    m_slot = {};
  }

  gdi::DrawingSurface& m_metrics;
  gdi::SurfaceFont m_font;
  TextMeasures& m_measures;
  TextMeasures::Slot m_slot;  // of the current font
  PageDisplayList* m_record;
  uint32_t m_backColor = 0;
  uint32_t m_foreColor = 0;
  int32_t m_colorLink = PageDisplayList::kNoLink;
  double m_currentX = 0;
  double m_currentY = 0;
};

}  // namespace kvctl2::html
