// The configuration view against the private server: what it shows of
// Konfig, what it checks and writes, the orphaned archive folders, and the
// client configuration file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "core/DockedViews.h"
#include "core/FormSettings.h"
#include "core/ShowMsgEx.h"
#include "core/TextHelpers.h"
#include "display/KVXFrame.h"
#include "forms/Label.h"
#include "forms/containers/TabControl.h"
#include "forms/dialogs/DialogAnswers.h"
#include "forms/lists/ReportControl.h"
#include "forms/lists/TreeView.h"
#include "forms/testing/ShownText.h"
#include "main/frmKonfig.h"
#include "main/tests/Renders.h"
#include "main/tests/SessionTest.h"
#include "runtime/Strings.h"
#include "runtime/testing/OtherUser.h"
#include "runtime/testing/TemporaryFolder.h"
#include "shell/System.h"
#include "users/LoadedRecord.h"

namespace qvadmin {

struct frmKonfigTestAccess {
  static void SelectNode(frmKonfig& view, int32_t index) { view.SelectNode(index); }
  static void MakeClientFile(frmKonfig& view) { view.MakeClientFile(); }
  static void CheckArchiveFolders(frmKonfig& view) { view.CheckArchiveFolders(); }
  static void RemoveOldArchiveFolders(frmKonfig& view) { view.RemoveOldArchiveFolders(); }
};

namespace {

namespace fs = std::filesystem;
using Access = frmKonfigTestAccess;
using sqltest::Exec;
using sqltest::Scalar;

class Konfig : public test::SessionTest {
 protected:
  explicit Konfig(bool pinnedFonts = false) : test::SessionTest(pinnedFonts) {}
  void SetUp() override {
    test::SessionTest::SetUp();
    if (IsSkipped()) return;
    root = rootFolder.Folder();
    const test::LoginInput login = test::PasswordLogin();
    LoginWith(login);
    ASSERT_FALSE(CurrentUserID.empty());
    // The server as the clients' access data name it: a spelling free of
    // line breaks when scrambled, alone and with the login's user and
    // password, which the access data keep from the login (the test
    // server's port and password are any). A break in the password is
    // mended only by moving it: the spelling grows until none is left.
    SqlServer.clear();
    for (size_t grown = 0; SqlServer.empty() && grown < 32; ++grown) {
      const std::string server = test::ServerWhoseTriple(
          [grown](const std::string& name) { return "DBHOST" + std::string(grown, 'x') + name; }, false);
      if (!server.empty() && !test::Breaks(server + "|" + login.user + "|" + login.password)) SqlServer = server;
    }
    ASSERT_FALSE(SqlServer.empty());
    view = frmKonfig::Default();
    ShowDockedForm(view);
  }
  std::string Folder(const std::string& name) {
    fs::create_directories(root / name);
    return (root / name).string();
  }
  std::string Row(const std::string& column) {
    return Scalar(db(), "SELECT coalesce(" + column + "::text, '') FROM Konfig");
  }
  std::string AccessTriple() { return UnscrambleText(Row("WinAuth"), kPasswordKey); }
  forms::FlatEdit& Box(const char* name, int16_t index = -1) { return *view->Get<forms::FlatEdit>(name, index); }
  int32_t Page() { return view->Get<forms::TabControl>("tabTab")->SelectedItem() + 1; }

  const rt::TemporaryFolder rootFolder{"qvkonfig-"};
  fs::path root;
  std::shared_ptr<frmKonfig> view;
};

TEST_F(Konfig, ShowsTheRowAndSavesTheEntries) {
  QV_REQUIRE_SERVER();
  // The view opens on the clients' page with the row as stored: the
  // login's access data.
  EXPECT_EQ(Page(), 2);
  EXPECT_EQ(view->Get<kvctl2::KVXFrame>("fraTop")->Caption(), "Clients");
  EXPECT_EQ(view->Get<forms::CheckBox>("chkAutoReg")->Value(), 1);
  EXPECT_TRUE(view->Get<forms::OptionButton>("optAuth", 1)->Value());
  EXPECT_EQ(Box("txtUID").Text(), ado::TestServer::User());

  const std::string archive = Folder("archive");
  const std::string updates = Folder("updates");
  const std::string user = test::UserWhoseTriple(SqlServer, "Pa ss'; --", false);
  view->Get<forms::CheckBox>("chkAutoReg")->SetValue(0);
  view->Get<forms::OptionButton>("optAuth", 1)->SetValue(true);
  Box("txtUID").SetText(user);
  Box("txtPWD").SetText("Pa ss'; --");
  Box("txtPWDWdh").SetText("Pa ss'; --");
  Box("txtArchPath", 0).SetText(archive);
  Box("txtArchPath", 1).SetText("\\\\fileserver\\archive");
  Box("txtUpdPath", 0).SetText(updates);
  Box("txtUpdPath", 1).SetText("\\\\fileserver\\updates\\");
  view->Speichern();
  EXPECT_TRUE(msg->calls.empty()) << Titles();
  EXPECT_EQ(Row("UsersAutoReg"), "false");
  EXPECT_EQ(Row("ArchLocPath"), archive + "/");
  EXPECT_EQ(Row("ArchNetPath"), "\\\\fileserver\\archive\\");
  EXPECT_EQ(Row("UpdLocPath"), updates + "/");
  EXPECT_EQ(Row("UpdNetPath"), "\\\\fileserver\\updates\\");
  // The server of the access data is the one connected to, not an entry.
  EXPECT_EQ(AccessTriple(), SqlServer + "|" + user + "|Pa ss'; --");
  EXPECT_EQ(ArchivePath, archive + "/");
  EXPECT_TRUE(fs::is_directory(root / "updates/res"));

  // Read back; Windows authentication then stores empty user and password.
  view->Aktualisieren();
  EXPECT_TRUE(view->Get<forms::OptionButton>("optAuth", 1)->Value());
  EXPECT_EQ(Box("txtUID").Text(), user);
  EXPECT_EQ(Box("txtPWD").Text(), "Pa ss'; --");
  EXPECT_EQ(Box("txtPWDWdh").Text(), "Pa ss'; --");
  view->Get<forms::OptionButton>("optAuth", 0)->SetValue(true);
  view->Speichern();
  EXPECT_EQ(AccessTriple(), SqlServer + "||");
  EXPECT_EQ(Box("txtUID").Text(), "");
  view->Aktualisieren();
  EXPECT_TRUE(view->Get<forms::OptionButton>("optAuth", 0)->Value());
}

// A opens the configuration; B (a second connection) saves new archive
// paths; A changes only the automatic registration and saves: B's paths
// stay, A is told and may read the row again.
TEST_F(Konfig, ASaveDoesNotOverwriteWhatAnotherAdministratorSavedMeanwhile) {
  QV_REQUIRE_SERVER();
  std::string theirs;
  for (const int32_t answer : {forms::vbNo, forms::vbYes}) {
    SCOPED_TRACE(answer == forms::vbYes ? "reloaded" : "kept");
    view->Aktualisieren();
    theirs = Folder("theirs" + std::to_string(answer)) + "/";
    Exec(db(), "UPDATE Konfig SET ArchLocPath = '" + theirs + "', ArchNetPath = '" + theirs + "'");
    const std::string autoReg = Row("UsersAutoReg");
    view->Get<forms::CheckBox>("chkAutoReg")->SetValue(autoReg == "true" ? 0 : 1);
    msg->calls.clear();
    msg->answer = answer;
    view->Speichern();
    ASSERT_EQ(msg->calls.size(), 1u) << Titles();
    EXPECT_EQ(msg->calls[0][0].ToString().rfind(kChangedMeanwhileText, 0), 0u) << msg->calls[0][0].ToString();
    EXPECT_EQ(msg->calls[0][2].ToString(), "The data record could not be saved.");
    EXPECT_EQ(Row("ArchLocPath"), theirs);
    EXPECT_EQ(Row("ArchNetPath"), theirs);
    EXPECT_EQ(Row("UsersAutoReg"), autoReg);
    EXPECT_EQ(Box("txtArchPath", 0).Text() == theirs, answer == forms::vbYes);
  }
  // Read again, the view saves.
  msg->calls.clear();
  view->Get<forms::CheckBox>("chkAutoReg")->SetValue(0);
  view->Speichern();
  EXPECT_TRUE(msg->calls.empty()) << Titles();
  EXPECT_EQ(Row("UsersAutoReg"), "false");
  EXPECT_EQ(Row("ArchLocPath"), theirs);
}

TEST(KonfigPaths, PathsGetTheirSeparator) {
  struct Case {
    std::string path;
    std::string expected;
  };
  const Case cases[] = {
      {"X:", "X:\\"},
      {"X:\\data", "X:\\data\\"},
      {"\\\\srv\\share", "\\\\srv\\share\\"},
      {"C:\\a\\", "C:\\a\\"},
      {"/srv/archive", "/srv/archive/"},
      {"/srv/archive/", "/srv/archive/"},
      {"archive", "archive"},
      {"", ""},
  };
  for (const Case& c : cases) {
    std::string path = c.path;
    EXPECT_EQ(frmKonfig::PathWithSeparator(path), c.expected) << c.path;
    EXPECT_EQ(path, c.expected) << c.path;
  }
}

TEST_F(Konfig, WrongEntriesShowTheirPageAndWriteNothing) {
  QV_REQUIRE_SERVER();
  const std::string before = Row("WinAuth") + Row("ArchLocPath") + Row("UpdLocPath");
  struct Case {
    std::function<void()> enter;
    int32_t page;
    std::string text;
  };
  const Case cases[] = {
      {[&] {
         view->Get<forms::OptionButton>("optAuth", 1)->SetValue(true);
         Box("txtUID").SetText("qvclient");
         Box("txtPWD").SetText("one");
         Box("txtPWDWdh").SetText("One");
       },
       3, "The two entered passwords are not identical."},
      {[&] { Box("txtArchPath", 0).SetText((root / "missing").string()); }, 4,
       "The local path to the archive directory does not exist."},
      {[&] { Box("txtUpdPath", 0).SetText((root / "missing").string()); }, 5,
       "The local path to the update list does not exist."},
      {[&] {
         view->Get<forms::OptionButton>("optAuth", 1)->SetValue(true);
         Box("txtUID").SetText("qvclient");
         Box("txtPWD").SetText("łódź");
         Box("txtPWDWdh").SetText("łódź");
       },
       3, "The access data of the clients contains characters that can't be stored: \"ł\" \"ź\"."},
      // The access data join server, user name and password with "|".
      {[&] {
         view->Get<forms::OptionButton>("optAuth", 1)->SetValue(true);
         Box("txtUID").SetText("us|er");
         Box("txtPWD").SetText("a|b'c");
         Box("txtPWDWdh").SetText("a|b'c");
       },
       3, "The configuration was not saved.\r\rThe user name of the clients' access contains \"|\"."},
      {[&] {
         view->Get<forms::OptionButton>("optAuth", 1)->SetValue(true);
         Box("txtUID").SetText("qvclient");
         Box("txtPWD").SetText("a|b'c");
         Box("txtPWDWdh").SetText("a|b'c");
       },
       3, "The configuration was not saved.\r\rThe password of the clients' access contains \"|\"."},
      {[&] {
         view->Get<forms::OptionButton>("optAuth", 0)->SetValue(true);
         SqlServer = "DB|HOST,5432";
       },
       3, "The configuration was not saved.\r\rThe server name of the clients' access contains \"|\"."},
  };
  const std::string session = SqlServer;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SqlServer = session;
    view->Aktualisieren();
    Access::SelectNode(*view, 2);
    msg->calls.clear();
    c.enter();
    view->Speichern();
    ASSERT_EQ(msg->calls.size(), 1u) << Titles();
    EXPECT_EQ(msg->calls[0][0].ToString().rfind(c.text, 0), 0u) << "[" << msg->calls[0][0].ToString() << "]";
    EXPECT_EQ(Page(), c.page);
  }
  SqlServer = session;
  EXPECT_EQ(Row("WinAuth") + Row("ArchLocPath") + Row("UpdLocPath"), before);
  // Mismatching passwords pass under Windows authentication.
  view->Aktualisieren();
  view->Get<forms::OptionButton>("optAuth", 0)->SetValue(true);
  Box("txtPWD").SetText("one");
  Box("txtPWDWdh").SetText("two");
  msg->calls.clear();
  view->Speichern();
  EXPECT_TRUE(msg->calls.empty()) << Titles();
}

// The user and password boxes follow the stored authentication when the
// view opens and on every refresh, without a click on the options: under
// Windows authentication (a new installation) they are off and empty.
TEST_F(Konfig, TheAccessBoxesFollowTheStoredAuthentication) {
  QV_REQUIRE_SERVER();
  const struct {
    const char* what;
    std::string stored;
    bool sqlAuth;
    std::string user;
  } cases[] = {
      {"Windows authentication", SqlServer + "||", false, ""},
      {"SQL Server authentication", SqlServer + "|clients|secret", true, "clients"},
      {"no access data", "", false, ""},
  };
  auto boxesEnabled = [&](bool enabled) {
    for (const char* name : {"lblUID", "txtUID", "lblPWD", "txtPWD", "lblPWDWdh", "txtPWDWdh"}) {
      EXPECT_EQ(view->Control(name)->Enabled(), enabled) << name;
    }
  };
  for (const bool reopen : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (reopen ? ", view opened" : ", refreshed"));
      db().Execute("UPDATE Konfig SET WinAuth = ?",
                   {c.stored.empty() ? rt::Variant() : rt::Variant(ScrambleText(c.stored, kPasswordKey))});
      if (reopen) {
        view->Unload();
        ShowDockedForm(view);
      } else {
        view->Aktualisieren();
      }
      EXPECT_TRUE(view->Get<forms::OptionButton>("optAuth", c.sqlAuth ? 1 : 0)->Value());
      boxesEnabled(c.sqlAuth);
      EXPECT_EQ(Box("txtUID").Text(), c.user);
    }
  }
}

// An access line whose scrambled form would hold a line break is refused
// when it is saved, not only when the client file is written, with advice
// that the authentication in use can follow.
TEST_F(Konfig, AnAccessLineThatWouldBreakIsRefusedWhenSaved) {
  QV_REQUIRE_SERVER();
  const std::string before = Row("WinAuth") + Row("UsersAutoReg");
  const std::string breakingServer =
      test::ServerWhoseTriple([](const std::string& name) { return name + "dbhost"; }, true);
  ASSERT_FALSE(breakingServer.empty());
  const struct {
    const char* what;
    std::string server;  // the session's server
    std::string user;    // "" for Windows authentication
    const char* advice;
  } cases[] = {
      {"SQL Server authentication", SqlServer, test::UserWhoseTriple(SqlServer, "secret", true),
       "Please change the user name or the password"},
      {"Windows authentication", breakingServer, "", "Please log in under another spelling of the server"},
  };
  const std::string session = SqlServer;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.server.empty());
    SqlServer = c.server;
    view->Aktualisieren();
    msg->calls.clear();
    view->Get<forms::CheckBox>("chkAutoReg")->SetValue(0);
    view->Get<forms::OptionButton>("optAuth", c.user.empty() ? 0 : 1)->SetValue(true);
    if (!c.user.empty()) {
      Box("txtUID").SetText(c.user);
      Box("txtPWD").SetText("secret");
      Box("txtPWDWdh").SetText("secret");
    }
    view->Speichern();
    ASSERT_EQ(Titles(), "Access data of the clients;");
    EXPECT_NE(msg->calls[0][0].ToString().find(c.advice), std::string::npos) << msg->calls[0][0].ToString();
    EXPECT_EQ(Page(), 3);
  }
  SqlServer = session;
  EXPECT_EQ(Row("WinAuth") + Row("UsersAutoReg"), before);
}

// Logged in on a socket folder ("FOLDER,PORT"), whose spelling the clients
// could not use anyway, the configuration is saved with this computer's
// name and the port as the clients' server, also for a folder whose own
// access line would break when scrambled.
TEST_F(Konfig, TheSocketSpellingLetsTheConfigurationBeSaved) {
  QV_REQUIRE_SERVER();
  const std::string port = "5433";
  const std::string breaking =
      test::ServerWhoseTriple([&](const std::string& name) { return "/run/" + name + "," + port; }, true);
  ASSERT_FALSE(breaking.empty());
  const std::string computer = shell::GetComputerNameA();
  const std::string session = SqlServer;
  for (const std::string& server : {breaking, ado::TestServer::SocketDataSource()}) {
    SCOPED_TRACE(server);
    SqlServer = server;
    view->Aktualisieren();
    msg->calls.clear();
    view->Get<forms::OptionButton>("optAuth", 0)->SetValue(true);
    view->Speichern();
    EXPECT_TRUE(msg->calls.empty()) << Titles();
    const std::string stored = AccessTriple();
    const std::string clientsServer = GetToken(stored, 1, "|");
    ASSERT_EQ(clientsServer.rfind(computer + ",", 0), 0u) << stored;
    EXPECT_EQ(std::stoi(clientsServer.substr(computer.size() + 1)), std::stoi(server.substr(server.rfind(',') + 1)));
    EXPECT_EQ(stored, clientsServer + "||");
  }
  SqlServer = session;
}

TEST_F(Konfig, OldArchiveFoldersAreListedAndRemoved) {
  QV_REQUIRE_SERVER();
  Exec(db(), "INSERT INTO DBList (Bez) VALUES ('One'), ('Two')");
  const std::vector<std::string> ids = sqltest::Column(db(), "SELECT ID FROM DBList ORDER BY ID");
  ASSERT_EQ(ids.size(), 2u);
  const std::string archive = Folder("archive");
  auto name = [](const std::string& id) { return std::string(5 - id.size(), '0') + id; };
  for (const std::string& folder : {name(ids[0]), name(ids[1]), std::string("99998"), std::string("99999"),
                                    std::string("notes"), std::string("1234")}) {
    Folder("archive/" + folder);
  }
  std::ofstream(root / "archive/99999/document.pdf") << "old";
  Box("txtArchPath", 0).SetText(archive);
  view->Speichern();

  Access::CheckArchiveFolders(*view);
  auto list = view->Get<forms::ReportControl>("rctWaise");
  ASSERT_EQ(list->RowCount(), 4);
  std::vector<std::string> rows;
  for (int32_t i = 0; i < list->RowCount(); ++i) {
    rows.push_back(list->RowRecord(i)->Item(0).Caption() + " " + list->RowRecord(i)->Item(1).Caption());
  }
  EXPECT_EQ(rows, (std::vector<std::string>{name(ids[0]) + " Active", name(ids[1]) + " Active", "99998 *Old*",
                                            "99999 *Old*"}));
  EXPECT_TRUE(view->IsShown(*view->Control("cmdWaiseKill")) || !view->Control("hovCheckWaiseOrdner")->Visible());
  EXPECT_TRUE(view->Control("cmdWaiseKill")->Enabled());

  msg->answer = 6;  // Yes
  Access::RemoveOldArchiveFolders(*view);
  EXPECT_EQ(msg->calls.back()[2].ToString(), "Confirmation for deletion is required.");
  EXPECT_FALSE(fs::exists(root / "archive/99998"));
  EXPECT_FALSE(fs::exists(root / "archive/99999"));
  for (const std::string& kept : {name(ids[0]), name(ids[1]), std::string("notes"), std::string("1234")}) {
    EXPECT_TRUE(fs::exists(root / "archive" / kept)) << kept;
  }
  EXPECT_EQ(list->RowCount(), 2);
  EXPECT_FALSE(view->Control("cmdWaiseKill")->Enabled());
  // A refresh puts the link back in place of the list.
  view->Aktualisieren();
  EXPECT_TRUE(view->Control("hovCheckWaiseOrdner")->Visible());
  EXPECT_FALSE(view->Control("rctWaise")->Visible());
}

// The list belongs to the archive folder where it was found: a changed
// archive path empties it, whichever way it changes (saved, another
// session, the view read again), and a removal asked for then removes
// nothing; only the old folders listed are removed, only there.
TEST_F(Konfig, TheRemovalActsOnlyOnTheFoldersTheListShowsWhereTheyWereFound) {
  QV_REQUIRE_SERVER();
  auto list = view->Get<forms::ReportControl>("rctWaise");
  auto listShown = [&] { return view->Control("rctWaise")->Visible() && list->RecordCount() > 0; };
  auto documentsIn = [&](const std::string& archive) { return fs::exists(root / archive / "99998/document.pdf"); };
  for (const char* archive : {"first", "second"}) {
    Folder(std::string(archive) + "/99998");
    std::ofstream(root / archive / "99998/document.pdf") << archive;
  }
  const std::string first = (root / "first").string();
  const std::string second = (root / "second").string();
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"another path saved",
       [&] {
         Box("txtArchPath", 0).SetText(second);
         view->Speichern();
       }},
      {"another session's archive", [&] { ArchivePath = second + "/"; }},
      {"the view read again", [&] { view->Aktualisieren(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Box("txtArchPath", 0).SetText(first);
    view->Speichern();
    ASSERT_EQ(ArchivePath, first + "/");
    Access::CheckArchiveFolders(*view);
    ASSERT_TRUE(listShown());
    // A save that keeps the path keeps the list.
    view->Get<forms::CheckBox>("chkAutoReg")->SetValue(0);
    view->Speichern();
    EXPECT_TRUE(listShown());
    c.change();
    // The button of the list (still there when another session changed the
    // path): nothing is removed, and the list goes.
    msg->calls.clear();
    msg->answer = forms::vbYes;
    Access::RemoveOldArchiveFolders(*view);
    EXPECT_EQ(list->RecordCount(), 0);
    EXPECT_FALSE(view->Control("rctWaise")->Visible());
    EXPECT_TRUE(view->Control("hovCheckWaiseOrdner")->Visible());
    for (const auto& call : msg->calls) {
      EXPECT_EQ(call[0].ToString().rfind("The archive path has changed", 0), 0u) << call[0].ToString();
    }
    EXPECT_TRUE(documentsIn("first"));
    EXPECT_TRUE(documentsIn("second"));
  }
  // Checked in the second folder, removed there only; the question names it.
  ArchivePath = second + "/";
  Access::CheckArchiveFolders(*view);
  msg->calls.clear();
  Access::RemoveOldArchiveFolders(*view);
  ASSERT_FALSE(msg->calls.empty());
  EXPECT_NE(msg->calls[0][0].ToString().find("\r" + second + "/\r"), std::string::npos) << msg->calls[0][0].ToString();
  EXPECT_FALSE(fs::exists(root / "second/99998"));
  EXPECT_TRUE(documentsIn("first"));
}

// The archive is a group folder (setgid, 2775) in which a third user of
// the group (played by "nobody" when the tests run as root) changes
// folders after the check: each folder is checked again when it is
// removed, and links are never followed.
TEST_F(Konfig, EachOldFolderIsCheckedAgainWhenItIsRemoved) {
  QV_REQUIRE_SERVER();
  const rt::OtherUser other;
  const std::string archive = (root / "archive").string();
  if (other.Available()) {
    fs::permissions(root, fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::add);
    other.MakeGroupFolder(archive);
  } else {
    Folder("archive");
  }
  // The administrator's private documents, out of the archive.
  Folder("private");
  std::ofstream(root / "private/secret.pdf") << "private";
  // Planted by the third user where there is one, else by the test itself.
  auto asThirdUser = [&](const std::function<void()>& change) {
    auto run = [&] {
      try {
        change();
        return 0;
      } catch (const std::exception&) {
        return 1;
      }
    };
    ASSERT_EQ(other.Available() ? other.Run(run) : run(), 0);
  };
  for (const char* name : {"99991", "99992", "99994", "99995"}) {
    Folder(std::string("archive/") + name);
    std::ofstream(root / "archive" / name / "document.pdf") << name;
  }
  // A folder of the third user with a link to the private documents.
  asThirdUser([&] {
    fs::create_directory(root / "archive/99993");
    fs::create_directory_symlink(root / "private", root / "archive/99993/more");
  });
  Box("txtArchPath", 0).SetText(archive);
  view->Speichern();
  Access::CheckArchiveFolders(*view);
  ASSERT_EQ(view->Get<forms::ReportControl>("rctWaise")->RecordCount(), 5);

  asThirdUser([&] {
    // Made a link to the private documents.
    fs::rename(root / "archive/99991", root / "archive/aside1");
    fs::create_directory_symlink(root / "private", root / "archive/99991");
    // Replaced by another folder of the name.
    fs::rename(root / "archive/99992", root / "archive/aside2");
    fs::create_directory(root / "archive/99992");
    std::ofstream(root / "archive/99992/theirs.pdf") << "theirs";
  });
  // A database made meanwhile keeps its folder.
  Exec(db(), "INSERT INTO DBList (ID, Bez) OVERRIDING SYSTEM VALUE VALUES (99994, 'Made meanwhile')");

  msg->calls.clear();
  msg->answer = forms::vbYes;
  Access::RemoveOldArchiveFolders(*view);
  EXPECT_TRUE(fs::exists(root / "private/secret.pdf"));
  EXPECT_TRUE(fs::is_symlink(root / "archive/99991"));
  EXPECT_TRUE(fs::exists(root / "archive/aside1/document.pdf"));
  EXPECT_TRUE(fs::exists(root / "archive/99992/theirs.pdf"));
  EXPECT_TRUE(fs::exists(root / "archive/aside2/document.pdf"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(root / "archive/99993")));
  EXPECT_TRUE(fs::exists(root / "archive/99994/document.pdf"));
  EXPECT_FALSE(fs::exists(root / "archive/99995"));
  ASSERT_EQ(Titles(), std::string(kDeleteConfirmationTitle) + ";Orphaned archive folders;");
  EXPECT_NE(msg->calls[1][0].ToString().find("left as they are"), std::string::npos);
  EXPECT_NE(msg->calls[1][0].ToString().find("\r    99991\r    99992\r"), std::string::npos)
      << msg->calls[1][0].ToString();
}

// The page shows the access data as typed: an "&" in the password is no
// access-key mark, or the administrator would hand out a wrong password.
TEST_F(Konfig, TheClientConfigurationFileHoldsTheStoredAccessData) {
  QV_REQUIRE_SERVER();
  const std::string password = "Kl4ng&Ruhe#26";
  const std::string user = test::UserWhoseTriple(SqlServer, password, false);
  ASSERT_FALSE(user.empty());
  view->Get<forms::OptionButton>("optAuth", 1)->SetValue(true);
  Box("txtUID").SetText(user);
  Box("txtPWD").SetText(password);
  Box("txtPWDWdh").SetText(password);
  view->Speichern();
  Access::SelectNode(*view, 6);
  const std::string folder = Folder("clients");
  forms::Responders::Push(forms::SaveFileAs("QVClient.cfg", folder));
  Access::MakeClientFile(*view);
  std::ifstream in(root / "clients/QVClient.cfg", std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string winAuth = Row("WinAuth");
  EXPECT_EQ(file, rt::ToAnsi(winAuth) + "\r\n-\r\n{" + rt::UCase(Row("DBID")) + "}\r\n");
  EXPECT_TRUE(view->Control("infKonfig")->Visible());
  const std::string info = view->Get<forms::Label>("lblKonfigInfo")->Caption();
  EXPECT_NE(info.find("Login: " + user), std::string::npos) << info;
  EXPECT_NE(info.find("Password: " + password), std::string::npos) << info;
  EXPECT_NE(info.find("\"SQL Server Authentication\""), std::string::npos) << info;
  const std::string shown = forms::ShownText(*view->Get<forms::Label>("lblKonfigInfo"));
  EXPECT_NE(shown.find("Password: Kl4ng&Ruhe#26"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Login: " + user), std::string::npos) << shown;
  EXPECT_EQ(GetFormSetting(*view, "LicPath", "").ToString(), folder + "/");
  // Choosing the page again hides the panel; a click on it too.
  Access::SelectNode(*view, 6);
  EXPECT_FALSE(view->Control("infKonfig")->Visible());
}

// The folder of the client configuration file may be one that others
// write: a link planted at the file's name, or at the name an earlier
// version wrote to first, is replaced, never written through; a file that
// cannot be written is told as such.
TEST_F(Konfig, TheClientConfigurationFileIsNeverWrittenThroughALink) {
  QV_REQUIRE_SERVER();
  const std::string folder = Folder("clients");
  const std::string file = folder + "/QVClient.cfg";
  std::ofstream(root / "victim") << "the administrator's own file";
  // The save dialog's question whether to replace the file there: yes.
  const forms::Responder replace = [](const forms::ModalRequest&) { return forms::vbYes; };
  for (const std::string& planted : {file, file + ".tmp" + std::to_string(::getpid())}) {
    SCOPED_TRACE(planted);
    fs::create_symlink(root / "victim", planted);
    forms::Responders::Push(forms::SaveFileAs("QVClient.cfg", folder));
    if (planted == file) forms::Responders::Push(replace);
    Access::MakeClientFile(*view);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
              rt::ToAnsi(Row("WinAuth")) + "\r\n-\r\n{" + rt::UCase(Row("DBID")) + "}\r\n");
    std::ifstream victim(root / "victim");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(victim)), std::istreambuf_iterator<char>()),
              "the administrator's own file");
    EXPECT_TRUE(view->Control("infKonfig")->Visible());
    EXPECT_EQ(Titles(), "");
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  // A disk that is full after a few bytes (no file of this process may
  // grow beyond them): the write fails and says so, and the file there
  // stays as it was.
  Access::SelectNode(*view, 6);
  std::ofstream(file) << "old";
  rlimit unlimited{};
  ::getrlimit(RLIMIT_FSIZE, &unlimited);
  const sighandler_t handler = ::signal(SIGXFSZ, SIG_IGN);
  const rlimit full{8, unlimited.rlim_max};
  ::setrlimit(RLIMIT_FSIZE, &full);
  forms::Responders::Push(forms::SaveFileAs("QVClient.cfg", folder));
  forms::Responders::Push(replace);
  Access::MakeClientFile(*view);
  ::setrlimit(RLIMIT_FSIZE, &unlimited);
  ::signal(SIGXFSZ, handler);
  ASSERT_EQ(Titles(), "Writing Error!;");
  EXPECT_EQ(msg->calls[0][0].ToString(), "The configuration file could not be saved.");
  EXPECT_FALSE(view->Control("infKonfig")->Visible());
  std::ifstream in(file);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(Konfig, AnAccessTripleWithALineBreakIsNeverWritten) {
  QV_REQUIRE_SERVER();
  // A stored triple whose scrambled form holds a line break.
  const std::string password = "secret";
  const std::string user = test::UserWhoseTriple(SqlServer, password, true);
  ASSERT_FALSE(user.empty());
  db().Execute("UPDATE Konfig SET WinAuth = ?",
               {rt::Variant(ScrambleText(SqlServer + "|" + user + "|" + password, kPasswordKey))});
  const std::string folder = Folder("clients");
  forms::Responders::Push(forms::SaveFileAs("QVClient.cfg", folder));
  Access::MakeClientFile(*view);
  EXPECT_FALSE(fs::exists(root / "clients/QVClient.cfg"));
  ASSERT_EQ(Titles(), "Writing Error!;");
  EXPECT_EQ(msg->calls[0][0].ToString().rfind("The access data of the clients can't be written", 0), 0u);
  EXPECT_FALSE(view->Control("infKonfig")->Visible());
}

}  // namespace
}  // namespace qvadmin

namespace qvadmin {
namespace {

class KonfigRender : public Konfig {
 protected:
  KonfigRender() : Konfig(true) {}
};

TEST_F(KonfigRender, EachPage) {
  QV_REQUIRE_SERVER();
  const std::string archive = Folder("archive");
  Folder("archive/00001");
  Folder("archive/00007");
  Exec(db(), "INSERT INTO DBList (Bez) VALUES ('Sales')");
  const std::string password = "Kl4ng&Ruhe#26";
  const std::string user = test::UserWhoseTriple(SqlServer, password, false);
  view->Get<forms::OptionButton>("optAuth", 1)->SetValue(true);
  Box("txtUID").SetText(user);
  Box("txtPWD").SetText(password);
  Box("txtPWDWdh").SetText(password);
  Box("txtArchPath", 0).SetText(archive);
  Box("txtArchPath", 1).SetText("\\\\fileserver\\quorvelle\\archive");
  Box("txtUpdPath", 1).SetText("\\\\fileserver\\quorvelle\\updates");
  view->Speichern();
  for (int32_t node = 2; node <= 6; ++node) {
    Access::SelectNode(*view, node);
    if (node == 4) Access::CheckArchiveFolders(*view);
    if (node == 6) {
      forms::Responders::Push(forms::SaveFileAs("QVClient.cfg", Folder("clients")));
      Access::MakeClientFile(*view);
    }
    EXPECT_TRUE(test::RenderForm(*main, "configuration-page" + std::to_string(node)));
  }
  // The access page as a new installation opens it: Windows authentication.
  db().Execute("UPDATE Konfig SET WinAuth = ?", {rt::Variant(ScrambleText(SqlServer + "||", kPasswordKey))});
  view->Unload();
  ShowDockedForm(view);
  Access::SelectNode(*view, 3);
  EXPECT_TRUE(test::RenderForm(*main, "configuration-page3-windows-authentication"));
}

}  // namespace
}  // namespace qvadmin
