// The mouse on the HTML view's viewport: hover and tooltips, in-page
// jumps, the deferred link click, page dragging, and the window messages
// the viewport's subclass sees first.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "TestView.h"
#include "forms/Form.h"
#include "forms/PictureBox.h"
#include "forms/controls/ScrollBar.h"
#include "gdi/FontBackend.h"
#include "html/KVXHTML.h"
#include "html/PageDisplayList.h"
#include "runtime/Clock.h"
#include "win/Cursor.h"
#include "win/Input.h"
#include "win/InputRouting.h"
#include "win/MessageQueue.h"
#include "win/Window.h"

namespace kvctl2 {
namespace {

// The fixture loads a form holding one HTML view with anchors and tooltips on. Its handlers keep
// only what the tests compare: the second argument of MouseMove and MouseUp (the target of the
// link under the pointer, or "-1" off a link), the target of each HyperlinkClick, and a count of
// DblClick events. Fixed font metrics and the manual clock make both layout and the link timer
// repeatable.
class ViewportMouse : public ::testing::Test {
 protected:
  void SetUp() override {
    form = std::make_shared<forms::Form>("frmMouse");
    form->Load();
    html = std::dynamic_pointer_cast<KVXHTML>(form->AddControl("Kvctl2.KVXHTML", "html"));
    html->Move(0, 0, 4500, 3000);  // 300 x 200 pixels
    html->SetVisible(true);
    html->SetEnabled(true);
    html->SetEnableAnchors(true);
    html->SetEnableTooltips(true);
    html->Events().Connect("MouseMove", [this](com::Args& a) { moves.push_back(a.at(1).ToString()); });
    html->Events().Connect("MouseUp", [this](com::Args& a) { ups.push_back(a.at(1).ToString()); });
    html->Events().Connect("HyperlinkClick", [this](com::Args& a) { clicks.push_back(a.at(1).ToString()); });
    html->Events().Connect("DblClick", [this](com::Args&) { ++doubleClicks; });
  }
  void TearDown() override { form->Unload(); }

  // Raises the event on the viewport itself with the arguments button, shift, x, y, so the view's
  // own handling runs without any window message.
  void Event(const char* name, int16_t button, float x, float y) {
    com::Args args{button, int16_t{0}, static_cast<double>(x), static_cast<double>(y)};
    html->ViewPort()->Events().Raise(name, args);
  }
  void Move(float x, float y, int16_t button = 0) { Event("MouseMove", button, x, y); }
  void Release(float x, float y) { Event("MouseUp", 1, x, y); }
  // Moves the manual clock on by 100, which is enough for a pending link click to fire once the
  // queue is pumped.
  void Tick() {
    clock.Advance(100);
    win::DoEvents();
  }
  // Anchors() holds element indices in page order and counts named anchors as well as links.
  // Link(i) therefore gives the element of the i-th anchor, whose box is in page pixels.
  const HTMLElement& Link(int anchor) const { return html->Element(html->Anchors()[static_cast<size_t>(anchor)]); }
  // The tests read Value as the page's top offset in pixels: in the drag test, a 40-pixel drag
  // changes it by 40.
  forms::ScrollBar& V() { return static_cast<forms::ScrollBar&>(*html->VerticalScrollBar()); }

  gdi::ScopedFixedMetrics metrics;
  rt::ManualClock clock{0};
  rt::ScopedClock useClock{clock};
  std::shared_ptr<forms::Form> form;
  std::shared_ptr<KVXHTML> html;
  std::vector<std::string> moves, ups, clicks;
  int doubleClicks = 0;
};

TEST_F(ViewportMouse, HoverHighlightsTheLinkAndSetsTheTooltip) {
  html->SetText("<a href=\"h1\" title=\"First\">one</a> and <a href=\"h2\">two</a> <a name=\"n\">named</a>");
  int x = 0, y = 0;
  ASSERT_TRUE(html->LinkPoint(0, x, y));
  Move(x, y);
  EXPECT_EQ(html->HoverAnchor(), html->Anchors()[0]);
  EXPECT_EQ(html->ViewPort()->ToolTipText(), "First");
  ASSERT_TRUE(html->LinkPoint(1, x, y));
  Move(x, y);
  EXPECT_EQ(html->ViewPort()->ToolTipText(), "h2");  // no title: the target
  ASSERT_TRUE(html->LinkPoint(2, x, y));
  Move(x, y);  // a named anchor is no link
  EXPECT_EQ(html->HoverAnchor(), 0);
  EXPECT_EQ(html->ViewPort()->ToolTipText(), "");
  // One entry per Move: the named anchor has no href, so the third move reports "-1".
  EXPECT_EQ(moves, (std::vector<std::string>{"h1", "h2", "-1"}));
  // Exactly on the box's edge: no hover, but a release there clicks.
  Move(static_cast<float>(Link(0).BoxLeft), static_cast<float>(Link(0).BoxTop + 2));
  // Hover counts the box's left edge as outside, while the MouseUp hit test counts it as inside.
  // BoxTop + 2 keeps y inside the box.
  EXPECT_EQ(html->HoverAnchor(), 0);
  Release(static_cast<float>(Link(0).BoxLeft), static_cast<float>(Link(0).BoxTop + 2));
  EXPECT_EQ(ups.back(), "h1");
}

// Each round hovers the link again before sending the message synchronously to the viewport
// window, so both the lost focus and the leaving pointer must clear a hover that is really set.
TEST_F(ViewportMouse, HoverEndsWithTheFocusAndWhenThePointerLeaves) {
  html->SetText("<a href=\"h\">link</a>");
  for (uint32_t message : {win::WM_KILLFOCUS, win::WM_MOUSELEAVE}) {
    int x = 0, y = 0;
    ASSERT_TRUE(html->LinkPoint(0, x, y));
    Move(x, y);
    ASSERT_NE(html->HoverAnchor(), 0);
    win::SendMessageA(html->ViewPort()->hWnd(), message, 0, 0);
    EXPECT_EQ(html->HoverAnchor(), 0) << message;
  }
}

TEST_F(ViewportMouse, WithoutAnchorsOrWhileDisabledNothingIsHit) {
  html->SetText("<a href=\"h\">link</a>");
  int x = 0, y = 0;
  ASSERT_TRUE(html->LinkPoint(0, x, y));
  html->SetEnabled(false);
  Move(x, y);
  // While the view is disabled, the move raises no MouseMove at all, not even one reporting "-1".
  EXPECT_TRUE(moves.empty());  // no event at all
  html->SetEnabled(true);
  html->SetEnableAnchors(false);
  // The text is set again after anchors are switched off, so the page is built without them. The
  // same point then hits nothing, and both events report "-1".
  html->SetText("<a href=\"h\">link</a>");
  Move(x, y);
  Release(x, y);
  Tick();
  EXPECT_EQ(moves, std::vector<std::string>{"-1"});
  EXPECT_EQ(ups, std::vector<std::string>{"-1"});
  EXPECT_TRUE(clicks.empty());
}

TEST_F(ViewportMouse, HashLinksJumpWithinThePage) {
  html->SetEnableScroll(htmScrollBars::Beide);
  std::string text = "<a href=\"#end\">down</a> <a href=\"#End\">case</a> <a href=\"#mid\">mid</a>";
  text += testing::LongPage(40);
  // Two elements carry the name "mid", to show which of them a jump chooses.
  text += "<p><a name=\"mid\">first mid</a></p><p><a name=\"mid\">second mid</a></p>";
  // Padding after the named anchors, so that "end" lies within the last viewport height and the
  // bar cannot bring it to the top.
  for (int i = 0; i < 20; ++i) text += "<p>more " + std::to_string(i) + "</p>";
  text += "<a name=\"end\">the end</a>";
  html->SetText(text);
  int x = 0, y = 0;
  // Anchor 2 is the "#mid" link; anchors 3 and 4 are the two named "mid" targets.
  ASSERT_TRUE(html->LinkPoint(2, x, y));
  Release(x, y);
  // The later of the two targets wins; its top goes to the viewport's top.
  EXPECT_EQ(V().Value(), html->Element(html->Anchors()[4]).BoxTop);
  // A jump handled inside the page passes no target on: MouseUp reports "-1".
  EXPECT_EQ(ups.back(), "-1");
  V().SetValue(0);
  ASSERT_TRUE(html->LinkPoint(1, x, y));
  Release(x, y);
  EXPECT_EQ(V().Value(), 0);  // "#End" names no element
  ASSERT_TRUE(html->LinkPoint(0, x, y));
  Release(x, y);
  EXPECT_EQ(V().Value(), V().Max());  // the target lies within the last viewport
  Tick();
  // Handled jumps never reach the host, even after the link timer has had its chance.
  EXPECT_TRUE(clicks.empty());
  // Without a vertical bar a "#" link goes to the host.
  html->SetEnableScroll(htmScrollBars::Keine);
  ASSERT_TRUE(html->LinkPoint(0, x, y));
  Release(x, y);
  Tick();
  EXPECT_EQ(clicks, std::vector<std::string>{"#end"});
}

TEST_F(ViewportMouse, AHashAloneGoesToTheTopAndAJumpEndsTheHover) {
  html->SetEnableScroll(htmScrollBars::Beide);
  html->SetText("<p><a href=\"#end\">down</a></p>" + testing::LongPage(40) + "<p><a href=\"#\">Top</a></p>" +
                testing::LongPage(20) + "<p><a name=\"end\">the end</a></p>");
  int x = 0, y = 0;
  ASSERT_TRUE(html->LinkPoint(0, x, y));
  Move(x, y);
  ASSERT_EQ(html->HoverAnchor(), html->Anchors()[0]);
  Release(x, y);
  // The jump to "end" moved the page down, so the first link left the pointer.
  ASSERT_GT(V().Value(), 0);
  // The page moved: the link is no longer under the pointer.
  EXPECT_EQ(html->HoverAnchor(), 0);
  // Scrolls so that the "#" link lies 100 pixels below the viewport's top. It is inside the
  // 200-pixel viewport, and a jump to 0 is a visible change.
  V().SetValue(static_cast<int16_t>(Link(1).BoxTop - 100));
  ASSERT_TRUE(html->LinkPoint(1, x, y));
  Move(x, y);
  ASSERT_EQ(html->HoverAnchor(), html->Anchors()[1]);
  Release(x, y);
  EXPECT_EQ(V().Value(), 0);  // "#" goes to the top, not to the last element without a name
  EXPECT_EQ(html->HoverAnchor(), 0);
  Tick();
  EXPECT_TRUE(clicks.empty());
}

TEST_F(ViewportMouse, EveryWordOfALinkThatWrapsIsPartOfIt) {
  // The first link starts far right and ends on the next line, left of
  // where it started; the second runs over three lines.
  html->SetText(
      "<P>Wrapping: xxxxxxxxxxxxxxxxxxxxxxxx yyyyyyyyyy <A HREF=\"sec3.html\">wrapfirst wrapsecond wrapthird "
      "wrapfourth wrapfifth</A> after.</P><P><A HREF=\"one.html\">one two three four five six seven eight nine ten "
      "eleven twelve thirteen fourteen</A> outside</P>");
  // Maps each word of a link to that link's ordinal; words not in the map lie outside every link.
  std::map<std::string, int> linkOf{
      {"wrapfirst", 0}, {"wrapsecond", 0}, {"wrapthird", 0}, {"wrapfourth", 0}, {"wrapfifth", 0}};
  for (const char* w : {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten", "eleven",
                        "twelve", "thirteen", "fourteen"})
    linkOf[w] = 1;
  using Item = html::PageDisplayList::Item;
  // Collects the display list's text items that hold more than blanks. The list is read again on
  // each call, because hovering recolours its items.
  auto texts = [&] {
    std::vector<Item> out;
    for (const Item& item : html->Page().DisplayList()->Items()) {
      if (item.What == html::PageDisplayList::Kind::Text && item.Text.find_first_not_of(' ') != std::string_view::npos)
        out.push_back(item);
    }
    return out;
  };
  // For each link, the distinct tops of its words' boxes; their count proves that the link
  // wrapped.
  std::set<int64_t> lines[2];
  int seen = 0;
  for (const Item& item : texts()) {
    const std::string word(item.Text);
    const auto link = linkOf.find(word);
    // The centre of the word's box, so the pointer is clearly inside the word and not on an edge.
    const float x = static_cast<float>(item.Box.Left + item.Box.Right) / 2;
    const float y = static_cast<float>(item.Box.Top + item.Box.Bottom) / 2;
    Move(x, y);
    if (link == linkOf.end()) {
      EXPECT_EQ(html->HoverAnchor(), 0) << word;
      continue;
    }
    ++seen;
    lines[link->second].insert(item.Box.Top);
    EXPECT_EQ(html->HoverAnchor(), html->Anchors()[static_cast<size_t>(link->second)]) << word;
    // The whole link takes the hover colour, wherever the pointer is on it.
    for (const Item& other : texts()) {
      const auto otherLink = linkOf.find(std::string(other.Text));
      const bool same = otherLink != linkOf.end() && otherLink->second == link->second;
      // Every word of the hovered link, on any line, must have the hover colour, and every other
      // word must not.
      EXPECT_EQ(other.Color == html->LinkHoverColor(), same) << word << " " << other.Text;
    }
    Release(x, y);
    EXPECT_EQ(ups.back(), link->second == 0 ? "sec3.html" : "one.html") << word;
  }
  EXPECT_EQ(seen, static_cast<int>(linkOf.size()));
  EXPECT_EQ(lines[0].size(), 2u);  // the links did wrap
  EXPECT_GE(lines[1].size(), 3u);
}

TEST_F(ViewportMouse, TwoClicksWithinTheDelayMakeOneActionForTheSecond) {
  html->SetText("<a href=\"a\">first</a> <a href=\"b\">second</a>");
  int x = 0, y = 0;
  ASSERT_TRUE(html->LinkPoint(0, x, y));
  Release(x, y);
  // Only 50 of the delay has passed, so the first click is still pending when the second release
  // comes.
  clock.Advance(50);
  win::DoEvents();
  ASSERT_TRUE(html->LinkPoint(1, x, y));
  Release(x, y);
  Tick();
  Tick();
  // The second release replaces the pending click: two ticks give one HyperlinkClick, with the
  // second target.
  EXPECT_EQ(clicks, std::vector<std::string>{"b"});
}

TEST_F(ViewportMouse, DraggingMovesThePageWithThePointer) {
  html->SetEnableScroll(htmScrollBars::Beide);
  html->SetPageMover(true);
  html->SetText(testing::LongPage(40));
  Event("MouseDown", 1, 100, 150);
  Move(100, 110, 1);  // up by 40: the page scrolls down by 40
  EXPECT_EQ(V().Value(), 40);
  Move(100, 130, 1);
  EXPECT_EQ(V().Value(), 20);
  // The drag point is at 130, so moving to 200 is down by 70. That would take 20 to -50, below the
  // top, so the value stays 20.
  Move(100, 200, 1);  // beyond the top: this step is not applied
  EXPECT_EQ(V().Value(), 20);
  // The drag point is now 200, so moving to 150 is up by 50, and 20 + 50 gives 70.
  Move(100, 150, 1);  // the drag point moved on all the same
  EXPECT_EQ(V().Value(), 70);
}

TEST_F(ViewportMouse, ADoubleClickReachesTheViewportAsAPress) {
  html->SetText("text");
  int leftPresses = 0;
  html->Events().Connect("MouseDown", [&](com::Args& a) { leftPresses += a.at(0).ToInteger() == 1 ? 1 : 0; });
  // A right-button double click sent straight to the viewport window, with lparam packing the
  // client point (5, 5). The view answers with one DblClick and one MouseDown whose button
  // argument is 1.
  win::SendMessageA(html->ViewPort()->hWnd(), win::WM_RBUTTONDBLCLK, win::MK_RBUTTON, win::MAKELPARAM(5, 5));
  EXPECT_EQ(doubleClicks, 1);
  EXPECT_EQ(leftPresses, 1);  // a right double click too
}

// The same through the window layer, as a user plays it.
class RoutedMouse : public ViewportMouse {
 protected:
  // The form is shown larger than the view, so screen points passed to the window layer's routing
  // land on the viewport.
  void SetUp() override {
    ViewportMouse::SetUp();
    form->SetClientSize(6000, 4000);
    form->Show();
  }
  // Converts viewport client pixels to the screen coordinates that the routing functions take.
  win::POINT Screen(int x, int y) const {
    win::POINT p{x, y};
    win::ClientToScreen(html->ViewPort()->hWnd(), &p);
    return p;
  }
  // Resolves the current cursor to its shape, whose hot spot and standard id tell the cursors
  // apart.
  const win::CursorShape* Shown() const { return win::GetCursorShape(win::GetCursor()); }
};

TEST_F(RoutedMouse, HandOverALinkAndTheHoverEndsWhenThePointerLeaves) {
  html->SetText("<a href=\"h\">link</a> and more text");
  int x = 0, y = 0;
  ASSERT_TRUE(html->LinkPoint(0, x, y));
  win::RouteMouseMove(Screen(x, y));
  ASSERT_NE(Shown(), nullptr);
  EXPECT_EQ(Shown()->hotSpot.x, 12);  // the pointing hand's fingertip
  EXPECT_EQ(Shown()->hotSpot.y, 2);
  EXPECT_NE(html->HoverAnchor(), 0);
  // This point lies inside the viewport but off the link's text, so the hover ends and the arrow
  // returns.
  win::RouteMouseMove(Screen(250, 150));
  EXPECT_EQ(html->HoverAnchor(), 0);
  EXPECT_EQ(Shown()->standardId, win::IDC_ARROW);
  win::RouteMouseMove(Screen(x, y));
  ASSERT_NE(html->HoverAnchor(), 0);
  win::RouteMouseLeftDisplay();
  EXPECT_EQ(html->HoverAnchor(), 0);
}

TEST_F(RoutedMouse, ClickAndDoubleClick) {
  html->SetText("<a href=\"h\">link</a>");
  int presses = 0, plainClicks = 0;
  html->Events().Connect("MouseDown", [&](com::Args& a) {
    if (a.at(0).ToInteger() == 1) ++presses;
  });
  html->Events().Connect("Click", [&](com::Args&) { ++plainClicks; });
  int x = 0, y = 0;
  ASSERT_TRUE(html->LinkPoint(0, x, y));
  // Two press and release pairs at the same point with no clock advance between them, so the
  // window layer makes the second pair a double click.
  for (int i = 0; i < 2; ++i) {
    win::RouteMouseButton(Screen(x, y), win::MouseButton::Left, true);
    win::RouteMouseButton(Screen(x, y), win::MouseButton::Left, false);
  }
  EXPECT_EQ(doubleClicks, 1);
  EXPECT_EQ(presses, 2);  // the second press of the double click arrives as a press
  EXPECT_GE(plainClicks, 1);
  // The link click is still deferred to the timer, and the double click gives only one
  // HyperlinkClick.
  Tick();
  EXPECT_EQ(clicks, std::vector<std::string>{"h"});
}

TEST_F(RoutedMouse, GrabbingHandsWhileThePageCanBeDragged) {
  html->SetEnableScroll(htmScrollBars::Beide);
  html->SetPageMover(true);
  html->SetText(testing::LongPage(40));
  win::RouteMouseMove(Screen(100, 150));
  ASSERT_NE(Shown(), nullptr);
  EXPECT_EQ(Shown()->hotSpot.x, 15);  // the open hand
  const win::HCURSOR open = win::GetCursor();
  win::RouteMouseButton(Screen(100, 150), win::MouseButton::Left, true);
  win::RouteMouseMove(Screen(100, 120));
  // Pressed at 150 and moved to 120, the pointer went up by 30, so the page scrolls by 30.
  EXPECT_EQ(V().Value(), 30);
  EXPECT_EQ(Shown()->hotSpot.x, 15);  // the closed hand
  // Open and closed hands share hot spot x 15, so only a comparison of the handles tells them
  // apart.
  EXPECT_NE(win::GetCursor(), open);
  win::RouteMouseButton(Screen(100, 120), win::MouseButton::Left, false);
}

}  // namespace
}  // namespace kvctl2
