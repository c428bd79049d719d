// The main window at the display's resolution (run at 96 and at 192 dots
// per inch): the start page's banner holds its name and its line, every
// label of the start page its text, the status bar's panels theirs, and
// the tool bar's icons grow with the text. Rendered to
// qvadmin-main-window-<dpi>dpi.png to be looked at.
#include <gtest/gtest.h>

#include <string>

#include "forms/ControlPainter.h"
#include "forms/Image.h"
#include "forms/TextFit.h"
#include "forms/docking/DockStudio.h"
#include "forms/docking/StatusPanel.h"
#include "gdi/Twips.h"
#include "main/frmStart.h"
#include "main/tests/MainWindowLoad.h"
#include "main/tests/Renders.h"

namespace qvadmin {
namespace {

class Resolution : public test::RenderedWindows {};

TEST_F(Resolution, TheStartPageAndTheStatusBarHoldTheirTexts) {
  auto main = test::LoadMainWindow();
  EXPECT_TRUE(test::RenderForm(*main, "main-window-" + std::to_string(gdi::ScreenDpi()) + "dpi"));
  auto start = frmStart::Default();
  for (const forms::TextMisfit& misfit : forms::FindTextMisfits(*start)) ADD_FAILURE() << misfit.Describe();
  // The banner's picture: its name and line drawn as large as the text.
  const com::StdPicturePtr banner = start->Get<forms::Image>("imgLogo")->Picture();
  ASSERT_TRUE(banner);
  EXPECT_EQ(banner->PixelHeight(), forms::painter::Scaled(52));
  EXPECT_EQ(banner->PixelWidth(), forms::painter::Scaled(480));
  // Each panel of fixed width holds what it shows (the date among them).
  const auto dock = main->Dock();
  const com::StdFontPtr font = forms::painter::DefaultFont();
  for (const auto& bar : dock->Bars()) {
    for (const auto& panel : bar->Panels()) {
      if (panel->Spring()) continue;
      const gdi::RECT rect = dock->PanelRect(panel->Key());
      const int text = forms::painter::MeasureText(panel->ShownText(), font, 0, false).cx;
      EXPECT_LE(text + 6, rect.right - rect.left) << panel->Key() << " \"" << panel->ShownText() << "\"";
    }
  }
  // The tool bar's buttons as large as their icons at this resolution.
  const gdi::RECT help = dock->ToolRect("Start", "Hilfe");
  EXPECT_GE(help.bottom - help.top, forms::painter::Scaled(16) + 4);
}

}  // namespace
}  // namespace qvadmin
