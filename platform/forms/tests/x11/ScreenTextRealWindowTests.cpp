// Text in real windows drawn as the desktop asks (its Xft resources):
// without anti-aliasing in two colours, with a sub-pixel order in coloured
// fringes, and back to the pinned grey anti-aliasing when the desktop takes
// its settings back; a picture of the same form keeps the pinned rendering
// throughout. The screenshots go to forms-screen-text-*.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "forms/Form.h"
#include "gdi/Bitmaps.h"
#include "gdi/FontBackend.h"
#include "gdi/Gdi.h"
#include "gdi/Twips.h"
#include "gdi/WindowSurface.h"
#include "win/testing/X11Testing.h"
#include "x11/RealWindowChecks.h"

namespace {

namespace x11 = win::x11test;

const char* kTextForm = R"FRM(Begin Form frmText
   Caption = "Text"
   BorderStyle = 3
   Left = 1500
   Top = 1500
   ClientWidth = 4800
   ClientHeight = 900
   BackColor = &HFFFFFF
   Begin VB.Label lblText
      Caption = "Quorvelle Hamburgefonstiv 0123"
      BackColor = &HFFFFFF
      Left = 120
      Top = 120
      Width = 4500
      Height = 600
      Font = Font("Tahoma", 12)
   End
End
)FRM";

// What a picture shows of the text: how many colours, and whether any of
// them is not a grey.
struct TextInk {
  size_t colours = 0;
  bool coloured = false;
};

TextInk InkOf(gdi::HBITMAP picture) {
  gdi::OwnedDC dc(gdi::CreateCompatibleDC());
  gdi::ScopedSelect<gdi::HBITMAP> select(dc.Get(), picture);
  const gdi::SIZE size = gdi::GetBitmapSize(picture);
  std::set<gdi::COLORREF> colours;
  TextInk ink;
  for (int y = 0; y < size.cy; ++y) {
    for (int x = 0; x < size.cx; ++x) {
      const gdi::COLORREF p = gdi::GetPixel(dc.Get(), x, y);
      colours.insert(p);
      const int r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF;
      ink.coloured = ink.coloured || std::abs(r - g) > 8 || std::abs(g - b) > 8;
    }
  }
  ink.colours = colours.size();
  return ink;
}

class ScreenText : public ::testing::Test {
 protected:
  void SetUp() override {
    gdi::UsePangoMetrics();
    form = std::make_shared<forms::Form>("frmText");
    form->SetDesignText(kTextForm);
    form->Show();
    ASSERT_TRUE(x11::SettleUntil([&] { return x11::IsShown(form->hWnd()); }));
  }
  void TearDown() override { form->Unload(); }

  // Waits until the screen shows the text so; the screenshot is written to
  // forms-screen-text-<name>.png.
  TextInk ShownUntil(const std::string& name, const std::function<bool(const TextInk&)>& done) {
    TextInk ink;
    x11::SettleUntil(
        [&] {
          gdi::OwnedBitmap shown(gdi::CaptureWindow(form->hWnd()));
          if (shown.Get() == gdi::HBITMAP{}) return false;
          ink = InkOf(shown.Get());
          gdi::SaveBitmapToPng(shown.Get(), forms::test::BuildPath("forms-screen-text-" + name + ".png"));
          return done(ink);
        },
        5000);
    return ink;
  }

  std::shared_ptr<forms::Form> form;
};

TEST_F(ScreenText, TextOnTheScreenFollowsTheDesktopsXftSettingsAndPicturesKeepThePinnedRendering) {
  const TextInk pinned = InkOf(gdi::OwnedBitmap(form->RenderToBitmap(false)).Get());
  ASSERT_GT(pinned.colours, 2u) << "the pinned rendering is anti-aliased";
  ASSERT_FALSE(pinned.coloured);
  {
    x11::DesktopResources desktop("Xft.antialias:\t0\n");
    const TextInk shown = ShownUntil("aliased", [](const TextInk& ink) { return ink.colours == 2; });
    EXPECT_EQ(shown.colours, 2u) << "the text on the screen is anti-aliased";
    const TextInk picture = InkOf(gdi::OwnedBitmap(form->RenderToBitmap(false)).Get());
    EXPECT_EQ(picture.colours, pinned.colours);
  }
  {
    x11::DesktopResources desktop("Xft.rgba:\trgb\nXft.hintstyle:\thintslight\n");
    const TextInk shown = ShownUntil("rgb", [](const TextInk& ink) { return ink.coloured; });
    EXPECT_TRUE(shown.coloured) << "the text on the screen has no coloured fringes";
    EXPECT_FALSE(InkOf(gdi::OwnedBitmap(form->RenderToBitmap(false)).Get()).coloured);
  }
  // The desktop's settings gone, the window shows what a picture shows.
  EXPECT_LE(forms::test::CompareShownWithRender(*form, "forms-screen-text-pinned"), 2);
}

}  // namespace
