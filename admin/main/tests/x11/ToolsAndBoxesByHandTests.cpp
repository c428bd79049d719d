// QVAdmin in real windows under a window manager, against the private
// database cluster: what a person's keys and clicks do where the screen
// must show what the next key will do. The delete confirmation is answered
// with Tab and Enter, and a double click on the tool bar's "Back" leaves
// the connection open.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "core/DockedViews.h"
#include "core/SessionState.h"
#include "core/StartUp.h"
#include "core/TextHelpers.h"
#include "core/frmLogin.h"
#include "forms/Responder.h"
#include "forms/controls/ComboBox.h"
#include "forms/docking/DockStudio.h"
#include "forms/tests/x11/RealWindowChecks.h"
#include "main/frmMDI.h"
#include "main/frmStart.h"
#include "main/tests/x11/RealWindowSession.h"
#include "msgbox/frmMsgBoxIe.h"
#include "runtime/Strings.h"
#include "shell/System.h"
#include "users/frmUser.h"
#include "win/Window.h"
#include "win/testing/X11Testing.h"

namespace qvadmin {
namespace {

namespace x11 = win::x11test;

// A point of a control's window in the client area of the main window.
win::POINT InMainWindow(win::HWND child, int x, int y) {
  win::POINT point{x, y};
  win::ClientToScreen(child, &point);
  win::ScreenToClient(frmMDI::Default()->hWnd(), &point);
  return point;
}

win::POINT CentreOf(const gdi::RECT& r) { return win::POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

class ByHand : public test::RealWindowSession {
 protected:
  // QVAdmin started and logged in to this computer's server with Windows
  // authentication.
  bool StartAndLogIn() {
    const std::string computer = rt::RTrim(CutAtNull(shell::GetComputerNameA()));
    forms::Responders::Push([computer](const forms::ModalRequest& r) {
      auto* dialog = dynamic_cast<frmLogin*>(r.form);
      if (!dialog) return 0;
      x11::SettleUntil([&] { return x11::FocusWindow() == dialog->hWnd(); });
      dialog->Get<forms::ComboBox>("cboServer")->SetText(computer);
      x11::TapKeyWith(XK_Alt_L, XK_l);
      x11::SettleUntil([&] { return !dialog->IsLoaded(); });
      return 0;
    });
    Main();
    return x11::SettleUntil([&] { return x11::IsShown(frmMDI::Default()->hWnd()); }) && !CurrentUserID.empty();
  }
  // Where a tool of a command bar shows, in the main window's client area.
  static win::POINT ToolPoint(const char* bar, const char* tool) {
    auto dock = frmMDI::Default()->Dock();
    const gdi::RECT r = dock->ToolRect(bar, tool);
    return InMainWindow(dock->hWnd(), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
};

TEST_F(ByHand, TabThenEnterInTheDeleteConfirmationPressesTheButtonThatShowsTheMark) {
  x11::WindowManager manager;
  ASSERT_TRUE(manager.Started());
  sqltest::Exec(db(), "INSERT INTO Benutzer (WinUsr, Fullname, PLT) VALUES ('keys-victim', 'Victim', 0)");
  ASSERT_TRUE(StartAndLogIn()) << unexpected;
  const std::shared_ptr<frmUser> view = frmUser::Default();
  ShowDockedForm(view);
  x11::Settle();
  // The active users, then the user's row.
  auto tree = view->treDB();
  auto users = view->rctUser();
  int32_t row = -1;
  const win::POINT node = CentreOf(tree->TextRect(tree->Node(2).get()));
  ASSERT_TRUE(x11::ClickAndWait(frmMDI::Default()->hWnd(), InMainWindow(tree->hWnd(), node.x, node.y), [&] {
    for (int32_t r = 0; r < users->RowCount(); ++r) {
      if (users->RowRecord(r)->Item(1).Caption() == "keys-victim") row = r;
    }
    return row >= 0;
  })) << "the active users do not list the user";
  const win::POINT rowCentre = CentreOf(users->RowRect(row));
  ASSERT_TRUE(x11::ClickAndWait(frmMDI::Default()->hWnd(), InMainWindow(users->hWnd(), rowCentre.x, rowCentre.y), [&] {
    return users->RowSelected(row);
  })) << "the click on the user's row did not take";

  bool boxShown = false;
  forms::Responders::Push([&](const forms::ModalRequest& r) {
    auto* box = dynamic_cast<kvctl2::frmMsgBoxIe*>(r.form);
    if (!box) return 0;
    boxShown = true;
    EXPECT_TRUE(x11::SettleUntil([&] { return x11::FocusWindow() == box->hWnd(); }));
    EXPECT_EQ(box->ActiveControl(), box->cmdSys(1)) << "the box opens with the focus on No";
    EXPECT_LE(forms::test::CompareShownWithRender(*box, "qvadmin-delete-confirmation-no"), 2);
    x11::TapKeySymbol(XK_Tab);
    x11::Settle();
    EXPECT_EQ(box->ActiveControl(), box->cmdSys(0)) << "Tab goes to Yes";
    // The screen shows the mark on Yes, as Enter will press it.
    EXPECT_LE(forms::test::CompareShownWithRender(*box, "qvadmin-delete-confirmation-yes"), 2);
    x11::TypeText("\r");
    if (!x11::SettleUntil([&] { return !box->IsLoaded(); })) {
      ADD_FAILURE() << "Enter did not close the box";
      box->Unload();
    }
    return 0;
  });
  EXPECT_TRUE(x11::ClickAndWait(frmMDI::Default()->hWnd(), ToolPoint("User", "Delete"), [&] { return boxShown; }));
  EXPECT_EQ(sqltest::Scalar(db(), "SELECT count(*) FROM Benutzer WHERE WinUsr = 'keys-victim'"), "0");
  EXPECT_EQ(unexpected, "");
}

TEST_F(ByHand, ADoubleClickOnBackShowsTheStartPageAndStaysConnected) {
  x11::WindowManager manager;
  ASSERT_TRUE(manager.Started());
  ASSERT_TRUE(StartAndLogIn()) << unexpected;
  ShowDockedForm(frmUser::Default());
  x11::Settle();
  // The start page's tool bar puts a command that needs the connection
  // where "Back" was; the second click of the double click must not be it.
  // Both clicks reach the server at once, as a quick hand's do.
  const win::POINT back = ToolPoint("User", "Go2Start");
  x11::Click(frmMDI::Default()->hWnd(), back);
  x11::Click(frmMDI::Default()->hWnd(), back);
  // Both clicks have reached the program once the pointer's next move has.
  ASSERT_TRUE(x11::MovePointerAndWait(frmMDI::Default()->hWnd(), win::POINT{back.x + 1, back.y}));
  EXPECT_EQ(MainConnection().State(), ado::adStateOpen);
  EXPECT_EQ(ActiveDockedForm(), frmStart::Default());
  EXPECT_EQ(unexpected, "");
}

}  // namespace
}  // namespace qvadmin
