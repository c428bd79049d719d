/*
 * Draws the classic 3-D look of the form controls: text with an embossed disabled style, button
 * faces, check and option glyphs, group boxes, arrows, pictures, a window frame and scroll-bar
 * parts. Sizes given in 96-dpi pixels become screen pixels through Scaled. Colours passed in by
 * controls are OLE colours run through OleTranslateColor, while fixed parts use system colours
 * through Sys. Text is drawn and measured with the handle FontFor keeps for each distinct set of
 * font attributes, so measured and drawn sizes agree. Pens and brushes are held in scoped or owned
 * wrappers, and DrawText restores the text colour and background mode it changes.
 */
#include "forms/ControlPainter.h"

#include <algorithm>
#include <cmath>

#include "forms/PainterDetail.h"
#include "gdi/Gdi.h"
#include "gdi/Twips.h"

namespace forms::painter {

using detail::Edge;
using detail::Fill;
using detail::Frame;
using detail::Line;
using detail::Sys;

namespace {

// The drawing layer's font for a font object. Fonts are made once for
// each face, size and style and kept, as lists draw thousands of texts.
gdi::HFONT FontFor(const com::StdFontPtr& font) {
  // One cached font: the attributes it was made from and its handle.
  struct Entry {
    gdi::LOGFONT logFont;
    gdi::HFONT handle;
  };
  // The cache is allocated once and never freed, so handles returned from it stay valid for the
  // rest of the process.
  static auto* cache = new std::vector<Entry>();
  const gdi::LOGFONT wanted = com::ToLogFont(font);
  for (const Entry& e : *cache) {
    const gdi::LOGFONT& f = e.logFont;
    // Only height, weight, italic, underline, strike-out, charset and face name tell entries
    // apart. Other LOGFONT fields produced by ToLogFont are not compared.
    if (f.lfHeight == wanted.lfHeight && f.lfWeight == wanted.lfWeight && f.lfItalic == wanted.lfItalic &&
        f.lfUnderline == wanted.lfUnderline && f.lfStrikeOut == wanted.lfStrikeOut &&
        f.lfCharSet == wanted.lfCharSet && f.lfFaceName == wanted.lfFaceName) {
      // The lookup is a linear scan. The cache grows by one entry for each distinct font and is
      // never trimmed.
      return e.handle;
    }
  }
  cache->push_back(Entry{wanted, gdi::CreateFontIndirect(wanted)});
  return cache->back().handle;
}

// The unscaled check square and the gap before its caption, in pixels. CheckBoxTextRect and
// DrawCheckBox scale both.
constexpr int kCheckBoxSize = 13;
constexpr int kCheckBoxTextGap = 4;

void HLine(gdi::HDC hdc, int x1, int x2, int y, gdi::COLORREF color) { Line(hdc, x1, y, x2, y, color); }

}  // namespace

// Draws text transparently in the cached font. When disabled, the OLE colour is ignored: the text
// is drawn once in the highlight colour one pixel down and right, then in the gray text colour at
// its true place, which gives the embossed look.
void DrawText(gdi::HDC hdc, std::string_view text, const gdi::RECT& rect, uint32_t format, const com::StdFontPtr& font,
              uint32_t oleColor, bool enabled) {
  gdi::ScopedSelect<gdi::HFONT> select(hdc, FontFor(font));
  const int oldMode = gdi::SetBkMode(hdc, gdi::TRANSPARENT);
  gdi::RECT r = rect;
  if (!enabled) {
    gdi::RECT shadow = r;
    gdi::OffsetRect(&shadow, 1, 1);
    const gdi::COLORREF old = gdi::SetTextColor(hdc, Sys(gdi::COLOR_BTNHIGHLIGHT));
    gdi::DrawTextA(hdc, text, -1, &shadow, format);
    gdi::SetTextColor(hdc, Sys(gdi::COLOR_GRAYTEXT));
    gdi::DrawTextA(hdc, text, -1, &r, format);
    gdi::SetTextColor(hdc, old);
  } else {
    const gdi::COLORREF old = gdi::SetTextColor(hdc, gdi::OleTranslateColor(oleColor));
    gdi::DrawTextA(hdc, text, -1, &r, format);
    gdi::SetTextColor(hdc, old);
  }
  gdi::SetBkMode(hdc, oldMode);
}

// Measures with DT_CALCRECT in a new memory DC. A wrapWidth above 0 turns on word wrap at that
// width. A false prefix adds DT_NOPREFIX, so '&' is measured as a character.
gdi::SIZE MeasureText(std::string_view text, const com::StdFontPtr& font, int wrapWidth, bool prefix) {
  gdi::OwnedDC dc(gdi::CreateCompatibleDC());
  gdi::ScopedSelect<gdi::HFONT> select(dc.Get(), FontFor(font));
  gdi::RECT r{0, 0, std::max(wrapWidth, 0), 0};
  uint32_t format = gdi::DT_CALCRECT | (prefix ? 0u : gdi::DT_NOPREFIX);
  if (wrapWidth > 0) format |= gdi::DT_WORDBREAK;
  // For empty text the width is the wrap width or 0, and the height is one line of the font, so an
  // empty caption still reserves a line.
  if (text.empty()) {
    gdi::TEXTMETRIC tm;
    gdi::GetTextMetrics(dc.Get(), &tm);
    return gdi::SIZE{wrapWidth > 0 ? wrapWidth : 0, tm.tmHeight};
  }
  gdi::DrawTextA(dc.Get(), text, -1, &r, format);
  return gdi::SIZE{r.right - r.left, r.bottom - r.top};
}

// Returns the x offset of each character boundary in UTF-8 text. offsets[0] is 0, followed by one
// entry per code point, skipping continuation bytes (10xxxxxx). For example, "aé" (3 bytes) gives
// offsets for prefix lengths 0, 1 and 3, so three entries.
std::vector<int> CharOffsets(std::string_view text, const com::StdFontPtr& font) {
  gdi::OwnedDC dc(gdi::CreateCompatibleDC());
  gdi::ScopedSelect<gdi::HFONT> select(dc.Get(), FontFor(font));
  std::vector<int> offsets{0};
  for (size_t i = 1; i <= text.size(); ++i) {
    if (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    gdi::SIZE size;
    // Each offset is the extent of the whole prefix, not a sum of single-character widths.
    gdi::GetTextExtentPoint32A(dc.Get(), text, static_cast<int>(i), &size);
    offsets.push_back(size.cx);
  }
  return offsets;
}

// The empty string takes MeasureText's empty branch, which returns the font's tmHeight.
int LineHeight(const com::StdFontPtr& font) { return MeasureText("", font, 0, false).cy; }

// Fills with the back colour. A default button then gets a one-pixel dark frame and the rest is
// drawn inside it. A pressed button gets a flat shadow frame instead of the raised edge, and its
// caption shifts one pixel down and right.
void DrawButton(gdi::HDC hdc, const gdi::RECT& rect, std::string_view caption, const com::StdFontPtr& font,
                uint32_t foreColor, uint32_t backColor, bool enabled, bool isDefault, bool pressed, bool focused) {
  gdi::RECT r = rect;
  Fill(hdc, r, gdi::OleTranslateColor(backColor));
  if (isDefault) {
    gdi::OwnedBrush black(gdi::CreateSolidBrush(Sys(gdi::COLOR_3DDKSHADOW)));
    gdi::FrameRect(hdc, r, black.Get());
    gdi::InflateRect(&r, -1, -1);
  }
  if (pressed) {
    gdi::OwnedBrush shadow(gdi::CreateSolidBrush(Sys(gdi::COLOR_BTNSHADOW)));
    gdi::FrameRect(hdc, r, shadow.Get());
  } else {
    gdi::RECT edge = r;
    gdi::DrawEdge(hdc, &edge, gdi::EDGE_RAISED, gdi::BF_RECT);
  }
  gdi::RECT text = r;
  gdi::InflateRect(&text, -3, -3);
  if (pressed) gdi::OffsetRect(&text, 1, 1);
  DrawText(hdc, caption, text, gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE, font, foreColor, enabled);
  if (focused) {
    // The focus rectangle comes from the outer rect, not from the shrunken r, so its position is
    // the same with or without the default frame.
    DrawFocusRect(hdc, ButtonFocusRect(rect, isDefault));
  }
}

// One pixel inside the raised edge (and the default button's black frame):
// the dotted frame then leaves the whole line of a dialog font, access-key
// underline and descenders included, free on a button of 23 pixels or more.
gdi::RECT ButtonFocusRect(const gdi::RECT& rect, bool) {
  // Four pixels in on each side, so a 75 x 23 button gives a 67 x 15 focus frame.
  gdi::RECT focus = rect;
  gdi::InflateRect(&focus, -4, -4);
  return focus;
}

// Scales 96-dpi pixels to the screen with rounding. At 120 dpi, 13 becomes lround(16.25) = 16.
int Scaled(int pixels) { return static_cast<int>(std::lround(pixels * gdi::ScreenDpi() / 96.0)); }

gdi::RECT CheckBoxTextRect(const gdi::RECT& rect) {
  // The text starts after the scaled box and gap: 13 + 4 = 17 pixels from the left at 96 dpi.
  return gdi::RECT{rect.left + Scaled(kCheckBoxSize) + Scaled(kCheckBoxTextGap), rect.top, rect.right, rect.bottom};
}

void DrawFocusRect(gdi::HDC hdc, const gdi::RECT& rect) {
  // Every other pixel, starting at the corner, as the platform draws it.
  const gdi::COLORREF color = Sys(gdi::COLOR_BTNTEXT);
  // Dots fall on even offsets from the top-left corner. The bottom and right lines use the last
  // row and column inside the rect, because RECT right and bottom are exclusive.
  for (int x = rect.left; x < rect.right; x += 2) {
    gdi::SetPixel(hdc, x, rect.top, color);
    gdi::SetPixel(hdc, x, rect.bottom - 1, color);
  }
  for (int y = rect.top; y < rect.bottom; y += 2) {
    gdi::SetPixel(hdc, rect.left, y, color);
    gdi::SetPixel(hdc, rect.right - 1, y, color);
  }
}

void FillSolid(gdi::HDC hdc, const gdi::RECT& rect, uint32_t oleColor) {
  Fill(hdc, rect, gdi::OleTranslateColor(oleColor));
}

// A disabled field uses the button face colour whatever backColor is. The returned rect lies 2
// pixels in, inside the sunken border, ready for content.
gdi::RECT DrawField(gdi::HDC hdc, const gdi::RECT& rect, uint32_t backColor, bool enabled) {
  Fill(hdc, rect, enabled ? gdi::OleTranslateColor(backColor) : Sys(gdi::COLOR_BTNFACE));
  DrawSunkenBorder(hdc, rect);
  gdi::RECT inner = rect;
  gdi::InflateRect(&inner, -2, -2);
  return inner;
}

void DrawOptionButton(gdi::HDC hdc, int x, int y, bool value, bool enabled, bool pressed) {
  // The 12 x 12 circle: an outer and an inner ring, shadowed on the upper
  // left half and lit on the lower right one, around the field.
  static constexpr const char* kRings[12] = {
      "....oooo....", "..ooiiiioo..", ".oiiffffiio.", ".oiffffffio.", "oiffffffffio", "oiffffffffio",
      "oiffffffffio", "oiffffffffio", ".oiffffffio.", ".oiiffffiio.", "..ooiiiioo..", "....oooo....",
  };
  // The field inside the rings shows the window colour only when the button is enabled and not
  // pressed.
  const gdi::COLORREF field = enabled && !pressed ? Sys(gdi::COLOR_WINDOW) : Sys(gdi::COLOR_BTNFACE);
  for (int row = 0; row < 12; ++row) {
    for (int col = 0; col < 12; ++col) {
      const char c = kRings[row][col];
      if (c == '.') continue;
      // row + col < 11 picks the cells above the anti-diagonal, so both rings are dark on the
      // upper left and light on the lower right.
      const bool upperLeft = row + col < 11;
      gdi::COLORREF color = field;
      if (c == 'o') color = upperLeft ? Sys(gdi::COLOR_BTNSHADOW) : Sys(gdi::COLOR_BTNHIGHLIGHT);
      if (c == 'i') color = upperLeft ? Sys(gdi::COLOR_3DDKSHADOW) : Sys(gdi::COLOR_3DLIGHT);
      // Each pattern cell becomes a block from Scaled(col) to Scaled(col + 1), so the circle grows
      // with DPI and leaves no gaps between cells.
      Fill(hdc, gdi::RECT{x + Scaled(col), y + Scaled(row), x + Scaled(col + 1), y + Scaled(row + 1)}, color);
    }
  }
  if (!value) return;
  const gdi::COLORREF dot = enabled ? Sys(gdi::COLOR_WINDOWTEXT) : Sys(gdi::COLOR_GRAYTEXT);
  // Two overlapping rectangles, 2 x 4 and 4 x 2 cells, form the dot in the centre of the 12 x 12
  // grid.
  Fill(hdc, gdi::RECT{x + Scaled(5), y + Scaled(4), x + Scaled(7), y + Scaled(8)}, dot);
  Fill(hdc, gdi::RECT{x + Scaled(4), y + Scaled(5), x + Scaled(8), y + Scaled(7)}, dot);
}

void DrawGroupBox(gdi::HDC hdc, const gdi::RECT& rect, std::string_view caption, const com::StdFontPtr& font,
                  uint32_t foreColor, uint32_t backColor, bool enabled) {
  // An empty caption is measured as "X", so the etched line still sits half a text line down.
  const gdi::SIZE text = MeasureText(caption.empty() ? std::string_view("X") : caption, font, 0, true);
  const int lineY = rect.top + text.cy / 2;
  Edge(hdc, gdi::RECT{rect.left, lineY, rect.right, rect.bottom}, gdi::EDGE_ETCHED);
  if (caption.empty()) return;
  // The label starts 6 pixels in and is filled with the back colour to break the line behind the
  // text. Its right edge is capped 6 pixels before the box's right edge, and the text is
  // ellipsised to fit.
  const gdi::RECT label{rect.left + 6, rect.top, std::min<int>(rect.right - 6, rect.left + 10 + text.cx),
                        rect.top + text.cy};
  Fill(hdc, label, gdi::OleTranslateColor(backColor));
  DrawText(hdc, caption, gdi::RECT{label.left + 2, label.top, label.right, label.bottom},
           gdi::DT_LEFT | gdi::DT_SINGLELINE | gdi::DT_END_ELLIPSIS, font, foreColor, enabled);
}

void DrawArrow(gdi::HDC hdc, const gdi::RECT& rect, ArrowDirection direction, bool enabled, int size, uint32_t color) {
  // A square twice the triangle's base, so the glyph has `size` rows.
  const int side = 2 * (2 * size - 1) + 1;
  const int cx = (rect.left + rect.right) / 2;
  const int cy = (rect.top + rect.bottom) / 2;
  gdi::RECT glyph{cx - side / 2, cy - side / 2, cx - side / 2 + side, cy - side / 2 + side};
  // A disabled arrow gets a highlight copy one pixel down and right under the gray one, as
  // disabled text does.
  if (!enabled) {
    gdi::RECT highlight = glyph;
    gdi::OffsetRect(&highlight, 1, 1);
    detail::FillArrowGlyph(hdc, highlight, direction, Sys(gdi::COLOR_BTNHIGHLIGHT));
  }
  detail::FillArrowGlyph(hdc, glyph, direction, enabled ? gdi::OleTranslateColor(color) : Sys(gdi::COLOR_GRAYTEXT));
}

void DrawDropButton(gdi::HDC hdc, const gdi::RECT& rect, bool pressed, bool enabled) {
  Fill(hdc, rect, Sys(gdi::COLOR_BTNFACE));
  if (pressed) {
    Frame(hdc, rect, Sys(gdi::COLOR_BTNSHADOW));
  } else {
    Edge(hdc, rect, gdi::EDGE_RAISED);
  }
  gdi::RECT arrow = rect;
  // The arrow follows the pressed face one pixel down and right.
  if (pressed) gdi::OffsetRect(&arrow, 1, 1);
  DrawArrow(hdc, arrow, ArrowDirection::Down, enabled);
}

// Centres the picture in rect and may overflow rect when the picture is larger. With scaled set,
// it stretches only when the scaled size differs from the pixel size. A disabled picture is drawn
// through DrawStateA in its disabled style at the computed size, as an icon or a bitmap according
// to its Type.
void DrawPicture(gdi::HDC hdc, const gdi::RECT& rect, const com::StdPicturePtr& picture, bool enabled, bool scaled) {
  if (!picture || picture->IsEmpty()) return;
  const int w = scaled ? Scaled(picture->PixelWidth()) : picture->PixelWidth();
  const int h = scaled ? Scaled(picture->PixelHeight()) : picture->PixelHeight();
  const int x = rect.left + (rect.right - rect.left - w) / 2;
  const int y = rect.top + (rect.bottom - rect.top - h) / 2;
  if (enabled && scaled && (w != picture->PixelWidth() || h != picture->PixelHeight())) {
    picture->Render(hdc, x, y, w, h);
  } else if (enabled) {
    picture->Render(hdc, x, y);
  } else if (picture->Type() == com::vbPicTypeIcon) {
    gdi::DrawStateA(hdc, gdi::HBRUSH{}, picture->Icon(), x, y, w, h, gdi::DST_ICON | gdi::DSS_DISABLED);
  } else {
    gdi::DrawStateA(hdc, gdi::HBRUSH{}, picture->Bitmap(), x, y, w, h, gdi::DST_BITMAP | gdi::DSS_DISABLED);
  }
}

// Returns a new font object on each call.
com::StdFontPtr DefaultFont() { return com::StdFont::Create("Tahoma", 8); }

// A value of 0 draws only the box. A value of 2, or a disabled box, draws the mark in the gray
// text colour; any other value draws it in the window text colour.
void DrawCheckBox(gdi::HDC hdc, int x, int y, int16_t value, bool enabled, bool pressed) {
  gdi::RECT box{x, y, x + Scaled(kCheckBoxSize), y + Scaled(kCheckBoxSize)};
  Fill(hdc, box, enabled && !pressed ? Sys(gdi::COLOR_WINDOW) : Sys(gdi::COLOR_BTNFACE));
  gdi::RECT edge = box;
  gdi::DrawEdge(hdc, &edge, gdi::EDGE_SUNKEN, gdi::BF_RECT);
  if (value == 0) return;
  const gdi::COLORREF mark = (value == 2 || !enabled) ? Sys(gdi::COLOR_GRAYTEXT) : Sys(gdi::COLOR_WINDOWTEXT);
  // The classic check mark: three pixels thick, from (3,5) down to (5,7)
  // and up to (9,3) inside the box.
  gdi::OwnedPen pen(gdi::CreatePen(gdi::PS_SOLID, 1, mark));
  gdi::ScopedSelect<gdi::HPEN> select(hdc, pen.Get());
  // The mark is drawn Scaled(3) times, one pixel lower each time, to make it thick.
  for (int d = 0; d < Scaled(3); ++d) {
    gdi::MoveToEx(hdc, x + Scaled(3), y + Scaled(5) + d);
    gdi::LineTo(hdc, x + Scaled(5), y + Scaled(7) + d);
    gdi::LineTo(hdc, x + Scaled(10), y + Scaled(2) + d);
  }
}

void DrawBoxCaption(gdi::HDC hdc, int textLeft, const gdi::RECT& rect, std::string_view caption,
                    const com::StdFontPtr& font, uint32_t foreColor, bool enabled, bool focused) {
  // The wrap width is the space right of textLeft, kept at 1 or more so MeasureText always wraps
  // (0 would mean no wrap).
  const int width = std::max(1, static_cast<int>(rect.right - textLeft));
  const gdi::SIZE text = MeasureText(caption, font, width, true);
  // Centred vertically. If the wrapped text is taller than the rect, it starts at the top.
  const int top = rect.top + std::max(0, static_cast<int>(rect.bottom - rect.top - text.cy) / 2);
  DrawText(hdc, caption, gdi::RECT{textLeft, top, rect.right, top + text.cy}, gdi::DT_LEFT | gdi::DT_WORDBREAK, font,
           foreColor, enabled);
  if (focused && !caption.empty()) {
    // The focus frame hugs the text: one pixel to the left, two to the right and one below, capped
    // at the rect's right edge. It is drawn only when there is a caption.
    DrawFocusRect(hdc, gdi::RECT{textLeft - 1, top, std::min<int>(rect.right, textLeft + text.cx + 2), top + text.cy + 1});
  }
}

void DrawSunkenBorder(gdi::HDC hdc, const gdi::RECT& rect) {
  gdi::RECT edge = rect;
  gdi::DrawEdge(hdc, &edge, gdi::EDGE_SUNKEN, gdi::BF_RECT);
}

void DrawWindowFrame(gdi::HDC hdc, int width, int height, int border, int caption, std::string_view text,
                     const com::StdPicturePtr& icon, bool controlBox, bool minButton, bool maxButton, bool active,
                     bool closeEnabled) {
  // A window with neither border nor caption has no frame to draw.
  if (border <= 0 && caption <= 0) return;
  gdi::RECT all{0, 0, width, height};
  // Face colour between the edge and the client area.
  Fill(hdc, gdi::RECT{0, 0, width, border + caption}, Sys(gdi::COLOR_BTNFACE));
  Fill(hdc, gdi::RECT{0, 0, border, height}, Sys(gdi::COLOR_BTNFACE));
  Fill(hdc, gdi::RECT{width - border, 0, width, height}, Sys(gdi::COLOR_BTNFACE));
  Fill(hdc, gdi::RECT{0, height - border, width, height}, Sys(gdi::COLOR_BTNFACE));
  gdi::RECT edge = all;
  gdi::DrawEdge(hdc, &edge, gdi::EDGE_RAISED, gdi::BF_RECT);
  if (caption <= 0) return;
  // The bar stops one row short, leaving that row for the face-coloured line that separates the
  // bar from the client area.
  gdi::RECT bar{border, border, width - border, border + caption - 1};
  gdi::GradientFillRect(hdc, bar, Sys(active ? gdi::COLOR_ACTIVECAPTION : gdi::COLOR_INACTIVECAPTION),
                        Sys(active ? gdi::COLOR_GRADIENTACTIVECAPTION : gdi::COLOR_GRADIENTINACTIVECAPTION),
                        gdi::GRADIENT_FILL_RECT_H);
  HLine(hdc, border, width - border, border + caption - 1, Sys(gdi::COLOR_BTNFACE));
  int textLeft = bar.left + 4;
  if (icon && !icon->IsEmpty() && controlBox) {
    // The icon is at most 16 pixels and shrinks for short captions: a caption of 18 gives 14.
    const int size = std::min(16, caption - 4);
    icon->Render(hdc, bar.left + 2, bar.top + (caption - 1 - size) / 2, size, size);
    textLeft += size + 2;
  }
  // Control-box buttons: close, and maximise / minimise when enabled.
  const int buttonHeight = caption - 5;
  const int buttonWidth = buttonHeight + 2;
  int right = bar.right - 2;
  // Each call draws one button left of the running right edge and then moves right left by the
  // button's width, so buttons stack from right to left.
  auto button = [&](std::string_view glyph, bool enabled = true) {
    gdi::RECT r{right - buttonWidth, bar.top + 2, right, bar.top + 2 + buttonHeight};
    Fill(hdc, r, Sys(gdi::COLOR_BTNFACE));
    gdi::RECT e = r;
    gdi::DrawEdge(hdc, &e, gdi::EDGE_RAISED, gdi::BF_RECT);
    auto font = com::StdFont::Create("Tahoma", 7, true);
    DrawText(hdc, glyph, r, gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE | gdi::DT_NOPREFIX, font,
             gdi::SysColor(gdi::COLOR_BTNTEXT), enabled);
    right -= buttonWidth;
  };
  if (controlBox) {
    button("x", closeEnabled);
    // Adds an extra gap between the close button and the other buttons.
    right -= 2;
    if (maxButton || minButton) {
      // The two other buttons are drawn together when either flag is set, and both use the enabled
      // look.
      button("\xE2\x96\xA1");  // a square
      button("_");
    }
  }
  auto font = com::StdFont::Create("Tahoma", 8, true);
  // The title ends 4 pixels before the leftmost button and is ellipsised when it does not fit.
  gdi::RECT textRect{textLeft, bar.top, right - 4, bar.bottom};
  DrawText(hdc, text, textRect,
           gdi::DT_LEFT | gdi::DT_VCENTER | gdi::DT_SINGLELINE | gdi::DT_NOPREFIX | gdi::DT_END_ELLIPSIS, font,
           gdi::SysColor(active ? gdi::COLOR_CAPTIONTEXT : gdi::COLOR_INACTIVECAPTIONTEXT));
}


// An empty rect draws nothing. A pressed arrow gets a flat shadow frame on the face colour, and
// its glyph shifts one pixel; otherwise it gets a raised edge filled with the face colour. A
// disabled glyph is embossed in the highlight and shadow colours.
void DrawScrollArrow(gdi::HDC hdc, const gdi::RECT& rect, ArrowDirection direction, bool pressed, bool enabled) {
  if (gdi::IsRectEmpty(rect)) return;
  gdi::RECT glyph = rect;
  if (pressed) {
    Fill(hdc, rect, Sys(gdi::COLOR_BTNFACE));
    gdi::OwnedBrush shadow(gdi::CreateSolidBrush(Sys(gdi::COLOR_BTNSHADOW)));
    gdi::FrameRect(hdc, rect, shadow.Get());
    gdi::OffsetRect(&glyph, 1, 1);
  } else {
    gdi::RECT face = rect;
    gdi::DrawEdge(hdc, &face, gdi::EDGE_RAISED, gdi::BF_RECT | gdi::BF_MIDDLE);
  }
  if (!enabled) {
    gdi::RECT highlight = glyph;
    gdi::OffsetRect(&highlight, 1, 1);
    detail::FillArrowGlyph(hdc, highlight, direction, Sys(gdi::COLOR_BTNHIGHLIGHT));
    detail::FillArrowGlyph(hdc, glyph, direction, Sys(gdi::COLOR_BTNSHADOW));
    return;
  }
  detail::FillArrowGlyph(hdc, glyph, direction, Sys(gdi::COLOR_BTNTEXT));
}

void DrawScrollTrack(gdi::HDC hdc, const gdi::RECT& rect, bool pressed) {
  if (gdi::IsRectEmpty(rect)) return;
  // A pressed track is solid dark shadow. Otherwise it is a dither of the scroll-bar and highlight
  // colours.
  if (pressed)
    Fill(hdc, rect, Sys(gdi::COLOR_3DDKSHADOW));
  else
    detail::FillDither(hdc, rect, Sys(gdi::COLOR_SCROLLBAR), Sys(gdi::COLOR_BTNHIGHLIGHT));
}

void DrawScrollThumb(gdi::HDC hdc, const gdi::RECT& rect, bool focused) {
  if (gdi::IsRectEmpty(rect)) return;
  gdi::RECT face = rect;
  // BF_ADJUST shrinks face to the area inside the edge. The focus outline goes one more pixel in
  // and is skipped when nothing is left.
  gdi::DrawEdge(hdc, &face, gdi::EDGE_RAISED, gdi::BF_RECT | gdi::BF_MIDDLE | gdi::BF_ADJUST);
  if (!focused) return;
  gdi::InflateRect(&face, -1, -1);
  if (gdi::IsRectEmpty(face)) return;
  gdi::OwnedPen pen(gdi::CreatePen(gdi::PS_DOT, 1, Sys(gdi::COLOR_BTNTEXT)));
  gdi::ScopedSelect<gdi::HPEN> selectPen(hdc, pen.Get());
  // The null brush makes Rectangle draw only the dotted outline.
  gdi::ScopedSelect<gdi::HBRUSH> selectBrush(hdc, gdi::HBRUSH(gdi::GetStockObject(gdi::NULL_BRUSH)));
  gdi::Rectangle(hdc, face.left, face.top, face.right, face.bottom);
}

}  // namespace forms::painter
