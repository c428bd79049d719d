// What a copy into the update folder that was killed in the middle left
// behind, found by the next run: undone while the copying may not have
// ended, finished once every copy was whole.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "FileHandling.h"
#include "TestFolder.h"
#include "runtime/Error.h"
#include "shell/testing/RunAs.h"

namespace verscout {
namespace {

// The update folder's version file lies in a folder that others may
// write: a pipe or a device put at its name reads as no file, at once; a
// link to a plain file reads as that file. Read in a child process that
// the system ends after 30 s, should a read wait.
TEST(ReadPlainFileBytes, ReadsOnlyPlainFilesAndNeverWaits) {
  TestFolder folder;
  WriteFile(folder.Path("ver.txt"), "1|Quorvelle|1234|QV");
  std::filesystem::create_symlink(folder.Path("ver.txt"), folder.Path("link"));
  ASSERT_EQ(::mkfifo(folder.Path("pipe").c_str(), 0666), 0);
  std::filesystem::create_symlink("/dev/zero", folder.Path("device"));
  std::filesystem::create_directories(folder.Path("folder"));
  struct Case {
    const char* name;
    const char* bytes;
  };
  const Case cases[] = {{"ver.txt", "1|Quorvelle|1234|QV"},
                        {"link", "1|Quorvelle|1234|QV"},
                        {"pipe", ""},
                        {"device", ""},
                        {"folder", ""},
                        {"missing", ""}};
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::alarm(30);
    for (size_t i = 0; i < std::size(cases); ++i) {
      if (ReadPlainFileBytes(folder.Path(cases[i].name)) != cases[i].bytes) ::_exit(static_cast<int>(i) + 1);
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "a read waited";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "wrong bytes of " << cases[WEXITSTATUS(status) - 1].name;
}

TEST(CompleteInterruptedCopy, UndoesOrFinishesWhatAKilledCopyLeft) {
  using Files = std::map<std::string, std::string>;
  struct Case {
    const char* what;
    Files before;
    const char* done;
    Files after;
  };
  const Files old{{"QVUpdate.exe", "old"}, {"ver.txt", "v1"}};
  const Files updated{{"QVUpdate.exe", "new"}, {"ver.txt", "v2"}};
  for (const Case& c : {
           Case{"nothing left", old, "", old},
           Case{"killed while copying",
                {{"QVUpdate.exe", "old"}, {"ver.txt", "v1"}, {"QVUpdate.exe.part", "ne"}},
                "undone",
                old},
           Case{"killed while copying the second",
                {{"QVUpdate.exe", "old"}, {"ver.txt", "v1"}, {"QVUpdate.exe.part", "new"}, {"ver.txt.part", ""}},
                "undone",
                old},
           Case{"killed while marking the copies whole",
                {{"QVUpdate.exe", "old"}, {"ver.txt", "v1"}, {"QVUpdate.exe.new", "new"}, {"ver.txt.part", "v2"}},
                "finished",
                updated},
           Case{"killed between the renames, the old files kept",
                {{"QVUpdate.exe", "new"},
                 {"QVUpdate.exe.prev", "old"},
                 {"ver.txt", "v1"},
                 {"ver.txt.prev", "v1"},
                 {"ver.txt.new", "v2"}},
                "finished",
                updated},
           Case{"the update file renamed, a stray ver.txt.part",
                {{"QVUpdate.exe", "new"}, {"ver.txt", "v1"}, {"ver.txt.part", "v2"}},
                "finished",
                updated},
           Case{"killed before the old files went",
                {{"QVUpdate.exe", "new"}, {"QVUpdate.exe.prev", "old"}, {"ver.txt", "v2"}},
                "finished",
                updated},
       }) {
    SCOPED_TRACE(c.what);
    TestFolder folder;
    for (const auto& [name, content] : c.before) WriteFile(folder.Path(name), content);
    EXPECT_EQ(CompleteInterruptedCopy({folder.Path("QVUpdate.exe"), folder.Path("ver.txt")}), c.done);
    Files after;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      after[entry.path().filename().string()] = ReadFile(entry.path().string());
    }
    EXPECT_EQ(after, c.after);
  }
}

// A rename that fails leaves everything for the next run, the old files
// kept too; once the renames work, the copy is finished.
TEST(CompleteInterruptedCopy, KeepsWhatARenameLeftUntilTheFilesAreWhole) {
  TestFolder folder;
  const std::map<std::string, std::string> before{{"QVUpdate.exe", "new"},
                                                  {"QVUpdate.exe.prev", "old"},
                                                  {"ver.txt", "v1"},
                                                  {"ver.txt.prev", "v1"},
                                                  {"ver.txt.new", "v2"}};
  for (const auto& [name, content] : before) WriteFile(folder.Path(name), content);
  const auto files = [&] {
    std::map<std::string, std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      found[entry.path().filename().string()] = ReadFile(entry.path().string());
    }
    return found;
  };
  const std::vector<std::string> dests{folder.Path("QVUpdate.exe"), folder.Path("ver.txt")};
  const RenameFile refused = [](const std::string&, const std::string&) { return EACCES; };
  EXPECT_FALSE(rt::ResumeNext([&] { CompleteInterruptedCopy(dests, refused); }));
  EXPECT_EQ(rt::Err().Number(), 70);
  EXPECT_NE(rt::Err().Description().find(folder.Path("ver.txt") + ": "), std::string::npos);
  rt::Err().Clear();
  EXPECT_EQ(files(), before);
  EXPECT_EQ(CompleteInterruptedCopy(dests), "finished");
  EXPECT_EQ(files(), (std::map<std::string, std::string>{{"QVUpdate.exe", "new"}, {"ver.txt", "v2"}}));
}

// What another put under the names of a copy (a link, a file of another
// user) is never renamed into place by the next run; its own files are.
TEST(CompleteInterruptedCopy, FinishesOnlyWhatThisUsersRunLeft) {
  TestFolder folder;
  WriteFile(folder.Path("victim"), "the administrator's own file");
  WriteFile(folder.Path("QVUpdate.exe"), "new");
  WriteFile(folder.Path("QVUpdate.exe.prev-AbC123"), "old");
  WriteFile(folder.Path("ver.txt"), "v1");
  WriteFile(folder.Path("ver.txt.new-AbC123"), "v2");
  std::filesystem::create_symlink(folder.Path("victim"), folder.Path("ver.txt.new-Zz9"));
  std::filesystem::create_symlink(folder.Path("victim"), folder.Path("QVUpdate.exe.new"));
  const bool foreign = shell::CanRunAsOthers();
  if (foreign) {
    WriteFile(folder.Path("QVUpdate.exe.new-Q1"), "another user's");
    ::chown(folder.Path("QVUpdate.exe.new-Q1").c_str(), shell::UnusedUserNumber(61950), 0);
  }
  EXPECT_EQ(CompleteInterruptedCopy({folder.Path("QVUpdate.exe"), folder.Path("ver.txt")}), "finished");
  EXPECT_EQ(ReadFile(folder.Path("QVUpdate.exe")), "new");
  EXPECT_EQ(ReadFile(folder.Path("ver.txt")), "v2");
  EXPECT_FALSE(std::filesystem::is_symlink(folder.Path("ver.txt")));
  EXPECT_FALSE(std::filesystem::exists(folder.Path("QVUpdate.exe.prev-AbC123")));
  EXPECT_TRUE(std::filesystem::is_symlink(folder.Path("ver.txt.new-Zz9")));
  EXPECT_EQ(std::filesystem::exists(folder.Path("QVUpdate.exe.new-Q1")), foreign);
  EXPECT_EQ(ReadFile(folder.Path("victim")), "the administrator's own file");
}

// The update folder may be written by others: links planted at every
// name of a copy that can be guessed, and at the destinations, are never
// written through; the destinations end as plain files of the copy.
TEST(CopyFilesTogether, LinksPlantedInTheUpdateFolderAreNeverWrittenThrough) {
  for (const bool otherFileSystem : {false, true}) {
    SCOPED_TRACE(otherFileSystem ? "the update on another file system" : "the update on the same file system");
    TestFolder folder;
    std::optional<TestFolder> elsewhere;
    if (otherFileSystem && std::filesystem::is_directory("/dev/shm")) {
      ::setenv("TMPDIR", "/dev/shm", 1);
      elsewhere.emplace();
      ::unsetenv("TMPDIR");
    }
    const std::string source = elsewhere ? elsewhere->Path("src") : folder.Path("src");
    WriteFile(source + "/QVUpdate.exe", "new");
    WriteFile(source + "/ver.txt", "v2");
    WriteFile(folder.Path("victim"), "the administrator's own file");
    WriteFile(folder.Path("upd/ver.txt"), "v1");
    const std::string upd = folder.Path("upd");
    for (const char* name : {"QVUpdate.exe", "QVUpdate.exe.part", "ver.txt.part", "QVUpdate.exe.new", "ver.txt.new",
                             "QVUpdate.exe.prev", "ver.txt.prev"}) {
      std::filesystem::create_symlink(folder.Path("victim"), upd + "/" + std::string(name));
    }
    bool partly = true;
    ASSERT_TRUE(rt::ResumeNext([&] {
      CopyFilesTogether({{source + "/QVUpdate.exe", upd + "/QVUpdate.exe"}, {source + "/ver.txt", upd + "/ver.txt"}},
                        partly);
    })) << rt::Err().Description();
    EXPECT_FALSE(partly);
    EXPECT_EQ(ReadFile(folder.Path("victim")), "the administrator's own file");
    for (const char* name : {"QVUpdate.exe", "ver.txt"}) {
      EXPECT_FALSE(std::filesystem::is_symlink(upd + "/" + name)) << name;
    }
    EXPECT_EQ(ReadFile(upd + "/QVUpdate.exe"), "new");
    EXPECT_EQ(ReadFile(upd + "/ver.txt"), "v2");
    // The planted links at the other names stay; nothing of the copy is left.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(upd), std::filesystem::directory_iterator()), 8);
  }
}

// One who reads the update folder sees the names of the copy's files; a
// link he puts in place of one while it is renamed makes the copy fail,
// and the update folder stays as it was.
TEST(CopyFilesTogether, ALinkPlantedWhileTheCopyIsRenamedMakesItFail) {
  TestFolder folder;
  WriteFile(folder.Path("src/QVUpdate.exe"), "new");
  WriteFile(folder.Path("src/ver.txt"), "v2");
  WriteFile(folder.Path("upd/QVUpdate.exe"), "old");
  WriteFile(folder.Path("upd/ver.txt"), "v1");
  WriteFile(folder.Path("victim"), "the administrator's own file");
  struct Case {
    const char* what;
    std::function<bool(const std::string& to)> at;
  };
  for (const Case& c :
       {Case{"before the copies are marked whole",
             [](const std::string& to) { return to.find("QVUpdate.exe.new-") != std::string::npos; }},
        Case{"at the last rename into place", [](const std::string& to) { return to.ends_with("/ver.txt"); }}}) {
    SCOPED_TRACE(c.what);
    bool planted = false;
    const RenameFile planting = [&](const std::string& from, const std::string& to) {
      if (!planted && c.at(to)) {
        planted = true;
        ::unlink(from.c_str());
        std::filesystem::create_symlink(folder.Path("victim"), from);
      }
      return SystemRename(from, to);
    };
    bool partly = true;
    EXPECT_FALSE(rt::ResumeNext([&] {
      CopyFilesTogether({{folder.Path("src/QVUpdate.exe"), folder.Path("upd/QVUpdate.exe")},
                         {folder.Path("src/ver.txt"), folder.Path("upd/ver.txt")}},
                        partly, planting);
    }));
    EXPECT_NE(rt::Err().Description().find("eine andere Datei hat ihren Platz eingenommen"), std::string::npos)
        << rt::Err().Description();
    rt::Err().Clear();
    EXPECT_FALSE(partly);
    EXPECT_EQ(ReadFile(folder.Path("upd/QVUpdate.exe")), "old");
    EXPECT_EQ(ReadFile(folder.Path("upd/ver.txt")), "v1");
    EXPECT_FALSE(std::filesystem::is_symlink(folder.Path("upd/ver.txt")));
    EXPECT_EQ(ReadFile(folder.Path("victim")), "the administrator's own file");
  }
}

// A third user of the group puts links (to a file of the administrator's)
// or pipes where the update and the version file go. Neither is an update
// to keep: the system gives another user's link no second name, and a
// pipe read would wait for ever. The copy replaces them, reading none and
// writing through none. (Run by the administrator in a child process that
// the system ends after 30 s, should it wait.)
TEST(CopyFilesTogether, LinksOrPipesAnotherPutAtTheDestinationsAreReplaced) {
  if (!shell::CanRunAsOthers()) GTEST_SKIP() << "only root can run parts of a test as other users";
  const shell::UsersOfAGroup group = shell::UsersOfOneGroup(61950, 2);
  const shell::TestUser &administrator = group.users[0], &planter = group.users[1];
  struct Case {
    const char* what;
    std::function<int(const std::string& victim, const std::string& at)> plant;
  };
  for (const Case& c :
       {Case{"links",
             [](const std::string&victim, const std::string&at) { return ::symlink(victim.c_str(), at.c_str()); }},
        Case{"pipes", [](const std::string&, const std::string&at) { return ::mkfifo(at.c_str(), 0666); }}}) {
    SCOPED_TRACE(c.what);
    TestFolder folder;
    std::filesystem::permissions(folder.Path(), std::filesystem::perms(0755));
    const std::string own = folder.Path("own");
    WriteFile(own + "/QVUpdate.exe", "new");
    WriteFile(own + "/ver.txt", "v2");
    WriteFile(own + "/victim", "the administrator's own file");
    for (const char* name : {"", "/QVUpdate.exe", "/ver.txt", "/victim"}) {
      ::chown((own + name).c_str(), administrator.uid, administrator.gid);
    }
    const std::string upd = folder.Path("upd");
    std::filesystem::create_directories(upd);
    ::chown(upd.c_str(), 0, group.group);
    ::chmod(upd.c_str(), 02775);
    ASSERT_EQ(shell::RunAs(planter,
                           [&] {
                             const bool planted = c.plant(own + "/victim", upd + "/QVUpdate.exe") == 0 &&
                                                  c.plant(own + "/victim", upd + "/ver.txt") == 0;
                             return planted ? 0 : 1;
                           }),
              0);
    const int copied = shell::RunAs(administrator, [&] {
      ::alarm(30);
      bool partly = false;
      return rt::ResumeNext([&] {
        CopyFilesTogether({{own + "/QVUpdate.exe", upd + "/QVUpdate.exe"}, {own + "/ver.txt", upd + "/ver.txt"}},
                          partly);
      })
                 ? 0
                 : 1;
    });
    EXPECT_EQ(copied, 0) << (copied < 0 ? "the copy waited" : "the copy failed");
    EXPECT_EQ(ReadFile(own + "/victim"), "the administrator's own file");
    for (const char* name : {"QVUpdate.exe", "ver.txt"}) {
      struct stat info {};
      ASSERT_EQ(::lstat((upd + "/" + name).c_str(), &info), 0) << name;
      // (A pipe left there is not read by the test either.)
      ASSERT_TRUE(S_ISREG(info.st_mode)) << name;
      EXPECT_EQ(info.st_uid, administrator.uid) << name;
    }
    EXPECT_EQ(ReadFile(upd + "/QVUpdate.exe"), "new");
    EXPECT_EQ(ReadFile(upd + "/ver.txt"), "v2");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(upd), std::filesystem::directory_iterator()), 2);
  }
}

// Two administrators of a group copy their updates into the update folder
// of their group: in a folder the group shares (setgid, writable by the
// group) the files are the group's to replace; elsewhere they keep the
// writer's group and the usual mode.
TEST(CopyFilesTogether, TheCopyTakesTheGroupOfAFolderItsGroupShares) {
  if (!shell::CanRunAsOthers()) GTEST_SKIP() << "only root can run parts of a test as other users";
  const shell::UsersOfAGroup group = shell::UsersOfOneGroup(61900, 2);
  const shell::TestUser &first = group.users[0], &second = group.users[1];
  struct Case {
    const char* what;
    mode_t folderMode;
    gid_t fileGroup;
    mode_t fileMode;
  };
  for (const Case& c : {Case{"a folder the group shares", 02775, group.group, 0664},
                        Case{"a folder of the group without setgid", 0775, first.gid, 0644}}) {
    SCOPED_TRACE(c.what);
    TestFolder folder;
    std::filesystem::permissions(folder.Path(), std::filesystem::perms(0755));
    std::filesystem::create_directories(folder.Path("upd"));
    ::chown(folder.Path("upd").c_str(), 0, group.group);
    ::chmod(folder.Path("upd").c_str(), c.folderMode);
    // Each administrator's download, in a folder of his own.
    for (const shell::TestUser* user : {&first, &second}) {
      const std::string own = folder.Path(std::to_string(user->uid));
      WriteFile(own + "/QVUpdate.exe", "update of " + own);
      WriteFile(own + "/ver.txt", "version of " + own);
      for (const char* name : {"", "/QVUpdate.exe", "/ver.txt"}) ::chown((own + name).c_str(), user->uid, user->gid);
      ::chmod(own.c_str(), 0700);
    }
    const auto copy = [&](const shell::TestUser& user) {
      return shell::RunAs(user, [&] {
        const std::string own = folder.Path(std::to_string(user.uid));
        bool partly = false;
        return rt::ResumeNext([&] {
          CopyFilesTogether({{own + "/QVUpdate.exe", folder.Path("upd/QVUpdate.exe")},
                             {own + "/ver.txt", folder.Path("upd/ver.txt")}},
                            partly);
        })
                   ? 0
                   : 1;
      });
    };
    ASSERT_EQ(copy(first), 0);
    for (const char* name : {"QVUpdate.exe", "ver.txt"}) {
      struct stat info {};
      ASSERT_EQ(::lstat(folder.Path(std::string("upd/") + name).c_str(), &info), 0);
      EXPECT_EQ(info.st_gid, c.fileGroup) << name;
      EXPECT_EQ(info.st_mode & 07777, c.fileMode) << name;
    }
    // The second administrator's copy replaces the first's.
    ASSERT_EQ(copy(second), 0);
    EXPECT_EQ(ReadFile(folder.Path("upd/ver.txt")), "version of " + folder.Path(std::to_string(second.uid)));
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(folder.Path("upd")), std::filesystem::directory_iterator()),
        2);
  }
}

}  // namespace
}  // namespace verscout
