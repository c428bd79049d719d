/*
 * Tests a container that stacks KVXFrame children into a vertical column by their Tops, with a
 * 255-twip gap and an 80-twip bottom margin. When the column outgrows the box, the box scrolls it
 * with its own bar. The tests cover the first layout, frames that grow or collapse, the
 * always-shown bar, ties, design mode, a child whose Top cannot be read, ranges past 16 bits,
 * ScrollValue persistence and a tiled background. SetUp records the box's events, so tests can
 * check ScrollVisible notifications.
 */
#include <gtest/gtest.h>

#include "display/KVXFrame.h"
#include "display/KVXFrameBox.h"
#include "forms/controls/ScrollBar.h"
#include "gdi/BitmapBits.h"
#include "tests/DisplayTestHost.h"
#include "win/Input.h"

namespace kvctl2 {
namespace {

// A box of 4000 x 3000 twips holding three frames 500 twips high, placed
// at Tops 2000, 0 and 1000.
const char* kKVXFrameBoxHost = R"(Begin Form frmHost
   ClientWidth = 6000
   ClientHeight = 4000
   Begin Kvctl2.KVXFrameBox box
      Left = 0
      Top = 0
      Width = 4000
      Height = 3000
      Begin Kvctl2.KVXFrame fra(0)
         Left = 100
         Top = 2000
         Width = 3000
         Height = 500
      End
      Begin Kvctl2.KVXFrame fra(1)
         Left = 120
         Top = 0
         Width = 3000
         Height = 500
      End
      Begin Kvctl2.KVXFrame fra(2)
         Left = 300
         Top = 1000
         Width = 3000
         Height = 500
      End
   End
End
)";

class FrameBoxes : public ::testing::Test {
 protected:
  void SetUp() override {
    host = std::make_shared<test::HostForm>(kKVXFrameBoxHost);
    host->Show();
    box = host->Get<KVXFrameBox>("box");
    host->Record("box");
  }
  void TearDown() override { host->Unload(); }
  std::shared_ptr<KVXFrame> Frame(int16_t i) { return host->Get<KVXFrame>("fra", i); }
  std::vector<int32_t> Tops() {
    std::vector<int32_t> tops;
    for (int16_t i = 0; i < 3; ++i) tops.push_back(Frame(i)->Top());
    return tops;
  }
  std::shared_ptr<test::HostForm> host;
  std::shared_ptr<KVXFrameBox> box;
};

TEST_F(FrameBoxes, TheFirstPaintStacksTheColumnByTop) {
  EXPECT_EQ(box->ContainedControls().size(), 3u);
  EXPECT_EQ(Frame(0)->Container(), box.get());
  // Order lists the frame indices by rising Top: fra(1) at 0, fra(2) at 1000, fra(0) at 2000.
  EXPECT_EQ(box->Order(), (std::vector<int>{1, 2, 0}));
  // Stacked from 0 with 255 twips between 500-twip frames: 0, then 500 + 255 = 755, then 755 + 500
  // + 255 = 1510.
  EXPECT_EQ(Tops(), (std::vector<int32_t>{1510, 0, 755}));
  for (int16_t i = 0; i < 3; ++i) EXPECT_EQ(Frame(i)->Left(), 120) << i;
  // The column ends at 2010, inside the 3000-twip box, so no bar shows.
  EXPECT_FALSE(box->ScrollVisible());
  EXPECT_FALSE(box->XPScroll().Visible());
}

TEST_F(FrameBoxes, ATallerFrameShowsTheBarNarrowsTheColumnAndScrollsItIntoView) {
  host->events.clear();
  // The column becomes 0-500, 755-3755 and 4010-4510.
  Frame(2)->SetHeight(3000);
  box->CtrlRefresh(win::ToInt(Frame(2)->hWnd()));
  EXPECT_TRUE(box->ScrollVisible());
  // Max is the column's bottom plus the 80-twip margin, less the box height: 4510 + 80 - 3000 =
  // 1590.
  EXPECT_EQ(box->XPScroll().Max(), 1590);
  // Scrolled just far enough to show the grown frame's bottom: 3755 + 80 - 3000 = 835. Every Top
  // drops by that offset.
  EXPECT_EQ(box->ScrollOffset(), 835);
  EXPECT_EQ(Tops(), (std::vector<int32_t>{4010 - 835, -835, 755 - 835}));
  // With the bar shown, each frame is 100 twips narrower.
  EXPECT_EQ(Frame(1)->Width(), 2900);
  EXPECT_EQ(host->events, (std::vector<std::string>{"ScrollVisible(True)"}));
  // The bar's Left lies 240 twips in from the box's right edge.
  EXPECT_EQ(box->XPScroll().Left(), 4000 - 240);

  // The topmost control or none: re-stacked, never scrolled.
  for (int32_t handle : {win::ToInt(Frame(1)->hWnd()), -1}) {
    box->CtrlRefresh(handle);
    EXPECT_EQ(box->ScrollOffset(), 835);
  }
  // The bar scrolls the column; ScrollValue is clamped.
  box->Let("ScrollValue", -5);
  EXPECT_EQ(box->ScrollValue(), 0);
  EXPECT_EQ(Tops(), (std::vector<int32_t>{4010, 0, 755}));
  // 1590, the bar's Max, scrolls the topmost frame to -1590.
  box->SetScrollValue(1590);
  EXPECT_EQ(Frame(1)->Top(), -1590);
}

TEST_F(FrameBoxes, AFrameThatCollapsesClosesTheColumnUp) {
  Frame(2)->SetExpandiert(false);  // the middle frame: 300 twips
  EXPECT_EQ(Tops(), (std::vector<int32_t>{0 + 500 + 255 + 300 + 255, 0, 755}));
  // Expanding restores the original stack.
  Frame(2)->SetExpandiert(true);
  EXPECT_EQ(Tops(), (std::vector<int32_t>{1510, 0, 755}));
}

TEST_F(FrameBoxes, AlwaysShownBarOnlyTurnsDisabled) {
  // With the bar always shown, hiding it only disables it, and the event still reports True.
  box->SetScrollBarAlways(true);
  host->events.clear();
  box->SetScrollVisible(false);
  EXPECT_TRUE(box->XPScroll().Visible());
  EXPECT_FALSE(box->XPScroll().Enabled());
  EXPECT_EQ(host->events, (std::vector<std::string>{"ScrollVisible(True)"}));
  EXPECT_EQ(Frame(0)->Width(), 3000);  // a column that fits keeps its width
  // A handler's answer becomes the stored flag.
  host->OnControlEvent("box", "ScrollVisible", [](int16_t, com::Args& args) { args[0] = false; });
  box->SetScrollVisible(true);
  EXPECT_FALSE(box->ScrollVisible());
}

TEST_F(FrameBoxes, EqualTopsKeepTheOrderOfTheSortAndAControlAtTheOriginMovesToTheBottom) {
  // All three frames tie at Top 0, and frame 0 also sits at the box origin.
  for (int16_t i = 0; i < 3; ++i) Frame(i)->SetTop(0);
  Frame(0)->SetLeft(0);
  box->SetAutoFrameAlign(true);  // a full rebuild
  // Frame 0 stood at 0,0: it first went to 3000 - 500 - 80 = 2420.
  EXPECT_EQ(box->Order(), (std::vector<int>{2, 1, 0}));
  // Frames 2 and 1 tie and come out in the order the sort left them; frame 0, sent to the bottom,
  // comes last.
  EXPECT_EQ(Tops(), (std::vector<int32_t>{1510, 755, 0}));
}

TEST_F(FrameBoxes, ADesignerWithoutAutoFrameAlignOnlyCounts) {
  // In design mode with AutoFrameAlign off, a repaint measures the column but moves no frame.
  host->designMode = true;
  com::PropertyBag bag;
  // WriteProperty takes the name, the value and the default; false differs from the default true.
  bag.WriteProperty("AutoFrameAlign", false, true);
  auto designed = std::make_shared<KVXFrameBox>();
  designed->ReadProperties(bag);
  designed->Site(*host, "designed", -1);
  designed->Move(0, 0, 3000, 3000);
  for (int32_t top : {5000, 100}) {
    auto frame = std::make_shared<KVXFrame>();
    frame->Site(*host, "fraLoose", -1);
    frame->Move(0, top, 1000, 500);
    designed->AddContainedControl(frame);
  }
  designed->Refresh();  // a repaint in the designer
  EXPECT_EQ(designed->ContainedControls()[0]->Top(), 5000);
  EXPECT_EQ(designed->ContainedControls()[1]->Top(), 100);
  // The loose frame's bottom at 5500 passes the 3000-twip height, so the bar is reported visible
  // even though nothing moved.
  EXPECT_TRUE(designed->ScrollVisible());
  // Every control sited in this test is unsited again before it ends.
  for (const auto& c : designed->ContainedControls()) c->Unsite();
  designed->Unsite();
}

// A contained control whose Top cannot be read.
class Odd : public com::UserControl {
 public:
  // Reading Top raises errNoSuchMember; the test below expects layout and scrolling to go on
  // regardless.
  Odd() {
    DefineProperty(
        "Top", [] { return rt::Raise(rt::errNoSuchMember), rt::Variant(); }, nullptr);
  }
  std::string ClassName() const override { return "Odd"; }
};

TEST_F(FrameBoxes, TallColumnsAndOddChildrenKeepWorking) {
  auto odd = std::make_shared<Odd>();
  odd->Site(*host, "odd", -1);
  box->AddContainedControl(odd);
  for (int16_t i = 0; i < 3; ++i) Frame(i)->SetHeight(20000);
  box->SetAutoFrameAlign(true);  // rebuild: the odd one stays out of the column
  // The odd child is left out, so Order holds only the three frames.
  EXPECT_EQ(box->Order().size(), 3u);
  // Frames 20000 twips tall stack at 0, 20255 and 40510, beyond the 16-bit range.
  EXPECT_EQ(Frame(0)->Top(), 40510);  // tops beyond 16 bits
  box->CtrlRefresh(win::ToInt(Frame(0)->hWnd()));
  // 60510 + 80 - 3000 twips of range in 16-bit steps of 2 twips, scrolled
  // to show the lowest frame.
  EXPECT_EQ(box->XPScroll().Max(), (60510 + 80 - 3000 + 1) / 2);
  // The lowest frame's bottom, 60510, plus 80 less 3000 gives the offset 57590.
  EXPECT_EQ(box->ScrollOffset(), 57590);
  EXPECT_EQ(Frame(0)->Top() + Frame(0)->Height(), 3000 - 80);
  // Removed from the box before it is unsited.
  box->RemoveContainedControl(odd);
  odd->Unsite();
}

TEST_F(FrameBoxes, ARangeThatOutgrowsTheBarKeepsTheOffsetAndScrollValueKeepsTwips) {
  for (int16_t i = 0; i < 3; ++i) Frame(i)->SetHeight(10000);
  box->CtrlRefresh(-1);  // bottom 30510: a range of 27590 twips, one twip a unit
  // 20000 fits a range measured one twip a unit, so the topmost frame sits at -20000.
  box->SetScrollValue(20000);
  EXPECT_EQ(Frame(1)->Top(), -20000);
  // The lowest frame grows: the range passes 32767 twips while scrolled.
  Frame(0)->SetHeight(20000);
  box->CtrlRefresh(win::ToInt(Frame(0)->hWnd()));
  EXPECT_EQ(box->XPScroll().Max(), (40510 + 80 - 3000 + 1) / 2);
  // Scrolled just so far that the grown frame's bottom shows.
  EXPECT_EQ(box->ScrollOffset(), 40510 + 80 - 3000);
  EXPECT_EQ(Frame(0)->Top() + Frame(0)->Height(), 3000 - 80);
  // The column moves as one: the topmost frame sits at minus the offset.
  EXPECT_EQ(Frame(1)->Top(), -box->ScrollOffset());
  // A refresh that names no control keeps that offset.
  box->CtrlRefresh(-1);
  EXPECT_EQ(Frame(0)->Top() + Frame(0)->Height(), 3000 - 80);

  // ScrollValue means twips at any unit, also in the property bag.
  box->SetScrollValue(0);
  EXPECT_EQ(Frame(1)->Top(), 0);
  box->SetScrollValue(20000);
  EXPECT_EQ(box->ScrollValue(), 20000);
  EXPECT_EQ(Frame(1)->Top(), -20000);
  com::PropertyBag bag;
  box->WriteProperties(bag);
  // The bag stores the twip value, and a fresh box reads it back as its offset.
  EXPECT_EQ(bag.ReadProperty("ScrollValue").ToInteger(), 20000);
  KVXFrameBox loaded;
  loaded.ReadProperties(bag);
  EXPECT_EQ(loaded.ScrollOffset(), 20000);

  // Shrinking back below 32767 twips keeps the offset too.
  Frame(0)->SetHeight(10000);
  box->CtrlRefresh(-1);
  EXPECT_EQ(box->XPScroll().Max(), 30510 + 80 - 3000);
  EXPECT_EQ(box->ScrollOffset(), 20000);
  EXPECT_EQ(Frame(1)->Top(), -20000);
}

TEST_F(FrameBoxes, TilesTheBackgroundFromOneTwip) {
  // 32 pixels is 480 twips at 15 twips a pixel.
  gdi::OwnedBitmap tile(gdi::CreateFilledBitmap(32, 32, gdi::RGB(200, 220, 240)));  // 480 twips
  // A 1000-twip box is about 67 pixels each way, so tiles at pixels 0, 32 and 64 cover it in both
  // directions.
  box->Move(0, 0, 1000, 1000);
  box->SetBackgroundImageStyle(kvTiled);
  gdi::StartRecording(box->hDC());
  box->SetBackgroundImage(com::StdPicture::FromBitmap(std::move(tile)));
  std::vector<std::string> tiles;
  // Keeps the x,y target that follows the AlphaBlend prefix. Tiles are recorded column by column,
  // with x changing slowest.
  for (const auto& c : gdi::RecordedCalls(box->hDC()))
    if (c.rfind("AlphaBlend", 0) == 0) tiles.push_back(c.substr(11, c.find(' ', 11) - 11));
  EXPECT_EQ(tiles,
            (std::vector<std::string>{"0,0", "0,32", "0,64", "32,0", "32,32", "32,64", "64,0", "64,32", "64,64"}));
  com::PropertyBag bag;
  box->WriteProperties(bag);
  EXPECT_EQ(bag.ReadProperty("BackgroundImageStyle").ToInteger(), kvTiled);
}

}  // namespace
}  // namespace kvctl2
