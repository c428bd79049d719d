// Files written into folders that other users may write: never through a
// link that another planted, before or while the file is written; a
// failure told as one; group and mode from a folder that its group shares.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "runtime/testing/TemporaryFolder.h"
#include "shell/FolderSharing.h"
#include "shell/PlainFile.h"
#include "shell/StagedFile.h"
#include "shell/testing/RunAs.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

class SharedFolderTest : public ::testing::Test {
 protected:
  SharedFolderTest() {
    // Other users of a test reach the folders below.
    fs::permissions(m_folder.Folder(), fs::perms(0755));
  }

  std::string Path(const std::string& below) const { return m_folder.Path(below); }
  static void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
  static std::string Read(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // The names in a folder.
  static std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
  }
  static struct stat Lstat(const std::string& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info;
  }

  rt::TemporaryFolder m_folder{"qv-shared-"};
};

TEST_F(SharedFolderTest, AFileIsNeverWrittenThroughWhatLiesAtItsNameOrAGuessableOne) {
  struct Case {
    const char* what;
    std::function<void(const std::string& target, const std::string& victim)> plant;
  };
  for (const Case& c : {
           Case{"nothing", [](const std::string&, const std::string&) {}},
           Case{"an older file", [](const std::string&target, const std::string&) { Write(target, "old"); }},
           Case{"a link to another file",
                [](const std::string&target, const std::string&victim) { fs::create_symlink(victim, target); }},
           Case{"a link to nothing",
                [](const std::string&target, const std::string&) { fs::create_symlink(target + ".none", target); }},
           // The name an earlier version wrote to first, with this process's id.
           Case{"a link at the name with the process id",
                [](const std::string&target, const std::string&victim) {
                  fs::create_symlink(victim, target + ".tmp" + std::to_string(::getpid()));
                }},
       }) {
    SCOPED_TRACE(c.what);
    fs::create_directories(Path("shared"));
    Write(Path("victim"), "the administrator's own file");
    const std::string target = Path("shared/QVClient.cfg");
    c.plant(target, Path("victim"));
    const std::set<std::string> before = Names(Path("shared"));
    EXPECT_EQ(SaveFile(target, "new"), 0);
    EXPECT_TRUE(S_ISREG(Lstat(target).st_mode));
    EXPECT_EQ(Read(target), "new");
    EXPECT_EQ(Read(Path("victim")), "the administrator's own file");
    // Nothing left beside it but what was there.
    std::set<std::string> after = before;
    after.insert("QVClient.cfg");
    EXPECT_EQ(Names(Path("shared")), after);
    fs::remove_all(Path("shared"));
  }
}

// One who reads the folder sees the name of the file being written; a link
// he puts there, or at the target once the file is renamed, is found: the
// write fails and says so, and nothing is written through the link.
TEST_F(SharedFolderTest, ALinkPlantedWhileTheFileIsWrittenMakesTheWriteFail) {
  fs::create_directories(Path("shared"));
  const std::string target = Path("shared/ver.txt");
  const std::string victim = Path("victim");
  const auto plantAt = [&](const std::string& name) {
    fs::remove(name);
    fs::create_symlink(victim, name);
  };
  struct Case {
    const char* what;
    std::function<int(StagedFile& file)> commit;
  };
  for (const Case& c : {
           Case{"at the staged name, before the rename",
                [&](StagedFile& file) {
                  plantAt(file.Path());
                  return file.Commit();
                }},
           Case{"at the target, right after the rename",
                [&](StagedFile& file) {
                  return file.Commit([&](const std::string& from, const std::string& to) {
                    const int error = SystemRename(from, to);
                    plantAt(to);
                    return error;
                  });
                }},
           Case{"at the next name, before the file is renamed there",
                [&](StagedFile& file) {
                  plantAt(target + ".new-" + "x");
                  EXPECT_EQ(file.RenameTo(target + ".new-x"), 0);
                  EXPECT_TRUE(S_ISREG(Lstat(target + ".new-x").st_mode));
                  plantAt(file.Path());
                  return file.Commit();
                }},
       }) {
    SCOPED_TRACE(c.what);
    Write(victim, "the administrator's own file");
    Write(target, "old");
    {
      StagedFile file(target, "part");
      ASSERT_EQ(file.Error(), 0);
      EXPECT_EQ(file.Path().find(std::to_string(::getpid())), std::string::npos);
      EXPECT_TRUE(file.Write("new"));
      EXPECT_EQ(c.commit(file), ERROR_FILE_REPLACED);
    }
    EXPECT_EQ(Read(victim), "the administrator's own file");
    fs::remove_all(Path("shared"));
    fs::create_directories(Path("shared"));
  }

  // A name taken before the file is made (a token known to the planter):
  // the creation fails, the link is not followed.
  Write(victim, "the administrator's own file");
  fs::create_symlink(victim, target + ".part-known");
  StagedFile taken(target, "part", "known");
  EXPECT_EQ(taken.Error(), EEXIST);
  EXPECT_FALSE(taken.Write("new"));
  EXPECT_EQ(Read(victim), "the administrator's own file");
}

TEST_F(SharedFolderTest, AFileThatCannotBeWrittenIsToldAsAFailure) {
  fs::create_directories(Path("shared/QVClient.cfg"));
  EXPECT_EQ(SaveFile(Path("missing/QVClient.cfg"), "x"), ENOENT);
  EXPECT_EQ(SaveFile(Path("shared/QVClient.cfg"), "x"), EISDIR);
  EXPECT_EQ(Names(Path("shared")), std::set<std::string>{"QVClient.cfg"});
}

// A log is appended to only where its name holds a plain file of one name;
// a missing one is made.
TEST_F(SharedFolderTest, ALogIsOpenedOnlyAsAPlainFile) {
  Write(Path("victim"), "the administrator's own file");
  struct Case {
    const char* what;
    std::function<void(const std::string& log)> plant;
    int error;
  };
  for (const Case& c : {
           Case{"nothing", [](const std::string&) {}, 0},
           Case{"a log", [](const std::string& log) { Write(log, "earlier lines\n"); }, 0},
           Case{"a link", [&](const std::string& log) { fs::create_symlink(Path("victim"), log); },
                ERROR_NOT_A_PLAIN_FILE},
           Case{"a second name of another file",
                [&](const std::string& log) { fs::create_hard_link(Path("victim"), log); }, ERROR_NOT_A_PLAIN_FILE},
           Case{"a pipe (opening it would wait)", [](const std::string& log) { ::mkfifo(log.c_str(), 0666); },
                ERROR_NOT_A_PLAIN_FILE},
           Case{"a folder", [](const std::string& log) { fs::create_directory(log); }, ERROR_NOT_A_PLAIN_FILE},
       }) {
    SCOPED_TRACE(c.what);
    fs::create_directories(Path("shared"));
    const std::string log = Path("shared/UpdLog.001");
    c.plant(log);
    bool created = false;
    int error = -1;
    const int fd = OpenPlainFile(log, PlainOpen::Append, created, error);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(fd >= 0, c.error == 0);
    if (fd >= 0) {
      ::lseek(fd, 0, SEEK_END);
      EXPECT_EQ(::write(fd, "line\n", 5), 5);
      ::close(fd);
      EXPECT_TRUE(Read(log).ends_with("line\n"));
    }
    EXPECT_EQ(Read(Path("victim")), "the administrator's own file");
    fs::remove_all(Path("shared"));
  }
}

// Two administrators and a third user of their group, each a user of its
// own (numbers without an account), in a folder their group shares and
// in one it does not.
class SharedFolderUsersTest : public SharedFolderTest {
 protected:
  void SetUp() override {
    if (!CanRunAsOthers()) GTEST_SKIP() << "only root can run parts of a test as other users";
    const UsersOfAGroup made = UsersOfOneGroup(61700, 3);
    group = made.group;
    first = made.users[0];
    second = made.users[1];
    planter = made.users[2];
    // The folder the group shares: setgid and writable by the group.
    MakeFolder("shared", 02775);
    // The usual folder of a group without setgid.
    MakeFolder("plain", 0775);
    // The first administrator's own folder and file, which nobody else reaches.
    MakeFolder("home", 0700, first.uid, first.gid);
    Write(Path("home/secret"), "the administrator's own file");
    ::chown(Path("home/secret").c_str(), first.uid, first.gid);
  }
  void MakeFolder(const std::string& name, mode_t mode, uid_t owner = 0, gid_t ownerGroup = 0) {
    fs::create_directories(Path(name));
    ::chown(Path(name).c_str(), owner, ownerGroup ? ownerGroup : group);
    ::chmod(Path(name).c_str(), mode);
  }
  int Append(const TestUser& user, const std::string& log, const std::string& line) {
    return RunAs(user, [&] {
      bool created = false;
      int error = 0;
      const int fd = OpenPlainFile(log, PlainOpen::Append, created, error);
      if (fd < 0) return error == ERROR_NOT_A_PLAIN_FILE ? 200 : error;
      ::lseek(fd, 0, SEEK_END);
      const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
      return ::close(fd) == 0 && written ? 0 : 201;
    });
  }
  std::string Secret() const { return Read(Path("home/secret")); }

  gid_t group = 0;
  TestUser first, second, planter;
};

TEST_F(SharedFolderUsersTest, WhatIsMadeInAFolderSharedByItsGroupIsThatGroupsToWrite) {
  const std::string cfg = Path("shared/QVClient.cfg"), log = Path("shared/UpdLog.001");
  ASSERT_EQ(RunAs(first, [&] { return SaveFile(cfg, "first"); }), 0);
  ASSERT_EQ(RunAs(first, [&] { return MakeFolders(Path("shared/upd/res")); }), 0);
  ASSERT_EQ(Append(first, log, "first\n"), 0);
  for (const char* made : {"QVClient.cfg", "UpdLog.001"}) {
    SCOPED_TRACE(made);
    const struct stat info = Lstat(Path("shared/") + made);
    EXPECT_EQ(info.st_uid, first.uid);
    EXPECT_EQ(info.st_gid, group);
    EXPECT_EQ(info.st_mode & 07777, 0664u);
  }
  for (const char* made : {"upd", "upd/res"}) {
    SCOPED_TRACE(made);
    const struct stat info = Lstat(Path("shared/") + made);
    EXPECT_EQ(info.st_gid, group);
    EXPECT_EQ(info.st_mode & 07777, 02775u);
  }
  // The second administrator goes on where the first left off.
  EXPECT_EQ(RunAs(second, [&] { return SaveFile(cfg, "second"); }), 0);
  EXPECT_EQ(Read(cfg), "second");
  EXPECT_EQ(Append(second, log, "second\n"), 0);
  EXPECT_EQ(Read(log), "first\nsecond\n");
  EXPECT_EQ(RunAs(second, [&] { return SaveFile(Path("shared/upd/res/page"), "x"); }), 0);
}

TEST_F(SharedFolderUsersTest, InAFolderNotSharedByItsGroupFilesKeepTheWritersGroupAndMode) {
  const std::string cfg = Path("plain/QVClient.cfg"), log = Path("plain/UpdLog.001");
  ASSERT_EQ(RunAs(first, [&] { return SaveFile(cfg, "first"); }), 0);
  ASSERT_EQ(Append(first, log, "first\n"), 0);
  ASSERT_EQ(RunAs(first, [&] { return MakeFolders(Path("plain/upd/res")); }), 0);
  for (const char* made : {"QVClient.cfg", "UpdLog.001"}) {
    SCOPED_TRACE(made);
    const struct stat info = Lstat(Path("plain/") + made);
    EXPECT_EQ(info.st_gid, first.gid);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
  }
  EXPECT_EQ(Lstat(Path("plain/upd/res")).st_mode & 07777, 0755u);
  // The second administrator may not append to the first's log.
  EXPECT_EQ(Append(second, log, "second\n"), EACCES);
  EXPECT_EQ(Read(log), "first\n");
}

// The third user plants links to the first administrator's own file in
// the shared folder, before the write and while the file is written.
TEST_F(SharedFolderUsersTest, LinksAnotherUserPlantsAreNeverFollowed) {
  const std::string cfg = Path("shared/QVClient.cfg"), log = Path("shared/UpdLog.001");
  const auto plant = [&](const std::string& at) {
    return RunAs(planter, [&] {
      ::unlink(at.c_str());
      return ::symlink(Path("home/secret").c_str(), at.c_str()) == 0 ? 0 : errno;
    });
  };
  ASSERT_EQ(plant(cfg), 0);
  ASSERT_EQ(plant(log), 0);
  ASSERT_EQ(plant(cfg + ".tmp" + std::to_string(::getpid())), 0);
  EXPECT_EQ(RunAs(first, [&] { return SaveFile(cfg, "first"); }), 0);
  EXPECT_EQ(Lstat(cfg).st_uid, first.uid);
  EXPECT_TRUE(S_ISREG(Lstat(cfg).st_mode));
  EXPECT_EQ(Append(first, log, "first\n"), 200);
  // While it is written: the planter replaces the staged file by a link
  // (the administrator's run hands over the name it sees, and waits).
  int staged[2], planted[2];
  ASSERT_EQ(::pipe(staged), 0);
  ASSERT_EQ(::pipe(planted), 0);
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    ::_exit(RunAs(first, [&] {
      StagedFile file(cfg);
      file.Write("second");
      const std::string name = file.Path() + "\n";
      char done = 0;
      if (::write(staged[1], name.data(), name.size()) != static_cast<ssize_t>(name.size()) ||
          ::read(planted[0], &done, 1) != 1) {
        return 202;
      }
      return file.Commit() == ERROR_FILE_REPLACED ? 0 : 203;
    }));
  }
  std::string name;
  for (char c = 0; ::read(staged[0], &c, 1) == 1 && c != '\n';) name += c;
  EXPECT_EQ(plant(name), 0);
  EXPECT_EQ(::write(planted[1], "x", 1), 1);
  int status = -1;
  ::waitpid(writer, &status, 0);
  for (int fd : {staged[0], staged[1], planted[0], planted[1]}) ::close(fd);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(Read(cfg), "first");
  EXPECT_EQ(Secret(), "the administrator's own file");
}

}  // namespace
}  // namespace shell
