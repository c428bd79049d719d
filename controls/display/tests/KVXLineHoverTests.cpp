/*
 * Checks KVXLineHover, a caption drawn as a link. The tests cover the colour and underline it
 * shows on hover, press and release, the click and double-click events it raises, and how
 * HoverStyle, Enabled and design mode change that. They also cover how it shortens long captions,
 * how AutoWidth sizes it, and what it persists. Drawn captures the DrawText calls made on the
 * control's device context while one step runs, so a test can compare text, rectangle, flags and
 * colour. Fixed metrics make each character 6 pixels wide, and a manual clock installed as the
 * runtime clock decides whether two clicks pair.
 */
#include <gtest/gtest.h>

#include "display/KVXLineHover.h"
#include "gdi/FontBackend.h"
#include "runtime/Clock.h"
#include "tests/DisplayTestHost.h"
#include "win/Cursor.h"
#include "win/Input.h"

namespace kvctl2 {
namespace {

// A link 3300 x 300 twips (220 x 20 pixels) and, beside it, room to leave
// it. On fixed metrics a character of its font is 6 pixels wide.
const char* kKVXLineHoverHost = R"(Begin Form frmHost
   ClientWidth = 6000
   ClientHeight = 1500
   Begin Kvctl2.KVXLineHover hov(0)
      Left = 120
      Top = 120
      Width = 3300
      Height = 300
      Caption = "Check for updates"
   End
End
)";

// A 16-pixel icon filled with pure blue, so pixel 8,8 of the control shows whether the icon is
// drawn in colour.
com::StdPicturePtr BlueIcon() {
  gdi::OwnedBitmap bitmap(gdi::CreateFilledBitmap(16, 16, gdi::RGB(0, 0, 255)));
  return com::StdPicture::FromIcon(gdi::OwnedIcon(gdi::CreateIconFromBitmap(bitmap.Get())));
}

class Links : public ::testing::Test {
 protected:
  void SetUp() override {
    host = std::make_shared<test::HostForm>(kKVXLineHoverHost);
    host->Show();
    hov = host->Get<KVXLineHover>("hov", 0);
    host->Record("hov");
  }
  void TearDown() override {
    win::RouteMouseLeftDisplay();
    host->Unload();
  }
  // The captions the last repaint drew, with their rectangles and colours.
  std::vector<std::string> Drawn(const std::function<void()>& step) {
    const gdi::HDC dc = hov->hDC();
    gdi::StartRecording(dc);
    step();
    // Each DrawText entry is cut after its 9-character "DrawText " prefix and before " font=",
    // which leaves the text, rectangle, flags and colour.
    std::vector<std::string> texts;
    for (const auto& c : gdi::RecordedCalls(dc))
      if (c.rfind("DrawText", 0) == 0) texts.push_back(c.substr(9, c.find(" font=") - 9));
    gdi::StopRecording(dc);
    return texts;
  }
  // A point outside the link, so the control sees the pointer leave.
  void Leave() { win::RouteMouseMove(win::POINT{5000, 5000}); }

  gdi::ScopedFixedMetrics metrics;
  rt::ManualClock clock;
  rt::ScopedClock useClock{clock};
  std::shared_ptr<test::HostForm> host;
  std::shared_ptr<KVXLineHover> hov;
};

TEST_F(Links, HoverPressAndLeaveChangeTheLook) {
  // Hovering draws the caption over the whole 220 x 20 rectangle, starting at y 1, in #800080.
  EXPECT_EQ(Drawn([&] { test::MoveTo(*hov, 10, 5); }),
            (std::vector<std::string>{"'Check for updates' 0,1,220,20 flags=0x20 #800080"}));
  EXPECT_TRUE(hov->Font()->Underline());
  EXPECT_EQ(win::GetCursorShape(win::GetCursor())->hotSpot.y, 2);  // the hand
  EXPECT_EQ(Drawn([&] { test::Press(*hov, 10, 5); }),
            (std::vector<std::string>{"'Check for updates' 0,1,220,20 flags=0x20 #FF0000"}));
  // Press draws red; release draws blue and removes the underline that hovering set.
  EXPECT_EQ(Drawn([&] { test::Release(*hov, 10, 5); }),
            (std::vector<std::string>{"'Check for updates' 0,1,220,20 flags=0x20 #0000FF"}));
  EXPECT_FALSE(hov->Font()->Underline());
  test::MoveTo(*hov, 11, 5);
  Leave();
  // The move after the release raises MouseMove again, and leaving raises MouseOut.
  EXPECT_EQ(host->events,
            (std::vector<std::string>{"MouseMove(0, 0, 10, 5)", "MouseDown(1, 0, 10, 5)", "MouseUp(1, 0, 10, 5)",
                                      "Click()", "MouseMove(0, 0, 11, 5)", "MouseOut()"}));
}

TEST_F(Links, ADoubleClickIsTwoClicksWithDblClickBetween) {
  test::MoveTo(*hov, 10, 5);
  host->events.clear();
  test::Click(*hov, 10, 5);
  clock.Advance(100);
  test::Click(*hov, 10, 5);
  // The second press is not swallowed: DblClick comes before a full MouseDown, MouseUp and Click.
  EXPECT_EQ(host->events,
            (std::vector<std::string>{"MouseDown(1, 0, 10, 5)", "MouseUp(1, 0, 10, 5)", "Click()", "DblClick()",
                                      "MouseDown(1, 0, 10, 5)", "MouseUp(1, 0, 10, 5)", "Click()"}));
  // A right double click: its second press is a left one.
  host->events.clear();
  // The long advance keeps the right clicks from pairing with the earlier left clicks.
  clock.Advance(1000);
  test::Click(*hov, 10, 5, win::MouseButton::Right);
  clock.Advance(100);
  test::Press(*hov, 10, 5, win::MouseButton::Right);
  // A right click raises no Click.
  EXPECT_EQ(host->events, (std::vector<std::string>{"MouseDown(2, 0, 10, 5)", "MouseUp(2, 0, 10, 5)", "DblClick()",
                                                    "MouseDown(1, 0, 10, 5)"}));
  test::Release(*hov, 10, 5, win::MouseButton::Right);
}

TEST_F(Links, ADeactivatedLinkOnlyReportsTheMouse) {
  hov->Let("HoverStyle", CapDeactivate);
  // Deactivated, MousePointer reads 0 rather than giving the hand.
  EXPECT_EQ(hov->MousePointer(), 0);
  const auto moved = Drawn([&] { test::MoveTo(*hov, 10, 5); });
  EXPECT_NE(moved.at(0).find("#0000FF"), std::string::npos);  // ForeColor: no visible change
  // A press draws nothing, so no pressed colour appears.
  EXPECT_TRUE(Drawn([&] { test::Press(*hov, 10, 5); }).empty());
  test::Release(*hov, 10, 5);
  // This click would pair with the press before it, yet neither Click nor DblClick is raised.
  clock.Advance(100);
  test::Click(*hov, 10, 5);
  for (const auto& e : host->events) EXPECT_TRUE(e != "Click()" && e != "DblClick()") << e;
}

TEST_F(Links, ADisabledLinkIsEmbossedAndItsIconStaysInColour) {
  hov->SetIcon(BlueIcon());
  // Disabled, the caption is drawn twice: first in white one pixel lower and to the right, then in
  // grey at 20,1, where the text starts beside the 16-pixel icon.
  EXPECT_EQ(Drawn([&] { hov->Let("Enabled", false); }),
            (std::vector<std::string>{"'Check for updates' 21,2,221,21 flags=0x20 #FFFFFF",
                                      "'Check for updates' 20,1,220,20 flags=0x20 #808080"}));
  // Pixel 8,8 of the icon stays pure blue instead of being greyed.
  EXPECT_EQ(test::Rendered(*hov).Pixel(8, 8), gdi::RGB(0, 0, 255));
}

TEST_F(Links, CaptionsAreCompactedAndAmpersandsShown) {
  hov->SetIcon(BlueIcon());
  hov->SetCaption("C:\\Quorvelle\\Updates\\Archive\\2024\\QVUpdate.exe & ver.txt");
  // 3300 - 300 twips leave 200 pixels: 33 characters.
  const std::string compact = hov->CompactString(hov->Caption());
  // At six pixels a character, the compacted text must fit in 200 pixels.
  EXPECT_LE(compact.size() * 6, 200u);
  EXPECT_NE(compact.find("..."), std::string::npos);
  EXPECT_EQ(compact.find("&&"), std::string::npos);
  // The compact string holds the ampersand once; drawing doubles it, so DrawText shows it instead
  // of taking it as a mnemonic prefix.
  const auto drawn = Drawn([&] { hov->PaintLink(false); });
  EXPECT_NE(drawn.at(0).find("&& ver.txt"), std::string::npos) << drawn.at(0);
}

TEST_F(Links, AutoWidthFitsTheCaptionUpToItsLimit) {
  hov->SetCaption("");
  hov->SetIcon(BlueIcon());
  hov->SetAutoWidth(true);
  // An empty caption with the 16-pixel icon gives 23 pixels, 345 twips.
  EXPECT_EQ(hov->Width(), 23 * 15);
  hov->SetIcon(nullptr);
  hov->SetCaption(std::string(40, 'x'));  // 240 pixels
  // Without the icon, 240 pixels of text plus 3 make 243 pixels, 3645 twips.
  EXPECT_EQ(hov->Width(), (3 + 240) * 15);
  hov->SetMaxAutoWidth(1500);
  // MaxAutoWidth caps the width at 1500 twips, and 0 lifts the cap again.
  EXPECT_EQ(hov->Width(), 1500);
  hov->SetMaxAutoWidth(0);
  EXPECT_EQ(hov->Width(), (3 + 240) * 15);
}

TEST_F(Links, InADesignerNothingReactsToThePointer) {
  host->designMode = true;
  // In design mode, moving over the link and leaving it raise no MouseOut.
  hov->Show();
  test::MoveTo(*hov, 10, 5);
  Leave();
  for (const auto& e : host->events) EXPECT_NE(e, "MouseOut()");
}

TEST_F(Links, PersistsWithTheLoadDefaults) {
  com::PropertyBag bag;
  hov->WriteProperties(bag);
  // Loaded without a stored back colour it is black, the load default.
  EXPECT_EQ(bag.Names(), (std::vector<std::string>{"Caption"}));
  EXPECT_EQ(hov->GetIDOfName("Caption"), 0x68030007);
  EXPECT_EQ(hov->GetIDOfName("Font"), -512);
  EXPECT_EQ(hov->EventDispId("MouseOut"), 9);
}

}  // namespace
}  // namespace kvctl2
