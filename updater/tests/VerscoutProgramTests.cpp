// The real Verscout program in the silent modes, started as the product's
// client starts it, without a display, against the local update server.
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "VerscoutFixture.h"
#include "runtime/Date.h"
#include "runtime/Strings.h"
#include "runtime/testing/OtherUser.h"
#include "services/cRegSettings.h"
#include "shell/InstanceLock.h"
#include "shell/testing/RunAs.h"

extern char** environ;

namespace verscout {
namespace {

class VerscoutRunTest : public VerscoutFixture {
 protected:
  VerscoutRunTest() {
    InstallProgramCopy();
    server.Serve(std::string(kData) + "ver.txt", "1|Quorvelle|1235|QV|");
    server.Serve(std::string(kData) + "QVUpdate.exe", inet::PatternBytes(4096));
    SetUpdateFolder();
  }

  // Runs the program with the switch (and `extra` "NAME=value" entries in
  // its environment, before those of this process) and waits for its end,
  // as `user` where one is given; its exit code, -1 when it had not ended
  // after 60 s (it is then killed).
  int Run(const std::string& mode, const std::vector<std::string>& extra = {}, const shell::TestUser* user = nullptr) {
    std::vector<std::string> env = extra;
    for (char** e = environ; *e; ++e) {
      if (std::strncmp(*e, "DISPLAY=", 8) != 0 && std::strncmp(*e, "QV_INET_CONNECT_TO=", 19) != 0 &&
          std::strncmp(*e, "LD_LIBRARY_PATH=", 16) != 0) {
        env.emplace_back(*e);
      }
    }
    env.push_back("QV_INET_CONNECT_TO=" + server.ConnectToEntry("update.quorvelle.de"));
    // The copy finds the build's libraries.
    env.push_back("LD_LIBRARY_PATH=" + Build() + "/lib");
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = ProgramDir() + "/Verscout";
    std::string argument = mode;
    char* argv[] = {program.data(), argument.data(), nullptr};
    // Its error output is kept for the test.
    pid_t pid = 0;
    if (user) {
      pid = shell::SpawnAs(*user, program, argv, envp.data(), ErrorOutputFile());
      if (pid < 0) return -1;
    } else {
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_addopen(&actions, 2, ErrorOutputFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
      posix_spawn_file_actions_destroy(&actions);
      if (spawned != 0) return -1;
    }
    int status = 0;
    rusage usage{};
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (::wait4(pid, &status, WNOHANG, &usage) == 0) {
      if (std::chrono::steady_clock::now() > limit) {
        ::kill(pid, SIGKILL);
        ::wait4(pid, &status, 0, &usage);
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    peakKilobytes = usage.ru_maxrss;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // The peak memory of the last run.
  long peakKilobytes = 0;
  std::string ErrorOutputFile() const { return world.Path("stderr.txt"); }
  std::string Setting(const std::string& key, const std::string& name) const {
    kvctl2::cRegSettings settings;
    settings.DefaultPath(key);
    return settings.GetSetting("", name).ToString();
  }
  std::string Log() const { return ReadFile(world.Path("srv/UpdLog.001")); }
};

TEST_F(VerscoutRunTest, SilentChecksWriteTheDayAndTheLogAndDownloadNothing) {
  struct Case {
    const char* mode;
    const char* key;
  };
  for (const Case& c :
       {Case{"UpdSilent", "SOFTWARE\\Kelvaro\\Quorvelle4"}, Case{"UpdSilentPro", "SOFTWARE\\Kelvaro\\QuorvelleAdm4"}}) {
    SCOPED_TRACE(c.mode);
    ASSERT_EQ(Run(c.mode), 0);
    EXPECT_EQ(Setting(c.key, "LastUpdateCheck"), std::to_string(TodayDayNumber()));
    EXPECT_EQ(Setting(c.key, "LastUpdateDwnld"), "");
  }
  // The administration mode reads the update folder's version file: none
  // there, so it is version 0 against 1235.
  const std::string log = Log();
  EXPECT_NE(log.find(";IsUpdate: AppUpdate from 1234 to 1235;\r\n"), std::string::npos);
  EXPECT_NE(log.find(";IsUpdate: AppUpdate from 0 to 1235;\r\n"), std::string::npos);
  EXPECT_NE(log.find("  *Online-Update;START;\r\n"), std::string::npos);
  size_t ends = 0;
  for (size_t at = log.find(";ENDE;"); at != std::string::npos; at = log.find(";ENDE;", at + 1)) ++ends;
  EXPECT_EQ(ends, 2u);
  EXPECT_EQ(server.CountRequests("GET", std::string(kData) + "QVUpdate.exe"), 0u);
  EXPECT_EQ(server.CountRequests("GET", std::string(kData) + "ver.txt"), 2u);
  EXPECT_FALSE(std::filesystem::exists(OwnTemp("QVVerscout")));
  EXPECT_FALSE(std::filesystem::exists(UpdateDir() + "/QVUpdate.exe"));
  EXPECT_FALSE(std::filesystem::exists(ProgramDir() + "/update-program-runs.txt"));
}

// A silent check without a server ends as one that failed, not as one
// that found no update.
TEST_F(VerscoutRunTest, ASilentCheckWithoutServerEndsAsAFailure) {
  server.Stop();
  ASSERT_EQ(Run("UpdSilent"), static_cast<int>(RunEnd::NoConnection));
  EXPECT_EQ(Setting("SOFTWARE\\Kelvaro\\Quorvelle4", "LastUpdateCheck"), std::to_string(TodayDayNumber()));
  EXPECT_NE(Log().find(";ENDE;\r\n"), std::string::npos);
  EXPECT_EQ(Log().find("IsUpdate"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(OwnTemp("QVVerscout")));
}

// A silent run shows no box (nobody would answer it): what a box would
// say goes to the log or, without a log, to the error output, and the run
// ends as always, its temporary folder cleared, with the status of what
// failed.
TEST_F(VerscoutRunTest, ASilentRunShowsNoBoxAndEndsAsAlways) {
  // A version file that is none: the failed check is logged, no box.
  server.Serve(std::string(kData) + "ver.txt", "1|Quorvelle|0|QV");
  EXPECT_EQ(Run("UpdSilent"), static_cast<int>(RunEnd::NoVersionFile));
  EXPECT_EQ(ReadFile(ErrorOutputFile()), "");
  EXPECT_NE(Log().find(";Result: The update check failed!;\r\n"), std::string::npos) << Log();
  EXPECT_NE(Log().find(";ENDE;\r\n"), std::string::npos);
  // No log: the error output says so.
  std::filesystem::remove(world.Path("srv/UpdLog.001"));
  BlockLogs();
  EXPECT_EQ(Run("UpdSilent"), static_cast<int>(RunEnd::NoLog));
  EXPECT_NE(ReadFile(ErrorOutputFile()).find("Verscout: Abbruch!: Logging nicht möglich."), std::string::npos)
      << ReadFile(ErrorOutputFile());
  EXPECT_FALSE(std::filesystem::exists(OwnTemp("QVVerscout")));
}

// The window modes cannot be worked without a display: without one, or
// with one that does not answer, the program says why and ends at once,
// and the next start finds no assistant running.
TEST_F(VerscoutRunTest, TheWindowModesWithoutADisplaySayWhyAndEnd) {
  struct Case {
    const char* mode;
    std::vector<std::string> env;
    const char* told;
  };
  for (const Case& c :
       {Case{"UpdStd", {}, "Verscout: no display (DISPLAY is not set)"},
        Case{"UpdPro", {}, "Verscout: no display (DISPLAY is not set)"},
        Case{
            "UpdStd", {"DISPLAY=:64999"}, "Verscout: cannot open the display \":64999\": the X server does not answer"},
        Case{"UpdPro",
             {"DISPLAY=:64999"},
             "Verscout: cannot open the display \":64999\": the X server does not answer"}}) {
    SCOPED_TRACE(std::string(c.mode) + (c.env.empty() ? "" : " " + c.env.front()));
    ASSERT_EQ(Run(c.mode, c.env), 1);
    // Told once, by the assistant, on one line.
    const std::string told = ReadFile(ErrorOutputFile());
    EXPECT_EQ(told.rfind(c.told, 0), 0u) << told;
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    std::filesystem::create_directories(OwnTemp(""));
    shell::InstanceLock next(OwnTemp("QVVerscout.lock"));
    EXPECT_TRUE(next.Held());
  }
  EXPECT_EQ(server.CountRequests("GET", std::string(kData) + "ver.txt"), 0u);
}

// Settings in a folder that another user owns (or, run as another than
// root, that everyone may write into) end a silent run at once with
// status 1, the folder named on the error output; nothing is fetched.
TEST_F(VerscoutRunTest, ASettingsFolderOfAnotherUserEndsTheRunWithStatusOne) {
  const rt::OtherUser other;
  const std::string folder = registry.Path().string();
  if (other.Available()) {
    other.GiveTo(folder);
  } else {
    std::filesystem::permissions(folder, std::filesystem::perms::others_write, std::filesystem::perm_options::add);
  }
  EXPECT_EQ(Run("UpdSilent"), 1);
  const std::string told = ReadFile(ErrorOutputFile());
  const std::string start = "Verscout: Fehler bei Auto-Update!: Der Einstellungsordner " + folder +
                            (other.Available() ? " gehört einem anderen Benutzer." : " kann von anderen Benutzern");
  EXPECT_EQ(told.rfind(start, 0), 0u) << told;
  EXPECT_EQ(server.CountRequests("GET", std::string(kData) + "ver.txt"), 0u);
  EXPECT_FALSE(std::filesystem::exists(OwnTemp("")));
}

// A second silent run while another assistant runs: it says so on the
// error output and leaves the first's temporary folder and log alone.
TEST_F(VerscoutRunTest, ASilentSecondRunTouchesNothingOfTheFirst) {
  const std::string folder = OwnTemp("QVVerscout/");
  WriteFile(folder + "ver.txt", "the first run's version file");
  shell::InstanceLock first(OwnTemp("QVVerscout.lock"));
  ASSERT_TRUE(first.Held());
  EXPECT_EQ(Run("UpdSilent"), static_cast<int>(RunEnd::AlreadyRunning));
  EXPECT_EQ(ReadFile(ErrorOutputFile()),
            "Verscout: Automatisches Online-Update: Der Update-Assistent läuft bereits. Bitte warten Sie, bis er "
            "fertig ist, oder schließen Sie sein Fenster.\n");
  EXPECT_EQ(ReadFile(folder + "ver.txt"), "the first run's version file");
  EXPECT_EQ(server.CountRequests("GET", std::string(kData) + "ver.txt"), 0u);
  EXPECT_EQ(Setting("SOFTWARE\\Kelvaro\\Quorvelle4", "LastUpdateCheck"), "");
  EXPECT_FALSE(std::filesystem::exists(world.Path("srv/UpdLog.001")));
}

// A damaged settings file in a silent run without a display: the settings
// before the damage are kept, the damage is told on the error output (one
// line, German words only) and in the log, and the check runs. A settings
// file that cannot be read at all is told as such.
TEST_F(VerscoutRunTest, ASilentRunAfterADamagedSettingsFileGoesOnWithWhatWasKept) {
  std::string deep = "K a";
  for (int level = 1; level < 20000; ++level) deep += "\\a";
  struct Case {
    const char* what;
    std::string rest;
  };
  for (const Case& c : {Case{"cut in the middle of a line", "V LastUpdateCheck 4 3"},
                        Case{"a key 20,000 levels deep", deep + "\nEND 4\n"},
                        Case{"a key name of 301 characters", "K " + std::string(301, 'k') + "\nEND 4\n"}}) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : std::filesystem::directory_iterator(registry.Path())) std::filesystem::remove_all(entry);
    WriteAdminSettingsFile(c.rest);
    const size_t checks = server.CountRequests("GET", std::string(kData) + "ver.txt");
    ASSERT_EQ(Run("UpdSilentPro"), 0) << ReadFile(ErrorOutputFile());
    EXPECT_EQ(server.CountRequests("GET", std::string(kData) + "ver.txt"), checks + 1);
    const std::string told = ReadFile(ErrorOutputFile());
    const std::string line =
        "Verscout: Einstellungsdatei: Die Einstellungsdatei " + SettingsFile() + " war beschädigt (Zeile ";
    ASSERT_NE(told.find(line), std::string::npos) << told;
    const std::string notice =
        told.substr(told.find(line) + 10, told.find('\n', told.find(line)) - told.find(line) - 10);
    EXPECT_NE(notice.find(" Die Einstellungen vor der beschädigten Stelle wurden übernommen."), std::string::npos)
        << notice;
    EXPECT_EQ(notice.find("line"), std::string::npos) << notice;
    // Told once: no other line about the file.
    size_t linesAboutTheFile = 0;
    for (const std::string& l : rt::Split(told, "\n")) linesAboutTheFile += l.find(SettingsFile()) != std::string::npos;
    EXPECT_EQ(linesAboutTheFile, 1u) << told;
    EXPECT_NE(rt::FromAnsi(Log()).find(";" + notice + ";\r\n"), std::string::npos) << rt::FromAnsi(Log());
  }

  for (const auto& entry : std::filesystem::directory_iterator(registry.Path())) std::filesystem::remove_all(entry);
  std::filesystem::create_directory(SettingsFile());
  EXPECT_EQ(Run("UpdSilentPro"), static_cast<int>(RunEnd::NoUpdateFolder));
  const std::string told = ReadFile(ErrorOutputFile());
  EXPECT_NE(told.find("Verscout: Einstellungsdatei: Die Einstellungsdatei " + SettingsFile() +
                      " kann nicht verwendet werden: sie kann nicht gelesen werden (Ist ein Verzeichnis). Bis dies "
                      "behoben ist,"),
            std::string::npos)
      << told;
  EXPECT_NE(told.find("Verscout: Fehler bei Auto-Update!: Das Web-Update kann nicht ausgeführt werden, da die "
                      "Einstellungen nicht gelesen werden können.\n"),
            std::string::npos)
      << told;
}

// A server that announces a few bytes and sends without end, or a version
// file compressed without being asked that grows without end as it is
// decoded: the program's memory stays near what a normal check takes.
TEST_F(VerscoutRunTest, ALyingServerCannotFillTheMemory) {
  ASSERT_EQ(Run("UpdSilent"), 0);
  const long normal = peakKilobytes;
  const std::string path = std::string(kData) + "ver.txt";
  const size_t endless = size_t{256} << 20;
  struct Case {
    const char* what;
    size_t announced;
    inet::Script get;
  };
  for (const Case& c :
       {Case{
            "20 bytes announced, a chunked body without end",
            20,
            {inet::steps::Bytes(inet::ResponseHead(200, std::nullopt, {"Transfer-Encoding: chunked"}) + "10000000\r\n"),
             inet::steps::Pattern(endless)}},
        Case{"20 bytes announced, a body without length and end",
             20,
             {inet::steps::Bytes(inet::ResponseHead(200, std::nullopt)), inet::steps::Pattern(endless)}},
        Case{"a compressed body that decodes to 64 MB", 20,
             inet::Response(200, inet::GzipOfZeros(size_t{64} << 20), {"Content-Encoding: gzip"})}}) {
    SCOPED_TRACE(c.what);
    server.On("HEAD", path, {inet::steps::Bytes(inet::ResponseHead(200, c.announced))});
    server.On("GET", path, c.get);
    // The body that never ends is no version file: the check failed.
    ASSERT_EQ(Run("UpdSilent"), static_cast<int>(RunEnd::NoConnection));
    EXPECT_LT(peakKilobytes, normal + 32 * 1024) << "normal: " << normal << " KB";
  }
}

// Each kind of failure of a silent run ends with a status of its own; a
// check that worked ends with 0, whether it found an update or none.
TEST_F(VerscoutRunTest, EachKindOfFailureEndsWithItsOwnStatus) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    RunEnd end;
  };
  for (const Case& c : {
           Case{"an update found", [] {}, RunEnd::Worked},
           Case{"no update found", [&] { server.Serve(std::string(kData) + "ver.txt", "1|Quorvelle|1234|QV|"); },
                RunEnd::Worked},
           Case{"no update folder set", [&] { std::filesystem::remove(SettingsFile()); }, RunEnd::NoUpdateFolder},
           Case{"the update folder missing", [&] { SetUpdateFolder(world.Path("srv/missing")); },
                RunEnd::FolderUnusable},
       }) {
    SCOPED_TRACE(c.what);
    c.arrange();
    EXPECT_EQ(Run("UpdSilent"), static_cast<int>(c.end)) << ReadFile(ErrorOutputFile());
    SetUpdateFolder();
  }
}

// Two administrators of one group, and a third user of it who plants links,
// each a user of its own (numbers without an account), running the
// assistant silently with an update folder in a folder of the group:
// shared by the group (setgid, writable by it) or, as folders are made
// with the usual umask, not.
class VerscoutUsersTest : public VerscoutRunTest {
 protected:
  void SetUp() override {
    if (!shell::CanRunAsOthers()) GTEST_SKIP() << "only root can run the assistant as other users";
    const shell::UsersOfAGroup made = shell::UsersOfOneGroup(61800, 3);
    group = made.group;
    first = made.users[0];
    second = made.users[1];
    planter = made.users[2];
    // Every user reaches the program and the temporary folder.
    std::filesystem::permissions(world.Path(), std::filesystem::perms(0755));
    std::filesystem::permissions(world.Path("tmp"), std::filesystem::perms(01777));
    for (const shell::TestUser* user : {&first, &second, &planter}) GiveOwnFolders(*user);
  }
  // The user's home and settings, the latter naming the update folder.
  void GiveOwnFolders(const shell::TestUser& user) {
    const std::string own = world.Path("users/" + std::to_string(user.uid));
    std::filesystem::create_directories(own + "/home");
    std::filesystem::create_directories(own + "/registry");
    std::filesystem::copy_file(SettingsFile(), own + "/registry/HKEY_CURRENT_USER.reg");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(own)) {
      ::chown(entry.path().c_str(), user.uid, user.gid);
    }
    ::chown(own.c_str(), user.uid, user.gid);
    ::chmod(own.c_str(), 0700);
  }
  // The folders of the update folder and its log: shared by the group, or not.
  void MakeUpdateFolders(mode_t mode) {
    for (const char* folder : {"srv", "srv/upd"}) {
      ::chown(world.Path(folder).c_str(), 0, group);
      ::chmod(world.Path(folder).c_str(), mode);
    }
  }
  int RunSilent(const shell::TestUser& user) {
    const std::string own = world.Path("users/" + std::to_string(user.uid));
    return Run("UpdSilent", {"QV_REGISTRY_DIR=" + own + "/registry", "HOME=" + own + "/home"}, &user);
  }
  std::string OwnLog(const shell::TestUser& user) const {
    return world.Path("srv/UpdLog-" + std::to_string(user.uid) + ".001");
  }
  static size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
  }
  static struct stat Lstat(const std::string& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info;
  }

  gid_t group = 0;
  shell::TestUser first, second, planter;
};

TEST_F(VerscoutUsersTest, TheAdministratorsOfAGroupShareTheLogOfTheirFolder) {
  MakeUpdateFolders(02775);
  ASSERT_EQ(RunSilent(first), 0) << ReadFile(ErrorOutputFile());
  const struct stat made = Lstat(world.Path("srv/UpdLog.001"));
  EXPECT_EQ(made.st_uid, first.uid);
  EXPECT_EQ(made.st_gid, group);
  EXPECT_EQ(made.st_mode & 07777, 0664u);
  ASSERT_EQ(RunSilent(second), 0) << ReadFile(ErrorOutputFile());
  EXPECT_EQ(ReadFile(ErrorOutputFile()), "");
  EXPECT_EQ(Count(Log(), ";START;"), 2u);
  EXPECT_EQ(Count(Log(), ";ENDE;"), 2u);
  EXPECT_FALSE(std::filesystem::exists(OwnLog(second)));
}

// Where the first administrator's log is his alone (0644, made with the
// usual umask in a folder that does not pass its group on), the second's
// run logs into a log of its own beside it and says so.
TEST_F(VerscoutUsersTest, ASecondAdministratorLogsBesideTheFirstOnesLog) {
  MakeUpdateFolders(0775);
  ASSERT_EQ(RunSilent(first), 0) << ReadFile(ErrorOutputFile());
  EXPECT_EQ(Lstat(world.Path("srv/UpdLog.001")).st_mode & 07777, 0644u);
  EXPECT_EQ(Lstat(world.Path("srv/UpdLog.001")).st_gid, first.gid);
  const std::string firstLog = Log();
  {
    // While the first administrator's run writes its log, the second's
    // sees it running, though it cannot write that log.
    const int running = ::open(world.Path("srv/UpdLog.001").c_str(), O_RDONLY | O_CLOEXEC);
    const int locked = ::flock(running, LOCK_EX);
    ASSERT_EQ(locked, 0);
    EXPECT_EQ(RunSilent(second), static_cast<int>(RunEnd::AlreadyRunning));
    EXPECT_FALSE(std::filesystem::exists(OwnLog(second)));
    ::close(running);
  }
  ASSERT_EQ(RunSilent(second), 0) << ReadFile(ErrorOutputFile());
  EXPECT_EQ(
      ReadFile(ErrorOutputFile()),
      "Verscout: Automatisches Online-Update: Das Protokoll " + world.Path("srv/UpdLog.001") +
          " kann von diesem Benutzer nicht geschrieben werden: Zugriff verweigert. Dieser Lauf protokolliert in " +
          OwnLog(second) + ".\n");
  EXPECT_EQ(Log(), firstLog);
  const std::string own = ReadFile(OwnLog(second));
  EXPECT_NE(own.find(";START;"), std::string::npos) << own;
  EXPECT_NE(own.find("kann von diesem Benutzer nicht geschrieben werden"), std::string::npos) << own;
  EXPECT_NE(own.find(";IsUpdate: AppUpdate from 1234 to 1235;"), std::string::npos) << own;
  EXPECT_NE(own.find(";ENDE;"), std::string::npos) << own;
}

// The third user plants links to a file of the first administrator's
// where the shared log and the administrator's own log go: neither is
// followed; the run logs into a log of its own and says why.
TEST_F(VerscoutUsersTest, LinksPlantedWhereTheLogsGoAreNeverFollowed) {
  MakeUpdateFolders(02775);
  const std::string secret = world.Path("users/" + std::to_string(first.uid) + "/home/secret");
  WriteFile(secret, "the administrator's own file");
  ::chown(secret.c_str(), first.uid, first.gid);
  for (const std::string& log : {world.Path("srv/UpdLog.001"), OwnLog(first)}) {
    ASSERT_EQ(shell::RunAs(planter, [&] { return ::symlink(secret.c_str(), log.c_str()) == 0 ? 0 : errno; }), 0);
  }
  ASSERT_EQ(RunSilent(first), 0) << ReadFile(ErrorOutputFile());
  EXPECT_EQ(ReadFile(secret), "the administrator's own file");
  EXPECT_TRUE(S_ISLNK(Lstat(world.Path("srv/UpdLog.001")).st_mode));
  EXPECT_TRUE(S_ISREG(Lstat(OwnLog(first)).st_mode));
  EXPECT_NE(ReadFile(ErrorOutputFile()).find("sie ist keine einfache Datei"), std::string::npos)
      << ReadFile(ErrorOutputFile());
  EXPECT_NE(ReadFile(OwnLog(first)).find(";ENDE;"), std::string::npos);
}

// The third user puts a pipe, or a link to a device, where the update
// folder's version file goes: the administrator's silent run reads neither
// (a pipe would hold it, and with it the shared log, for ever), counts the
// version there as none and ends as always.
TEST_F(VerscoutUsersTest, WhatIsPutInPlaceOfTheUpdateFoldersVersionFileNeverHoldsARun) {
  MakeUpdateFolders(02775);
  const std::string version = world.Path("srv/upd/ver.txt");
  size_t runs = 0;
  struct Case {
    const char* what;
    std::function<int()> plant;
  };
  for (const Case& c :
       {Case{"a pipe", [&] { return ::mkfifo(version.c_str(), 0666) == 0 ? 0 : errno; }},
        Case{"a link to a device", [&] { return ::symlink("/dev/zero", version.c_str()) == 0 ? 0 : errno; }}}) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(version);
    ASSERT_EQ(shell::RunAs(planter, c.plant), 0);
    const std::string own = world.Path("users/" + std::to_string(first.uid));
    ASSERT_EQ(Run("UpdSilentPro", {"QV_REGISTRY_DIR=" + own + "/registry", "HOME=" + own + "/home"}, &first), 0)
        << ReadFile(ErrorOutputFile());
    EXPECT_EQ(Count(Log(), ";IsUpdate: AppUpdate from 0 to 1235;"), ++runs) << Log();
  }
}

}  // namespace
}  // namespace verscout
