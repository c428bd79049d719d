// "Check for Online Updates" starts the update assistant, which is closed
// again; File > Import Windows Users then opens the import and imports the
// accounts of a domain. Played in real windows under a window manager,
// with the update assistant as a program of its own.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "core/SessionState.h"
#include "core/StartUp.h"
#include "core/TextHelpers.h"
#include "core/frmLogin.h"
#include "forms/App.h"
#include "forms/Responder.h"
#include "forms/controls/ComboBox.h"
#include "forms/docking/DockStudio.h"
#include "forms/lists/ReportControl.h"
#include "main/frmMDI.h"
#include "main/tests/MainTestAccess.h"
#include "main/tests/x11/RealWindowSession.h"
#include "runtime/Strings.h"
#include "runtime/testing/ScopedEnv.h"
#include "runtime/testing/TemporaryFolder.h"
#include "shell/System.h"
#include "users/frmAddWinUsr.h"
#include "win/Window.h"
#include "win/testing/X11Testing.h"

namespace qvadmin {
namespace {

namespace fs = std::filesystem;
namespace x11 = win::x11test;

// The update assistant started by this process ("Verscout"), 0 when none
// runs.
pid_t UpdateAssistantChild() {
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string pid = entry.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(entry.path() / "stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t open = stat.find('(');
    const size_t close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close + 4 >= stat.size()) continue;
    const std::string name = stat.substr(open + 1, close - open - 1);
    const pid_t parent = static_cast<pid_t>(std::stol(stat.substr(close + 4)));
    if (parent == ::getpid() && name == "Verscout") return static_cast<pid_t>(std::stol(pid));
  }
  return 0;
}

class UpdateThenImport : public test::RealWindowSession {
 protected:
  void SetUp() override {
    test::RealWindowSession::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    updates = folder.Folder() / "updates";
    fs::create_directories(updates / "res");
    std::ofstream(updates / "ver.txt") << "1.0.0\n";
    // The update assistant that the program starts keeps its run lock in
    // a temporary folder of this test's own: another test's assistant,
    // running meanwhile as the same user, is not "already running" here.
    temporary = folder.Folder() / "tmp";
    fs::create_directories(temporary);
    temporaryFolder.emplace("TMPDIR", temporary.string());
  }
  void TearDown() override {
    temporaryFolder.reset();
    test::RealWindowSession::TearDown();
  }

  const rt::TemporaryFolder folder{"qvadmin-x11-update-"};
  fs::path updates;
  fs::path temporary;
  std::optional<rt::ScopedEnv> temporaryFolder;
};

TEST_F(UpdateThenImport, TheUpdateAssistantStartedAndClosedThenTheImport) {
  x11::WindowManager manager;
  ASSERT_TRUE(manager.Started());
  sqltest::Exec(db(), "UPDATE Konfig SET UpdLocPath = '" + updates.string() + "/'");
  const std::string computer = rt::RTrim(CutAtNull(shell::GetComputerNameA()));
  forms::Responders::Push([&](const forms::ModalRequest& r) {
    auto* dialog = dynamic_cast<frmLogin*>(r.form);
    if (!dialog) return 0;
    x11::SettleUntil([&] { return x11::FocusWindow() == dialog->hWnd(); });
    auto server = dialog->Get<forms::ComboBox>("cboServer");
    x11::TapKeySymbol(XK_End);
    x11::TypeText(std::string(server->Text().size(), '\b') + computer);
    x11::TapKeyWith(XK_Alt_L, XK_l);
    x11::SettleUntil([&] { return !dialog->IsLoaded(); });
    return 0;
  });
  Main();
  const std::shared_ptr<frmMDI> main = frmMDI::Default();
  ASSERT_TRUE(x11::SettleUntil([&] { return x11::IsShown(main->hWnd()); }));
  ASSERT_FALSE(CurrentUserID.empty()) << unexpected;
  // The program's folder: the update assistant is found beside this one,
  // and shows on this display.
  forms::App().Path = fs::read_symlink("/proc/self/exe").parent_path().string();
  ::setenv("DISPLAY", x11::DisplayName().c_str(), 1);
  // Its check for updates is refused at once (no server of updates here).
  ::setenv("QV_INET_CONNECT_TO", "update.quorvelle.de:443:127.0.0.1:9,update.quorvelle.de:80:127.0.0.1:9", 1);

  // Check for Online Updates: the assistant shows, and is closed as its
  // window manager's close does.
  pid_t assistant = 0;
  ASSERT_TRUE(ClickTool("Start", "AutoUpdate", [&] { return (assistant = UpdateAssistantChild()) != 0; }))
      << unexpected;
  // Its windows take the focus (the window manager frames them, so they
  // are found by their titles, not by their process): each is closed as
  // the window manager's Alt+F4 does; what is left of the assistant after
  // 20 s is ended as a session's end would end it.
  // The main window is known by its caption: by the time the click took,
  // the assistant's window may already have the focus.
  const std::string mainTitle = main->Caption();
  int closed = 0;
  unsigned long lastClosed = 0;
  const bool ended = x11::SettleUntil([&] {
    if (::kill(assistant, 0) != 0 || ::waitpid(assistant, nullptr, WNOHANG) == assistant) return true;
    // Each of its windows once, when it has the focus.
    // A window of this program's own with the focus is never closed.
    const unsigned long focused = x11::FocusedXWindow();
    const std::string title = x11::TitleOf(focused);
    if (!title.empty() && title != mainTitle && x11::FocusWindow() == win::kNoWindow && focused != lastClosed &&
        closed < 10) {
      ++closed;
      lastClosed = focused;
      x11::TapKeyWith(XK_Alt_L, XK_F4);
    }
    return false;
  });
  EXPECT_GT(closed, 0);
  if (!ended) {
    ::kill(assistant, SIGTERM);
    ::waitpid(assistant, nullptr, 0);
  }
  x11::Settle();

  // File > Import Windows Users: the accounts of the first domain, moved
  // over and imported.
  int32_t imported = -1;
  std::string told;
  forms::Responders::Push([&](const forms::ModalRequest& r) {
    auto* dialog = dynamic_cast<frmAddWinUsr*>(r.form);
    if (!dialog) return 0;
    x11::SettleUntil([&] { return x11::IsShown(dialog->hWnd()); });
    auto domains = dialog->Get<forms::ComboBox>("cboDomains");
    if (domains->ListCount() > 0) domains->SetListIndex(0);
    x11::Settle();
    auto& accounts = *dialog->Get<forms::ReportControl>("rctUsr", 0);
    for (int32_t row = 0; row < accounts.RowCount(); ++row) accounts.SetRowSelected(row, true);
    dialog->Control("cmdMove", 0)->SetEnabled(true);
    dialog->Control("cmdMove", 0)->Call("Click");
    x11::Settle();
    imported = dialog->Get<forms::ReportControl>("rctUsr", 1)->RecordCount();
    // The account that runs the program has its user record already.
    forms::Responders::Push([&](const forms::ModalRequest& box) {
      told = box.form ? box.form->Caption() : box.title;
      if (box.form) box.form->Unload();
      return 1;
    });
    dialog->Control("cmdAction", 0)->Call("Click");
    x11::Settle();
    if (dialog->IsLoaded()) dialog->Unload();
    return 0;
  });
  EXPECT_TRUE(main->Dock()->Tool("ImpWinUser")->Enabled());
  frmMDITestAccess::ToolClick(*main, "ImpWinUser");
  x11::Settle();
  EXPECT_GT(imported, 0);
  EXPECT_TRUE(told.empty() || told.find("User already exists!") != std::string::npos) << told;
  EXPECT_TRUE(x11::IsShown(main->hWnd()));
  EXPECT_EQ(unexpected, "");
}

}  // namespace
}  // namespace qvadmin
