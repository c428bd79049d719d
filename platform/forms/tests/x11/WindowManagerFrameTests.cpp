// Forms under a window manager (openbox with its packaged configuration):
// what its frame shows of a form, and which of its buttons it offers.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "forms/Form.h"
#include "forms/Responder.h"
#include "forms/TitleRoom.h"
#include "gdi/FontBackend.h"
#include "gdi/Png.h"
#include "gdi/Twips.h"
#include "win/MessageQueue.h"
#include "win/Window.h"
#include "win/testing/X11Testing.h"
#include "x11/RealWindowChecks.h"

namespace {

namespace x11 = win::x11test;

const char* kFixedDialog = R"(Begin Form frmFixed
   Caption = "Fixed"
   BorderStyle = 3
   Left = 1500
   Top = 1500
   ClientWidth = 3000
   ClientHeight = 900
   Font = Font("MS Sans Serif", 8.25)
End
)";

class WindowManagerFrame : public ::testing::Test {
 protected:
  void SetUp() override { gdi::UsePangoMetrics(); }
  void TearDown() override {
    for (const auto& f : forms::Form::Forms()) f->Unload();
  }

  // The frame's title bar above the form's client area, as the screen
  // shows it, `width` pixels from the frame's left edge.
  static std::vector<uint32_t> TitleBar(const forms::Form& form, int width, int& height) {
    const win::RECT frame = x11::FrameExtents(form.hWnd());
    const win::POINT origin = x11::ServerOrigin(form.hWnd());
    height = frame.top - 1;
    return x11::ScreenPixels(
        win::RECT{origin.x - frame.left, origin.y - frame.top, origin.x - frame.left + width, origin.y - 1});
  }

  static void Save(const std::vector<uint32_t>& pixels, int width, int height, const std::string& name) {
    gdi::detail::PixelBuffer buffer(width, height, 0);
    buffer.pixels = pixels;
    gdi::detail::WritePngFile(buffer, forms::test::BuildPath(name));
  }

  // Shows the form active and framed by the window manager.
  static void ShowFramed(forms::Form& form) {
    form.Show();
    ASSERT_TRUE(
        x11::SettleUntil([&] { return x11::FrameExtents(form.hWnd()).top > 0 && x11::FocusWindow() == form.hWnd(); }));
  }
};

// A form as wide as the title room of its caption shows the whole title in
// the window manager's own title bar: the bar shows the title exactly as
// in a frame far wider than the title, where nothing is cut.
TEST_F(WindowManagerFrame, TheTitleRoomHoldsTheWholeTitleInTheWindowManagersTitleBar) {
  x11::WindowManager manager;
  ASSERT_TRUE(manager.Started());
  auto form = std::make_shared<forms::Form>("frmFixed");
  form->SetDesignText(kFixedDialog);
  ShowFramed(*form);
  const auto sizeTo = [&](int clientWidth) {
    form->SetWidth(form->Width() - form->ScaleWidth() + clientWidth * 15);
    // The window manager frames and draws the window anew in its own time:
    // the server has the new width, and the title bar shows the same twice,
    // 150 ms apart.
    std::vector<uint32_t> last;
    EXPECT_TRUE(x11::SettleUntil([&] {
      const win::RECT shown = x11::ServerRect(form->hWnd());
      if (shown.right - shown.left != clientWidth) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      int height = 0;
      std::vector<uint32_t> bar = TitleBar(*form, x11::FrameExtents(form->hWnd()).left + clientWidth, height);
      const bool still = bar == last;
      last = std::move(bar);
      return still;
    })) << "the window manager never showed the window "
        << clientWidth << " pixels wide";
  };
  const char* titles[] = {" The data record of the user could not be saved.", " Confirmation for deletion is required.",
                          " Update-Assistent, Fehler: 0", " Quorvelle :: Database Wizard"};
  int n = 0;
  for (const char* title : titles) {
    SCOPED_TRACE(title);
    ++n;
    form->SetCaption(title);
    const int room = forms::WidthForTitle(title, form->Font());
    sizeTo(room);
    const win::RECT frame = x11::FrameExtents(form->hWnd());
    const int narrow = frame.left + room + frame.right;
    int height = 0;
    const std::vector<uint32_t> cut = TitleBar(*form, narrow, height);
    Save(cut, narrow, height, "forms-title-bar-" + std::to_string(n) + ".png");

    constexpr int kWide = 1100;
    sizeTo(kWide);
    const std::vector<uint32_t> whole = TitleBar(*form, kWide, height);
    ASSERT_EQ(static_cast<int>(whole.size()), kWide * height);
    Save(whole, kWide, height, "forms-title-bar-wide-" + std::to_string(n) + ".png");
    // The title in the wide bar: the columns between the frame's icon and
    // its buttons that differ from the empty bar beside the buttons.
    const auto column = [&](const std::vector<uint32_t>& bar, int width, int x) {
      std::vector<uint32_t> c;
      for (int y = 0; y < height; ++y) c.push_back(bar[static_cast<size_t>(y * width + x)]);
      return c;
    };
    const std::vector<uint32_t> empty = column(whole, kWide, kWide - 150);
    int titleStart = -1, titleEnd = -1;
    for (int x = 30; x < kWide - 150; ++x) {
      if (column(whole, kWide, x) == empty) continue;
      if (titleStart < 0) titleStart = x;
      titleEnd = x;
    }
    ASSERT_GT(titleEnd - titleStart, 20);
    // The narrow bar shows those columns side by side somewhere.
    const int length = titleEnd - titleStart + 1;
    bool shown = false;
    for (int at = 0; !shown && at + length <= narrow; ++at) {
      shown = true;
      for (int x = 0; shown && x < length; ++x)
        shown = column(cut, narrow, at + x) == column(whole, kWide, titleStart + x);
    }
    EXPECT_TRUE(shown) << "the title bar is " << narrow << " pixels wide, the title " << length;
  }
}

const char* kMainWindow = R"(Begin Form frmMain
   Caption = "Main"
   BorderStyle = 2
   MinButton = True
   MaxButton = True
   Left = 600
   Top = 600
   ClientWidth = 9000
   ClientHeight = 6000
End
)";

// A fixed dialog, shown modal or on its own, offers neither minimise nor
// maximise in the window manager's frame; asked to
// minimise a modal dialog all the same, the window manager leaves it and
// its owner on the screen.
TEST_F(WindowManagerFrame, FixedDialogsOfferNeitherMinimiseNorMaximise) {
  x11::WindowManager manager;
  ASSERT_TRUE(manager.Started());
  auto main = std::make_shared<forms::Form>("frmMain");
  main->SetDesignText(kMainWindow);
  ShowFramed(*main);
  const auto has = [](const std::vector<std::string>& atoms, const char* atom) {
    return std::find(atoms.begin(), atoms.end(), atom) != atoms.end();
  };
  std::vector<std::string> actions;
  ASSERT_TRUE(
      x11::SettleUntil([&] { return !(actions = x11::AtomsOf(main->hWnd(), "_NET_WM_ALLOWED_ACTIONS")).empty(); }));
  EXPECT_TRUE(has(actions, "_NET_WM_ACTION_MINIMIZE"));
  EXPECT_TRUE(has(actions, "_NET_WM_ACTION_MAXIMIZE_HORZ"));

  const auto offersNeither = [&](const forms::Form& form, const std::string& name) {
    std::vector<std::string> allowed;
    EXPECT_TRUE(
        x11::SettleUntil([&] { return !(allowed = x11::AtomsOf(form.hWnd(), "_NET_WM_ALLOWED_ACTIONS")).empty(); }));
    for (const char* action :
         {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"})
      EXPECT_FALSE(has(allowed, action)) << name << ": " << action;
    EXPECT_TRUE(has(allowed, "_NET_WM_ACTION_CLOSE")) << name;
    EXPECT_TRUE(has(allowed, "_NET_WM_ACTION_MOVE")) << name;
    int height = 0;
    const int width = x11::FrameExtents(form.hWnd()).left + gdi::TwipsToPixelsX(form.ScaleWidth()) +
                      x11::FrameExtents(form.hWnd()).right;
    const std::vector<uint32_t> bar = TitleBar(form, width, height);
    Save(bar, width, height, "forms-title-bar-" + name + ".png");
  };

  auto alone = std::make_shared<forms::Form>("frmFixed");
  alone->SetDesignText(kFixedDialog);
  ShowFramed(*alone);
  offersNeither(*alone, "fixed-dialog");
  alone->Unload();

  bool played = false;
  forms::Responders::Push([&](const forms::ModalRequest& request) {
    played = true;
    forms::Form& dialog = *request.form;
    EXPECT_TRUE(x11::SettleUntil([&] { return x11::FocusWindow() == dialog.hWnd(); }));
    offersNeither(dialog, "modal-dialog");
    x11::RequestMinimize(dialog.hWnd());
    x11::SettleUntil([] { return false; }, 400);
    EXPECT_TRUE(x11::IsShown(dialog.hWnd()));
    EXPECT_TRUE(x11::IsShown(main->hWnd()));
    dialog.Unload();
    return 0;
  });
  auto modal = std::make_shared<forms::Form>("frmFixed");
  modal->SetDesignText(kFixedDialog);
  modal->Show(forms::vbModal, main.get());
  EXPECT_TRUE(played);

  forms::Responders::Clear();
}

// A modal dialog is modal to the window manager too: a click on its owner
// leaves the dialog the active window, also after the owner was minimised
// and restored.
TEST_F(WindowManagerFrame, AModalDialogStaysTheActiveWindow) {
  x11::WindowManager manager;
  ASSERT_TRUE(manager.Started());
  auto main = std::make_shared<forms::Form>("frmMain");
  main->SetDesignText(kMainWindow);
  ShowFramed(*main);
  bool played = false;
  forms::Responders::Push([&](const forms::ModalRequest& request) {
    played = true;
    forms::Form& dialog = *request.form;
    EXPECT_TRUE(x11::SettleUntil([&] { return x11::FocusWindow() == dialog.hWnd(); }));
    EXPECT_TRUE(x11::SettleUntil(
        [&] {
          const auto states = x11::WindowStates(dialog.hWnd());
          return std::find(states.begin(), states.end(), "_NET_WM_STATE_MODAL") != states.end();
        },
        2000))
        << "the dialog is not modal to the window manager";
    const auto staysActive = [&](const char* what) {
      x11::SettleUntil([] { return false; }, 400);
      EXPECT_EQ(x11::FocusWindow(), dialog.hWnd()) << what;
      EXPECT_EQ(forms::Form::ActiveForm(), &dialog) << what;
      int height = 0;
      const int width = 200;
      const std::vector<uint32_t> bar = TitleBar(*main, width, height);
      Save(bar, width, height, std::string("forms-title-bar-owner-") + what + ".png");
    };
    x11::Click(main->hWnd(), win::POINT{300, 200});
    staysActive("clicked");
    x11::RequestMinimize(main->hWnd());
    x11::SettleUntil([&] { return !x11::IsShown(main->hWnd()); }, 2000);
    x11::RequestActivate(main->hWnd());
    x11::SettleUntil([&] { return x11::IsShown(main->hWnd()) && x11::IsShown(dialog.hWnd()); }, 2000);
    staysActive("restored");
    x11::Click(main->hWnd(), win::POINT{300, 200});
    staysActive("clicked-after-restoring");
    dialog.Unload();
    return 0;
  });
  auto modal = std::make_shared<forms::Form>("frmFixed");
  modal->SetDesignText(kFixedDialog);
  modal->Show(forms::vbModal, main.get());
  EXPECT_TRUE(played);
}

}  // namespace
