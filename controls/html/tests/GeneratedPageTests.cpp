// Pages that documentation tools write (tests/pages/: made once with
// pandoc, docutils, python-markdown, asciidoctor, Doxygen, pod2html, groff
// and man2html; written by hand: one with references, a page of frames as
// pdftohtml writes it, a calendar of cells spanning rows, listings in XMP
// and LISTING, a README whose DETAILS a markdown tool passes through),
// laid out with the real fonts at a narrow, a middle and a wide view: the
// page check finds nothing on them, no words run together across the
// blocks those tools write (definition lists, HTML5 sections, DETAILS,
// ADDRESS, PRE, XMP, CAPTION) or across table cells.
// Each page is also drawn to html-generated-*.png in the build's renders/.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "PageCheck.h"
#include "gdi/Bitmaps.h"
#include "gdi/DeviceContext.h"
#include "gdi/FontBackend.h"
#include "gdi/Owned.h"
#include "html/KVXHTML.h"
#include "html/PageDisplayList.h"
#include "runtime/testing/TestRenders.h"

namespace kvctl2 {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::filesystem::path> GeneratedPages() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(QV_SOURCE_DIR) / "controls/html/tests/pages"))
    files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// The top of the page (at most 2000 pixels of it), as the view draws it.
void SavePage(const KVXHTML& html, const std::string& name) {
  const html::PageImage& page = html.Page();
  const int width = page.PixelWidth(), height = std::min(page.PixelHeight(), 2000);
  gdi::OwnedDC dc(gdi::CreateCompatibleDC());
  gdi::OwnedBitmap bitmap(gdi::CreateCompatibleBitmap(dc.Get(), width, height));
  gdi::ScopedSelect<gdi::HBITMAP> select(dc.Get(), bitmap.Get());
  page.CopyTo(dc.Get(), 0, 0, width, height, 0, 0);
  EXPECT_TRUE(gdi::SaveDCToPng(dc.Get(), rt::TestRenderPath("html-generated-" + name + ".png")));
}

TEST(GeneratedPages, ShowEveryWordApartAndUncutAtEveryWidth) {
  gdi::UsePangoMetrics();
  const auto files = GeneratedPages();
  ASSERT_GE(files.size(), 10u);
  for (const auto& file : files) {
    for (const int width : {300, 600, 1000}) {
      KVXHTML html;
      html.SetEnableScroll(htmScrollBars::Beide);
      html.SetEnableAnchors(true);
      html.SetBackColor(0xFFFFFF);
      html.Move(0, 0, width * 15, 600 * 15);
      html.SetText(ReadFile(file));
      ASSERT_FALSE(testing::DocumentWords(html).empty()) << file.filename();
      EXPECT_EQ(testing::PageFaults(html), std::vector<std::string>{}) << file.filename() << " at " << width;
      SavePage(html, file.stem().string() + "-" + std::to_string(width));
    }
  }
}

}  // namespace
}  // namespace kvctl2
