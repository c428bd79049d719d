/*
 * Implements a paintable surface with the drawing model of a form or picture box: two bitmaps,
 * each in its own memory DC, one persistent (`image`) and one for drawing that is not kept
 * (`shown`), with AutoRedraw choosing which one takes drawing and which one is shown. Coordinates
 * pass through a scale in user units, either fixed by ScaleMode or set through Scale and the Scale
 * properties, and are rounded to pixels by ToPixelX and ToPixelY. Colour, fill, pen and font
 * properties are copied into both DCs whenever they change, so text and shapes drawn through hDC
 * use them whichever DC is active. Refresh, Cls and switching AutoRedraw off rebuild the shown
 * bitmap from the persistent one, which discards whatever was drawn only on the shown bitmap.
 */
#include "gdi/DrawingSurface.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "gdi/Bitmaps.h"
#include "gdi/DeviceContext.h"
#include "gdi/Objects.h"
#include "gdi/Owned.h"
#include "gdi/Shapes.h"
#include "gdi/Text.h"
#include "gdi/Twips.h"
#include "runtime/Error.h"

namespace gdi {

namespace {

// Once the cache holds more than this many fonts, the oldest one is dropped unless it is the one
// selected.
constexpr size_t kCachedFonts = 8;

// Twips in one unit of each fixed scale mode (x, y).
double TwipsPerUnit(int mode, bool vertical) {
  switch (mode) {
    case vbTwips:
      return 1;
    case vbPoints:
      return 20;
    case vbPixels:
      return vertical ? kTwipsPerPixelY : kTwipsPerPixelX;
    case vbCharacters:
      return vertical ? 240 : 120;
    case vbInches:
      return 1440;
    case vbMillimeters:
      return 1440 / 25.4;
    case vbCentimeters:
      return 1440 / 2.54;
    case vbHimetric:
      return 1440 / 2540.0;
    default:
      return 1;
  }
}

// Splits on CR, on LF, or on a CR LF pair taken as one break: "a\r\nb" gives {"a", "b"}, "a\n"
// gives {"a", ""}, and an empty text gives one empty line, which TextHeight counts as one line.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      out.push_back(text.substr(start, i - start));
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  out.push_back(text.substr(start));
  return out;
}

}  // namespace

// Font sizes the platform takes, in points; others are an invalid
// property value.
void CheckFontSize(double points) {
  // Accepts sizes above 0 and up to 2160 points; a NaN fails every comparison and is rejected too.
  if (!(points > 0 && points <= 2160)) rt::Raise(380, "Font", "Invalid property value");
}

LOGFONT ToLogFont(const SurfaceFont& font) {
  LOGFONT lf;
  // The point size goes through PointsToPixels and is stored negated.
  lf.lfHeight = -PointsToPixels(font.Size);
  lf.lfWeight = font.Bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = font.Italic ? 1 : 0;
  lf.lfUnderline = font.Underline ? 1 : 0;
  lf.lfStrikeOut = font.Strikethrough ? 1 : 0;
  lf.lfFaceName = font.Name;
  return lf;
}

struct DrawingSurface::State {
  // Pixel size, kept at 1 or more by the constructor and by Resize, so the scale arithmetic never
  // divides by zero.
  int width = 1;
  int height = 1;
  // `image` in `imageDc` is the persistent picture; `shown` in `shownDc` takes the drawing done
  // while AutoRedraw is off.
  OwnedDC imageDc;
  OwnedDC shownDc;
  OwnedBitmap image;
  OwnedBitmap shown;
  // Copy of the Picture property, drawn over the background by Clear.
  OwnedBitmap picture;
  // Font cache in creation order, oldest first; each entry owns its font handle.
  std::vector<std::pair<SurfaceFont, OwnedFont>> fonts;
  OwnedPen linePen;  // the pen Line drew with last, by colour, style and width
  // The colour, style and width that `linePen` was created with.
  std::tuple<COLORREF, int, int> linePenKey;
  HFONT font{};  // the selected one, owned by `fonts`
  OwnedPen pen;
  // Fill brush selected into both DCs; null unless FillStyle is solid.
  OwnedBrush brush;
  SurfaceFont fontDesc;
  bool autoRedraw = false;
  OLE_COLOR foreColor = SysColor(COLOR_BTNTEXT);
  OLE_COLOR backColor = SysColor(COLOR_BTNFACE);
  OLE_COLOR fillColor = 0;
  int fillStyle = vbFSTransparent;
  int drawWidth = 1;
  int drawStyle = vbSolid;
  bool fontTransparent = true;
  int scaleMode = vbTwips;
  // Placeholders until UpdateFixedScale in the constructor replaces them with the twips scale.
  double scaleLeft = 0, scaleTop = 0, scaleWidth = 15, scaleHeight = 15;
  double currentX = 0, currentY = 0;

  // All drawing goes here: the persistent bitmap with AutoRedraw, the shown one without it.
  HDC Target() const { return autoRedraw ? imageDc.Get() : shownDc.Get(); }
  COLORREF Back() const { return OleTranslateColor(backColor); }

  // A user scale is left as set; a fixed mode restarts at 0,0 and spans the pixel size in that
  // mode's units, so vbPixels on a surface 200 pixels wide gives ScaleWidth 200.
  void UpdateFixedScale() {
    if (scaleMode == vbUser) return;
    scaleLeft = scaleTop = 0;
    scaleWidth = width * kTwipsPerPixelX / TwipsPerUnit(scaleMode, false);
    scaleHeight = height * kTwipsPerPixelY / TwipsPerUnit(scaleMode, true);
  }

  // Background colour and picture over the whole of a DC.
  void Clear(HDC dc) const {
    // The picture is blended at the top-left at its own size, not stretched to the surface.
    OwnedBrush brush(CreateSolidBrush(Back()));
    FillRect(dc, RECT{0, 0, width, height}, brush.Get());
    if (picture) {
      SIZE s = GetBitmapSize(picture.Get());
      AlphaBlendPicture(dc, 0, 0, s.cx, s.cy, picture.Get(), 0, 0, s.cx, s.cy);
    }
  }

  // The shown picture takes the persistent one (only needed while
  // AutoRedraw is off; with it on, the persistent picture is shown).
  void CopyImageToShown() {
    if (autoRedraw) return;
    // The shown bitmap may lag behind the surface size because Resize skips it while AutoRedraw is
    // on; the new bitmap is selected into the DC before the move releases the old one.
    if (GetBitmapSize(shown.Get()).cx != width || GetBitmapSize(shown.Get()).cy != height) {
      OwnedBitmap sized(CreateFilledBitmap(width, height, Back()));
      SelectObject(shownDc.Get(), sized.Get());
      shown = std::move(sized);
    }
    BitBlt(shownDc.Get(), 0, 0, width, height, imageDc.Get(), 0, 0, SRCCOPY);
  }

  // A new bitmap of the current size for `dc`, keeping the old content.
  void Regrow(OwnedDC& dc, OwnedBitmap& bitmap) {
    // The old content is copied to the top-left of a new bitmap filled with BackColor, so growing
    // shows the back colour in the new strip and shrinking keeps only the part that fits. The
    // temporary DC gives back its bitmap before the new one is selected into `dc` and the old one
    // is released.
    OwnedBitmap grown(CreateFilledBitmap(width, height, Back()));
    OwnedDC copier(CreateCompatibleDC());
    HBITMAP old = SelectObject(copier.Get(), grown.Get());
    SIZE before = GetBitmapSize(bitmap.Get());
    BitBlt(copier.Get(), 0, 0, before.cx, before.cy, dc.Get(), 0, 0, SRCCOPY);
    SelectObject(copier.Get(), old);
    SelectObject(dc.Get(), grown.Get());
    bitmap = std::move(grown);
  }

  // The DCs carry the surface's drawing properties, so drawing through
  // hDC uses them: text colour = ForeColor, background = BackColor, pen =
  // ForeColor / DrawWidth / DrawStyle, brush = FillColor / FillStyle.
  void SyncDcs() {
    // Pen and text colour come first, then background and brush; both DCs get the same values, so
    // switching AutoRedraw leaves them unchanged.
    SyncForeColor();
    // Any fill style other than solid selects the null brush, so a Box outline stays unfilled.
    OwnedBrush b(fillStyle == vbFSSolid ? CreateSolidBrush(OleTranslateColor(fillColor)) : HBRUSH{});
    for (HDC dc : {imageDc.Get(), shownDc.Get()}) {
      SetBkColor(dc, Back());
      SetBkMode(dc, fontTransparent ? TRANSPARENT : OPAQUE);
      SelectObject(dc, b ? b.Get() : HBRUSH(GetStockObject(NULL_BRUSH)));
    }
    // The new brush is already selected into both DCs when this move releases the old one.
    brush = std::move(b);
  }
  // What ForeColor, DrawWidth and DrawStyle set: the text colour and the pen.
  void SyncForeColor() {
    // The pen carries DrawStyle and DrawWidth as well as the colour, so SetDrawWidth and
    // SetDrawStyle rebuild it through SyncDcs.
    OwnedPen p(CreatePen(drawStyle, drawWidth, OleTranslateColor(foreColor)));
    for (HDC dc : {imageDc.Get(), shownDc.Get()}) {
      SetTextColor(dc, OleTranslateColor(foreColor));
      SelectObject(dc, p.Get());
    }
    pen = std::move(p);
  }

  // The fonts a surface switches between (bold on and off, a link's
  // underline) are made once and kept.
  void SelectFont() {
    // A cache hit needs an equal description, so switching bold on and off again finds the font
    // made the first time.
    auto cached = std::find_if(fonts.begin(), fonts.end(), [this](const auto& f) { return f.first == fontDesc; });
    if (cached != fonts.end()) {
      font = cached->second.Get();
    } else {
      fonts.emplace_back(fontDesc, OwnedFont(CreateFontIndirect(ToLogFont(fontDesc))));
      font = fonts.back().second.Get();
    }
    // Both DCs take the font, so TextWidth and TextHeight, which measure on imageDc, match text
    // drawn on either DC.
    SelectObject(imageDc.Get(), font);
    SelectObject(shownDc.Get(), font);
    // The oldest goes once it is no longer selected.
    if (fonts.size() > kCachedFonts && fonts.front().second.Get() != font) fonts.erase(fonts.begin());
  }
};

DrawingSurface::DrawingSurface(int widthPixels, int heightPixels) : m_state(std::make_unique<State>()) {
  State& s = *m_state;
  // Sizes below 1 become 1.
  s.width = std::max(1, widthPixels);
  s.height = std::max(1, heightPixels);
  s.image.Reset(CreateFilledBitmap(s.width, s.height, s.Back()));
  s.shown.Reset(CreateFilledBitmap(s.width, s.height, s.Back()));
  s.imageDc.Reset(CreateCompatibleDC());
  s.shownDc.Reset(CreateCompatibleDC());
  SelectObject(s.imageDc.Get(), s.image.Get());
  SelectObject(s.shownDc.Get(), s.shown.Get());
  // The properties are copied into the DCs once here; after this only the setters change them.
  s.SyncDcs();
  s.SelectFont();
  s.UpdateFixedScale();
}

DrawingSurface::~DrawingSurface() = default;
DrawingSurface::DrawingSurface(DrawingSurface&&) noexcept = default;
DrawingSurface& DrawingSurface::operator=(DrawingSurface&&) noexcept = default;

int DrawingSurface::PixelWidth() const { return m_state->width; }
int DrawingSurface::PixelHeight() const { return m_state->height; }

void DrawingSurface::Resize(int widthPixels, int heightPixels) {
  State& s = *m_state;
  widthPixels = std::max(1, widthPixels);
  heightPixels = std::max(1, heightPixels);
  // An unchanged size returns early, so nothing is copied again.
  if (widthPixels == s.width && heightPixels == s.height) return;
  s.width = widthPixels;
  s.height = heightPixels;
  s.Regrow(s.imageDc, s.image);
  // With AutoRedraw the shown picture is the persistent one: the other
  // picture is brought to size when AutoRedraw goes off.
  if (!s.autoRedraw) s.Regrow(s.shownDc, s.shown);
  // A fixed scale follows the new size; a user scale stays, so the same user units now cover more
  // or fewer pixels.
  s.UpdateFixedScale();
}

bool DrawingSurface::AutoRedraw() const { return m_state->autoRedraw; }

void DrawingSurface::SetAutoRedraw(bool value) {
  State& s = *m_state;
  // Switching AutoRedraw on copies nothing: drawing then goes to `image`, and whatever was drawn
  // only on `shown` is no longer shown.
  if (s.autoRedraw == value) return;
  s.autoRedraw = value;
  // Drawing without AutoRedraw starts from what was shown: the persistent picture.
  if (!value) s.CopyImageToShown();
}

// The DC returned depends on AutoRedraw at the time of the call.
HDC DrawingSurface::hDC() const { return m_state->Target(); }
HBITMAP DrawingSurface::Image() const { return m_state->image.Get(); }
HBITMAP DrawingSurface::ShownBitmap() const {
  return m_state->autoRedraw ? m_state->image.Get() : m_state->shown.Get();
}
HDC DrawingSurface::ShownDC() const { return m_state->autoRedraw ? m_state->imageDc.Get() : m_state->shownDc.Get(); }

void DrawingSurface::Refresh() {
  // Without AutoRedraw the shown bitmap is reset to the persistent one, dropping whatever was
  // drawn only on it; with AutoRedraw nothing changes.
  if (!m_state->autoRedraw) m_state->CopyImageToShown();
}

void DrawingSurface::Cls() {
  State& s = *m_state;
  // With AutoRedraw the persistent bitmap is cleared to BackColor and Picture; without it only the
  // non-persistent drawing goes, and the persistent picture shows again.
  if (s.autoRedraw)
    s.Clear(s.imageDc.Get());
  else
    s.CopyImageToShown();
  // The current point goes back to the top-left of the scale.
  s.currentX = s.scaleLeft;
  s.currentY = s.scaleTop;
}

void DrawingSurface::SetPicture(HBITMAP picture) {
  State& s = *m_state;
  // The bitmap is copied, so the caller keeps ownership of its own handle; a null handle removes
  // the picture.
  s.picture.Reset(IsNull(picture) ? HBITMAP{} : CopyBitmap(picture));
  // Setting a picture clears the persistent bitmap, so earlier AutoRedraw drawing is lost.
  s.Clear(s.imageDc.Get());
  s.CopyImageToShown();
}

HBITMAP DrawingSurface::Picture() const { return m_state->picture.Get(); }

OLE_COLOR DrawingSurface::ForeColor() const { return m_state->foreColor; }
void DrawingSurface::SetForeColor(OLE_COLOR color) {
  m_state->foreColor = color;
  m_state->SyncForeColor();
}
OLE_COLOR DrawingSurface::BackColor() const { return m_state->backColor; }
void DrawingSurface::SetBackColor(OLE_COLOR color) {
  State& s = *m_state;
  s.backColor = color;
  s.SyncDcs();
  // A new BackColor also clears the persistent bitmap and then the shown one.
  s.Clear(s.imageDc.Get());
  s.CopyImageToShown();
}
OLE_COLOR DrawingSurface::FillColor() const { return m_state->fillColor; }
void DrawingSurface::SetFillColor(OLE_COLOR color) {
  m_state->fillColor = color;
  m_state->SyncDcs();
}
int DrawingSurface::FillStyle() const { return m_state->fillStyle; }
void DrawingSurface::SetFillStyle(int style) {
  m_state->fillStyle = style;
  m_state->SyncDcs();
}
int DrawingSurface::DrawWidth() const { return m_state->drawWidth; }
void DrawingSurface::SetDrawWidth(int width) {
  // A width below 1 raises before anything changes.
  if (width < 1) rt::Raise(rt::errInvalidProcedureCall);
  m_state->drawWidth = width;
  m_state->SyncDcs();
}
int DrawingSurface::DrawStyle() const { return m_state->drawStyle; }
void DrawingSurface::SetDrawStyle(int style) {
  if (style < vbSolid || style > vbInsideSolid) rt::Raise(rt::errInvalidProcedureCall);
  m_state->drawStyle = style;
  m_state->SyncDcs();
}
bool DrawingSurface::FontTransparent() const { return m_state->fontTransparent; }
void DrawingSurface::SetFontTransparent(bool value) {
  m_state->fontTransparent = value;
  m_state->SyncDcs();
}

const SurfaceFont& DrawingSurface::Font() const { return m_state->fontDesc; }
void DrawingSurface::SetFont(const SurfaceFont& font) {
  CheckFontSize(font.Size);
  m_state->fontDesc = font;
  m_state->SelectFont();
}
void DrawingSurface::SetFontName(std::string_view name) {
  m_state->fontDesc.Name = std::string(name);
  m_state->SelectFont();
}
void DrawingSurface::SetFontSize(double points) {
  CheckFontSize(points);
  m_state->fontDesc.Size = points;
  m_state->SelectFont();
}
void DrawingSurface::SetFontBold(bool value) {
  m_state->fontDesc.Bold = value;
  m_state->SelectFont();
}
void DrawingSurface::SetFontItalic(bool value) {
  m_state->fontDesc.Italic = value;
  m_state->SelectFont();
}
void DrawingSurface::SetFontUnderline(bool value) {
  m_state->fontDesc.Underline = value;
  m_state->SelectFont();
}
// Owned by the cache; it stays valid only until SelectFont evicts it.
HFONT DrawingSurface::FontHandle() const { return m_state->font; }

int DrawingSurface::ScaleMode() const { return m_state->scaleMode; }
void DrawingSurface::SetScaleMode(int mode) {
  // A mode outside vbUser..vbHimetric raises; vbUser keeps the current scale values.
  if (mode < vbUser || mode > vbHimetric) rt::Raise(rt::errInvalidProcedureCall);
  m_state->scaleMode = mode;
  m_state->UpdateFixedScale();
}
double DrawingSurface::ScaleLeft() const { return m_state->scaleLeft; }
double DrawingSurface::ScaleTop() const { return m_state->scaleTop; }
double DrawingSurface::ScaleWidth() const { return m_state->scaleWidth; }
double DrawingSurface::ScaleHeight() const { return m_state->scaleHeight; }
void DrawingSurface::SetScaleLeft(double value) {
  // Setting any one scale value switches to vbUser and keeps the other three.
  m_state->scaleMode = vbUser;
  m_state->scaleLeft = value;
}
void DrawingSurface::SetScaleTop(double value) {
  m_state->scaleMode = vbUser;
  m_state->scaleTop = value;
}
void DrawingSurface::SetScaleWidth(double value) {
  // Zero would make ToPixelX divide by zero; a negative width is allowed and flips the axis.
  if (value == 0) rt::Raise(rt::errInvalidProcedureCall);
  m_state->scaleMode = vbUser;
  m_state->scaleWidth = value;
}
void DrawingSurface::SetScaleHeight(double value) {
  if (value == 0) rt::Raise(rt::errInvalidProcedureCall);
  m_state->scaleMode = vbUser;
  m_state->scaleHeight = value;
}
void DrawingSurface::Scale(double x1, double y1, double x2, double y2) {
  // Example: Scale(0, 100, 100, 0) gives ScaleTop 100 and ScaleHeight -100, so y = 100 maps to
  // pixel 0 and y = 0 to the bottom edge.
  if (x1 == x2 || y1 == y2) rt::Raise(rt::errInvalidProcedureCall);
  State& s = *m_state;
  s.scaleMode = vbUser;
  s.scaleLeft = x1;
  s.scaleTop = y1;
  s.scaleWidth = x2 - x1;
  s.scaleHeight = y2 - y1;
}
void DrawingSurface::ScaleDefault() { SetScaleMode(vbTwips); }

double DrawingSurface::ScaleX(double value, int fromMode, int toMode) const {
  const State& s = *m_state;
  // Converts through twips; the user scale spreads scaleWidth units across the surface. Example:
  // on a surface 200 pixels wide with ScaleWidth 1000, 500 user units come to 100 pixels.
  double twips =
      fromMode == vbUser ? value * s.width * kTwipsPerPixelX / s.scaleWidth : value * TwipsPerUnit(fromMode, false);
  return toMode == vbUser ? twips * s.scaleWidth / (s.width * kTwipsPerPixelX) : twips / TwipsPerUnit(toMode, false);
}

double DrawingSurface::ScaleY(double value, int fromMode, int toMode) const {
  const State& s = *m_state;
  double twips =
      fromMode == vbUser ? value * s.height * kTwipsPerPixelY / s.scaleHeight : value * TwipsPerUnit(fromMode, true);
  return toMode == vbUser ? twips * s.scaleHeight / (s.height * kTwipsPerPixelY) : twips / TwipsPerUnit(toMode, true);
}

int DrawingSurface::ToPixelX(double x) const {
  const State& s = *m_state;
  // Rounded to the nearest pixel, with halves rounded away from zero, so 2.5 gives 3.
  return static_cast<int>(std::lround((x - s.scaleLeft) * s.width / s.scaleWidth));
}
int DrawingSurface::ToPixelY(double y) const {
  const State& s = *m_state;
  return static_cast<int>(std::lround((y - s.scaleTop) * s.height / s.scaleHeight));
}
double DrawingSurface::FromPixelX(int px) const {
  const State& s = *m_state;
  // Inverse of ToPixelX, without rounding.
  return s.scaleLeft + px * s.scaleWidth / s.width;
}
double DrawingSurface::FromPixelY(int py) const {
  const State& s = *m_state;
  return s.scaleTop + py * s.scaleHeight / s.height;
}

double DrawingSurface::CurrentX() const { return m_state->currentX; }
double DrawingSurface::CurrentY() const { return m_state->currentY; }
void DrawingSurface::SetCurrentX(double x) { m_state->currentX = x; }
void DrawingSurface::SetCurrentY(double y) { m_state->currentY = y; }

void DrawingSurface::Print(std::string_view text, bool newLine) {
  State& s = *m_state;
  HDC dc = s.Target();
  // Only text with no line break and no newline request takes this shortcut.
  if (!newLine && text.find_first_of("\r\n") == std::string_view::npos) {
    // One line, the point moving on by its width ("Print x;").
    TextOutA(dc, ToPixelX(s.currentX), ToPixelY(s.currentY), text);
    s.currentX += TextWidth(text);
    return;
  }
  // The height of one line, since Lines of an empty text has one entry.
  double lineHeight = TextHeight("");
  std::vector<std::string_view> lines = Lines(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    // Each further line starts at ScaleLeft one line lower; "a\nb" without a newline draws a, then
    // b below it, and leaves CurrentX at ScaleLeft plus the width of b.
    if (i > 0) {
      s.currentX = s.scaleLeft;
      s.currentY += lineHeight;
    }
    TextOutA(dc, ToPixelX(s.currentX), ToPixelY(s.currentY), lines[i]);
    if (i + 1 == lines.size() && !newLine) s.currentX += TextWidth(lines[i]);
  }
  // A newline request ends at the start of the next line.
  if (newLine) {
    s.currentX = s.scaleLeft;
    s.currentY += lineHeight;
  }
}

double DrawingSurface::TextWidth(std::string_view text) const {
  if (text.find_first_of("\r\n") == std::string_view::npos) {
    SIZE size{};
    // Measured on imageDc, which holds the same font as shownDc.
    GetTextExtentPoint32A(m_state->imageDc.Get(), text, -1, &size);
    return ScaleX(size.cx, vbPixels, vbUser);
  }
  // Text with several lines is as wide as its widest line.
  int widest = 0;
  for (std::string_view line : Lines(text)) {
    SIZE size{};
    GetTextExtentPoint32A(m_state->imageDc.Get(), line, -1, &size);
    widest = std::max(widest, static_cast<int>(size.cx));
  }
  return ScaleX(widest, vbPixels, vbUser);
}

double DrawingSurface::TextHeight(std::string_view text) const {
  TEXTMETRIC tm;
  GetTextMetrics(m_state->imageDc.Get(), &tm);
  // Example: "a\nb" counts two lines of tmHeight + tmExternalLeading pixels each.
  int pixels = static_cast<int>(Lines(text).size()) * (tm.tmHeight + tm.tmExternalLeading);
  return ScaleY(pixels, vbPixels, vbUser);
}

void DrawingSurface::Line(double x1, double y1, double x2, double y2, std::optional<OLE_COLOR> color, LineBox box) {
  State& s = *m_state;
  HDC dc = s.Target();
  COLORREF c = OleTranslateColor(color.value_or(s.foreColor));
  int px1 = ToPixelX(x1), py1 = ToPixelY(y1), px2 = ToPixelX(x2), py2 = ToPixelY(y2);
  // The pen of the last colour drawn with is kept for the next line.
  if (!s.linePen || s.linePenKey != std::tuple{c, s.drawStyle, s.drawWidth}) {
    s.linePen.Reset(CreatePen(s.drawStyle, s.drawWidth, c));
    s.linePenKey = {c, s.drawStyle, s.drawWidth};
  }
  ScopedSelect<HPEN> usePen(dc, s.linePen.Get());
  if (box == LineBox::None) {
    MoveToEx(dc, px1, py1);
    gdi::LineTo(dc, px2, py2);
  } else {
    // A box covers both corner points.
    RECT r{std::min(px1, px2), std::min(py1, py2), std::max(px1, px2) + 1, std::max(py1, py2) + 1};
    // The rectangle ends one past the larger corner, so corners (5,3) and (2,1) give {2, 1, 6, 4};
    // BoxFilled fills it in the line colour.
    if (box == LineBox::BoxFilled) {
      OwnedBrush brush(CreateSolidBrush(c));
      FillRect(dc, r, brush.Get());
    } else {
      Rectangle(dc, r.left, r.top, r.right, r.bottom);  // filled by the DC's brush: FillColor / FillStyle
    }
  }
  // The current point moves to the second point, whether a box was drawn or not.
  s.currentX = x2;
  s.currentY = y2;
}

void DrawingSurface::LineTo(double x2, double y2, std::optional<OLE_COLOR> color, LineBox box) {
  Line(m_state->currentX, m_state->currentY, x2, y2, color, box);
}

void DrawingSurface::PSet(double x, double y, std::optional<OLE_COLOR> color) {
  State& s = *m_state;
  HDC dc = s.Target();
  COLORREF c = OleTranslateColor(color.value_or(s.foreColor));
  int px = ToPixelX(x), py = ToPixelY(y);
  // A width of 1 sets one pixel; a wider one draws a filled circle with no outline, so width 5
  // gives r = 2 and an ellipse from px-2 to px+3.
  if (s.drawWidth <= 1) {
    gdi::SetPixel(dc, px, py, c);
  } else {
    OwnedBrush brush(CreateSolidBrush(c));
    ScopedSelect<HBRUSH> useBrush(dc, brush.Get());
    ScopedSelect<HPEN> usePen(dc, HPEN(GetStockObject(NULL_PEN)));
    int r = s.drawWidth / 2;
    Ellipse(dc, px - r, py - r, px - r + s.drawWidth, py - r + s.drawWidth);
  }
  s.currentX = x;
  s.currentY = y;
}

int64_t DrawingSurface::Point(double x, double y) const {
  // Reads what is shown, which is the persistent bitmap only with AutoRedraw; CLR_INVALID becomes
  // -1.
  COLORREF c = GetPixel(ShownDC(), ToPixelX(x), ToPixelY(y));
  return c == CLR_INVALID ? -1 : static_cast<int64_t>(c);
}

void DrawingSurface::PaintPicture(HBITMAP picture, double x1, double y1, std::optional<double> width1,
                                  std::optional<double> height1, std::optional<double> x2, std::optional<double> y2,
                                  std::optional<double> width2, std::optional<double> height2) {
  SIZE size = GetBitmapSize(picture);
  // A zero width means the handle is not a bitmap, since GetBitmapSize gives 0 x 0.
  if (size.cx == 0) rt::Raise(rt::errInvalidProcedureCall);
  auto pixelsX = [&](std::optional<double> v, int whole) {
    return v ? static_cast<int>(std::lround(ScaleX(*v, vbUser, vbPixels))) : whole;
  };
  auto pixelsY = [&](std::optional<double> v, int whole) {
    return v ? static_cast<int>(std::lround(ScaleY(*v, vbUser, vbPixels))) : whole;
  };
  // The source origin defaults to 0,0, the source size to the rest of the picture from there, and
  // the destination size to the source size. Example: a picture 64 pixels wide with x2 at 16
  // pixels gives sw = 48, and without width1 also dw = 48.
  int sx = x2 ? pixelsX(x2, 0) : 0, sy = y2 ? pixelsY(y2, 0) : 0;
  int sw = pixelsX(width2, size.cx - sx), sh = pixelsY(height2, size.cy - sy);
  int dw = pixelsX(width1, sw), dh = pixelsY(height1, sh);
  AlphaBlendPicture(m_state->Target(), ToPixelX(x1), ToPixelY(y1), dw, dh, picture, sx, sy, sw, sh);
}

void DrawingSurface::PaintPicture(HICON picture, double x1, double y1, std::optional<double> width1,
                                  std::optional<double> height1) {
  SIZE size = GetIconSize(picture);
  if (size.cx == 0) rt::Raise(rt::errInvalidProcedureCall);
  // Sizes in user units become pixels; missing ones take the icon's own size.
  int dw = width1 ? static_cast<int>(std::lround(ScaleX(*width1, vbUser, vbPixels))) : size.cx;
  int dh = height1 ? static_cast<int>(std::lround(ScaleY(*height1, vbUser, vbPixels))) : size.cy;
  // Null background brush, so nothing is filled under the icon.
  DrawIconEx(m_state->Target(), ToPixelX(x1), ToPixelY(y1), picture, dw, dh, 0, HBRUSH{}, DI_NORMAL);
}

// Saves what is shown, which is the persistent bitmap when AutoRedraw is on.
bool DrawingSurface::SavePng(const std::string& path) const { return SaveBitmapToPng(ShownBitmap(), path); }

}  // namespace gdi
