// Where forms open on a private X server divided into monitors, and Alt+F4
// taken by the form itself where no window manager takes the key: a dialog
// opens centred on its owner where the owner is now, inside the work area
// of the owner's monitor; a form opens no larger than its monitor's work
// area and wholly on it.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "forms/Constants.h"
#include "forms/Form.h"
#include "gdi/Twips.h"
#include "win/Window.h"
#include "win/testing/FramingWindowManager.h"
#include "win/testing/X11Testing.h"
#include "win/tests/x11/ProgramOnDisplay.h"

namespace {

namespace x11 = win::x11test;

// A form of the given client size in pixels and start-up position.
std::shared_ptr<forms::Form> MakeForm(const std::string& name, int width, int height, int startUpPosition) {
  auto form = std::make_shared<forms::Form>(name);
  form->SetDesignText("Begin Form " + name + "\n   Caption = \"" + name + "\"\n   BorderStyle = 3\n" +
                      "   StartUpPosition = " + std::to_string(startUpPosition) + "\n" +
                      "   ClientWidth = " + std::to_string(gdi::PixelsToTwipsX(width)) + "\n" +
                      "   ClientHeight = " + std::to_string(gdi::PixelsToTwipsY(height)) + "\nEnd\n");
  return form;
}

// The client area of a form as the server shows it.
win::RECT Shown(const forms::Form& form) {
  const win::POINT origin = x11::ServerOrigin(form.hWnd());
  win::RECT client;
  win::GetClientRect(form.hWnd(), &client);
  return win::RECT{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
}

bool Inside(const win::RECT& inner, const win::RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

::testing::AssertionResult CentredOn(const win::RECT& dialog, const win::RECT& owner) {
  const int dx = (dialog.left + dialog.right) - (owner.left + owner.right);
  const int dy = (dialog.top + dialog.bottom) - (owner.top + owner.bottom);
  if (std::abs(dx) <= 4 && std::abs(dy) <= 4) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the dialog at " << dialog.left << "," << dialog.top
                                       << " is not centred on its owner at " << owner.left << "," << owner.top;
}

class Placement : public ::testing::Test {
 protected:
  // Two monitors side by side: an 800x600 one on the left, the primary,
  // and a taller one on the right.
  Placement() { x11::SetMonitors({kLeft, kRight}); }
  ~Placement() override {
    for (const auto& form : forms::Form::Forms()) form->Unload();
    x11::SetMonitors({win::RECT{0, 0, 1280, 1024}});
  }
  // Shows the form without a modal loop and waits until the server shows it.
  static void ShowAndWait(forms::Form& form, forms::Form* owner = nullptr) {
    form.Show(forms::vbModeless, owner);
    ASSERT_TRUE(x11::SettleUntil([&] { return x11::IsShown(form.hWnd()); })) << form.Name() << " does not show";
  }

  static constexpr win::RECT kLeft{0, 0, 800, 600};
  static constexpr win::RECT kRight{800, 0, 1280, 1024};
};

TEST_F(Placement, ADialogOpensCentredOnItsOwnerWhereTheOwnerIsNowOnTheOwnersMonitor) {
  auto owner = MakeForm("frmOwner", 360, 260, forms::vbStartUpManual);
  owner->Load();
  owner->Move(gdi::PixelsToTwipsX(880), gdi::PixelsToTwipsY(200));
  ShowAndWait(*owner);
  struct Case {
    const char* what;
    win::POINT ownerCorner;  // where another client moves the owner; {-1, -1}: it stays
  };
  for (const Case& c : {Case{"on the right monitor", {-1, -1}},
                        // moved, and the dialog asked for before the program heard of it
                        Case{"after the owner moved", {850, 500}}}) {
    SCOPED_TRACE(c.what);
    if (c.ownerCorner.x >= 0) x11::MoveFromOutside(owner->hWnd(), c.ownerCorner);
    // Loaded before it is shown with its owner, as the properties do.
    auto dialog = MakeForm("frmDialog", 300, 180, forms::vbStartUpOwner);
    dialog->Load();
    ShowAndWait(*dialog, owner.get());
    EXPECT_TRUE(CentredOn(Shown(*dialog), Shown(*owner)));
    EXPECT_TRUE(Inside(Shown(*dialog), kRight));
    dialog->Unload();
  }
}

TEST_F(Placement, TheFirstDialogAfterTheUserDraggedItsOwnerOpensOnTheOwnersNewPlace) {
  x11::WindowManager manager;
  if (!manager.Started()) GTEST_SKIP() << "no window manager";
  auto owner = MakeForm("frmOwner", 360, 260, forms::vbStartUpManual);
  owner->Load();
  owner->Move(gdi::PixelsToTwipsX(200), gdi::PixelsToTwipsY(150));
  ShowAndWait(*owner);
  // Framed and placed by the window manager: the same place two rounds
  // running.
  win::POINT last{-1, -1};
  ASSERT_TRUE(x11::SettleUntil([&] {
    const win::POINT now = x11::ServerOrigin(owner->hWnd());
    const bool still = now.x == last.x && now.y == last.y;
    last = now;
    return still && x11::FrameExtents(owner->hWnd()).top > 0 && x11::FocusWindow() == owner->hWnd();
  })) << "not framed";
  // The pointer drags the frame's title bar down and to the left; the
  // program hears of it only when it next looks at its events.
  const win::POINT before = x11::ServerOrigin(owner->hWnd());
  const win::POINT grip{before.x + 100, before.y - x11::FrameExtents(owner->hWnd()).top / 2};
  const win::POINT after{before.x - 150, before.y + 200};
  const auto arrived = [&] {
    const win::POINT now = x11::ServerOrigin(owner->hWnd());
    return std::abs(now.x - after.x) <= 2 && std::abs(now.y - after.y) <= 2;
  };
  // A press the window manager took for a click rather than the start of
  // a move is tried again.
  for (int attempt = 0; attempt < 3 && !arrived(); ++attempt) {
    // Each step is seen through by the window manager and the program
    // before the next, as a hand's are: the pointer rests on the title
    // bar, the press is taken, then the pointer moves.
    x11::MovePointerToScreen(grip);
    x11::Settle();
    x11::PressButton(1, true);
    x11::Settle();
    for (int step = 1; step <= 10; ++step) {
      x11::MovePointerToScreen(win::POINT{grip.x - 15 * step, grip.y + 20 * step});
      x11::Settle();
    }
    // A window manager that took the move up only after the last step (a
    // busy machine lets it run late) moves the window on the next motion:
    // the hand trembles by a pixel until the window has arrived.
    const win::POINT end{grip.x + after.x - before.x, grip.y + after.y - before.y};
    for (int tremble = 0; tremble < 25 && !x11::WaitUntil(200, arrived); ++tremble) {
      x11::MovePointerToScreen(win::POINT{end.x + tremble % 2, end.y});
      x11::Settle();
    }
    x11::PressButton(1, false);
    x11::Settle();
  }
  ASSERT_TRUE(arrived()) << "the window manager did not move the window: " << x11::ServerOrigin(owner->hWnd()).x << ","
                         << x11::ServerOrigin(owner->hWnd()).y << " from " << before.x << "," << before.y;
  auto dialog = MakeForm("frmDialog", 300, 180, forms::vbStartUpOwner);
  ShowAndWait(*dialog, owner.get());
  EXPECT_TRUE(CentredOn(Shown(*dialog), Shown(*owner)));
}

TEST_F(Placement, ADialogThatWouldReachOverItsMonitorsEdgeStaysOnThatMonitor) {
  auto owner = MakeForm("frmOwner", 200, 150, forms::vbStartUpManual);
  owner->Load();
  owner->Move(gdi::PixelsToTwipsX(1060), gdi::PixelsToTwipsY(20));
  ShowAndWait(*owner);
  auto dialog = MakeForm("frmDialog", 400, 300, forms::vbStartUpOwner);
  ShowAndWait(*dialog, owner.get());
  const win::RECT shown = Shown(*dialog);
  EXPECT_TRUE(Inside(shown, kRight)) << shown.left << "," << shown.top << " - " << shown.right << "," << shown.bottom;
}

TEST_F(Placement, AFormLargerThanItsMonitorOpensNoLargerAndWhollyOnIt) {
  // The main window's design size, centred on the 800x600 primary monitor.
  auto form = MakeForm("frmMain", 847, 553, forms::vbStartUpScreen);
  ShowAndWait(*form);
  const win::RECT shown = Shown(*form);
  EXPECT_TRUE(Inside(shown, kLeft)) << shown.left << "," << shown.top << " - " << shown.right << "," << shown.bottom;
  EXPECT_LE(form->Width(), gdi::PixelsToTwipsX(800));
  EXPECT_GE(form->Left(), 0);
}

// Under a window manager the frame counts: a form larger than its monitor
// opens with its frame wholly on the monitor, under openbox (which keeps
// the window where it asked to be) as under one that frames it as xfwm4
// does; the main window's design size first, then one a little smaller
// than the monitor, which only the frame makes too large.
TEST_F(Placement, UnderAWindowManagerAFormOpensWithItsFrameWhollyOnItsMonitor) {
  const auto framed = [](const forms::Form& form) {
    const win::RECT client = Shown(form);
    const win::RECT frame = x11::FrameExtents(form.hWnd());
    return win::RECT{client.left - frame.left, client.top - frame.top, client.right + frame.right,
                     client.bottom + frame.bottom};
  };
  const auto opensOnItsMonitor = [&](int width, int height) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    auto form = MakeForm("frmMain", width, height, forms::vbStartUpScreen);
    form->Show(forms::vbModeless);
    win::RECT last{};
    // Framed and placed: the same place and frame two rounds running.
    ASSERT_TRUE(x11::SettleUntil([&] {
      const win::RECT now = framed(*form);
      const bool still =
          now.left == last.left && now.top == last.top && now.right == last.right && now.bottom == last.bottom;
      last = now;
      return still && x11::IsShown(form->hWnd()) && x11::FrameExtents(form->hWnd()).top > 0;
    })) << "not framed";
    EXPECT_TRUE(Inside(last, kLeft)) << last.left << "," << last.top << " - " << last.right << "," << last.bottom;
    form->Unload();
  };
  {
    SCOPED_TRACE("openbox");
    x11::WindowManager manager;
    ASSERT_TRUE(manager.Started());
    opensOnItsMonitor(847, 553);
    opensOnItsMonitor(790, 570);
  }
  {
    SCOPED_TRACE("a frame as xfwm4's");
    x11::FramingWindowManager manager(
        {win::RECT{5, 29, 5, 5}, x11::FramingWindowManager::Notice::Screen, std::nullopt, true});
    ASSERT_TRUE(manager.Started());
    opensOnItsMonitor(847, 553);
    opensOnItsMonitor(790, 570);
  }
}

// Alt+F4 reaches the form where no window manager binds it: the form is
// asked as by its system menu's Close, and may refuse.
class ClosingForm : public forms::Form {
 public:
  ClosingForm() : Form("frmClosing") {
    SetDesignText(
        "Begin Form frmClosing\n   Caption = \"Closing\"\n   ControlBox = 0\n   ClientWidth = 3000\n"
        "   ClientHeight = 1500\nEnd\n");
  }
  std::vector<int16_t> modes;
  bool refuse = false;

 protected:
  void Form_QueryUnload(int16_t& cancel, int16_t unloadMode) override {
    modes.push_back(unloadMode);
    if (refuse) cancel = 1;
  }
};

TEST(AltF4OnAForm, AsksTheFormAsItsCloseDoesAndClosesItUnlessItRefuses) {
  auto form = std::make_shared<ClosingForm>();
  form->refuse = true;
  form->Show(forms::vbModeless);
  ASSERT_TRUE(x11::SettleUntil([&] { return x11::FocusWindow() == form->hWnd(); }));
  x11::TapKeyWith(XK_Alt_L, XK_F4);
  ASSERT_TRUE(x11::SettleUntil([&] { return form->modes.size() == 1; })) << "Alt+F4 did not reach the form";
  EXPECT_EQ(form->modes[0], forms::vbFormControlMenu);
  EXPECT_TRUE(form->IsLoaded());
  form->refuse = false;
  x11::TapKeyWith(XK_Alt_L, XK_F4);
  EXPECT_TRUE(x11::SettleUntil([&] { return !form->IsLoaded(); })) << "Alt+F4 left the form open";
}

}  // namespace
