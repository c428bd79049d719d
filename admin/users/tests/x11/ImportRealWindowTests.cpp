// The import of 20,000 Windows accounts in a real window: while it runs
// the dialog is drawn with its progress on the screen, and a click on
// Cancel (XTest) stops it with nothing written.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "UsersTestSupport.h"
#include "forms/Label.h"
#include "forms/controls/ComboBox.h"
#include "forms/lists/ReportControl.h"
#include "forms/tests/x11/RealWindowChecks.h"
#include "gdi/FontBackend.h"
#include "users/AccountDirectory.h"
#include "users/frmAddWinUsr.h"
#include "win/Timer.h"
#include "win/Window.h"
#include "win/testing/X11Testing.h"

namespace qvadmin {
namespace {

namespace x11 = win::x11test;

constexpr int kAccounts = 20000;

// A point of a control in the client area of its form's window.
win::POINT CentreOfIn(const forms::Form& form, const com::Control& control) {
  win::POINT point{control.PixelWidth() / 2, control.PixelHeight() / 2};
  win::ClientToScreen(control.hWnd() != win::kNoWindow ? control.hWnd() : form.hWnd(), &point);
  if (control.hWnd() == win::kNoWindow) {
    point.x += gdi::TwipsToPixelsX(control.Left());
    point.y += gdi::TwipsToPixelsY(control.Top());
  }
  win::ScreenToClient(form.hWnd(), &point);
  return point;
}

// What the screen shows of a part of the form's client area.
std::vector<uint32_t> ShownAt(const forms::Form& form, const com::Control& control) {
  const win::POINT origin = x11::ServerOrigin(form.hWnd());
  const int left = origin.x + gdi::TwipsToPixelsX(control.Left());
  const int top = origin.y + gdi::TwipsToPixelsY(control.Top());
  return x11::ScreenPixels(win::RECT{left, top, left + control.PixelWidth(), top + control.PixelHeight()});
}

// What a timer saw of the running import, before it clicked Cancel.
struct Seen {
  std::vector<uint32_t> hidden;  // the progress label's place before the import
  bool drawn = false;
  std::string progress;
  int clicks = 0;
};
Seen* seen = nullptr;

void WhileImporting(win::HWND, uint32_t, win::UINT_PTR id, uint32_t) {
  win::KillTimer(win::kNoWindow, id);
  auto dialog = frmAddWinUsr::Default();
  const std::string progress = dialog->Get<forms::Label>("lblProgress")->Caption();
  // Once a batch at least is written.
  if (!seen || !dialog->Importing() || progress.find(": 0 of") != std::string::npos) {
    if (seen && seen->clicks == 0) win::SetTimer(win::kNoWindow, 0, 10, WhileImporting);
    return;
  }
  seen->progress = progress;
  seen->drawn = ShownAt(*dialog, *dialog->Control("lblProgress")) != seen->hidden;
  EXPECT_LE(forms::test::CompareShownWithRender(*dialog, "users-import-running"), 2);
  ++seen->clicks;
  x11::Click(dialog->hWnd(), CentreOfIn(*dialog, *dialog->Control("cmdAction", 1)));
}

class ImportInRealWindows : public test::UsersTest {
 protected:
  void SetUp() override {
    gdi::UsePangoMetrics();
    test::UsersTest::SetUp();
    auto directory = std::make_shared<test::FixtureDirectory>();
    auto& accounts = directory->domains["LAB"];
    accounts.clear();
    for (int i = 1; i <= kAccounts; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "user%05d", i);
      accounts.push_back({name, "User " + std::to_string(i), "", "", "", "", "", {}});
    }
    SetAccountDirectory(directory);
  }
  void TearDown() override {
    SetAccountDirectory(nullptr);
    test::UsersTest::TearDown();
  }
};

TEST_F(ImportInRealWindows, ALargeImportShowsItsProgressAndCancelWritesNothing) {
  QV_REQUIRE_SERVER();
  x11::WindowManager manager;
  ASSERT_TRUE(manager.Started());
  Seen what;
  bool cancelled = false;
  OnDialog<frmAddWinUsr>([&](frmAddWinUsr& dialog) {
    ASSERT_TRUE(x11::SettleUntil([&] { return x11::IsShown(dialog.hWnd()); }));
    dialog.Get<forms::ComboBox>("cboDomains")->SetText("LAB");
    auto available = dialog.Get<forms::ReportControl>("rctUsr", 0);
    auto reserved = dialog.Get<forms::ReportControl>("rctUsr", 1);
    // All accounts chosen (Ctrl+A in the list) and reserved (>>).
    dialog.SetFocusTo(*available);
    x11::TapKeyWith(XK_Control_L, XK_a);
    ASSERT_TRUE(x11::SettleUntil([&] { return dialog.Control("cmdMove", 0)->Enabled(); }));
    ASSERT_TRUE(x11::ClickAndWait(dialog.hWnd(), CentreOfIn(dialog, *dialog.Control("cmdMove", 0)),
                                  [&] { return reserved->RecordCount() == kAccounts; }));
    x11::Settle();
    what.hidden = ShownAt(dialog, *dialog.Control("lblProgress"));
    seen = &what;
    win::SetTimer(win::kNoWindow, 0, 10, WhileImporting);
    x11::ClickAndWait(dialog.hWnd(), CentreOfIn(dialog, *dialog.Control("cmdAction", 0)),
                      [&] { return what.clicks > 0 && !dialog.Importing(); });
    seen = nullptr;
    cancelled = dialog.IsLoaded() && reserved->RecordCount() == kAccounts;
    EXPECT_FALSE(dialog.Control("lblProgress")->Visible());
    // Cancel closes the dialog now.
    x11::ClickAndWait(dialog.hWnd(), CentreOfIn(dialog, *dialog.Control("cmdAction", 1)),
                      [&] { return !dialog.IsLoaded(); });
    if (dialog.IsLoaded()) dialog.Unload();
  });
  frmAddWinUsr::Default()->ShowImport();
  EXPECT_EQ(what.clicks, 1);
  EXPECT_TRUE(what.drawn) << "the progress did not show on the screen";
  EXPECT_EQ(what.progress.rfind("Importing users: ", 0), 0u) << what.progress;
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(test::Count("SELECT count(*) FROM Benutzer WHERE WinUsr LIKE 'user%'"), 0);
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace qvadmin
