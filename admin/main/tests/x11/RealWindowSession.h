// Shared pieces of QVAdmin's real-window tests: modal windows that a test
// does not play, and a fixture for tests that log in to the private
// cluster's master database.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "../../../../sql/tests/ScriptServer.h"
#include "core/SessionState.h"
#include "forms/Form.h"
#include "forms/Responder.h"
#include "forms/docking/DockStudio.h"
#include "gdi/FontBackend.h"
#include "main/frmMDI.h"
#include "main/tests/SessionTest.h"
#include "runtime/testing/ScopedEnv.h"
#include "runtime/testing/TemporaryFolder.h"
#include "win/Window.h"
#include "win/testing/X11Testing.h"

namespace qvadmin::test {

// A modal window that the test does not play would wait for a user: its
// name (or a box's title) is added to `names` and it is closed.
inline void RecordUnplayedModals(std::string& names) {
  forms::Responders::SetStanding([&names](const forms::ModalRequest& r) {
    names += (r.form ? r.form->Name() : r.title) + ";";
    if (r.form) r.form->Unload();
    return 1;
  });
}

// The registry folder of one test: made and pointed at before the rest of
// the test is built, and when all of it is gone (a session that ends
// writes its settings) the registry is the test process's own again, so
// that later tests never write into a folder that is no longer there.
class PrivateRegistry {
 protected:
  PrivateRegistry() = default;

 private:
  const bool m_processRegistry = (UsePrivateRegistry(), true);

 protected:
  const rt::TemporaryFolder registry{"qvadmin-x11-reg-"};

 private:
  const rt::ScopedEnv m_pointed{"QV_REGISTRY_DIR", registry.Path()};
};

// QVAdmin before its login, in real windows: a registry of its own and
// Windows authentication, the operating-system user on the cluster's
// socket, as tools/run sets it up.
class RealWindowSession : protected PrivateRegistry, public sqltest::QVaultTest {
 protected:
  void SetUp() override {
    sqltest::QVaultTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    gdi::UsePangoMetrics();
    // The private server's random port and password can make a login's
    // access line break when scrambled: spell the server so that it keeps.
    SpellTheServerSoTheLoginsKeep();
    ::setenv("PGHOST", std::getenv("QV_PG_SOCKET_DIR"), 1);
    ::setenv("PGPORT", std::getenv("QV_PG_PORT"), 1);
    cnMain.reset();
    SqlServer.clear();
    SqlUser.clear();
    CurrentUserID.clear();
    RecordUnplayedModals(unexpected);
  }
  void TearDown() override {
    for (const auto& form : forms::Form::Forms()) form->Unload();
    forms::Responders::Clear();
    sqltest::QVaultTest::TearDown();
  }

  // Clicks a tool of a command bar of the main window, as a user does, and
  // waits until `took` says that the click took.
  static bool ClickTool(const char* bar, const char* key, const std::function<bool()>& took) {
    const std::shared_ptr<forms::DockStudio> dock = frmMDI::Default()->Dock();
    const gdi::RECT tool = dock->ToolRect(bar, key);
    return ClickInMain(dock->hWnd(), win::POINT{(tool.left + tool.right) / 2, (tool.top + tool.bottom) / 2}, took);
  }
  // Clicks a point of a window inside the main window and waits until
  // `took` says that the click took.
  static bool ClickInMain(win::HWND hWnd, win::POINT point, const std::function<bool()>& took) {
    win::ClientToScreen(hWnd, &point);
    win::ScreenToClient(frmMDI::Default()->hWnd(), &point);
    return win::x11test::ClickAndWait(frmMDI::Default()->hWnd(), point, took);
  }

  std::string unexpected;
};

}  // namespace qvadmin::test
