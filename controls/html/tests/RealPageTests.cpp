// A real page with the real fonts: the benchmark's 40 KB release notes
// (tools/bench/html/page-40k.html) in views of several widths, up to a
// wide screen's.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "forms/PictureBox.h"
#include "gdi/FontBackend.h"
#include "gdi/SysColors.h"
#include "html/KVXHTML.h"

namespace kvctl2 {
namespace {

std::string RealPage() {
  std::ifstream in(std::string(QV_SOURCE_DIR) + "/tools/bench/html/page-40k.html", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(RealPage, CanBeScrolledToItsLastLineAtEveryWidth) {
  gdi::UsePangoMetrics();
  const std::string page = RealPage();
  ASSERT_GT(page.size(), 40000u);
  for (const int width : {300, 600, 1000, 1600}) {
    KVXHTML html;
    html.SetEnableScroll(htmScrollBars::Beide);
    html.Move(0, 0, width * 15, 500 * 15);
    html.SetText(page);
    const gdi::DrawingSurface& shown = html.ViewPort()->Surface();
    const int viewWidth = shown.PixelWidth(), viewHeight = shown.PixelHeight();
    // Ctrl+End: the view shows the page's end.
    com::Args end{int16_t{35}, int16_t{2}};
    html.ViewPort()->Events().Raise("KeyDown", end);
    EXPECT_EQ(html.ScrollY() + viewHeight, html.PageHeight()) << width;
    // The page holds everything drawn on it, and the last line is in view
    // as the page has it.
    const int64_t inkBottom = html.Page().DisplayList()->InkBottom();
    ASSERT_LE(inkBottom, html.PageHeight()) << width;
    const int lastRow = static_cast<int>(inkBottom - html.ScrollY()) - 1;
    ASSERT_GE(lastRow, 12) << width;
    const int64_t background = gdi::OleTranslateColor(html.PageColor());
    int ink = 0, differing = 0;
    for (int y = lastRow - 12; y <= lastRow; ++y) {
      for (int x = 0; x < viewWidth; ++x) {
        ink += shown.Point(x, y) != background ? 1 : 0;
        differing += shown.Point(x, y) != html.Page().Point(x, y + html.ScrollY()) ? 1 : 0;
      }
    }
    EXPECT_GT(ink, 20) << width;
    EXPECT_EQ(differing, 0) << width;
  }
}

}  // namespace
}  // namespace kvctl2

namespace kvctl2 {
TEST(RealPageTemp, PixelHash) {
  gdi::UsePangoMetrics();
  std::ifstream in(std::string(QV_SOURCE_DIR) + "/tools/bench/html/page-40k.html", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  for (const int width : {300, 1000}) {
    KVXHTML html;
    html.SetEnableScroll(htmScrollBars::Beide);
    html.SetEnableAnchors(true);
    html.Move(0, 0, width * 15, 700 * 15);
    html.SetText(text.str());
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < html.Page().PixelHeight(); ++y)
      for (int x = 0; x < html.Page().PixelWidth(); ++x) h = (h ^ static_cast<uint64_t>(html.Page().Point(x, y))) * 1099511628211ull;
    printf("HASH %d %dx%d %llx\n", width, html.Page().PixelWidth(), html.Page().PixelHeight(), (unsigned long long)h);
  }
}
}  // namespace kvctl2
namespace kvctl2 {
TEST(RealPageTemp, ManyFonts) {
  gdi::UsePangoMetrics();
  std::ifstream in(std::string(QV_SOURCE_DIR) + "/tools/bench/html/page-40k.html", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> words;
  std::istringstream split(text.str());
  for (std::string w; split >> w;) words.push_back(w);
  words.push_back("a b  c");
  words.push_back(" lead");
  words.push_back("trail ");
  words.push_back("");
  words.push_back(" ");
  words.push_back("fi ffl AV To Wa");
  gdi::DrawingSurface s(100, 100);
  s.SetScaleMode(gdi::vbPixels);
  int n = 0;
  for (const char* face : {"Tahoma", "Arial", "Times New Roman", "Courier New", "MS Sans Serif", "Verdana", "Symbol", "Wingdings", "Nonexistent Face", "Marlett", "DejaVu Sans Mono"})
    for (float size : {6.f, 8.f, 9.f, 10.f, 11.5f, 14.f, 20.f, 30.f})
      for (int style = 0; style < 4; ++style) {
        gdi::SurfaceFont f;
        f.Name = face;
        f.Size = size;
        f.Bold = style & 1;
        f.Italic = style & 2;
        s.SetFont(f);
        for (const auto& w : words) { s.TextWidth(w); ++n; }
      }
  printf("checked %d\n", n);
}
}  // namespace kvctl2
