// Lists of 50,000 rows in a real window, played through XTest: a report
// list, a list box and a combo box's drop-down list each reach their last
// row with the keys, the wheel, the thumb of their scroll bar and its
// arrows and track, although a scroll bar counts only to 32,767.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "forms/Form.h"
#include "forms/controls/ComboBox.h"
#include "forms/controls/ScrollBar.h"
#include "forms/lists/ListBox.h"
#include "forms/lists/ReportControl.h"
#include "gdi/FontBackend.h"
#include "gdi/Gdi.h"
#include "win/Metrics.h"
#include "win/Window.h"
#include "win/testing/X11Testing.h"
#include "x11/RealWindowChecks.h"

namespace {

namespace x11 = win::x11test;

constexpr int kRows = 50000;

const char* kLongListsDialog = R"FRM(Begin Form frmLongLists
   Caption = "Long lists"
   BorderStyle = 3
   Left = 1500
   Top = 1500
   ClientWidth = 6360
   ClientHeight = 3000
   Font = Font("Tahoma", 8.25)
   Begin XtremeReportControl.ReportControl rctLong
      Left = 120
      Top = 120
      Width = 3000
      Height = 2200
      TabIndex = 0
   End
   Begin VB.ListBox lstLong
      Left = 3240
      Top = 120
      Width = 3000
      Height = 2200
      TabIndex = 1
   End
   Begin XtremeSuiteControls.ComboBox cboLong
      Style = 2
      Left = 120
      Top = 2520
      Width = 3000
      Height = 315
      TabIndex = 3
   End
End
)FRM";

std::string Numbered(int i) { return "User Number " + std::to_string(i); }

class LongLists : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    gdi::UsePangoMetrics();
    form = std::make_shared<forms::Form>("frmLongLists");
    form->SetDesignText(kLongListsDialog);
    form->Load();
    auto report = form->Get<forms::ReportControl>("rctLong");
    report->AddColumn(0, "Login", 180, true);
    auto list = form->Get<forms::ListBox>("lstLong");
    auto combo = form->Get<forms::ComboBox>("cboLong");
    for (int i = 1; i <= kRows; ++i) {
      report->AddRecord()->AddItem(Numbered(i));
      list->AddItem(Numbered(i));
      combo->AddItem(Numbered(i));
    }
    report->Populate();
    form->Show();
    x11::Settle();
  }
  static void TearDownTestSuite() {
    form->Unload();
    form.reset();
  }
  static std::shared_ptr<forms::Form> form;
};
std::shared_ptr<forms::Form> LongLists::form;

// A point of a control in the form's client area.
win::POINT InFormAt(const com::Control& c, int x, int y) {
  return win::POINT{gdi::TwipsToPixelsX(c.Left()) + x, gdi::TwipsToPixelsY(c.Top()) + y};
}

// The centre of a part of a list's vertical bar, in the form's client area.
win::POINT OnBar(const forms::ListControl& list, win::RECT (*part)(const forms::ScrollBar::Layout&)) {
  const forms::ScrollBar& bar = *list.Scroll().VerticalBar();
  const win::RECT r = part(bar.ComputeLayout());
  return InFormAt(list, gdi::TwipsToPixelsX(bar.Left()) + (r.left + r.right) / 2,
                  gdi::TwipsToPixelsY(bar.Top()) + (r.top + r.bottom) / 2);
}
win::RECT Thumb(const forms::ScrollBar::Layout& l) { return l.thumb; }
win::RECT LineUp(const forms::ScrollBar::Layout& l) { return l.lineUp; }
win::RECT LineDown(const forms::ScrollBar::Layout& l) { return l.lineDown; }
win::RECT PageUp(const forms::ScrollBar::Layout& l) { return l.pageUp; }

// Presses at `from`, moves to `to` and lets go (form client pixels of
// `window`).
void Drag(win::HWND window, win::POINT from, win::POINT to) {
  x11::MovePointerAndWait(window, from);
  x11::PressButton(1, true);
  x11::Settle();
  for (int step = 1; step <= 4; ++step) {
    x11::MovePointer(window, win::POINT{from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4});
    x11::Settle();
  }
  x11::PressButton(1, false);
  x11::Settle();
}

int TopOf(const forms::ListControl& list) { return list.Scroll().TopLine(); }
int LastTop(const forms::ListControl& list) { return kRows - list.Scroll().PageLines(); }

// The lists, each with its selected row.
struct ListCase {
  const char* name;
  std::function<int()> selected;
};

std::vector<std::pair<std::shared_ptr<forms::ListControl>, ListCase>> Lists(forms::Form& form) {
  auto report = form.Get<forms::ReportControl>("rctLong");
  auto list = form.Get<forms::ListBox>("lstLong");
  return {{report, {"report list", [report] { return report->FocusedRow(); }}},
          {list, {"list box", [list] { return list->ListIndex(); }}}};
}

TEST_F(LongLists, EachListReachesItsLastRowWithTheKeys) {
  for (auto& [list, c] : Lists(*form)) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(x11::SettleUntil([&, &list = list] {
      if (form->ActiveControl() != list) form->SetFocusTo(*list);
      return form->ActiveControl() == list && x11::FocusWindow() == form->hWnd();
    }));
    x11::TapKeySymbol(XK_Home);
    x11::TapKeySymbol(XK_End);
    EXPECT_TRUE(x11::SettleUntil([&, &list = list] { return c.selected() == kRows - 1; })) << c.selected();
    EXPECT_EQ(TopOf(*list), LastTop(*list));
    // Back a few pages, and forward again with Page Down and Down.
    for (unsigned long key : {XK_Prior, XK_Prior, XK_Up, XK_Next, XK_Next, XK_Down, XK_Down}) x11::TapKeySymbol(key);
    EXPECT_TRUE(x11::SettleUntil([&] { return c.selected() == kRows - 1; })) << c.selected();
    EXPECT_EQ(TopOf(*list), LastTop(*list));
    x11::TapKeySymbol(XK_Home);
    EXPECT_TRUE(x11::SettleUntil([&, &list = list] { return c.selected() == 0 && TopOf(*list) == 0; }));
  }
}

TEST_F(LongLists, TheWheelTurnsEachListToItsLastRow) {
  for (auto& [list, c] : Lists(*form)) {
    SCOPED_TRACE(c.name);
    list->Scroll().SetTopLine(LastTop(*list) - 7);
    x11::Settle();
    win::POINT centre = InFormAt(*list, list->PixelWidth() / 2, list->PixelHeight() / 2);
    win::ClientToScreen(form->hWnd(), &centre);
    x11::TurnWheelAtScreen(centre, -4);
    EXPECT_TRUE(x11::SettleUntil([&, &list = list] { return TopOf(*list) == LastTop(*list); })) << TopOf(*list);
    list->Scroll().SetTopLine(0);
  }
}

TEST_F(LongLists, TheThumbArrowsAndTrackOfTheBarReachEveryRow) {
  for (auto& [list, c] : Lists(*form)) {
    SCOPED_TRACE(c.name);
    list->Scroll().SetTopLine(0);
    x11::Settle();
    const win::POINT thumb = OnBar(*list, Thumb);
    // The thumb to the bottom, past the end of the bar: the last rows.
    Drag(form->hWnd(), thumb, win::POINT{thumb.x, thumb.y + list->PixelHeight() + 40});
    EXPECT_TRUE(x11::SettleUntil([&, &list = list] { return TopOf(*list) == LastTop(*list); })) << TopOf(*list);
    if (list == Lists(*form).front().first) {
      EXPECT_LE(forms::test::CompareShownWithRender(*form, "forms-real-long-lists-end"), 2);
    }
    // The arrows step one row, the track a page.
    x11::ClickAndWait(form->hWnd(), OnBar(*list, LineUp), [&, &list = list] { return TopOf(*list) != LastTop(*list); });
    EXPECT_EQ(TopOf(*list), LastTop(*list) - 1);
    x11::ClickAndWait(form->hWnd(), OnBar(*list, LineDown),
                      [&, &list = list] { return TopOf(*list) == LastTop(*list); });
    EXPECT_EQ(TopOf(*list), LastTop(*list));
    x11::ClickAndWait(form->hWnd(), OnBar(*list, PageUp), [&, &list = list] { return TopOf(*list) != LastTop(*list); });
    EXPECT_EQ(TopOf(*list), LastTop(*list) - list->Scroll().PageLines());
    // And back to the top.
    const win::POINT back = OnBar(*list, Thumb);
    Drag(form->hWnd(), back, win::POINT{back.x, back.y - list->PixelHeight() - 40});
    EXPECT_TRUE(x11::SettleUntil([&, &list = list] { return TopOf(*list) == 0; })) << TopOf(*list);
  }
}

// The drop-down list of the Memo database wizard's "Creator": every user
// can be chosen, the last one too.
TEST_F(LongLists, TheComboBoxListReachesItsLastItem) {
  auto combo = form->Get<forms::ComboBox>("cboLong");
  ASSERT_TRUE(x11::ClickAndWait(form->hWnd(), forms::test::CentreOf(*combo), [&] { return combo->DroppedDown(); }));
  win::RECT rect;
  win::GetWindowRect(combo->hWnd(), &rect);
  const win::HWND popup = win::WindowFromPoint(win::POINT{rect.left + 5, rect.bottom + 5});
  ASSERT_NE(popup, win::kNoWindow);
  const int page = 8;
  x11::TapKeySymbol(XK_End);
  EXPECT_TRUE(x11::SettleUntil([&] { return combo->HighlightedItem() == kRows - 1; }));
  EXPECT_EQ(combo->TopIndex(), kRows - page);
  x11::TapKeySymbol(XK_Home);
  EXPECT_TRUE(x11::SettleUntil([&] { return combo->TopIndex() == 0; }));
  // The thumb from the top of the list's bar to its bottom.
  win::RECT box;
  win::GetClientRect(popup, &box);
  const int bar = win::GetSystemMetrics(win::SM_CXVSCROLL);
  const win::POINT thumb{box.right - 1 - bar / 2, 1 + bar + bar / 2};
  Drag(popup, thumb, win::POINT{thumb.x, box.bottom + 60});
  EXPECT_TRUE(x11::SettleUntil([&] { return combo->TopIndex() == kRows - page; })) << combo->TopIndex();
  ASSERT_TRUE(combo->DroppedDown());
  // Back a few pages from the last item, and forward again with Page Down
  // and Down.
  for (unsigned long key : {XK_End, XK_Prior, XK_Prior, XK_Up, XK_Next, XK_Next, XK_Down, XK_Down}) {
    x11::TapKeySymbol(key);
  }
  EXPECT_TRUE(x11::SettleUntil([&] { return combo->HighlightedItem() == kRows - 1; }));
  x11::TapKeySymbol(XK_Return);
  EXPECT_TRUE(x11::SettleUntil([&] { return !combo->DroppedDown(); }));
  EXPECT_EQ(combo->Text(), Numbered(kRows));
}

}  // namespace
