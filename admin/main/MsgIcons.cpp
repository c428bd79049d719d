/*
 * Draws the 32-pixel pictures for the error and delete messages. Each picture is painted four
 * times larger on the button-face system colour, through Shape (filled outlines) and Cross (two
 * diagonals). DrawPicture then shrinks it with halftone stretching into a bitmap of the same
 * background and hands that bitmap to a StdPicture. All coordinates passed to Shape and Cross are
 * in 32-pixel icon units; S scales them.
 */
#include "main/MsgIcons.h"

#include "gdi/Bitmaps.h"
#include "gdi/DeviceContext.h"
#include "gdi/Objects.h"
#include "gdi/Owned.h"
#include "gdi/Shapes.h"
#include "gdi/SysColors.h"

namespace qvadmin {

namespace {

constexpr int kSize = 32;
constexpr gdi::COLORREF kIconRed = 0x0000C8;
constexpr gdi::COLORREF kIconDarkRed = 0x000080;
constexpr gdi::COLORREF kIconWhite = 0xFFFFFF;
constexpr gdi::COLORREF kIconGrey = 0x808080;
constexpr gdi::COLORREF kIconLightGrey = 0xD8D8D8;

// Drawn this many times larger and shrunk with averaging: smooth edges.
constexpr int kScale = 4;

// Maps an icon coordinate to the large drawing: S(8) is 32 and S(kSize) is 128.
int S(int v) { return v * kScale; }

// A picture drawn by `paint` (in the coordinates of the large drawing) on
// the button-face colour.
template <class Paint>
com::StdPicturePtr DrawPicture(Paint paint) {
  gdi::DrawingSurface large(S(kSize), S(kSize));
  large.SetAutoRedraw(true);
  large.SetBackColor(gdi::SysColor(15));
  large.Cls();
  paint(large.hDC());
  gdi::OwnedBitmap bitmap(gdi::CreateFilledBitmap(kSize, kSize, gdi::SysColor(15)));
  {
    // The block ends before FromBitmap, so the bitmap is deselected and the small DC freed before
    // the bitmap is handed over.
    gdi::OwnedDC small(gdi::CreateCompatibleDC());
    gdi::ScopedSelect<gdi::HBITMAP> selected(small.Get(), bitmap.Get());
    // HALFTONE averages each 4×4 block of the 128-pixel drawing into one of the 32 pixels.
    gdi::SetStretchBltMode(small.Get(), gdi::HALFTONE);
    gdi::StretchBlt(small.Get(), 0, 0, kSize, kSize, large.hDC(), 0, 0, S(kSize), S(kSize), gdi::SRCCOPY);
  }
  return com::StdPicture::FromBitmap(std::move(bitmap));
}

// Selects a pen of the scaled width and a solid brush while draw runs; the selections are undone
// before pen and brush are destroyed, because the ScopedSelects are declared after them.
void Shape(gdi::HDC hdc, gdi::COLORREF outline, gdi::COLORREF fill, int width, auto draw) {
  gdi::OwnedPen pen(gdi::CreatePen(gdi::PS_SOLID, S(width), outline));
  gdi::OwnedBrush brush(gdi::CreateSolidBrush(fill));
  gdi::ScopedSelect<gdi::HPEN> selectPen(hdc, pen.Get());
  gdi::ScopedSelect<gdi::HBRUSH> selectBrush(hdc, brush.Get());
  draw();
}

// Draws from (left, top) to (right, bottom) and from (right, top) to (left, bottom); only a pen is
// selected, so nothing is filled.
void Cross(gdi::HDC hdc, int left, int top, int right, int bottom, gdi::COLORREF color, int width) {
  gdi::OwnedPen pen(gdi::CreatePen(gdi::PS_SOLID, S(width), color));
  gdi::ScopedSelect<gdi::HPEN> select(hdc, pen.Get());
  gdi::MoveToEx(hdc, S(left), S(top), nullptr);
  gdi::LineTo(hdc, S(right), S(bottom));
  gdi::MoveToEx(hdc, S(right), S(top), nullptr);
  gdi::LineTo(hdc, S(left), S(bottom));
}

}  // namespace

com::StdPicturePtr DrawMsgErrorPicture() {
  return DrawPicture([](gdi::HDC hdc) {
    // Inset by one icon pixel on each side, 1 to 31, so the outline stays inside the 32-pixel
    // picture.
    Shape(hdc, kIconDarkRed, kIconRed, 1, [hdc] { gdi::Ellipse(hdc, S(1), S(1), S(kSize - 1), S(kSize - 1)); });
    Cross(hdc, 10, 10, 21, 21, kIconWhite, 3);
  });
}

com::StdPicturePtr DrawMsgDeletePicture() {
  return DrawPicture([](gdi::HDC hdc) {
    Shape(hdc, kIconGrey, kIconLightGrey, 1, [hdc] {
      gdi::Rectangle(hdc, S(8), S(9), S(24), S(30));  // the bin
      gdi::Rectangle(hdc, S(5), S(5), S(27), S(9));   // its lid
      gdi::Rectangle(hdc, S(13), S(2), S(19), S(5));  // the handle
    });
    // The cross spans 11–20 by 13–26, inside the bin's body of 8–24 by 9–30.
    Cross(hdc, 11, 13, 20, 26, kIconRed, 3);
  });
}

}  // namespace qvadmin
