// The real QVAdmin program on an X server of its own: idle at its start
// (the main window with the start page, the login dialog over it) it uses
// no processor time, and it ends when its X server goes away.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "runtime/testing/TemporaryFolder.h"
#include "win/testing/X11Testing.h"
#include "win/tests/x11/ProgramOnDisplay.h"

namespace qvadmin {
namespace {

namespace fs = std::filesystem;
namespace x11 = win::x11test;

TEST(QVAdminOnDisplay, IdleAtItsStartAndEndsWhenTheServerGoesAway) {
  const char* build = std::getenv("QV_BUILD_DIR");
  // A settings store of its own: no stored login, so the login dialog asks.
  const rt::TemporaryFolder registry("qvadmin-display-reg-");
  x11::ServerForProgram display;
  ASSERT_TRUE(display.Started()) << display.Error();
  x11::ProgramOnDisplay program(std::string(build ? build : ".") + "/bin/QVAdmin", {}, display.Name(),
                                {"QV_REGISTRY_DIR=" + registry.Path()});
  ASSERT_TRUE(program.Started());
  ASSERT_TRUE(x11::WaitUntil(20000, [&] { return x11::ShownWindowOfProcess(program.Pid(), display.Name()) != 0; }));
  // Once what follows the first window (the login dialog) is drawn, which
  // takes a while on a loaded machine, the program waits for the user.
  x11::WaitUntil(20000, [&] { return program.CpuMsOver(500) < 25; });
  EXPECT_LT(program.CpuMsOver(2000), 100);

  display.Kill();
  const std::optional<int> end = program.WaitForEnd(5000);
  ASSERT_TRUE(end.has_value()) << "still running " << program.CpuMsOver(500) << " ms of 500 on the processor";
  EXPECT_EQ(*end, 0);
}

// Settings in a folder that others may change are refused; started from a
// desktop's menu nobody reads stderr, so on a display the refusal shows in
// a box, and the program ends with status 1 once it is read.
TEST(QVAdminOnDisplay, ASettingsFolderOthersMayChangeIsRefusedInABox) {
  const char* build = std::getenv("QV_BUILD_DIR");
  const rt::TemporaryFolder shared("qvadmin-display-shared-");
  const fs::path registry = shared.Folder() / "registry";
  fs::create_directory(registry);
  fs::permissions(registry, fs::perms::all);  // anybody may write into it
  x11::ProgramOnDisplay program(std::string(build ? build : ".") + "/bin/QVAdmin", {}, x11::DisplayName(),
                                {"QV_REGISTRY_DIR=" + registry.string()});
  ASSERT_TRUE(program.Started());
  unsigned long box = 0;
  ASSERT_TRUE(x11::WaitUntil(20000, [&] { return (box = x11::ShownWindowOfProcess(program.Pid())) != 0; }));
  EXPECT_EQ(x11::TitleOf(box), "Quorvelle Administration");
  // Nothing was written into the folder that others may change.
  EXPECT_TRUE(fs::is_empty(registry));
  ASSERT_TRUE(x11::WaitUntil(20000, [&] { return x11::FocusedXWindow() == box; }));
  x11::TypeText("\r");
  EXPECT_EQ(program.WaitForEnd(20000), 1);
}

}  // namespace
}  // namespace qvadmin
