// Selecting the HTML view's text as a user does, through the routed mouse
// and keys: a drag selects from the press to the pointer and shows the
// selection in the system's selection colours, the release offers it as
// the primary selection, Ctrl+C copies it and Ctrl+A selects everything;
// a click ends it, and links are still clicked, but not by a drag.
#include <gtest/gtest.h>

#include "TestView.h"
#include "forms/Clipboard.h"
#include "forms/ControlPainter.h"
#include "forms/Form.h"
#include "forms/PictureBox.h"
#include "gdi/FontBackend.h"
#include "html/KVXHTML.h"
#include "runtime/Clock.h"
#include "win/Clipboard.h"
#include "win/Input.h"
#include "win/InputRouting.h"
#include "win/MessageQueue.h"
#include "win/Window.h"

namespace kvctl2 {
namespace {

class Selection : public ::testing::Test {
 protected:
  void SetUp() override {
    form = std::make_shared<forms::Form>("frmSelect");
    form->Load();
    html = std::dynamic_pointer_cast<KVXHTML>(form->AddControl("Kvctl2.KVXHTML", "html"));
    html->Move(0, 0, 4500, 3000);  // 300 x 200 pixels
    html->SetVisible(true);
    html->SetEnabled(true);
    html->SetEnableAnchors(true);
    html->Events().Connect("HyperlinkClick", [this](com::Args& a) { clicks.push_back(a.at(1).ToString()); });
    form->SetClientSize(6000, 4000);
    form->Show();
    forms::Clipboard::Clear();
    win::SetPrimarySelection(std::nullopt);
  }
  void TearDown() override {
    form->Unload();
    forms::Clipboard::Clear();
  }

  win::POINT Screen(int x, int y) const {
    win::POINT p{x, y};
    win::ClientToScreen(html->ViewPort()->hWnd(), &p);
    return p;
  }
  // Where a printed word begins on the page, `chars` characters into it.
  win::POINT At(const std::string& word, int chars = 0) {
    const testing::DrawnText drawn = testing::TestView::Find(testing::TestView::TextsOf(*html, false), word);
    EXPECT_GE(drawn.x, 0) << word;
    return win::POINT{drawn.x + 7 * chars, drawn.y + 6};
  }
  void Drag(win::POINT from, win::POINT to) {
    win::RouteMouseMove(Screen(from.x, from.y));
    win::RouteMouseButton(Screen(from.x, from.y), win::MouseButton::Left, true);
    win::RouteMouseMove(Screen((from.x + to.x) / 2, (from.y + to.y) / 2));
    win::RouteMouseMove(Screen(to.x, to.y));
    win::RouteMouseButton(Screen(to.x, to.y), win::MouseButton::Left, false);
    clock.Advance(1000);
    win::DoEvents();
  }
  static void CtrlKey(uint32_t key) {
    win::RouteKey(win::VK_CONTROL, true);
    win::RouteKey(key, true);
    win::RouteKey(key, false);
    win::RouteKey(win::VK_CONTROL, false);
  }
  // The page pixels of the selection's colour in a word's cell.
  int Highlighted(const std::string& word) {
    const testing::DrawnText drawn = testing::TestView::Find(testing::TestView::TextsOf(*html, false), word);
    int count = 0;
    const gdi::COLORREF back = forms::painter::SelectionColors(true).back;
    for (int y = drawn.y; y < drawn.Bottom(); ++y) {
      for (int x = drawn.x; x < drawn.Right(); ++x) count += html->Page().Point(x, y) == back ? 1 : 0;
    }
    return count;
  }

  gdi::ScopedFixedMetrics metrics;
  rt::ManualClock clock{0};
  rt::ScopedClock useClock{clock};
  std::shared_ptr<forms::Form> form;
  std::shared_ptr<KVXHTML> html;
  std::vector<std::string> clicks;
};

TEST_F(Selection, ADragSelectsTheTextItShowsAndCtrlCCopiesIt) {
  html->SetText("<p>Error 3704 in line 12</p><p>Object closed</p>");
  Drag(At("3704"), At("closed", 3));
  EXPECT_EQ(html->SelectedText(), "3704 in line 12\r\nObject clo");
  EXPECT_EQ(win::GetPrimarySelection(), "3704 in line 12\r\nObject clo");
  EXPECT_FALSE(forms::Clipboard::HasText());
  EXPECT_GT(Highlighted("line"), 0);
  EXPECT_EQ(Highlighted("Error"), 0);
  // The blank between two selected words is part of the selection.
  const win::POINT in = At("in");
  EXPECT_EQ(html->Page().Point(in.x - 3, in.y), forms::painter::SelectionColors(true).back);
  CtrlKey('C');
  EXPECT_EQ(forms::Clipboard::GetText(), "3704 in line 12\r\nObject clo");
  // Backwards, from the end of a word to the start of another.
  Drag(At("line", 4), At("in"));
  EXPECT_EQ(html->SelectedText(), "in line");
  CtrlKey('A');
  EXPECT_EQ(html->SelectedText(), "Error 3704 in line 12\r\nObject closed");
  EXPECT_GT(Highlighted("Error"), 0);
  // A click ends the selection.
  Drag(At("Object"), At("Object"));
  EXPECT_EQ(html->SelectedText(), "");
  EXPECT_EQ(Highlighted("Error"), 0);
}

TEST_F(Selection, LinksAreClickedButADragThatEndsOnOneSelects) {
  html->SetText("See <a href=\"h\">the report</a> for more.");
  Drag(At("report", 2), At("report", 2));
  clock.Advance(200);
  win::DoEvents();
  EXPECT_EQ(clicks, std::vector<std::string>{"h"});
  EXPECT_EQ(html->SelectedText(), "");
  Drag(At("See"), At("report", 3));
  clock.Advance(200);
  win::DoEvents();
  EXPECT_EQ(clicks, std::vector<std::string>{"h"});
  EXPECT_EQ(html->SelectedText(), "See the rep");
}

}  // namespace
}  // namespace kvctl2
