// The folder of the store is the user's own: another user's folder, a link
// to one, and a folder others may write into are refused, also when a
// link is put in its place while the user's settings are being written.
// The store lies in a group folder as a company shares one (setgid, mode
// 2775); the second user ("nobody", rt::OtherUser) is played only when
// the tests run as root.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "registry/Registry.h"
#include "registry/UniqueKey.h"
#include "runtime/testing/OtherUser.h"
#include "runtime/testing/ScopedEnv.h"

using namespace reg;

namespace {

namespace fs = std::filesystem;

// A folder of the test's own that every user may enter, holding `shared`,
// the group folder (of the other user's group when there is one).
class SharedFolder {
 public:
  SharedFolder() {
    std::string pattern = (fs::temp_directory_path() / "qvregfolder-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) throw std::runtime_error("cannot make a temporary folder");
    m_root = name.data();
    ::chmod(m_root.c_str(), 0755);
    m_shared = m_root / "shared";
    if (m_other.Available()) {
      m_other.MakeGroupFolder(m_shared.string());
    } else {
      fs::create_directory(m_shared);
      ::chmod(m_shared.c_str(), 02775);
    }
  }
  ~SharedFolder() {
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
  }
  SharedFolder(const SharedFolder&) = delete;
  SharedFolder& operator=(const SharedFolder&) = delete;

  const fs::path& Shared() const { return m_shared; }
  const rt::OtherUser& Other() const { return m_other; }
  // A folder of the other user in the shared folder, open to everyone.
  fs::path OtherUsersFolder(const std::string& name) const {
    const fs::path folder = m_shared / name;
    fs::create_directory(folder);
    ::chmod(folder.c_str(), 0777);
    m_other.GiveTo(folder.string());
    return folder;
  }

 private:
  rt::OtherUser m_other;
  fs::path m_root;
  fs::path m_shared;
};

LSTATUS WriteSetting(const std::string& value) {
  UniqueKey key;
  LSTATUS rc = RegCreateKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\Kelvaro\\QuorvelleAdm4", 0, nullptr,
                               REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, key.Put(), nullptr);
  if (rc != ERROR_SUCCESS) return rc;
  return RegSetValueExA(key.Get(), "SQLAdm_CU", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.data()),
                        static_cast<DWORD>(value.size()));
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(folder, ignored)) names.push_back(entry.path().filename().string());
  return names;
}

// The user's primary group when nobody else belongs to it (a private
// group); nullopt otherwise.
std::optional<gid_t> PrivateGroup() {
  const passwd* me = ::getpwuid(::geteuid());
  const group* gr = me ? ::getgrgid(me->pw_gid) : nullptr;
  if (!gr || (gr->gr_mem && gr->gr_mem[0])) return std::nullopt;
  const gid_t gid = gr->gr_gid;
  const uid_t self = me->pw_uid;
  bool alone = true;
  ::setpwent();
  while (const passwd* pw = ::getpwent()) alone = alone && (pw->pw_gid != gid || pw->pw_uid == self);
  ::endpwent();
  return alone ? std::optional<gid_t>(gid) : std::nullopt;
}

// The store in `<config>/quorvelle-registry`, as XDG_CONFIG_HOME names it.
struct StoreIn {
  explicit StoreIn(const fs::path& config) : config("XDG_CONFIG_HOME", config.string()) { TakeStoreProblems(); }
  rt::ScopedEnv unset{"QV_REGISTRY_DIR", nullptr};
  rt::ScopedEnv config;
};

TEST(RegistryFolder, AFolderThatIsNotTheUsersOwnIsRefusedAndNothingIsWrittenIntoIt) {
  SharedFolder folder;
  const fs::path store = folder.Shared() / "quorvelle-registry";
  struct Case {
    const char* what;
    bool needsOtherUser;
    std::function<fs::path()> make;  // the folder the store's name leads to
    StoreFailure::Step step;
  };
  const Case cases[] = {
      {"another user's folder", true, [&] { return folder.OtherUsersFolder("quorvelle-registry"); },
       StoreFailure::Step::OtherOwner},
      {"a link to another user's folder", true,
       [&] {
         const fs::path theirs = folder.OtherUsersFolder("theirs");
         fs::create_directory_symlink(theirs, store);
         return theirs;
       },
       StoreFailure::Step::OtherOwner},
      {"a folder of the user that the group of the other user may write into", true,
       [&] {
         fs::create_directory(store);
         ::chmod(store.c_str(), 02775);
         return store;
       },
       StoreFailure::Step::OpenToOthers},
      {"a link to a folder of the user that everyone may write into", false,
       [&] {
         const fs::path open = folder.Shared() / "open";
         fs::create_directory(open);
         ::chmod(open.c_str(), 0777);
         fs::create_directory_symlink(open, store);
         return open;
       },
       StoreFailure::Step::OpenToOthers},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsOtherUser && !folder.Other().Available()) continue;
    for (const auto& entry : fs::directory_iterator(folder.Shared())) fs::remove_all(entry.path());
    const fs::path target = c.make();
    StoreIn in(folder.Shared());
    EXPECT_EQ(CheckRegistryFolder(), c.step);
    EXPECT_EQ(WriteSetting("sa"), ERROR_CANTOPEN);
    EXPECT_TRUE(Names(target).empty()) << Names(target).front();
    // The unusable folder (told once a process) and the setting not saved,
    // each with the folder's fault, the folder named.
    const std::vector<StoreProblem> problems = TakeStoreProblems();
    ASSERT_FALSE(problems.empty());
    for (const StoreProblem& problem : problems) {
      EXPECT_EQ(problem.failure.step, c.step);
      EXPECT_EQ(problem.file, store.string() + "/HKEY_CURRENT_USER.reg");
      EXPECT_NE(problem.detail.find(store.string()), std::string::npos) << problem.detail;
    }
    EXPECT_EQ(problems.back().kind, StoreProblem::Kind::NotSaved);
  }
}

TEST(RegistryFolder, TheUsersOwnFolderIsUsedAlsoThroughALinkAndAMissingOneIsMadePrivate) {
  SharedFolder folder;
  const fs::path store = folder.Shared() / "quorvelle-registry";
  {
    // Not there yet: made in the group folder, closed to the group.
    StoreIn in(folder.Shared());
    EXPECT_EQ(CheckRegistryFolder(), StoreFailure::Step::None);
    EXPECT_EQ(WriteSetting("sa"), ERROR_SUCCESS);
    EXPECT_EQ(fs::status(store).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_TRUE(TakeStoreProblems().empty());
  }
  fs::rename(store, folder.Shared() / "mine");
  fs::create_directory_symlink(folder.Shared() / "mine", store);
  StoreIn in(folder.Shared());
  EXPECT_EQ(CheckRegistryFolder(), StoreFailure::Step::None);
  EXPECT_EQ(WriteSetting("admin"), ERROR_SUCCESS);
  EXPECT_TRUE(fs::exists(folder.Shared() / "mine/HKEY_CURRENT_USER.reg"));
  // Open to the user's private group (made with umask 002), whose only
  // member is the user: still the user's own.
  if (PrivateGroup()) {
    ASSERT_EQ(::chown((folder.Shared() / "mine").c_str(), ::geteuid(), *PrivateGroup()), 0);
    ::chmod((folder.Shared() / "mine").c_str(), 0770);
    EXPECT_EQ(CheckRegistryFolder(), StoreFailure::Step::None);
    EXPECT_EQ(WriteSetting("private group"), ERROR_SUCCESS);
  }
}

// The other user's side: its own program finds the store folder of the
// first user in the shared folder, and neither uses nor changes it.
TEST(RegistryFolder, AnotherUsersProgramRefusesTheFolderOfTheFirst) {
  SharedFolder folder;
  if (!folder.Other().Available()) GTEST_SKIP() << "needs root to play a second user";
  StoreIn in(folder.Shared());
  ASSERT_EQ(WriteSetting("admin"), ERROR_SUCCESS);
  const fs::path file = folder.Shared() / "quorvelle-registry/HKEY_CURRENT_USER.reg";
  const auto written = fs::last_write_time(file);
  const int result = folder.Other().Run([] {
    if (CheckRegistryFolder() != StoreFailure::Step::OtherOwner) return 1;
    return WriteSetting("theirs") == ERROR_CANTOPEN ? 0 : 2;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(fs::last_write_time(file), written);
}

// While the user's settings are written again and again, the other user
// moves the store folder aside and puts a link to a folder of its own in
// its place, and back, as fast as it can: no write ever lands in that
// folder; each call writes into the user's folder or is refused.
TEST(RegistryFolder, ALinkPutInThePlaceOfTheFolderDuringWritesNeverReceivesTheSettings) {
  SharedFolder folder;
  if (!folder.Other().Available()) GTEST_SKIP() << "needs root to play a second user";
  const fs::path store = folder.Shared() / "quorvelle-registry";
  const fs::path theirs = folder.OtherUsersFolder("theirs");
  const fs::path started = folder.Shared() / "swapping";
  StoreIn in(folder.Shared());
  ASSERT_EQ(WriteSetting("admin"), ERROR_SUCCESS);
  const std::string name = store.string();
  const std::string aside = (folder.Shared() / "aside").string();
  const std::string link = theirs.string();
  const std::string mark = started.string();
  const pid_t swapper = folder.Other().Start([&] {
    for (;;) {
      if (::rename(name.c_str(), aside.c_str()) != 0) continue;
      if (::symlink(link.c_str(), name.c_str()) == 0) {
        ::mkdir(mark.c_str(), 0755);
        // The link stays a moment, longer than a write takes, so that writes
        // meet it whole and not only in passing: on a fast machine a link
        // put and taken away at once was never met in twenty thousand writes.
        ::usleep(200);
        ::unlink(name.c_str());
      }
      // Back, unless the user's program made a new folder meanwhile.
      if (::rename(aside.c_str(), name.c_str()) != 0) ::rename(aside.c_str(), (aside + "-old").c_str());
      ::usleep(200);
    }
  });
  ASSERT_GT(swapper, 0);
  while (!fs::exists(started) && ::waitpid(swapper, nullptr, WNOHANG) == 0) {
  }
  ASSERT_TRUE(fs::exists(started)) << "the other user's process could not put its link in place";
  int written = 0;
  int refused = 0;
  for (int i = 0; i < 20000 && (i < 2000 || written < 50 || refused < 5); ++i) {
    const LSTATUS rc = WriteSetting("admin" + std::to_string(i));
    if (rc == ERROR_SUCCESS) ++written;
    if (rc == ERROR_CANTOPEN) ++refused;
    // A key made in the folder that was then moved aside is gone when its
    // value is written: told as a deleted key, and nothing is written.
    EXPECT_TRUE(rc == ERROR_SUCCESS || rc == ERROR_CANTOPEN || rc == ERROR_KEY_DELETED) << rc;
  }
  ::kill(swapper, SIGKILL);
  ::waitpid(swapper, nullptr, 0);
  EXPECT_GT(written, 0);
  EXPECT_GT(refused, 0);
  EXPECT_TRUE(Names(theirs).empty()) << Names(theirs).front();
  TakeStoreProblems();
}

}  // namespace
