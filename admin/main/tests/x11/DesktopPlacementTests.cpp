// QVAdmin's main window on desktops of other kinds: on an 800x600 monitor
// whose top a panel takes, under openbox, it opens inside the work area
// with its frame; under a window manager that holds it in a frame at an
// offset of its own and places it where it likes (as weston does), Alt+F
// opens the File menu right below its title in the menu bar.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "forms/Popup.h"
#include "forms/docking/DockStudio.h"
#include "main/frmMDI.h"
#include "main/tests/MainWindowLoad.h"
#include "main/tests/Renders.h"
#include "win/Metrics.h"
#include "win/Window.h"
#include "win/testing/FramingWindowManager.h"
#include "win/testing/X11Testing.h"

namespace qvadmin {
namespace {

namespace x11 = win::x11test;

class DesktopPlacement : public test::RenderedWindows {
 protected:
  // The layer has the window where the server shows it.
  static bool Follows(const forms::Form& form) {
    win::RECT rect;
    win::GetWindowRect(form.hWnd(), &rect);
    const win::POINT shown = x11::ServerOrigin(form.hWnd());
    return rect.left == shown.x && rect.top == shown.y;
  }
};

TEST_F(DesktopPlacement, OnASmallScreenWithAPanelTheMainWindowOpensInsideTheWorkAreaWithItsFrame) {
  constexpr win::RECT kSmall{0, 0, 800, 600};
  x11::SetMonitors({kSmall, win::RECT{800, 0, 1280, 1024}});
  {
    x11::WindowManager manager;
    ASSERT_TRUE(manager.Started());
    x11::TopPanel panel(win::RECT{0, 0, 1280, 24});
    const auto work = [] {
      win::MONITORINFO info;
      const win::RECT primary{0, 0, 1, 1};
      win::GetMonitorInfoA(win::MonitorFromRect(&primary, win::MONITOR_DEFAULTTOPRIMARY), &info);
      return info.rcWork;
    };
    ASSERT_TRUE(x11::SettleUntil([&] { return work().top == 24; })) << "the panel takes no room";
    auto main = test::LoadMainWindow();
    win::RECT framed{};
    // Framed and placed: the same place and frame two rounds running.
    ASSERT_TRUE(x11::SettleUntil([&] {
      const win::RECT client = x11::ServerRect(main->hWnd());
      const win::RECT frame = x11::FrameExtents(main->hWnd());
      const win::RECT now{client.left - frame.left, client.top - frame.top, client.right + frame.right,
                          client.bottom + frame.bottom};
      const bool still =
          now.left == framed.left && now.top == framed.top && now.right == framed.right && now.bottom == framed.bottom;
      framed = now;
      return still && x11::IsShown(main->hWnd()) && frame.top > 0;
    })) << "not framed";
    const win::RECT area = work();
    EXPECT_TRUE(framed.left >= area.left && framed.top >= area.top && framed.right <= area.right &&
                framed.bottom <= area.bottom)
        << "the window with its frame lies at " << framed.left << "," << framed.top << " - " << framed.right << ","
        << framed.bottom << ", the work area is " << area.left << "," << area.top << " - " << area.right << ","
        << area.bottom;
    // Made smaller to fit, not pushed off (a stored place of another test
    // may have made it smaller still).
    EXPECT_GE(framed.right - framed.left, (area.right - area.left) * 3 / 4);
    EXPECT_GE(framed.bottom - framed.top, (area.bottom - area.top) * 3 / 4);
    main->Unload();
  }
  x11::SetMonitors({win::RECT{0, 0, 1280, 1024}});
}

TEST_F(DesktopPlacement, UnderAWindowManagerThatPlacesItsFramesItselfAltFOpensTheFileMenuBelowItsTitle) {
  x11::FramingWindowManager manager(
      {win::RECT{38, 59, 38, 38}, x11::FramingWindowManager::Notice::Frame, win::POINT{181, 219}, false});
  ASSERT_TRUE(manager.Started());
  auto main = test::LoadMainWindow();
  ASSERT_TRUE(x11::SettleUntil([&] { return x11::IsShown(main->hWnd()) && Follows(*main); }));
  ASSERT_TRUE(x11::SettleUntil([&] { return x11::FocusWindow() == main->hWnd(); }));
  const auto dock = main->Dock();
  x11::TapKeyWith(XK_Alt_L, XK_f);
  ASSERT_TRUE(x11::SettleUntil([&] { return !dock->OpenMenus().empty(); }));
  const win::HWND menu = forms::Popup::OpenPopups().back()->hWnd();
  ASSERT_TRUE(x11::SettleUntil([&] { return x11::IsShown(menu); }));
  // The title's bottom left corner, where the server shows the window.
  const gdi::RECT title = dock->ToolRect("MenuBar", "mnuDatei");
  win::POINT inDock{title.left, title.bottom};
  win::ClientToScreen(dock->hWnd(), &inDock);
  win::ScreenToClient(main->hWnd(), &inDock);
  const win::POINT shownMain = x11::ServerOrigin(main->hWnd());
  const win::POINT shownMenu = x11::ServerOrigin(menu);
  EXPECT_EQ(shownMenu.x, shownMain.x + inDock.x);
  EXPECT_EQ(shownMenu.y, shownMain.y + inDock.y);
  x11::TapKeySymbol(XK_Escape);
  x11::Settle();
  main->Unload();
}

}  // namespace
}  // namespace qvadmin
