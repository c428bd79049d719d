/*
 * Checks how a KVXInfoPanel lays out its caption, picture and body, and when the body moves from
 * its label to the scrolling text box. It also checks which part each mouse event names, how the
 * panel takes a font and follows later changes to it, and how it paints. Fixed text metrics are
 * installed for the whole fixture so line heights are predictable. The panel is element 0 of the
 * control array pnlInf, and the host records its events and property changes for the tests to
 * compare.
 */
#include <gtest/gtest.h>

#include "display/KVXInfoPanel.h"
#include "forms/Label.h"
#include "forms/PictureBox.h"
#include "forms/TextBox.h"
#include "gdi/FontBackend.h"
#include "runtime/ErrorNumberOf.h"
#include "tests/DisplayTestHost.h"

namespace kvctl2 {
namespace {

// A panel 200 x 65 pixels with a caption: the body starts at 26 and has
// 65 - 26 - 6 = 33 pixels, three lines of 11 pixels on fixed metrics.
const char* kKVXInfoPanelHost = R"(Begin Form frmHost
   ClientWidth = 4500
   ClientHeight = 2000
   Begin Kvctl2.KVXInfoPanel pnlInf(0)
      Left = 150
      Top = 150
      Width = 3000
      Height = 975
      Caption = "Notice"
      Text = "one"
   End
End
)";

// A blue square of the given size, used as the panel's picture to push the body to the right.
com::StdPicturePtr Square(int size) {
  return com::StdPicture::FromBitmap(gdi::OwnedBitmap(gdi::CreateFilledBitmap(size, size, gdi::RGB(0, 0, 200))));
}

class InfoPanels : public ::testing::Test {
 protected:
  void SetUp() override {
    host = std::make_shared<test::HostForm>(kKVXInfoPanelHost);
    host->Show();
    pnl = host->Get<KVXInfoPanel>("pnlInf", 0);
    host->Record("pnlInf");
  }
  void TearDown() override { host->Unload(); }
  // Control positions are kept in twips; the tests compare in pixels.
  int LeftOf(const com::Control& c) { return gdi::TwipsToPixelsX(c.Left()); }

  gdi::ScopedFixedMetrics metrics;
  std::shared_ptr<test::HostForm> host;
  std::shared_ptr<KVXInfoPanel> pnl;
};

TEST_F(InfoPanels, TheLineBreakMarkerInAnyCase) {
  pnl->Let("Text", "first<br>second");
  // The <br> marker becomes a lone carriage return in the label and a CR LF pair in the text box,
  // while Text reads back exactly as given.
  EXPECT_EQ(pnl->lblTip().Caption(), "first\rsecond");
  EXPECT_EQ(pnl->txtTip().Text(), "first\r\nsecond");
  EXPECT_EQ(pnl->Get("Text").ToString(), "first<br>second");
  EXPECT_EQ(pnl->GetIDOfName("Text"), -517);
}

TEST_F(InfoPanels, TheBodyStartsUnderTheCaptionAndBesideThePicture) {
  // The caption puts the body at 26; without it the body moves up to 6.
  EXPECT_EQ(pnl->BodyTop(), 26);
  pnl->SetCaption("");
  EXPECT_EQ(pnl->BodyTop(), 6);
  EXPECT_EQ(LeftOf(pnl->lblTip()), 8);
  pnl->SetPictureProperty(Square(32));
  pnl->SetRightMargin(10);
  // With a 32-pixel picture the body starts 48 pixels in, against 8 without one, and gets what
  // remains after the 8-pixel right gap and the 10-pixel margin: 200 - 48 - 8 - 10 = 134.
  EXPECT_EQ(LeftOf(pnl->lblTip()), 48);
  EXPECT_EQ(pnl->lblTip().PixelWidth(), 200 - 48 - 8 - 10);
  EXPECT_TRUE(pnl->imgPicture().Visible());
}

TEST_F(InfoPanels, ALongBodyMovesIntoTheScrollingTextBoxAndBack) {
  pnl->SetText("a<br>b<br>c");  // 33 pixels: exactly the room
  EXPECT_TRUE(pnl->lblTip().Visible());
  EXPECT_FALSE(pnl->txtTip().Visible());
  // A fourth line needs 44 pixels, more than the 33 available, so the label hides and the text box
  // shows.
  pnl->SetText("a<br>b<br>c<br>d");
  EXPECT_FALSE(pnl->lblTip().Visible());
  EXPECT_TRUE(pnl->txtTip().Visible());
  // A short text brings the label back.
  pnl->SetText("a");
  EXPECT_TRUE(pnl->lblTip().Visible());
}

TEST_F(InfoPanels, ATooNarrowPanelShowsOnlyPictureAndBorder) {
  pnl->SetPictureProperty(Square(16));
  pnl->Move(150, 150, 35 * 15, 975);  // 35 - (16 + 16) - 8 < 2
  // The heading's width drops to 0 and both body controls hide; only the picture stays visible.
  EXPECT_EQ(pnl->lblHead().Width(), 0);
  EXPECT_FALSE(pnl->lblTip().Visible());
  EXPECT_FALSE(pnl->txtTip().Visible());
  EXPECT_TRUE(pnl->imgPicture().Visible());
}

TEST_F(InfoPanels, MouseEventsTellThePartThatWasHit) {
  pnl->SetPictureProperty(Square(16));
  host->events.clear();
  test::Press(*pnl, 1, 40);  // the border
  test::Release(*pnl, 1, 40);
  test::Press(pnl->imgPicture(), 3, 4);
  test::Release(pnl->imgPicture(), 3, 4);
  // The first argument names the part hit: 4 for the border, 1 for the picture, 3 for the body
  // label. A press on a child raises the event with 4 first and then with the child's code, both
  // in the child's local coordinates; Click comes once per press and release.
  EXPECT_EQ(host->events, (std::vector<std::string>{"MouseDown(4, 1, 0, 1, 40)", "MouseUp(4, 1, 0, 1, 40)", "Click()",
                                                    "MouseDown(4, 1, 0, 3, 4)", "MouseDown(1, 1, 0, 3, 4)",
                                                    "MouseUp(4, 1, 0, 3, 4)", "MouseUp(1, 1, 0, 3, 4)", "Click()"}));
  host->events.clear();
  const int left = LeftOf(pnl->lblTip());
  // 28 is 2 below the body top of 26, so the label reports the press at 2,2.
  test::Press(*pnl, left + 2, 28);
  test::Release(*pnl, left + 2, 28);
  EXPECT_EQ(host->events, (std::vector<std::string>{"MouseDown(4, 1, 0, 2, 2)", "MouseDown(3, 1, 0, 2, 2)",
                                                    "MouseUp(4, 1, 0, 2, 2)", "MouseUp(3, 1, 0, 2, 2)", "Click()"}));
}

TEST_F(InfoPanels, TheFontAndItsChanges) {
  EXPECT_EQ(rt::ErrorNumberOf([&] { pnl->Set("Font", com::Nothing()); }), 380);
  auto font = com::StdFont::Create("Tahoma", 10);
  pnl->SetFontProperty(font);
  EXPECT_EQ(pnl->lblHead().Font()->Name(), "Tahoma");
  // The heading shows the assigned face and is bold.
  EXPECT_TRUE(pnl->lblHead().Font()->Bold());
  host->changed.clear();
  font->SetItalic(true);  // applied anew
  EXPECT_TRUE(pnl->lblHead().Font()->Italic());
  // The change made to the shared font object afterwards is reported once, as a Font change.
  EXPECT_EQ(host->changed, (std::vector<std::string>{"Font"}));
  font->SetBold(false);
  // Clearing bold on the font still leaves the heading bold.
  EXPECT_TRUE(pnl->lblHead().Font()->Bold());
}

TEST_F(InfoPanels, PaintsItsRoundedBorderOnPaleYellow) {
  test::Rendered look(*pnl);
  // Pixel 100,0 on the top edge is the grey border line.
  EXPECT_EQ(look.Pixel(100, 0), gdi::RGB(0x80, 0x80, 0x80));
  EXPECT_EQ(look.Pixel(1, 1), look.Pixel(0, 0));  // the rounded corner leaves the back colour
  // Inside the border the back colour is pale yellow, 255,255,226.
  EXPECT_EQ(look.Pixel(100, 45), gdi::RGB(255, 255, 226));
}

}  // namespace
}  // namespace kvctl2
