/*
 * Tests the settings layer: LoadSettings filling the key, the identifier and the start-up globals,
 * reading and writing single values through RegSet, storing form placement and bringing a form
 * back onto the screen, and the text forms of CreateGUID. Each test points the registry at the
 * process's private folder, runs LoadSettings so that RegSet exists, and then deletes the
 * program's key, so no value stored by an earlier test is read back. Tests that change environment
 * variables or globals put them back or clear them first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "CoreTestSupport.h"
#include "core/CreateGUID.h"
#include "core/FormSettings.h"
#include "core/RegistrySettings.h"
#include "forms/Form.h"
#include "gdi/Twips.h"
#include "runtime/testing/TemporaryFolder.h"
#include "shell/System.h"
#include "win/Metrics.h"

namespace qvadmin {
namespace {

class RegistrySettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::UsePrivateRegistry();
    LoadSettings();
    ASSERT_TRUE(RegSet);
    RegSet->DeletePath(kvctl2::HKY_CURRENT_USER, "SOFTWARE\\Kelvaro\\QuorvelleAdm4");
  }
};

// SetUp deleted the key after its own LoadSettings, so the call below writes NetUsr afresh.
TEST_F(RegistrySettingsTest, LoadSettingsFixesTheKeyAndWritesNetUsrOnce) {
  SqlServer.clear();
  LoadSettings();
  EXPECT_EQ(RegSet->DefaultPath(), "SOFTWARE\\Kelvaro\\QuorvelleAdm4");
  EXPECT_EQ(RegSet->RootHKey(), kvctl2::HKY_CURRENT_USER);
  EXPECT_EQ(RegSet->AppName(), "QuorvelleADM");
  const std::string netUsr = ReadRegValue("NetUsr");
  // Thirty-two upper-case hex digits, the same form that CreateGUIDCompact gives below.
  EXPECT_TRUE(std::regex_match(netUsr, std::regex("[0-9A-F]{32}"))) << netUsr;
  // A second load keeps the stored identifier instead of making a new one.
  LoadSettings();
  EXPECT_EQ(ReadRegValue("NetUsr"), netUsr);
  EXPECT_FALSE(TempDir.empty());
  EXPECT_EQ(DateTimeFormat, "ddddd hh:nn");  // the C locale writes a 24-hour time
  EXPECT_FALSE(SqlServer.empty());           // the computer name
}

// A registry that can't be written stops nothing: start-up still has its
// defaults, and no identifier is stored that was not written.
TEST_F(RegistrySettingsTest, LoadSettingsGoesOnWhenTheRegistryCannotBeWritten) {
  // SetUp's UsePrivateRegistry has set this variable, so getenv returns a value here.
  const std::string saved = std::getenv("QV_REGISTRY_DIR");
  ::setenv("QV_REGISTRY_DIR", "/proc/version/registry", 1);  // below a file: no folder can be made
  SqlServer.clear();
  DateTimeFormat.clear();
  TempDir.clear();
  LoadSettings();
  // Nothing could be stored, so the read falls back to the given default.
  EXPECT_EQ(ReadRegValue("NetUsr", "none"), "none");
  EXPECT_FALSE(WriteRegValue("NetUsr", "x"));
  EXPECT_EQ(SqlServer, shell::GetComputerNameA());
  EXPECT_EQ(DateTimeFormat, "ddddd hh:nn");
  EXPECT_EQ(TempDir, shell::GetTempPathA());
  ::setenv("QV_REGISTRY_DIR", saved.c_str(), 1);
}

// The user's locale (here en_US, compiled for the test, whose clock has 12
// hours) gives the display format its AM/PM; the C locale none.
TEST_F(RegistrySettingsTest, ATwelveHourLocaleGivesTheFormatItsAmPm) {
  const rt::TemporaryFolder localesFolder("qvcore-locales-");
  const std::filesystem::path locales = localesFolder.Folder();
  const std::string make = "localedef -i en_US -f UTF-8 '" + (locales / "en_US.UTF-8").string() + "' >/dev/null 2>&1";
  // The locale is compiled into a folder of the test, and LOCPATH makes the C library look there
  // for it.
  if (std::system(make.c_str()) != 0) {
    FAIL() << "localedef and the locale sources (package locales) are needed";
  }
  const char* saved = std::getenv("LC_ALL");
  // Copied at once, because the setenv calls below may invalidate the pointer that getenv
  // returned; the pointer is used later only to see whether there was a value.
  const std::string restore = saved ? saved : "";
  ::setenv("LOCPATH", locales.c_str(), 1);
  const struct {
    const char* locale;
    const char* format;
  } cases[] = {{"en_US.UTF-8", "ddddd hh:nn AM/PM"}, {"C.UTF-8", "ddddd hh:nn"}};
  for (const auto& c : cases) {
    ::setenv("LC_ALL", c.locale, 1);
    // Cleared, so the value checked can only come from this load.
    DateTimeFormat.clear();
    LoadSettings();
    EXPECT_EQ(DateTimeFormat, c.format) << c.locale;
  }
  if (saved) {
    ::setenv("LC_ALL", restore.c_str(), 1);
  } else {
    ::unsetenv("LC_ALL");
  }
  ::unsetenv("LOCPATH");
}

TEST_F(RegistrySettingsTest, ReadAndWriteValues) {
  EXPECT_EQ(ReadRegValue("SQLAdm_AL", "0"), "0");
  EXPECT_TRUE(WriteRegValue("SQLAdm_AL", "1"));
  EXPECT_EQ(ReadRegValue("SQLAdm_AL", "0"), "1");
  EXPECT_TRUE(WriteRegValue("DesignStyle", 2, true));
  EXPECT_EQ(ReadRegValue("DesignStyle"), "2");
}

// With no settings object, a read gives an empty text rather than its default, a write gives
// false, and each of them shows one message, with a different number in its title.
TEST_F(RegistrySettingsTest, WithoutSettingsObjectTheUserIsTold) {
  test::Captured captured;
  auto saved = RegSet;
  RegSet.reset();
  EXPECT_EQ(ReadRegValue("NetUsr", "x"), "");
  EXPECT_FALSE(WriteRegValue("NetUsr", "x"));
  RegSet = saved;
  ASSERT_EQ(captured.Messages().size(), 2u);
  EXPECT_EQ(captured.Messages()[0].prompt, "Registry access error occurs");
  EXPECT_EQ(captured.Messages()[0].title, "Key access error 2");
  EXPECT_EQ(captured.Messages()[0].buttons, 16);
  EXPECT_EQ(captured.Messages()[1].title, "Key access error 4");
}

TEST_F(RegistrySettingsTest, FormPlacementIsRestoredAndKeptOnScreen) {
  auto form = std::make_shared<forms::Form>("frmLogin");
  // Nothing is stored yet for this form.
  EXPECT_EQ(RestoreFormPlacement(*form, true, false), kNoStoredWindowState);

  // The screen's work area leaves the task bar free at its foot.
  win::MONITORINFO info;
  // A one-pixel rectangle at the origin, with primary as the fallback, picks the primary monitor.
  const win::RECT screen{0, 0, 1, 1};
  ASSERT_TRUE(win::GetMonitorInfoA(win::MonitorFromRect(&screen, win::MONITOR_DEFAULTTOPRIMARY), &info));
  // The form's coordinates are in twips, so the work area is converted before it is compared.
  const int32_t workRight = gdi::PixelsToTwipsX(info.rcWork.right);
  const int32_t workBottom = gdi::PixelsToTwipsY(info.rcWork.bottom);
  struct Case {
    int32_t left, top;                  // stored
    int32_t expectedLeft, expectedTop;  // restored
  };
  const int32_t startLeft = 1200, startTop = 900;
  // Second case: the stored right edge would be workRight + 2000 and the bottom workBottom + 2000,
  // so the form is moved left by 2000 and up by 2000 until it ends at the work area's edges.
  const Case cases[] = {
      {300, 600, 300, 600},                                                        // on the screen
      {workRight - 2000, workBottom - 1000, workRight - 4000, workBottom - 3000},  // partly off: moved inside
      {-500, -200, 0, 0},                                                          // partly off: moved inside
      {workRight + 500, 300, startLeft, startTop},  // on no monitor any more: the form keeps its place
      {300, -90000, startLeft, startTop},           // likewise
  };
  for (const Case& c : cases) {
    // Each case starts from the same place, so a form that keeps its place is seen at 1200, 900,
    // while the stored size of 4000 by 3000 is still applied.
    form->Move(startLeft, startTop, 2000, 2000);
    SaveFormSetting(*form, "L", c.left);
    SaveFormSetting(*form, "T", c.top);
    SaveFormSetting(*form, "W", 4000);
    SaveFormSetting(*form, "H", 3000);
    EXPECT_EQ(RestoreFormPlacement(*form, true, true), kNoStoredWindowState);
    EXPECT_EQ(form->Width(), 4000);
    EXPECT_EQ(form->Height(), 3000);
    EXPECT_EQ(form->Left(), c.expectedLeft) << c.left << "," << c.top;
    EXPECT_EQ(form->Top(), c.expectedTop) << c.left << "," << c.top;
  }
  // Moving the form inside does not rewrite the stored value, and frmLogin's settings live in the
  // section Login.
  EXPECT_EQ(GetFormSetting(*form, "T", "none").ToString(), "-90000");
  EXPECT_EQ(RegSet->GetSetting("Login", "T", "none").ToString(), "-90000");

  WriteRegValue("Login", 2, true);  // maximised
  // With a window state stored, the state itself is returned and applied to the form.
  EXPECT_EQ(RestoreFormPlacement(*form, true, true), 2);
  EXPECT_EQ(form->WindowState(), 2);
}

TEST(CreateGUID, FormsOfTheText) {
  const std::string braced = CreateGUID();
  EXPECT_TRUE(
      std::regex_match(braced, std::regex(R"(\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\})")))
      << braced;
  // Two calls give different values.
  EXPECT_NE(CreateGUID(), braced);
  EXPECT_TRUE(std::regex_match(CreateGUIDCompact(), std::regex("[0-9A-F]{32}")));
}

}  // namespace
}  // namespace qvadmin
