/*
 * Drives a KVXHoverPic hosted on a form through pointer moves, presses, clicks and property
 * changes, and checks the pixels it renders, the events the host records, its Value and what it
 * writes to a property bag. Each test gets a fresh form from the fixture. The fixture's manual
 * clock is installed as the runtime clock, so the time between two clicks decides whether they
 * pair as a double click. TearDown moves the pointer off the display before unloading, so no hover
 * state carries into the next test.
 */
#include <gtest/gtest.h>

#include "display/KVXHoverPic.h"
#include "gdi/BitmapBits.h"
#include "runtime/Clock.h"
#include "tests/DisplayTestHost.h"
#include "win/InputRouting.h"

namespace kvctl2 {
namespace {

// The form measures in twips at 15 per pixel, so the 600-twip control starts as a 40 x 40 pixel
// square until an image resizes it.
const char* kKVXHoverPicHost = R"(Begin Form frmHost
   ClientWidth = 3000
   ClientHeight = 1500
   Begin Kvctl2.KVXHoverPic pic
      Left = 120
      Top = 120
      Width = 600
      Height = 600
   End
End
)";

const gdi::COLORREF kGreen = gdi::RGB(0, 160, 0);
const gdi::COLORREF kWhite = gdi::RGB(255, 255, 255);

// Makes an icon filled with one green, so any pixel inside the icon reads exactly as kGreen; the
// bitmap is a local owner released on return, after the icon has been made from it.
com::StdPicturePtr GreenIcon(int size) {
  gdi::OwnedBitmap bitmap(gdi::CreateFilledBitmap(size, size, kGreen));
  return com::StdPicture::FromIcon(gdi::OwnedIcon(gdi::CreateIconFromBitmap(bitmap.Get())));
}

class PictureButtons : public ::testing::Test {
 protected:
  void SetUp() override {
    host = std::make_shared<test::HostForm>(kKVXHoverPicHost);
    host->Show();
    pic = host->Get<KVXHoverPic>("pic");
    host->Record("pic");
  }
  void TearDown() override {
    win::RouteMouseLeftDisplay();
    host->Unload();
  }
  // Renders the control again on every call and reads one pixel in the control's own pixel
  // coordinates, so each check sees the look after the latest step.
  gdi::COLORREF At(int x, int y) { return test::Rendered(*pic).Pixel(x, y); }
  rt::ManualClock clock;
  // Members are built in declaration order, so clock exists before useClock refers to it, and
  // useClock is destroyed before clock is.
  rt::ScopedClock useClock{clock};
  std::shared_ptr<test::HostForm> host;
  std::shared_ptr<KVXHoverPic> pic;
};

TEST_F(PictureButtons, AnIconAloneMakesTheHotPressedAndDisabledLooks) {
  pic->SetImageUp(GreenIcon(32));
  // 510 twips are 34 pixels at 15 twips a pixel.
  EXPECT_EQ(pic->Width(), 510);  // 32 + 2 pixels for the shadow
  EXPECT_EQ(pic->Height(), 510);
  test::MoveTo(*pic, 5, 5);  // hot: the icon over its grey silhouette
  EXPECT_EQ(At(0, 0), kGreen);
  // Pixel 33,33 lies outside the icon's pixels 0 to 31 but inside the 34-pixel button, where the
  // grey silhouette shows.
  EXPECT_EQ(At(33, 33), gdi::RGB(0xC0, 0xC0, 0xC0));
  test::Press(*pic, 5, 5);  // down: moved one pixel
  // Pressed, the icon shifts one pixel right and down: 0,0 turns white and 32,32, outside the icon
  // before, becomes its last pixel.
  EXPECT_EQ(At(0, 0), kWhite);
  EXPECT_EQ(At(32, 32), kGreen);
  test::Release(*pic, 5, 5);
  pic->Let("Enabled", false);  // embossed
  EXPECT_NE(At(10, 10), kGreen);
  EXPECT_NE(At(10, 10), kWhite);
}

TEST_F(PictureButtons, ABitmapSizesTheButtonAndStaysInPlaceWhenPressed) {
  // A bitmap gets no extra pixels: 40 x 20 pixels become exactly 600 x 300 twips, unlike the
  // icon's 32 + 2.
  pic->SetImageUp(com::StdPicture::FromBitmap(gdi::OwnedBitmap(gdi::CreateFilledBitmap(40, 20, kGreen))));
  EXPECT_EQ(pic->Width(), 600);
  EXPECT_EQ(pic->Height(), 300);
  test::MoveTo(*pic, 5, 5);
  test::Press(*pic, 5, 5);
  // 0,0 stays green while pressed, so the bitmap is not shifted the way the icon was.
  EXPECT_EQ(At(0, 0), kGreen);
  test::Release(*pic, 5, 5);
}

TEST_F(PictureButtons, ADisabledBitmapStaysRecognisableAndKeepsItsShape) {
  // Green on the left, blue on the right, the mask colour (red) in a corner.
  const gdi::COLORREF mask = gdi::RGB(255, 0, 0);
  // Pixels are full-alpha ARGB: a 4 x 4 red corner, green (A0) in columns below 20, blue (C8) in
  // the rest.
  std::vector<uint32_t> pixels(40 * 20);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 40; ++x) pixels[y * 40 + x] = x < 4 && y < 4 ? 0xFFFF0000u : x < 20 ? 0xFF00A000u : 0xFF0000C8u;
  }
  pic->SetImageUp(com::StdPicture::FromBitmap(gdi::OwnedBitmap(gdi::CreateBitmapFromArgb(40, 20, pixels))));
  pic->Let("Enabled", false);
  const gdi::COLORREF left = At(10, 10);
  const gdi::COLORREF right = At(30, 10);
  for (gdi::COLORREF c : {left, right}) {  // grey, and lighter than the colour
    EXPECT_EQ(gdi::GetRValue(c), gdi::GetGValue(c));
    EXPECT_EQ(gdi::GetGValue(c), gdi::GetBValue(c));
  }
  // The threshold is half the green channel of the left half: 0xA0 / 2 = 0x50.
  EXPECT_GT(gdi::GetRValue(left), 0xA0 / 2);
  EXPECT_NE(left, right);     // the picture, not one flat square
  EXPECT_EQ(At(1, 1), mask);  // the shape's colour stays for the mask
  gdi::SIZE size{};
  // Greying leaves the mask picture's first pixel as the red corner colour 0xFFFF0000.
  EXPECT_EQ(gdi::GetBitmapArgb(pic->MaskPicture()->Bitmap(), &size)[0], 0xFFFF0000u);
  pic->Let("Enabled", true);
  // Re-enabling brings back the exact green of the source, 0x00A000.
  EXPECT_EQ(At(10, 10), gdi::RGB(0, 0xA0, 0));
}

TEST_F(PictureButtons, ACheckButtonTogglesAndKeepsItsDownLook) {
  pic->SetImageUp(GreenIcon(16));
  pic->Let("Style", abCheckButton);
  test::MoveTo(*pic, 5, 5);
  test::Click(*pic, 5, 5);
  // One click on a check button flips Value from unpressed to pressed.
  EXPECT_EQ(pic->Value(), abPressed);
  test::MoveTo(*pic, 6, 6);  // no hot look over a pressed check button
  EXPECT_EQ(At(0, 0), kWhite);
  win::RouteMouseMove(win::POINT{2000, 2000});  // leaving shows the look of the value
  // After leaving, the shifted pressed look remains: 1,1 inside the moved icon is green and 0,0 is
  // still white.
  EXPECT_EQ(At(1, 1), kGreen);
  EXPECT_EQ(At(0, 0), kWhite);
  // The clock moves on so that the next click does not pair with the first as a double click.
  clock.Advance(1000);
  test::MoveTo(*pic, 5, 5);
  test::Click(*pic, 5, 5);
  EXPECT_EQ(pic->Value(), abUnPressed);
  pic->SetValue(abPressed);
  pic->SetStyle(abStandardButton);  // back to 0 and the up look
  EXPECT_EQ(pic->Value(), abUnPressed);
  EXPECT_EQ(At(0, 0), kGreen);
}

TEST_F(PictureButtons, ADoubleClickSwallowsItsSecondPress) {
  // No image is set: only the events and Value are checked.
  pic->Let("Style", abCheckButton);
  test::MoveTo(*pic, 5, 5);
  host->events.clear();
  test::Click(*pic, 5, 5);
  // A short advance keeps the second click close enough to pair with the first.
  clock.Advance(100);
  test::Click(*pic, 5, 5);
  // The second press raises DblClick instead of MouseDown, yet its release still gives MouseUp and
  // Click.
  EXPECT_EQ(host->events, (std::vector<std::string>{"MouseDown(1, 0, 5, 5)", "MouseUp(1, 0, 5, 5)", "Click()",
                                                    "DblClick()", "MouseUp(1, 0, 5, 5)", "Click()"}));
  EXPECT_EQ(pic->Value(), abUnPressed);  // toggled twice
}

TEST_F(PictureButtons, ARightPressHasNoDownLookAndKeysNeverReachTheHost) {
  pic->SetImageUp(GreenIcon(16));
  test::MoveTo(*pic, 5, 5);
  host->events.clear();
  // Button 2 in the recorded MouseDown is the right button passed to Press.
  test::Press(*pic, 5, 5, win::MouseButton::Right);
  EXPECT_EQ(host->events, (std::vector<std::string>{"MouseDown(2, 0, 5, 5)"}));
  // 0,0 stays green: a right press gives no shifted down look.
  EXPECT_EQ(At(0, 0), kGreen);
  test::Release(*pic, 5, 5, win::MouseButton::Right);
  int16_t key = 65;
  pic->KeyDown(key, 0);
  pic->KeyPress(key);
  // The count taken after the right release stays at two, so KeyDown and KeyPress raise nothing on
  // the host.
  EXPECT_EQ(host->events.size(), 2u);
}

TEST_F(PictureButtons, PersistsUnderItsOwnKeys) {
  // With AutoSize off and the check-button style set, both keys appear after ImageUp in what is
  // written.
  pic->SetAutosize(false);
  pic->SetStyle(abCheckButton);
  com::PropertyBag bag;
  pic->WriteProperties(bag);
  // Loaded from design data without an image: its ImageUp is an empty picture.
  EXPECT_EQ(bag.Names(), (std::vector<std::string>{"ImageUp", "Style", "AutoSize"}));
  // The lookup resolves the spelling Autosize for the member the bag stores as AutoSize.
  EXPECT_EQ(pic->GetIDOfName("Autosize"), 0x68030001);
}

}  // namespace
}  // namespace kvctl2
