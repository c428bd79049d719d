// Pictures written to PNG and read back.
#include <gtest/gtest.h>


#include "gdi/Gdi.h"
#include "runtime/testing/TestRenders.h"

namespace gdi {
namespace {

// The filled box covers (5,5) to (9,9), so (7,7) must read back exactly red. (20,20) lies clear of
// the box and the text, so it keeps the surface's background, the button face colour.
TEST(Png, SurfaceWrittenAndReadBack) {
  ScopedFixedMetrics fixed;
  DrawingSurface surface(40, 30);
  surface.SetScaleMode(vbPixels);
  surface.Line(5, 5, 9, 9, RGB(200, 10, 20), LineBox::BoxFilled);
  surface.Print("ok");
  const std::string path = rt::TestRenderPath("gdi-surface.png");
  ASSERT_TRUE(surface.SavePng(path));
  OwnedBitmap read(LoadBitmapFromPngFile(path));
  ASSERT_TRUE(read);
  SIZE size = GetBitmapSize(read.Get());
  EXPECT_EQ(size.cx, 40);
  EXPECT_EQ(size.cy, 30);
  OwnedDC dc(CreateCompatibleDC());
  SelectObject(dc.Get(), read.Get());
  EXPECT_EQ(GetPixel(dc.Get(), 7, 7), RGB(200, 10, 20));
  EXPECT_EQ(GetPixel(dc.Get(), 20, 20), GetSysColor(COLOR_BTNFACE));
  // Stock object 0 is selected back into the DC before the DC and the bitmap are destroyed, so the
  // bitmap is not left selected.
  SelectObject(dc.Get(), HBITMAP(GetStockObject(0)));
}

// The 2×1 icon is drawn at (1,1) with width and height 0, which means its own size. Pixel (1,1)
// must be red and (0,0) must stay white, so the icon is neither shifted nor enlarged.
TEST(Png, IconFromPngBytesDrawsAtItsPlace) {
  OwnedBitmap bmp(CreateFilledBitmap(2, 1, RGB(255, 0, 0)));
  std::vector<uint8_t> bytes = EncodePng(bmp.Get());
  ASSERT_FALSE(bytes.empty());
  OwnedIcon icon(LoadIconFromPngBytes(bytes));
  ASSERT_TRUE(icon);
  EXPECT_EQ(GetIconSize(icon.Get()).cx, 2);
  OwnedDC target(CreateSurfaceDC(4, 4));
  DrawIconEx(target.Get(), 1, 1, icon.Get(), 0, 0, 0, HBRUSH{}, DI_NORMAL);
  EXPECT_EQ(GetPixel(target.Get(), 1, 1), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(target.Get(), 0, 0), RGB(255, 255, 255));
}

// Three bytes that form no PNG and a path that does not exist both give an empty handle rather
// than an error.
TEST(Png, UnreadableDataGivesNoBitmap) {
  EXPECT_FALSE(OwnedBitmap(LoadBitmapFromPngBytes({1, 2, 3})));
  EXPECT_FALSE(OwnedBitmap(LoadBitmapFromPngFile("/nonexistent/x.png")));
}

}  // namespace
}  // namespace gdi
