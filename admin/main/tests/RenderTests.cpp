// Renders of the program's windows with the pinned fonts, written to
// the build folder's renders/ (qvadmin-*.png) to be looked at: the main window with the start page, the
// login dialog, the about box and the message of a lost connection. (The configuration view's pages are
// rendered with the server's data in KonfigTests.cpp.)
#include <gtest/gtest.h>

#include <functional>

#include "ado/Constants.h"
#include "core/ConnectSQLServer.h"
#include "core/ConnectionLoss.h"
#include "core/SessionState.h"
#include "core/ShowMsgEx.h"
#include "core/frmLogin.h"
#include "forms/Constants.h"
#include "gdi/FontBackend.h"
#include "main/MemoOwners.h"
#include "main/frmAbout.h"
#include "main/frmMDI.h"
#include "main/tests/MainWindowLoad.h"
#include "main/tests/Renders.h"

namespace qvadmin {
namespace {

class Renders : public test::RenderedWindows {
 protected:
  // Shows `form` modally over the main window and renders it there.
  void RenderModal(forms::Form& form, const std::string& name) {
    bool rendered = false;
    forms::Responders::Push([&](const forms::ModalRequest& r) {
      rendered = test::RenderForm(*r.form, name);
      r.form->Unload();
      return 0;
    });
    form.Show(forms::vbModal, frmMDI::Default().get());
    EXPECT_TRUE(rendered) << name;
  }
  // Renders the message box that `show` brings up.
  void RenderMessage(const std::string& name, const std::function<void()>& show) {
    bool rendered = false;
    forms::Responders::Push([&](const forms::ModalRequest& r) {
      if (r.kind != forms::ModalRequest::Kind::Form || !r.form) return 1;
      rendered = test::RenderForm(*r.form, name);
      r.form->Hide();
      return 1;
    });
    show();
    EXPECT_TRUE(rendered) << name;
  }
};

TEST_F(Renders, MainWindowWithTheStartPage) {
  auto main = test::LoadMainWindow();
  EXPECT_TRUE(test::RenderForm(*main, "main-window"));
}

TEST_F(Renders, LoginDialog) {
  test::LoadMainWindow();
  SqlServer = "DBHOST\\SQLEXPRESS";
  SqlUser = "qvadmin";
  RenderModal(*frmLogin::Default(), "login-dialog");
  SqlServer.clear();
  SqlUser.clear();
}

TEST_F(Renders, AboutBox) {
  test::LoadMainWindow();
  RenderModal(*frmAbout::Default(), "about-box");
}

// The message of a lost connection, as ErrorReport shows it, with its
// icon and its details open.
TEST_F(Renders, TheLostConnectionMessage) {
  test::LoadMainWindow();
  RenderMessage("message-connection-lost", [] {
    ShowMsgEx(kConnectionLostText, forms::vbCritical, "Quorvelle Administration", "", 0, 0,
              "<b><u>Reporting system for maintenance purposes:</u></b><br><br>The connection to the server was "
              "lost. server closed the connection unexpectedly<br><br>Error -2147467259, Procedure: "
              "\"FillRepUser\".");
  });
}

// A connection the server refused for a missing right, as the login tells
// it: the sentence, with the server's words in the details.
TEST_F(Renders, TheRefusedConnectionMessage) {
  test::LoadMainWindow();
  RenderMessage("message-no-connect-right", [] {
    ReportConnectFailure(rt::Error(ado::errLoginRefused,
                                   "connection to server at \"127.0.0.1\", port 5493 failed: FATAL:  permission "
                                   "denied for database \"postgres\" DETAIL:  User does not have CONNECT privilege."),
                         false);
  });
}

// A login refused by a server that speaks German: the sentence in English,
// the server's own words in the details.
TEST_F(Renders, TheRefusalOfAServerInAnotherLanguage) {
  test::LoadMainWindow();
  RenderMessage("message-refused-in-german", [] {
    ReportConnectFailure(
        rt::Error(ado::errLoginRefused,
                  "connection to server failed: FATAL:  password authentication failed for user \"qvadm\"")
            .WithNativeDescription("connection to server at \"127.0.0.1\", port 5493 failed: FATAL:  "
                                   "Passwort-Authentifizierung f\xc3\xbcr Benutzer \xc2\xbbqvadm\xc2\xab "
                                   "fehlgeschlagen"),
        false);
  });
}

// Memo databases that another administrator made with her own login, as
// the schema check tells them when it may not give them to the owner.
TEST_F(Renders, TheMemoDatabasesClosedToTheClients) {
  test::LoadMainWindow();
  RenderMessage("message-memo-databases-closed", [] {
    TellClosedMemoDatabases("qvowner", {{3, "Projects 2024", "alice", "must be owner of table memos3"},
                                        {7, "Alice's notes", "alice", "must be owner of table memos7"}});
  });
}

}  // namespace
}  // namespace qvadmin
