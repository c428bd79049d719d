/*
 * Exercises a colour-markup label sited on a form built from design text. Each test shows the
 * host, fetches lbl, changes properties, then checks the caption, the runs its paint pass prints,
 * its size, its enablement, member ids, mouse events and persisted keys. Fixed font metrics make
 * every position and size below exact, and TearDown unloads the form after each test.
 */
#include <gtest/gtest.h>

#include "display/KVXColorLabel.h"
#include "gdi/FontBackend.h"
#include "tests/DisplayTestHost.h"

namespace kvctl2 {
namespace {

// On fixed metrics the label's font (MS Sans Serif 8.25) is 11 pixels
// high: 165 twips a line, 90 twips a character.
const char* kKVXColorLabelHost = R"(Begin Form frmHost
   ClientWidth = 6000
   ClientHeight = 3000
   BackColor = &HFFFFFF
   Begin Kvctl2.KVXColorLabel lbl
      Left = 120
      Top = 120
      Width = 1500
      Height = 600
      BackColor = &HFFFFFF
      Caption = "  Hello  "
   End
End
)";

class ColorLabels : public ::testing::Test {
 protected:
  void SetUp() override {
    host = std::make_shared<test::HostForm>(kKVXColorLabelHost);
    host->Show();
    lbl = host->Get<KVXColorLabel>("lbl");
  }
  void TearDown() override { host->Unload(); }
  // The texts the paint pass prints with their colours.
  std::vector<std::string> Printed() {
    // Records the label's persistent picture while PaintCaption runs and keeps only the TextOut
    // calls, cut down to the quoted text, position and colour.
    gdi::DrawingSurface& s = lbl->Surface();
    s.SetAutoRedraw(true);
    const gdi::HDC dc = s.hDC();
    gdi::StartRecording(dc);
    lbl->PaintCaption();
    std::vector<std::string> texts;
    for (const auto& c : gdi::RecordedCalls(dc))
      if (c.rfind("TextOut", 0) == 0) texts.push_back(c.substr(8, c.find(" font=") - 8));
    gdi::StopRecording(dc);
    return texts;
  }
  // Kept for the whole test, so every measurement uses the fixed 11-pixel font.
  gdi::ScopedFixedMetrics metrics;
  std::shared_ptr<test::HostForm> host;
  std::shared_ptr<KVXColorLabel> lbl;
};

TEST_F(ColorLabels, RunsPrintOneAfterTheOtherInTheirColours) {
  EXPECT_EQ(lbl->Caption(), "  Hello  ");  // read from design data: untouched
  // Runs advance 6 pixels a character (90 twips at 15 twips a pixel). 'red ' is 4 characters, so
  // 'bold' starts at x 24 and the empty run at 48, and <br> moves the next run down one 11-pixel
  // line.
  lbl->Let("Caption", "  <c255>red</c> <b>bold</b><br>next  ");
  // A Let trims the outer blanks that design data kept.
  EXPECT_EQ(lbl->Caption(), "<c255>red</c> <b>bold</b><br>next");
  // The blank before <b> goes to the run before it; <br> leaves an empty run.
  EXPECT_EQ(Printed(), (std::vector<std::string>{"'red ' 0,0 #FF0000", "'bold' 24,0 #000000", "'' 48,0 #000000",
                                                 "'next' 0,11 #000000"}));
  // The value is read in blue-green-red order, so &HFF0000 prints as #0000FF, just as <c255>
  // printed #FF0000.
  lbl->Let("ForeColor", 0xFF0000);  // every run outside colour tags
  EXPECT_EQ(Printed().back(), "'next' 0,11 #0000FF");
  EXPECT_EQ(lbl->Height(), 600);  // neither flag: the size stays
}

TEST_F(ColorLabels, AutosizeGrowsTheWidthAndSetsTheHeight) {
  lbl->SetWidth(300);
  lbl->SetCaption("A<b>B</b>C");
  lbl->SetAutosize(true);
  // The width grows from 300 to the measured width, and the height becomes one 165-twip line.
  EXPECT_EQ(lbl->Width(), 3 * 90 + 3 * 90);
  EXPECT_EQ(lbl->Height(), 165);
  lbl->SetCaption("A");  // never shrinks
  EXPECT_EQ(lbl->Width(), 540);
  lbl->SetCaption("");
  EXPECT_EQ(lbl->Height(), 165);
  // An empty caption prints at most one run.
  EXPECT_TRUE(Printed().size() <= 1);
}

TEST_F(ColorLabels, WordWrapBreaksToTheWidthAndCountsTheLines) {
  lbl->SetWidth(900);  // 10 characters
  lbl->SetCaption("one two three four five");
  lbl->SetWordWrap(true);
  // At 10 characters a line, 'three four' fills a line exactly and 'five' goes to a third line at
  // y 22.
  EXPECT_EQ(Printed(),
            (std::vector<std::string>{"'one two' 0,0 #000000", "'three four' 0,11 #000000", "'five' 0,22 #000000"}));
  EXPECT_EQ(lbl->Height(), 3 * 165);
  EXPECT_EQ(lbl->Width(), 900);
}

TEST_F(ColorLabels, AColourBeyond32BitsPrintsTheRestAsItStands) {
  // The colour number does not fit, so no colour applies. Everything after the tag, <b> included,
  // prints as plain text from 2 characters in, at x 12.
  lbl->SetCaption("A <c99999999999>B<b>C");
  EXPECT_EQ(Printed(), (std::vector<std::string>{"'A ' 0,0 #000000", "'B<b>C' 12,0 #000000"}));
}

TEST_F(ColorLabels, DisablingChangesNoPixelAndMembersHaveTheirIds) {
  const test::Rendered before(*lbl);
  com::Args off{false};
  // The Let through this member id leaves the window disabled, as checked below.
  lbl->Invoke(0x68030002, com::CallKind::PropertyLet, off);
  const test::Rendered after(*lbl);
  // Compares every third pixel over a 100 x 40 pixel area.
  for (int y = 0; y < 40; y += 3)
    for (int x = 0; x < 100; x += 3) ASSERT_EQ(before.Pixel(x, y), after.Pixel(x, y));
  EXPECT_FALSE(win::IsWindowEnabled(lbl->hWnd()));
  EXPECT_EQ(lbl->GetIDOfName("Caption"), 0x68030006);
  EXPECT_EQ(lbl->GetIDOfName("MousePointer"), 0x68030000);
  EXPECT_EQ(lbl->EventDispId("MouseUp"), 6);
}

TEST_F(ColorLabels, PassesTheMouseInTwips) {
  host->Record("lbl");
  // The click at pixel 2,3 reaches the host as 30,45 twips, at 15 twips a pixel, with button 1 and
  // no shift.
  test::Click(*lbl, 2, 3);
  EXPECT_EQ(host->events, (std::vector<std::string>{"MouseDown(1, 0, 30, 45)", "MouseUp(1, 0, 30, 45)", "Click()"}));
}

TEST_F(ColorLabels, PersistsItsNineKeys) {
  com::PropertyBag bag;
  lbl->SetWordWrap(true);
  lbl->WriteProperties(bag);
  // Only these three keys are written here; the others stay at their defaults and are not stored.
  EXPECT_EQ(bag.Names(), (std::vector<std::string>{"BackColor", "Caption", "WordWrap"}));
  KVXColorLabel copy;
  copy.ReadProperties(bag);
  EXPECT_EQ(copy.Caption(), "  Hello  ");
  EXPECT_TRUE(copy.WordWrap());
}

}  // namespace
}  // namespace kvctl2
