// The login dialog in a real window, played with the mouse and the keyboard
// (XTest): choosing SQL Server authentication moves on to the user box with
// its text selected, the access keys of the box labels reach the boxes,
// and Enter logs in.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ado/testing/TestServer.h"
#include "core/SessionState.h"
#include "core/StartUp.h"
#include "core/frmLogin.h"
#include "forms/Responder.h"
#include "forms/controls/ComboBox.h"
#include "forms/controls/FlatEdit.h"
#include "forms/controls/OptionButton.h"
#include "forms/tests/x11/RealWindowChecks.h"
#include "gdi/FontBackend.h"
#include "main/frmMDI.h"
#include "main/tests/MainWindowLoad.h"
#include "main/tests/x11/RealWindowSession.h"
#include "win/testing/X11Testing.h"

namespace qvadmin {
namespace {

namespace x11 = win::x11test;

// Plays the next login dialog with `play` once it has the keyboard focus;
// `played` tells that it came.
void OnLoginDialog(bool& played, std::function<void(frmLogin&)> play) {
  forms::Responders::Push([&played, play](const forms::ModalRequest& r) {
    auto* dialog = dynamic_cast<frmLogin*>(r.form);
    if (!dialog) return 0;
    played = true;
    EXPECT_TRUE(x11::SettleUntil([&] { return x11::FocusWindow() == dialog->hWnd(); }));
    play(*dialog);
    return 0;
  });
}

// The name of the control with the focus in the dialog.
std::string Focused(const forms::Form& dialog) {
  const com::ControlPtr active = dialog.ActiveControl();
  return active ? active->Name() : std::string();
}

class LoginKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    gdi::UsePangoMetrics();
    SqlServer.clear();
    SqlUser.clear();
    // The main window as at the program's start, its login dialog cancelled.
    test::LoadMainWindow();
    test::RecordUnplayedModals(unexpected);
  }
  void TearDown() override {
    for (const auto& form : forms::Form::Forms()) form->Unload();
    forms::Responders::Clear();
  }
  std::string unexpected;
};

TEST_F(LoginKeys, SqlServerAuthenticationAndTheAccessKeysLandOnTheBoxes) {
  bool played = false;
  OnLoginDialog(played, [](frmLogin& dialog) {
    auto user = dialog.Get<forms::FlatEdit>("txtUID");
    auto password = dialog.Get<forms::FlatEdit>("txtPWD");
    user->SetText("sa");
    x11::Click(dialog.hWnd(), forms::test::CentreOf(*dialog.Control("optAuth", 1)));
    x11::Settle();
    EXPECT_TRUE(dialog.Get<forms::OptionButton>("optAuth", 1)->Value());
    EXPECT_EQ(Focused(dialog), "txtUID");
    EXPECT_EQ(user->SelLength(), 2);
    struct Case {
      unsigned long key;
      const char* box;
    };
    for (const Case& c : {Case{XK_p, "txtPWD"}, Case{XK_u, "txtUID"}, Case{XK_p, "txtPWD"}}) {
      x11::TapKeyWith(XK_Alt_L, c.key);
      x11::Settle();
      EXPECT_EQ(Focused(dialog), c.box) << "Alt+" << static_cast<char>(c.key);
    }
    // What is typed now goes into the password box.
    x11::TypeText("pw");
    x11::Settle();
    EXPECT_EQ(password->Text(), "pw");
    dialog.Unload();
  });
  frmLogin::Default()->Show(forms::vbModal);
  EXPECT_TRUE(played);
  EXPECT_EQ(unexpected, "");
}

class LoginByEnter : public test::RealWindowSession {};

// Replaces the text of the box with the keyboard focus as a user does: to
// its end, everything deleted, the text typed; waits until the box shows it.
template <class Box>
void TypeOver(const Box& box, const std::string& text) {
  x11::TapKeySymbol(XK_End);
  x11::TypeText(std::string(box.Text().size(), '\b') + text);
  EXPECT_TRUE(x11::SettleUntil([&] { return box.Text() == text; })) << box.Name() << ": " << box.Text();
}

// Login is the default button: Enter in the server box logs in, under
// Windows authentication as under SQL Server authentication, where Enter
// in the user box moves on to the password box first.
TEST_F(LoginByEnter, EnterInTheServerBoxLogsInAndInTheUserBoxMovesOn) {
  x11::WindowManager manager;
  ASSERT_TRUE(manager.Started());
  // The login at the program's start is left; each case logs in anew.
  forms::Responders::Push([](const forms::ModalRequest& r) {
    if (r.form) r.form->Unload();
    return 0;
  });
  Main();
  const std::shared_ptr<frmMDI> main = frmMDI::Default();
  ASSERT_TRUE(x11::SettleUntil([&] { return x11::IsShown(main->hWnd()); }));
  struct Case {
    const char* what;
    std::string server;
    std::string user;  // SQL Server authentication with this user, or none
  };
  for (const Case& c : {Case{"Windows authentication", ado::TestServer::SocketDataSource(), ""},
                        Case{"SQL Server authentication", ado::TestServer::TcpDataSource(), ado::TestServer::User()}}) {
    SCOPED_TRACE(c.what);
    main->ShowDisconnected();
    bool played = false;
    bool loggedIn = false;
    OnLoginDialog(played, [&](frmLogin& dialog) {
      const auto focusBy = [&](unsigned long key, const char* box) {
        x11::TapKeyWith(XK_Alt_L, key);
        return x11::SettleUntil([&] { return Focused(dialog) == box; });
      };
      if (!c.user.empty()) {
        EXPECT_TRUE(focusBy(XK_a, "txtUID"));  // SQL Server authentication
        TypeOver(*dialog.Get<forms::FlatEdit>("txtUID"), c.user);
        x11::TapKeySymbol(XK_Return);
        EXPECT_TRUE(x11::SettleUntil([&] { return Focused(dialog) == "txtPWD"; }))
            << "Enter in the user box: " << Focused(dialog);
        EXPECT_TRUE(dialog.IsLoaded());
        TypeOver(*dialog.Get<forms::FlatEdit>("txtPWD"), ado::TestServer::Password());
      }
      EXPECT_TRUE(focusBy(XK_s, "cboServer"));
      TypeOver(*dialog.Get<forms::ComboBox>("cboServer"), c.server);
      x11::TapKeySymbol(XK_Return);
      loggedIn = x11::SettleUntil([&] { return !dialog.IsLoaded(); });
      if (dialog.IsLoaded()) dialog.Unload();
    });
    frmLogin::Default()->Show(forms::vbModal);
    ASSERT_TRUE(played);
    EXPECT_TRUE(loggedIn) << "Enter in the server box did not log in";
    EXPECT_FALSE(CurrentUserID.empty());
    EXPECT_EQ(SqlUser, c.user);
  }
  EXPECT_EQ(unexpected, "");
}

}  // namespace
}  // namespace qvadmin
