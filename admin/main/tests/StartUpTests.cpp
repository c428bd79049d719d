// The start of the program, the visual-style check, and help opened at a
// form's context from the program's own help pages.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../../core/tests/CoreTestSupport.h"
#include "core/HelpSystem.h"
#include "core/RegistrySettings.h"
#include "core/StartUp.h"
#include "forms/App.h"
#include "gdi/FontBackend.h"
#include "help/HelpWindow.h"
#include "help/HtmlHelp.h"
#include "main/frmMDI.h"
#include "main/tests/FakeMsg.h"
#include "registry/tests/ScopedRegistryFolder.h"
#include "runtime/testing/TemporaryFolder.h"
#include "win/Themes.h"

namespace qvadmin {
namespace {

namespace fs = std::filesystem;

TEST(StartUp, MainShowsTheMainWindowWithAClosedConnection) {
  test::UsePrivateRegistry();
  gdi::ScopedFixedMetrics metrics;
  test::ScopedFakeMsg fakeMsg;
  LoadSettings();
  // cnMain and RegSet are reset first, so the checks after Main show that Main itself creates
  // them. The responder records the name of each modal form and unloads it, which plays Cancel on
  // the login, so the connection stays closed.
  WriteRegValue("SQLAdm_AL", "0");  // no automatic login stored
  cnMain.reset();
  RegSet.reset();
  std::string shown;
  forms::ScopedResponders responders([&](const forms::ModalRequest& r) {
    if (r.form) {
      shown = r.form->Name();
      r.form->Unload();
    }
    return 0;
  });
  Main();
  EXPECT_TRUE(IsCompiled);
  EXPECT_TRUE(RegSet);
  ASSERT_TRUE(cnMain);
  EXPECT_NE(cnMain->State(), ado::adStateOpen);
  EXPECT_TRUE(frmMDI::Default()->Visible());
  EXPECT_EQ(shown, "frmLogin");
  // Every form left loaded is unloaded, so a later test in the process starts with no forms.
  for (const auto& form : forms::Form::Forms()) form->Unload();
}

// A settings file damaged after the administration program's values: the
// main window tells so before the login asks anything, and the values
// before the damage are still there.
TEST(StartUp, ADamagedSettingsFileIsToldInTheMainWindowBeforeTheLogin) {
  ScopedRegistryFolder registry;
  gdi::ScopedFixedMetrics metrics;
  test::ScopedFakeMsg fakeMsg;
  const std::string file = (registry.Path() / "HKEY_CURRENT_USER.reg").string();
  {
    std::ofstream out(file, std::ios::binary);
    out << "QVREG 1\nK \nK SOFTWARE\\Kelvaro\\QuorvelleAdm4\nV AppAdmDir 1 2F6F70742F7176\nV SQLAdm_AL 1 30\n"
           "garbage\nEND 4\n";
  }
  cnMain.reset();
  RegSet.reset();
  size_t toldBeforeLogin = 0;
  // The responder fires when the first modal form (the login) shows. It counts the messages
  // recorded by then, which proves the damage was told before the login. Last() is checked because
  // no message box may exist yet.
  forms::ScopedResponders responders([&](const forms::ModalRequest& r) {
    if (r.form) {
      toldBeforeLogin = test::FakeMsg::Last() ? test::FakeMsg::Last()->calls.size() : 0;
      r.form->Unload();
    }
    return 0;
  });
  Main();
  ASSERT_TRUE(test::FakeMsg::Last());
  const auto& calls = test::FakeMsg::Last()->calls;
  EXPECT_EQ(toldBeforeLogin, 1u);
  ASSERT_EQ(calls.size(), 1u);
  const std::string prompt = calls[0][0].ToString();
  // The prompt is compared only up to ".broken-", because the name of the put-aside file goes on
  // after the path with a suffix the test does not fix. The message's lines are separated by "\r".
  EXPECT_EQ(prompt.substr(0, prompt.find(".broken-")),
            "The settings file\r" + file +
                "\rwas damaged (line 6: unknown record).\r\rThe settings before the damage "
                "were kept. The damaged file was put aside as:\r" +
                file);
  EXPECT_EQ(calls[0][1].ToLong(), forms::vbExclamation);
  EXPECT_EQ(calls[0][2].ToString(), "Settings file");
  // The value stored before the damaged line is read back intact.
  EXPECT_EQ(ReadRegValue("AppAdmDir"), "/opt/qv");
  for (const auto& form : forms::Form::Forms()) form->Unload();
}

TEST(StartUp, VisualStylesFollowTheApplicationsThemeProperties) {
  struct Case {
    uint32_t properties;
    bool themed;
  };
  // With controls allowed the program is themed; with only the non-client area it is not.
  // ForgetThemeState clears the state that is determined once, so each case is judged afresh.
  for (const Case& c :
       {Case{win::STAP_ALLOW_NONCLIENT | win::STAP_ALLOW_CONTROLS, true}, Case{win::STAP_ALLOW_NONCLIENT, false}}) {
    detail::ForgetThemeState();
    win::SetThemeAppProperties(c.properties);
    EXPECT_EQ(IsThemed(), c.themed);
    EXPECT_EQ(ThemesActive, c.themed);
    InitXPStyles();
    EXPECT_EQ(detail::CommonControlsInitialised(), c.themed ? 1 : 0);
    // Determined once: a later change is not noticed, and a second
    // preparation does nothing.
    win::SetThemeAppProperties(c.themed ? 0 : win::STAP_ALLOW_CONTROLS);
    EXPECT_EQ(IsThemed(), c.themed);
    InitXPStyles();
    EXPECT_EQ(detail::CommonControlsInitialised(), c.themed ? 1 : 0);
  }
  // All three flags are restored and the state is forgotten, so later tests determine the theme
  // again.
  win::SetThemeAppProperties(win::STAP_ALLOW_NONCLIENT | win::STAP_ALLOW_CONTROLS | win::STAP_ALLOW_WEBCONTENT);
  detail::ForgetThemeState();
}

TEST(StartUp, HelpOpensThePageOfTheContextBesideTheProgram) {
  gdi::ScopedFixedMetrics metrics;
  const rt::TemporaryFolder programFolder("qvadmin-help-");
  const fs::path program = programFolder.Folder();
  // The help folder of the source tree is linked as QV_Admin inside a temporary program folder.
  // App().Path is pointed there, because HelpFilePath is built from it; the saved path is put back
  // at the end.
  fs::create_directory_symlink(fs::path(QV_SOURCE_DIR) / "admin/help", program / "QV_Admin");
  const std::string saved = forms::App().Path;
  forms::App().Path = program.string();
  // With an empty second argument, the path is the program folder's QV_Admin.chm followed by ">".
  EXPECT_EQ(HelpFilePath(""), program.string() + "/QV_Admin.chm>");
  // The contexts of the program's forms have pages of their own.
  struct Case {
    int32_t context;
    const char* page;
  };
  for (const Case& c :
       {Case{1010, "start.html"}, Case{1020, "login.html"}, Case{1030, "configuration.html"}, Case{0, "index.html"}}) {
    ShowHelp(c.context, "");
    EXPECT_EQ(help::HelpWindow::Instance()->Page(), c.page) << c.context;
  }
  // Every help window is closed first, so the IsLoaded check below starts from a closed window.
  help::HtmlHelpA(win::kNoWindow, "", help::HH_CLOSE_ALL, 0);
  // Without the help pages nothing shows and nothing is raised.
  forms::App().Path = (program / "elsewhere").string();
  ShowHelp(1010, "Main");
  EXPECT_FALSE(help::HelpWindow::Instance()->IsLoaded());
  forms::App().Path = saved;
  // remove_all removes the symbolic link itself and does not follow it into the source tree's help
  // folder.
  fs::remove_all(program);
}

}  // namespace
}  // namespace qvadmin
