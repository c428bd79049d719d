/*
 * Runs the assistant's start routine Main with each switch, then checks the globals it fills
 * (settings key, admin and silent modes, update and temporary folders, language, page prefix) and
 * the boxes it shows. The fixture's standing responder turns every modal request into a recorded
 * "title | prompt" string and answers 1, so no box waits and the tests compare the texts. Main
 * leaves its results in shared globals, so each case calls ResetGlobals first. Runs that succeed
 * end with ExitAssistant, which releases the lock and removes the temporary folder before the next
 * case.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "UpdateAssistant.h"
#include "VerscoutFixture.h"
#include "mMain.h"
#include "runtime/SystemReason.h"
#include "runtime/testing/OtherUser.h"
#include "services/cRegSettings.h"
#include "shell/InstanceLock.h"

namespace verscout {
namespace {

class mMainTest : public VerscoutFixture {
 protected:
  // Installs the recorder before any test calls Main; each request adds exactly one entry to
  // messages.
  mMainTest() {
    forms::Responders::SetStanding([this](const forms::ModalRequest& r) {
      messages.push_back(r.title + " | " + r.prompt);
      return 1;
    });
  }
  // Writes AktUpdDir under keyPath in the current user's settings; Main takes the update folder
  // from it.
  static void SetUpdateDir(const std::string& keyPath, const std::string& value) {
    kvctl2::cRegSettings settings;
    settings.RootHKey(kvctl2::HKY_CURRENT_USER);
    settings.DefaultPath(keyPath);
    settings.SetSetting("", "AktUpdDir", value);
  }
  std::vector<std::string> messages;
};

// UpdStd and UpdSilent read this key, UpdPro and UpdSilentPro the administration key below.
constexpr const char* kClientKey = "SOFTWARE\\Kelvaro\\Quorvelle4";
constexpr const char* kAdminKey = "SOFTWARE\\Kelvaro\\QuorvelleAdm4";

TEST_F(mMainTest, EachSwitchChoosesItsSettingsAndModes) {
  SetUpdateDir(kClientKey, UpdateDir());
  // The trailing slash here lets the shared expectation on UpdateFolder also prove that the
  // closing separator is stripped for the admin switches.
  SetUpdateDir(kAdminKey, UpdateDir() + "/");
  struct Case {
    const char* line;
    const char* appName;
    const char* key;
    bool admin, silent;
  };
  for (const Case& c : {Case{"UpdStd", "Quorvelle4", kClientKey, false, false},
                        Case{"UpdSilent", "Quorvelle4", kClientKey, false, true},
                        Case{"UpdPro", "QuorvelleADM", kAdminKey, true, false},
                        Case{"UpdSilentPro", "QuorvelleADM", kAdminKey, true, true}}) {
    SCOPED_TRACE(c.line);
    // Without this, flags set by the previous switch would carry over into the next case.
    ResetGlobals();
    ASSERT_TRUE(Main(c.line));
    EXPECT_EQ(Settings->AppName(), c.appName);
    EXPECT_EQ(Settings->DefaultPath(), c.key);
    EXPECT_EQ(IsAdminMode, c.admin);
    EXPECT_EQ(IsSilent, c.silent);
    EXPECT_EQ(UpdateFolder, UpdateDir());  // a closing separator is dropped
    // The run folder is a QVVerscout subfolder of the user's own temporary root, and Main creates
    // it.
    EXPECT_EQ(TempFolder, OwnTemp("QVVerscout/"));
    EXPECT_TRUE(FolderExists(TempFolder));
    // No case calls UseEnglish, so the language stays German.
    EXPECT_FALSE(IsEnglish);
    EXPECT_EQ(PagePrefix, ProgramDir() + "/res/");
  }
  EXPECT_TRUE(messages.empty());
}

// Switches are matched whole and by case. "updstd" (6 characters) and "UpdStd " with a trailing
// space (7) are both refused, and the number in the error is the switch's length. The first
// refusal is told in German, the second in English after UseEnglish.
TEST_F(mMainTest, UnknownSwitchesAreRefusedWithTheirLength) {
  EXPECT_FALSE(Main("updstd"));
  UseEnglish();
  EXPECT_FALSE(Main("UpdStd "));
  EXPECT_EQ(messages, (std::vector<std::string>{"Update-Assistent, Fehler: 6 | Ausführung nicht möglich!",
                                                "Update-Assist, Error: 7 | No process found!"}));
}

// Every closing separator goes: the log beside the update folder
// "upd//" lies beside it, not in it.
TEST_F(mMainTest, AllClosingSeparatorsOfTheUpdateFolderGo) {
  // "\\/" mixes a backslash with a slash, and "///" checks that stripping repeats until no
  // separator is left.
  for (const char* ending : {"/", "//", "\\/", "///"}) {
    SCOPED_TRACE(ending);
    ResetGlobals();
    SetUpdateDir(kClientKey, UpdateDir() + std::string(ending));
    ASSERT_TRUE(Main("UpdStd"));
    EXPECT_EQ(UpdateFolder, UpdateDir());
    EXPECT_EQ(LogFileBase(UpdateFolder), world.Path("srv") + "/UpdLog");
  }
}

TEST_F(mMainTest, UpdateFolderMustBeSetAndFoldersMustExist) {
  UseEnglish();
  // With no AktUpdDir stored, Main fails before it creates Settings.
  EXPECT_FALSE(Main("UpdStd"));
  EXPECT_FALSE(Settings);

  // The stored path ends in "//", yet the message below names the folder without the separators.
  SetUpdateDir(kClientKey, world.Path("missing") + "//");
  ::setenv("TMPDIR", world.Path("no/such/temp").c_str(), 1);
  EXPECT_FALSE(Main("UpdStd"));
  // One message per failed call: the first tells "not set", the second tells that no folder can be
  // used.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0],
            "Mistake during automatic update! | The web update can't be performed due to 'ActUpdDir' not being set.");
  // The temporary path is TMPDIR + "/QVVerscout-" + effective uid + "/QVVerscout/", followed by
  // the system's text for ENOENT.
  EXPECT_EQ(messages[1],
            "Mistake during automatic update! | Automatic web update is not possible to perform; no "
            "temporary folders are available.\r\rUpdate-Folder: " +
                world.Path("missing") + "\r\rTemp-Folder: " + world.Path("no/such/temp") + "/QVVerscout-" +
                std::to_string(::geteuid()) + "/QVVerscout/\r" + rt::SystemReason(ENOENT, true));
}

// A start refused for its update folder leaves no temporary folder behind.
TEST_F(mMainTest, ARefusedStartLeavesNoTemporaryFolder) {
  // The empty string stands for "never set": that iteration writes no setting.
  for (const std::string& folder : {std::string(), world.Path("missing")}) {
    SCOPED_TRACE(folder.empty() ? "no update folder set" : "the update folder missing");
    if (!folder.empty()) SetUpdateDir(kClientKey, folder);
    EXPECT_FALSE(Main("UpdSilent"));
    // The update folder is checked before the temporary folder is made, so a refusal leaves
    // nothing behind.
    EXPECT_FALSE(std::filesystem::exists(OwnTemp("QVVerscout"))) << OwnTemp("QVVerscout");
    ResetGlobals();
  }
}

// The temporary folder and the run lock are the user's own: another user's
// run neither blocks this one nor shares its files, a folder of this name
// that another user made (open to all) is never used, and this user's own
// folder is closed to others before anything goes into it.
TEST_F(mMainTest, TheTemporaryFolderAndTheLockAreTheUsersOwn) {
  SetUpdateDir(kClientKey, UpdateDir());
  // A uid other than the test's own, used as the owner for chown and as the suffix of the other
  // root.
  constexpr uid_t kOtherUser = 65534;
  const std::string ownRoot = OwnTemp("");
  const std::string otherRoot = world.Path("tmp/QVVerscout-" + std::to_string(kOtherUser) + "/");
  std::filesystem::create_directories(otherRoot);
  {
    // Another user's assistant runs.
    shell::InstanceLock other(otherRoot + "QVVerscout.lock");
    // A lock held in the other user's root must not stop this user's Main.
    ASSERT_TRUE(other.Held());
    ResetGlobals();
    ASSERT_TRUE(Main("UpdStd"));
    EXPECT_EQ(TempFolder, ownRoot + "QVVerscout/");
    for (const std::string& folder : {ownRoot, TempFolder}) {
      // Both the root and the run folder end up with owner-only permissions (0700).
      EXPECT_EQ(std::filesystem::status(folder).permissions(), std::filesystem::perms::owner_all) << folder;
    }
    ExitAssistant();
  }
  EXPECT_TRUE(messages.empty());

  struct Case {
    const char* what;
    uid_t owner;
    bool used;
  };
  for (const Case& c :
       {Case{"made by another user", kOtherUser, false}, Case{"this user's, open to all", ::geteuid(), true}}) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(ownRoot);
    std::filesystem::create_directories(ownRoot + "QVVerscout");
    for (const std::string& folder : {ownRoot, ownRoot + "QVVerscout"}) {
      ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
      ASSERT_EQ(::chown(folder.c_str(), c.owner, c.owner), 0);
    }
    messages.clear();
    ResetGlobals();
    // Main succeeds only when the existing folders belong to this user, whatever their
    // permissions.
    EXPECT_EQ(Main("UpdStd"), c.used);
    if (c.used) {
      // A folder of this user that was open to all is narrowed to owner-only.
      EXPECT_EQ(std::filesystem::status(ownRoot).permissions(), std::filesystem::perms::owner_all);
      EXPECT_TRUE(messages.empty());
      ExitAssistant();
    } else {
      // A foreign folder is refused before the lock file is created.
      EXPECT_FALSE(std::filesystem::exists(ownRoot + "QVVerscout.lock"));
      ASSERT_EQ(messages.size(), 1u);
      // The text is German because this test never calls UseEnglish.
      EXPECT_NE(messages[0].find("Temp-Ordner: " + ownRoot + "QVVerscout/\rDer Ordner gehört einem anderen Benutzer."),
                std::string::npos)
          << messages[0];
    }
  }
}

// A settings file of the administration program with the update folder,
// damaged after it by `damage`: a hostile key 20,000 levels deep (40 KB), or
// a line of garbage.
TEST_F(mMainTest, ADamagedSettingsFileIsToldAndTheUpdateFolderBeforeTheDamageIsKept) {
  UseEnglish();
  const std::string file = SettingsFile();
  std::string deep = "K a";
  // "K a" plus 19,999 "\\a" pieces gives 20,000 levels: 3 + 39,998 = 40,001 bytes.
  for (int level = 1; level < 20000; ++level) deep += "\\a";
  for (const std::string& damage : {deep, std::string("\x01 garbage")}) {
    // Only the first ten characters go into the trace, so the 40 KB key is not printed.
    SCOPED_TRACE(damage.substr(0, 10));
    ResetGlobals();
    messages.clear();
    // Empties the settings folder so that each case reads only the file written next, not the
    // previous case's leftovers.
    for (const auto& entry : std::filesystem::directory_iterator(registry.Path())) std::filesystem::remove(entry);
    WriteAdminSettingsFile(damage + "\nEND 4\n");
    // The damage does not stop the run: the update folder from before it is still read.
    ASSERT_TRUE(Main("UpdPro"));
    EXPECT_EQ(UpdateFolder, UpdateDir());
    ASSERT_EQ(messages.size(), 1u);
    const std::string told = "Settings file | The settings file\r" + file + "\rwas damaged (line 5: ";
    EXPECT_EQ(messages[0].substr(0, told.size()), told) << messages[0];
    const std::string kept =
        "The settings before the damage were kept. The damaged file was put aside as:\r" + file + ".broken-";
    EXPECT_NE(messages[0].find(kept), std::string::npos) << messages[0];
    // What was kept is the settings file again, and small.
    EXPECT_LT(std::filesystem::file_size(file), 1024u);
  }
}

// A directory in place of the settings file makes reading fail. That error is told first, then the
// update-folder message names the unreadable settings instead of a missing value.
TEST_F(mMainTest, ASettingsFileThatCannotBeReadIsToldBeforeTheMissingUpdateFolder) {
  UseEnglish();
  const std::string file = (registry.Path() / "HKEY_CURRENT_USER.reg").string();
  std::filesystem::create_directory(file);
  EXPECT_FALSE(Main("UpdPro"));
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], "Settings file | The settings file\r" + file +
                             "\rcannot be used: reading it failed (Is a directory).\r\rSettings can be neither read "
                             "nor saved until this is put right.");
  EXPECT_EQ(messages[1],
            "Mistake during automatic update! | The web update can't be performed because the settings cannot be "
            "read.");
}

// A settings folder that others can change (the update folder kept there)
// ends the run before anything of it is touched, with the folder named, in
// the assistant's language: one that everyone may write into, and one of
// another user (played when the tests run as root).
TEST_F(mMainTest, ASettingsFolderThatIsNotTheUsersOwnEndsTheRunWithTheFolderNamed) {
  SetUpdateDir(kAdminKey, UpdateDir());
  // Some runs cannot act as another user; the owner case is then skipped.
  const rt::OtherUser other;
  const std::string folder = registry.Path().string();
  struct Case {
    bool otherOwner;
    bool english;
    std::string told;
  };
  for (const Case& c :
       {Case{false, false,
             "Fehler bei Auto-Update! | Der Einstellungsordner\r" + folder +
                 "\rkann von anderen Benutzern beschrieben werden."},
        Case{true, true,
             "Mistake during automatic update! | The settings folder\r" + folder + "\rbelongs to another user."}}) {
    SCOPED_TRACE(c.told);
    if (c.otherOwner && !other.Available()) continue;
    if (c.english) UseEnglish();
    if (c.otherOwner) {
      // One case gives the folder to another user, the other leaves it this user's but adds write
      // permission for others.
      other.GiveTo(folder);
    } else {
      std::filesystem::permissions(folder, std::filesystem::perms::others_write, std::filesystem::perm_options::add);
    }
    ResetGlobals();
    messages.clear();
    EXPECT_FALSE(Main("UpdPro"));
    ASSERT_EQ(messages.size(), 1u);
    // rfind with position 0 matches only at the start, so this checks a prefix.
    EXPECT_EQ(messages[0].rfind(c.told, 0), 0u) << messages[0];
    // The run ends before the temporary root is created and before UpdateFolder is set.
    EXPECT_FALSE(std::filesystem::exists(OwnTemp("")));
    EXPECT_EQ(UpdateFolder, "");
  }
}

TEST_F(mMainTest, ExitHandsOverOnlyAfterADownloadInClientMode) {
  SetUpdateDir(kClientKey, UpdateDir());
  SetUpdateDir(kAdminKey, UpdateDir());
  // The file that the hand-over is expected to report in the update folder.
  WriteFile(UpdateDir() + "/QVUpdate.exe", "new program");
  struct Case {
    const char* line;
    bool loaded;
    bool handsOver;
  };
  // Admin mode never hands over; client mode hands over only when UpdateLoaded is set.
  for (const Case& c : {Case{"UpdPro", true, false}, Case{"UpdStd", false, false}, Case{"UpdStd", true, true}}) {
    SCOPED_TRACE(std::string(c.line) + (c.loaded ? " after a download" : ""));
    ResetGlobals();
    ASSERT_TRUE(Main(c.line));
    WriteFile(TempFolder + "ver.txt", "x");
    // A file in a subfolder checks that the whole temporary folder is removed, not just its top
    // level.
    WriteFile(TempFolder + "upd/left.tmp", "x");
    UpdateLoaded = c.loaded;
    ExitAssistant();
    // The hand-over starts a child process that writes its record, so the test waits for it before
    // checking.
    WaitForChildren();
    EXPECT_FALSE(std::filesystem::exists(OwnTemp("QVVerscout")));
    EXPECT_FALSE(Settings);
    EXPECT_EQ(std::filesystem::exists(ProgramDir() + "/update-program-runs.txt"), c.handsOver);
  }
  // Of the three cases only the last ran the update program, so exactly one run is recorded.
  EXPECT_EQ(UpdateProgramRuns(),
            "run\nargument:Update0" + UpdateDir() + "\nfolder:/\nfound:QVUpdate.exe:" + "2835454569 11\n");
}

// Another assistant runs (it holds the lock) with its files in the shared
// temporary folder: a second start touches nothing and says so.
TEST_F(mMainTest, ASecondRunLeavesTheFirstsFilesAndSaysThatOneRuns) {
  SetUpdateDir(kClientKey, UpdateDir());
  const std::string folder = OwnTemp("QVVerscout/");
  WriteFile(folder + "QVUpdate.exe", "the first run's download");
  {
    // The lock lies beside the run folder, in the user's temporary root.
    shell::InstanceLock first(OwnTemp("QVVerscout.lock"));
    ASSERT_TRUE(first.Held());
    for (const bool english : {false, true}) {
      if (english) UseEnglish();
      ResetGlobals();
      EXPECT_FALSE(Main("UpdStd"));
      // ExitAssistant after a refused start must not clear the first run's folder.
      ExitAssistant();
    }
    EXPECT_EQ(ReadFile(folder + "QVUpdate.exe"), "the first run's download");
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "Automatisches Online-Update | Der Update-Assistent läuft bereits.\r\n\r\nBitte warten "
                            "Sie, bis er fertig ist, oder schließen Sie sein Fenster.",
                            "Online Update Assistant | The update assistant is already running.\r\n\r\nPlease wait "
                            "until it has finished, or close its window."}));
  }
  // Once the first has ended, a run starts and, at its end, clears the folder.
  messages.clear();
  ResetGlobals();
  // With the lock released, Main succeeds, and its exit removes the folder together with the
  // earlier file.
  ASSERT_TRUE(Main("UpdStd"));
  ExitAssistant();
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_TRUE(messages.empty());
}

TEST_F(mMainTest, TemporaryFolderIsOnlyClearedWhenItIsTheAssistantsOwn) {
  // Points TempFolder at the shared temporary root rather than the assistant's QVVerscout folder.
  TempFolder = world.Path("tmp") + "/";
  WriteFile(TempFolder + "other.txt", "kept");
  // Because this folder is not the assistant's own, its files stay.
  ClearTempFolder(true);
  EXPECT_EQ(ReadFile(TempFolder + "other.txt"), "kept");
}

// The program itself: it takes its folder (and with it the language of its
// pages) from its own file, and refuses a switch it does not know.
TEST(VerscoutProgramTest, RefusesAnUnknownSwitchInTheLanguageOfItsPages) {
  const char* build = std::getenv("QV_BUILD_DIR");
  if (!build) GTEST_SKIP() << "QV_BUILD_DIR not set";
  const std::string program = std::string(build) + "/bin/Verscout";
  // Which page set is built decides the language the program answers in.
  const bool english = std::filesystem::exists(std::string(build) + "/bin/res/zupdOK");
  // Quoting keeps the path and the trailing-space switch intact, and 2>&1 captures the error text
  // as well.
  FILE* run = ::popen(("'" + program + "' 'UpdStd ' 2>&1").c_str(), "r");
  ASSERT_NE(run, nullptr);
  std::string output;
  char buffer[256];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, run)) output.append(buffer, n);
  const int status = ::pclose(run);
  // A refused switch ends the process with exit status 1.
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(output.find(english ? "No process found!" : "Ausführung nicht möglich!"), std::string::npos) << output;
}

}  // namespace
}  // namespace verscout
