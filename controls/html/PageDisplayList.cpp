#include "html/PageDisplayList.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "forms/ControlPainter.h"
#include "gdi/Bitmaps.h"
#include "gdi/DeviceContext.h"
#include "gdi/Owned.h"
#include "gdi/Text.h"
#include "services/CGradient.h"

namespace kvctl2::html {

namespace {

// Coordinates handed to the drawing layer stay well inside its int range;
// beyond the target a clamped box or line draws the same pixels.
constexpr int64_t kFar = int64_t{1} << 29;
// Small pictures are tiled as a block of tiles about this large, so that a
// tiny picture does not cost one paint per tile.
constexpr int64_t kTileBlock = 256;

double Near(int64_t value) { return static_cast<double>(std::clamp(value, -kFar, kFar)); }

// Italic and bold glyphs may reach a little beyond their advance.
int64_t Overhang(int64_t height) { return height / 2 + 1; }

void PaintPictureAt(gdi::DrawingSurface& target, const com::StdPicture& picture, double x, double y, double width,
                    double height) {
  if (picture.Type() == com::vbPicTypeIcon)
    target.PaintPicture(picture.Icon(), x, y, width, height);
  else
    target.PaintPicture(picture.Bitmap(), x, y, width, height);
}

constexpr const char* kCrLf = "\r\n";

// The byte offsets of a text's character boundaries, its end included.
std::vector<size_t> Boundaries(std::string_view text) {
  std::vector<size_t> offsets;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) offsets.push_back(i);
  }
  offsets.push_back(text.size());
  return offsets;
}

// The width in pixels of the first `bytes` of a text in the font selected
// into the device context.
int PrefixWidth(gdi::HDC hdc, std::string_view text, size_t bytes) {
  if (bytes == 0) return 0;
  gdi::SIZE size{};
  gdi::GetTextExtentPoint32A(hdc, text.substr(0, bytes), static_cast<int>(bytes), &size);
  return size.cx;
}

int64_t Distance(int64_t value, int64_t from, int64_t to) {
  if (value < from) return from - value;
  if (value >= to) return value - to + 1;
  return 0;
}

}  // namespace

void PageDisplayList::Add(Op op, int64_t inkRight, int64_t inkBottom) {
  m_inkRight = std::max(m_inkRight, inkRight);
  m_inkBottom = std::max(m_inkBottom, inkBottom);
  m_ops.push_back(std::move(op));
}

int32_t PageDisplayList::FontIndex(const gdi::SurfaceFont& font) {
  const auto it = std::find(m_fonts.begin(), m_fonts.end(), font);
  if (it != m_fonts.end()) return static_cast<int32_t>(it - m_fonts.begin());
  m_fonts.push_back(font);
  return static_cast<int32_t>(m_fonts.size() - 1);
}

void PageDisplayList::Text(int64_t x, int64_t y, int64_t width, int64_t height, std::string text, int32_t font,
                           uint32_t color, int32_t link, int64_t clipLeft, int64_t clipRight) {
  Op op;
  op.What = Kind::Text;
  op.Font = font;
  op.Link = link;
  op.Data = static_cast<int32_t>(m_texts.size());
  op.Color = color;
  op.X1 = x;
  op.Y1 = y;
  op.X2 = x + width;
  op.Y2 = y + height;
  op.ClipLeft = clipLeft;
  op.ClipRight = clipRight;
  const int64_t overhang = Overhang(height);
  op.Bounds = {std::max(x - overhang, clipLeft), y, std::min(x + width + overhang, clipRight), y + height};
  if (op.Bounds.Right <= op.Bounds.Left) return;  // nothing of it shows
  m_texts.push_back(std::move(text));
  m_textOps.push_back(m_ops.size());
  Add(std::move(op), std::min(x + width, clipRight), y + height);
}

void PageDisplayList::AddBox(Kind what, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t color) {
  Op op;
  op.What = what;
  op.Color = color;
  op.X1 = x1;
  op.Y1 = y1;
  op.X2 = x2;
  op.Y2 = y2;
  op.Bounds = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1};
  Add(op, op.Bounds.Right, op.Bounds.Bottom);
}

void PageDisplayList::Line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t color) {
  AddBox(Kind::Line, x1, y1, x2, y2, color);
}

void PageDisplayList::Fill(int64_t left, int64_t top, int64_t right, int64_t bottom, uint32_t color) {
  AddBox(Kind::Fill, left, top, right, bottom, color);
}

void PageDisplayList::Picture(const com::StdPicturePtr& picture, int64_t x, int64_t y, int64_t width, int64_t height) {
  if (!picture || picture->IsEmpty() || width <= 0 || height <= 0) return;
  Op op;
  op.What = Kind::Picture;
  op.Data = static_cast<int32_t>(m_pictures.size());
  op.X1 = x;
  op.Y1 = y;
  op.X2 = width;
  op.Y2 = height;
  op.Bounds = {x, y, x + width, y + height};
  m_pictures.push_back(picture);
  Add(op, op.Bounds.Right, op.Bounds.Bottom);
}

std::vector<PageBox> PageDisplayList::Recolour(int32_t link, uint32_t color) {
  std::vector<PageBox> boxes;
  if (link == kNoLink) return boxes;
  for (Op& op : m_ops) {
    if (op.What != Kind::Text || op.Link != link || op.Color == color) continue;
    op.Color = color;
    boxes.push_back(op.Bounds);
  }
  return boxes;
}

std::map<int32_t, std::vector<PageBox>> PageDisplayList::LinkPieces() const {
  std::map<int32_t, std::vector<PageBox>> pieces;
  for (const Op& op : m_ops) {
    if (op.What != Kind::Text || op.Link == kNoLink) continue;
    const PageBox cell{op.X1, op.Y1, op.X2, op.Y2};
    std::vector<PageBox>& boxes = pieces[op.Link];
    // A text beside the last piece (on its line) widens it; one on another
    // line starts a piece, unless it is a blank.
    if (!boxes.empty() && cell.Top < boxes.back().Bottom && boxes.back().Top < cell.Bottom) {
      PageBox& piece = boxes.back();
      piece = {std::min(piece.Left, cell.Left), std::min(piece.Top, cell.Top), std::max(piece.Right, cell.Right),
               std::max(piece.Bottom, cell.Bottom)};
    } else if (m_texts[static_cast<size_t>(op.Data)].find_first_not_of(' ') != std::string::npos) {
      boxes.push_back(cell);
    }
  }
  return pieces;
}

void PageDisplayList::DrawBackground(gdi::DrawingSurface& target, int64_t left, int64_t top, int64_t pageWidth,
                                     int64_t pageHeight) const {
  const PageBackground& b = Background;
  target.SetBackColor(b.Color);  // clears the whole target
  const gdi::HDC hdc = target.hDC();
  if (b.Picture && !b.Picture->IsEmpty())
    PaintPictureAt(target, *b.Picture, Near(-left), Near(-top), b.Picture->PixelWidth(), b.Picture->PixelHeight());
  const int64_t width = target.PixelWidth(), height = target.PixelHeight();
  if (b.Gradient) {
    CGradient gradient;
    gradient.SetAngle(b.GradientAngle);
    gradient.SetColor1(b.GradientColor1);
    gradient.SetColor2(b.GradientColor2);
    const gdi::RECT page{static_cast<int>(Near(-left)), static_cast<int>(Near(-top)),
                         static_cast<int>(Near(pageWidth - left)), static_cast<int>(Near(pageHeight - top))};
    gradient.Paint(hdc, page, gdi::RECT{0, 0, static_cast<int>(width), static_cast<int>(height)});
  }
  if (!b.Tiles || b.Tiles->IsEmpty() || b.TileWidth <= 0 || b.TileHeight <= 0) return;
  // An opaque picture tiles the same when painted as a block of tiles,
  // copied rather than blended.
  const int64_t tileWidth = b.TileWidth, tileHeight = b.TileHeight;
  const bool opaque = b.Tiles->Type() == com::vbPicTypeBitmap && !gdi::BitmapHasAlpha(b.Tiles->Bitmap());
  const int64_t across = opaque ? std::max<int64_t>(1, kTileBlock / tileWidth) : 1;
  const int64_t down = opaque ? std::max<int64_t>(1, kTileBlock / tileHeight) : 1;
  const int64_t stepX = across * tileWidth, stepY = down * tileHeight;
  const int64_t firstX = left / stepX * stepX, firstY = top / stepY * stepY;
  if (across == 1 && down == 1) {
    for (int64_t y = firstY; y < top + height; y += stepY) {
      for (int64_t x = firstX; x < left + width; x += stepX)
        PaintPictureAt(target, *b.Tiles, Near(x - left), Near(y - top), static_cast<double>(tileWidth),
                       static_cast<double>(tileHeight));
    }
    return;
  }
  // The block: one tile painted, then what is done copied beside and below
  // itself until the block is full.
  const int blockWidth = static_cast<int>(stepX), blockHeight = static_cast<int>(stepY);
  gdi::DrawingSurface block(blockWidth, blockHeight);
  block.SetScaleMode(gdi::vbPixels);
  block.SetAutoRedraw(true);
  block.PaintPicture(b.Tiles->Bitmap(), 0, 0, static_cast<double>(tileWidth), static_cast<double>(tileHeight));
  for (int done = static_cast<int>(tileWidth); done < blockWidth; done *= 2)
    gdi::BitBlt(block.hDC(), done, 0, std::min(done, blockWidth - done), static_cast<int>(tileHeight), block.hDC(), 0,
                0, gdi::SRCCOPY);
  for (int done = static_cast<int>(tileHeight); done < blockHeight; done *= 2)
    gdi::BitBlt(block.hDC(), 0, done, blockWidth, std::min(done, blockHeight - done), block.hDC(), 0, 0, gdi::SRCCOPY);
  for (int64_t y = firstY; y < top + height; y += stepY) {
    for (int64_t x = firstX; x < left + width; x += stepX)
      gdi::BitBlt(hdc, static_cast<int>(x - left), static_cast<int>(y - top), blockWidth, blockHeight, block.hDC(), 0,
                  0, gdi::SRCCOPY);
  }
}

void PageDisplayList::DrawOp(gdi::DrawingSurface& target, const Op& op, int64_t left, int64_t top) const {
  switch (op.What) {
    case Kind::Text: {
      const gdi::SurfaceFont& font = m_fonts[static_cast<size_t>(op.Font)];
      if (!(target.Font() == font)) target.SetFont(font);
      // Each drawing starts by giving the target the page colour, which
      // also sets its text colour anew: an unchanged colour stays set.
      if (target.ForeColor() != op.Color) target.SetForeColor(op.Color);
      // Straight onto the target's device context, in its font and colour:
      // a text of one line at a pixel position (the pen is not needed after it).
      const gdi::HDC hdc = target.hDC();
      const int x = static_cast<int>(Near(op.X1 - left)), y = static_cast<int>(Near(op.Y1 - top));
      if (op.ClipLeft == kNoClipLeft && op.ClipRight == kNoClipRight) {
        gdi::TextOutA(hdc, x, y, m_texts[static_cast<size_t>(op.Data)]);
        DrawSelected(target, op, x, y);
        break;
      }
      const int saved = gdi::SaveDC(hdc);
      gdi::IntersectClipRect(hdc, static_cast<int>(Near(op.ClipLeft - left)), 0,
                             static_cast<int>(Near(op.ClipRight - left)), target.PixelHeight());
      gdi::TextOutA(hdc, x, y, m_texts[static_cast<size_t>(op.Data)]);
      DrawSelected(target, op, x, y);
      gdi::RestoreDC(hdc, saved);
      break;
    }
    case Kind::Line:
      target.Line(Near(op.X1 - left), Near(op.Y1 - top), Near(op.X2 - left), Near(op.Y2 - top), op.Color);
      break;
    case Kind::Fill:
      target.Line(Near(op.X1 - left), Near(op.Y1 - top), Near(op.X2 - left), Near(op.Y2 - top), op.Color,
                  gdi::LineBox::BoxFilled);
      break;
    case Kind::Picture:
      PaintPictureAt(target, *m_pictures[static_cast<size_t>(op.Data)], Near(op.X1 - left), Near(op.Y1 - top),
                     Near(op.X2), Near(op.Y2));
      break;
  }
}

void PageDisplayList::Draw(gdi::DrawingSurface& target, int64_t left, int64_t top, int64_t pageWidth,
                           int64_t pageHeight) const {
  DrawBackground(target, left, top, pageWidth, pageHeight);
  const PageBox shown{left, top, left + target.PixelWidth(), top + target.PixelHeight()};
  // Fills first, then everything else, each in the order it was drawn:
  // one walk through the list finds both.
  std::vector<const Op*> others;
  for (const Op& op : m_ops) {
    if (!op.Bounds.Intersects(shown)) continue;
    if (op.What == Kind::Fill)
      DrawOp(target, op, left, top);
    else
      others.push_back(&op);
  }
  for (const Op* op : others) DrawOp(target, *op, left, top);
}

std::vector<PageDisplayList::Item> PageDisplayList::Items() const {
  std::vector<Item> items;
  items.reserve(m_ops.size());
  for (const bool fills : {true, false}) {
    for (const Op& op : m_ops) {
      if ((op.What == Kind::Fill) != fills) continue;
      Item item{op.What, op.Bounds, op.ClipLeft, op.ClipRight, {}, op.Color};
      if (op.What == Kind::Text) {
        item.Box = {op.X1, op.Y1, op.X2, op.Y2};
        item.Text = m_texts[static_cast<size_t>(op.Data)];
      }
      items.push_back(item);
    }
  }
  return items;
}

// The page's text as the user selects it: places in the texts, the text
// between two places as it reads, and the selected part drawn in the
// system's selection colours.

PageDisplayList::TextPlace PageDisplayList::TextEnd() const {
  if (m_texts.empty()) return {};
  return {static_cast<int32_t>(m_texts.size() - 1), m_texts.back().size()};
}

PageDisplayList::TextPlace PageDisplayList::PlaceAt(int64_t x, int64_t y) const {
  if (m_texts.empty()) return {};
  // The text on the line at y nearest to x; without one there, the nearest
  // line's.
  size_t best = 0;
  int64_t bestDown = std::numeric_limits<int64_t>::max(), bestAcross = bestDown;
  for (size_t i = 0; i < m_texts.size(); ++i) {
    const Op& op = m_ops[m_textOps[i]];
    const int64_t down = Distance(y, op.Y1, op.Y2);
    const int64_t across = Distance(x, op.X1, op.X2);
    if (down < bestDown || (down == bestDown && across < bestAcross)) {
      best = i;
      bestDown = down;
      bestAcross = across;
    }
  }
  const Op& op = m_ops[m_textOps[best]];
  const std::string& text = m_texts[best];
  if (x <= op.X1) return {static_cast<int32_t>(best), 0};
  if (x >= op.X2) return {static_cast<int32_t>(best), text.size()};
  gdi::DrawingSurface measure(1, 1);
  measure.SetScaleMode(gdi::vbPixels);
  measure.SetFont(m_fonts[static_cast<size_t>(op.Font)]);
  size_t nearest = 0;
  int64_t nearestGap = std::numeric_limits<int64_t>::max();
  for (size_t offset : Boundaries(text)) {
    const int64_t gap = std::abs(op.X1 + PrefixWidth(measure.hDC(), text, offset) - x);
    if (gap < nearestGap) {
      nearest = offset;
      nearestGap = gap;
    }
  }
  return {static_cast<int32_t>(best), nearest};
}

std::string PageDisplayList::TextBetween(TextPlace a, TextPlace b) const {
  if (m_texts.empty()) return {};
  const TextPlace from = std::min(a, b), to = std::max(a, b);
  const int32_t last = std::min(to.Text, static_cast<int32_t>(m_texts.size()) - 1);
  std::string out;
  const Op* previous = nullptr;
  for (int32_t i = std::max(0, from.Text); i <= last; ++i) {
    const std::string& text = m_texts[static_cast<size_t>(i)];
    const size_t first = i == from.Text ? std::min(from.Offset, text.size()) : 0;
    const size_t end = i == to.Text ? std::min(to.Offset, text.size()) : text.size();
    if (end <= first && i != from.Text) continue;
    const Op& op = m_ops[m_textOps[static_cast<size_t>(i)]];
    if (previous) {
      // A text below the one before starts a line; one beside it after a
      // gap wider than a blank is a word of its own.
      if (op.Y1 >= previous->Y2) {
        out += kCrLf;
      } else if (op.X1 - previous->X2 > (op.Y2 - op.Y1) / 4 && !out.empty() && out.back() != ' ' &&
                 first < text.size() && text[first] != ' ') {
        out += ' ';
      }
    }
    out.append(text, first, end - first);
    previous = &op;
  }
  return out;
}

std::vector<PageBox> PageDisplayList::Select(TextPlace a, TextPlace b) {
  const TextPlace from = std::min(a, b), to = std::max(a, b);
  std::vector<PageBox> changed;
  for (size_t i = 0; i < m_texts.size(); ++i) {
    const auto text = static_cast<int32_t>(i);
    if (BytesBetween(text, m_selectFrom, m_selectTo) == BytesBetween(text, from, to)) continue;
    // The text before draws the gap up to this one in the selection's
    // colour or not.
    const PageBox& box = m_ops[m_textOps[i]].Bounds;
    const PageBox& before = i > 0 ? m_ops[m_textOps[i - 1]].Bounds : box;
    changed.push_back(PageBox{std::min(box.Left, before.Left), std::min(box.Top, before.Top),
                              std::max(box.Right, before.Right), std::max(box.Bottom, before.Bottom)});
  }
  m_selectFrom = from;
  m_selectTo = to;
  return changed;
}

std::pair<size_t, size_t> PageDisplayList::BytesBetween(int32_t text, TextPlace from, TextPlace to) const {
  if (from == to || text < from.Text || text > to.Text) return {0, 0};
  const size_t size = m_texts[static_cast<size_t>(text)].size();
  const size_t first = text == from.Text ? std::min(from.Offset, size) : 0;
  const size_t end = text == to.Text ? std::min(to.Offset, size) : size;
  if (end <= first) return {0, 0};
  return {first, end};
}

void PageDisplayList::DrawSelected(gdi::DrawingSurface& target, const Op& op, int x, int y) const {
  const auto [first, end] = BytesBetween(op.Data, m_selectFrom, m_selectTo);
  if (first >= end) return;
  const std::string& text = m_texts[static_cast<size_t>(op.Data)];
  const gdi::HDC hdc = target.hDC();
  const int left = x + PrefixWidth(hdc, text, first);
  const int right = x + PrefixWidth(hdc, text, end);
  const gdi::RECT selected{left, y, right, y + static_cast<int>(op.Y2 - op.Y1)};
  const forms::painter::ItemColors colors = forms::painter::SelectionColors(true);
  // The selection runs on over the gap to the next text of the line where
  // that is selected too (the blank between two words).
  gdi::RECT background = selected;
  const auto next = static_cast<size_t>(op.Data) + 1;
  if (end == text.size() && next < m_texts.size()) {
    const Op& after = m_ops[m_textOps[next]];
    const bool sameLine = after.Y1 < op.Y2 && op.Y1 < after.Y2 && after.X1 >= op.X2;
    if (sameLine && BytesBetween(static_cast<int32_t>(next), m_selectFrom, m_selectTo).second > 0) {
      background.right = std::max(background.right, x + static_cast<int>(after.X1 - op.X1));
    }
  }
  forms::painter::DrawSelection(hdc, background, true);
  const int saved = gdi::SaveDC(hdc);
  gdi::IntersectClipRect(hdc, selected.left, selected.top, selected.right, selected.bottom);
  const uint32_t color = target.ForeColor();
  target.SetForeColor(colors.text);
  gdi::TextOutA(hdc, x, y, text);
  target.SetForeColor(color);
  gdi::RestoreDC(hdc, saved);
}

size_t PageDisplayList::MemoryBytes() const {
  size_t bytes = sizeof(*this) + m_ops.capacity() * sizeof(Op) + m_texts.capacity() * sizeof(std::string) +
                 m_textOps.capacity() * sizeof(size_t) + m_fonts.capacity() * sizeof(gdi::SurfaceFont) +
                 m_pictures.capacity() * sizeof(com::StdPicturePtr);
  for (const std::string& text : m_texts) {
    if (text.capacity() > sizeof(std::string)) bytes += text.capacity();
  }
  return bytes;
}

}  // namespace kvctl2::html
