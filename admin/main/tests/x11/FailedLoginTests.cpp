// A failed login followed by a good one, in real windows under a window
// manager, played with the mouse and the keyboard: the views opened
// afterwards offer their commands, so that the configuration is saved and
// the Memo database view starts the wizard from its tool bar.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "ado/testing/TestServer.h"
#include "core/DockedViews.h"
#include "core/SessionState.h"
#include "core/StartUp.h"
#include "core/frmLogin.h"
#include "forms/CheckBox.h"
#include "forms/Label.h"
#include "forms/Responder.h"
#include "forms/controls/ComboBox.h"
#include "forms/controls/FlatEdit.h"
#include "forms/docking/DockStudio.h"
#include "forms/tests/x11/RealWindowChecks.h"
#include "gdi/Bitmaps.h"
#include "gdi/Owned.h"
#include "gdi/WindowSurface.h"
#include "main/frmKonfig.h"
#include "main/frmMDI.h"
#include "main/frmStart.h"
#include "main/tests/x11/RealWindowSession.h"
#include "runtime/testing/TestRenders.h"
#include "users/frmDBPflege.h"
#include "users/wizNewDB.h"
#include "win/Window.h"
#include "win/testing/X11Testing.h"

namespace qvadmin {
namespace {

namespace x11 = win::x11test;

class FailedLogin : public test::RealWindowSession {
 protected:
  // Clicks the middle of a control of the main window and waits until
  // `took` says that the click took.
  static bool ClickControl(const com::Control& control, const std::function<bool()>& took) {
    return ClickInMain(control.hWnd(), win::POINT{control.PixelWidth() / 2, control.PixelHeight() / 2}, took);
  }
  // Replaces the text of the box with the keyboard focus as a user does:
  // to its end, everything deleted, the text typed.
  static void TypeOver(const std::string& shown, const std::string& text) {
    x11::TapKeySymbol(XK_End);
    x11::TypeText(std::string(shown.size(), '\b') + text);
    x11::Settle();
  }
};

TEST_F(FailedLogin, AWrongPasswordThenTheRightOneLeavesTheViewsTheirCommands) {
  x11::WindowManager manager;
  ASSERT_TRUE(manager.Started());
  std::string refusal;
  bool loggedIn = false;
  // The login dialog: SQL Server authentication with a wrong password,
  // the box that tells the refusal closed, the right password
  // typed, Login again.
  forms::Responders::Push([&](const forms::ModalRequest& r) {
    auto* dialog = dynamic_cast<frmLogin*>(r.form);
    if (!dialog) return 0;
    EXPECT_TRUE(x11::SettleUntil([&] { return x11::FocusWindow() == dialog->hWnd(); }));
    auto server = dialog->Get<forms::ComboBox>("cboServer");
    auto user = dialog->Get<forms::FlatEdit>("txtUID");
    auto password = dialog->Get<forms::FlatEdit>("txtPWD");
    TypeOver(server->Text(), ado::TestServer::TcpDataSource());
    x11::TapKeyWith(XK_Alt_L, XK_a);  // SQL Server Authentication, on to the user box
    x11::Settle();
    TypeOver(user->Text(), ado::TestServer::User());
    x11::TapKeyWith(XK_Alt_L, XK_p);
    x11::Settle();
    TypeOver(password->Text(), ado::TestServer::Password() + "-wrong");
    EXPECT_EQ(server->Text(), ado::TestServer::TcpDataSource());
    EXPECT_EQ(user->Text(), ado::TestServer::User());
    EXPECT_EQ(password->Text(), ado::TestServer::Password() + "-wrong");
    forms::Responders::Push([&](const forms::ModalRequest& box) {
      refusal = box.form ? box.form->Caption() : box.title;
      if (box.form) box.form->Unload();
      return 1;
    });
    x11::TapKeyWith(XK_Alt_L, XK_l);
    x11::Settle();
    EXPECT_TRUE(dialog->IsLoaded());
    x11::TapKeyWith(XK_Alt_L, XK_p);
    x11::Settle();
    TypeOver(password->Text(), ado::TestServer::Password());
    x11::TapKeyWith(XK_Alt_L, XK_l);
    loggedIn = x11::SettleUntil([&] { return !dialog->IsLoaded(); });
    if (dialog->IsLoaded()) dialog->Unload();
    return 0;
  });
  Main();
  const std::shared_ptr<frmMDI> main = frmMDI::Default();
  ASSERT_TRUE(x11::SettleUntil([&] { return x11::IsShown(main->hWnd()); }));
  EXPECT_NE(refusal.find("No Connection - "), std::string::npos) << refusal;
  ASSERT_TRUE(loggedIn);
  ASSERT_FALSE(CurrentUserID.empty()) << unexpected;

  // Configuration from the start page: a tick changed and saved from the
  // view's tool bar.
  const std::shared_ptr<frmStart> start = frmStart::Default();
  const std::shared_ptr<frmKonfig> konfig = frmKonfig::Default();
  ASSERT_TRUE(ClickControl(*start->Control("hovVerwalt", 2), [&] { return ActiveDockedForm() == konfig; }));
  const std::shared_ptr<forms::DockStudio> dock = main->Dock();
  EXPECT_TRUE(dock->Tool("Save")->Enabled());
  EXPECT_TRUE(dock->Tool("Refresh")->Enabled());
  const std::string before = sqltest::Scalar(db(), "SELECT UsersAutoReg::text FROM Konfig");
  auto tick = konfig->Get<forms::CheckBox>("chkAutoReg");
  const int16_t ticked = tick->Value();
  ASSERT_TRUE(ClickControl(*tick, [&] { return tick->Value() != ticked; })) << "the click on the tick did not take";
  EXPECT_TRUE(ClickTool("Konfig", "Save", [&] {
    return sqltest::Scalar(db(), "SELECT UsersAutoReg::text FROM Konfig") != before;
  })) << "the save did not store the tick";
  gdi::OwnedBitmap shown(gdi::CaptureWindow(main->hWnd()));
  EXPECT_TRUE(gdi::SaveBitmapToPng(shown.Get(), rt::TestRenderPath("qvadmin-after-failed-login-configuration.png")));

  // Back to the start page, the Memo databases, and Add Database from the
  // view's tool bar: the wizard opens.
  ASSERT_TRUE(ClickTool("Konfig", "Go2Start", [&] { return ActiveDockedForm() == start; }));
  ASSERT_TRUE(ClickControl(*start->Control("hovDB", 1), [] { return ActiveDockedForm() == frmDBPflege::Default(); }));
  EXPECT_TRUE(dock->Tool("AddDB")->Enabled());
  bool wizardShown = false;
  forms::Responders::Push([&](const forms::ModalRequest& r) {
    auto* wizard = dynamic_cast<wizNewDB*>(r.form);
    if (!wizard) return 0;
    wizardShown = x11::SettleUntil([&] { return x11::IsShown(wizard->hWnd()); });
    wizard->Unload();
    return 0;
  });
  EXPECT_TRUE(ClickTool("DBPflege", "AddDB", [&] { return forms::Responders::Pending() == 0; }))
      << "the click on Add Database did not take";
  EXPECT_TRUE(wizardShown);
  EXPECT_EQ(unexpected, "");
}

// How a user leaves the login box after a failed login.
enum class Exit { CancelClicked, EscapePressed, WindowClosed };

class LoginLeftAfterAFailure : public FailedLogin, public ::testing::WithParamInterface<Exit> {};

// A login that connects and then fails (here the server refuses to store the
// access data, as a LATIN1 database refuses characters it lacks) reports
// the error and leaves nothing open: whichever way the login box is left,
// the main window shows no session and offers only to connect.
TEST_P(LoginLeftAfterAFailure, LeavesTheWindowDisconnected) {
  sqltest::Exec(db(),
                "CREATE FUNCTION dbo.refuse_access() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RAISE EXCEPTION "
                "'character with byte sequence 0xc5 0xbd in encoding \"UTF8\" has no equivalent in encoding "
                "\"LATIN1\"' USING ERRCODE = '22P05'; END$$");
  sqltest::Exec(db(), "UPDATE Konfig SET WinAuth = NULL");
  sqltest::Exec(db(),
                "CREATE TRIGGER refuse_access BEFORE UPDATE ON dbo.Konfig FOR EACH ROW EXECUTE FUNCTION "
                "dbo.refuse_access()");
  x11::WindowManager manager;
  ASSERT_TRUE(manager.Started());
  std::string report;
  bool left = false;
  forms::Responders::Push([&](const forms::ModalRequest& r) {
    auto* dialog = dynamic_cast<frmLogin*>(r.form);
    if (!dialog) return 0;
    EXPECT_TRUE(x11::SettleUntil([&] { return x11::FocusWindow() == dialog->hWnd(); }));
    auto server = dialog->Get<forms::ComboBox>("cboServer");
    TypeOver(server->Text(), ado::TestServer::SocketDataSource());
    EXPECT_EQ(server->Text(), ado::TestServer::SocketDataSource());
    forms::Responders::Push([&](const forms::ModalRequest& box) {
      report = box.form && box.form->HasControl("lblMsg", -1) ? box.form->Get<forms::Label>("lblMsg")->Caption()
                                                              : box.title + "|" + box.prompt;
      if (box.form) box.form->Unload();
      return 1;
    });
    x11::TapKeyWith(XK_Alt_L, XK_l);
    EXPECT_TRUE(x11::SettleUntil([&] { return !report.empty(); }));
    EXPECT_TRUE(x11::SettleUntil([&] { return x11::FocusWindow() == dialog->hWnd(); }));
    switch (GetParam()) {
      case Exit::CancelClicked: {
        const com::Control& cancel = *dialog->Control("cmdCancel");
        win::POINT point{cancel.PixelWidth() / 2, cancel.PixelHeight() / 2};
        win::ClientToScreen(cancel.hWnd(), &point);
        win::ScreenToClient(dialog->hWnd(), &point);
        // On a loaded machine the window manager now and then had not
        // caught up and the first click was not taken (about one run in
        // five of the whole suite): as a user would, the button is clicked
        // again when the box has not gone after a few seconds.
        for (int attempt = 0; attempt < 3 && dialog->IsLoaded(); ++attempt) {
          x11::ClickAndWait(dialog->hWnd(), point, [&] { return !dialog->IsLoaded(); }, 4000);
        }
        break;
      }
      case Exit::EscapePressed:
        x11::TapKeySymbol(XK_Escape);
        break;
      case Exit::WindowClosed:
        x11::TapKeyWith(XK_Alt_L, XK_F4);
        break;
    }
    left = x11::SettleUntil([&] { return !dialog->IsLoaded(); });
    if (dialog->IsLoaded()) dialog->Unload();
    return 0;
  });
  Main();
  const std::shared_ptr<frmMDI> main = frmMDI::Default();
  ASSERT_TRUE(x11::SettleUntil([&] { return x11::IsShown(main->hWnd()); }));
  // The refusal is told in words, not as "Processing errors".
  EXPECT_NE(report.find("The database can't store a character of what was entered"), std::string::npos) << report;
  EXPECT_TRUE(left);
  EXPECT_FALSE(MainConnectionOpen());
  EXPECT_TRUE(CurrentUserID.empty());
  EXPECT_FALSE(frmStart::Default()->LinksEnabled());
  const std::shared_ptr<forms::DockStudio> dock = main->Dock();
  EXPECT_FALSE(dock->Tool("DBDisconnect")->Enabled());
  EXPECT_TRUE(dock->Tool("DBConnect")->Enabled());
  EXPECT_FALSE(dock->Tool("AutoUpdate")->Enabled());
  EXPECT_EQ(unexpected, "");
}

INSTANTIATE_TEST_SUITE_P(EveryWayOut, LoginLeftAfterAFailure,
                         ::testing::Values(Exit::CancelClicked, Exit::EscapePressed, Exit::WindowClosed));

}  // namespace
}  // namespace qvadmin
