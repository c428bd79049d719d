#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "UsersTestSupport.h"
#include "forms/Label.h"
#include "forms/controls/ComboBox.h"
#include "users/AccountDirectory.h"
#include "users/frmAddWinUsr.h"
#include "win/Timer.h"

namespace qvadmin {
namespace {

using test::Count;
using test::Scalar;

class AccountImport : public test::UsersTest {
 protected:
  void SetUp() override {
    test::UsersTest::SetUp();
    SetAccountDirectory(std::make_shared<test::FixtureDirectory>());
  }
  void TearDown() override {
    SetAccountDirectory(nullptr);
    test::UsersTest::TearDown();
  }
};

// The fixture directory whose domain "LAB" holds `count` accounts
// "user00001" ... (full names "User 1" ...), sorted by name.
std::shared_ptr<test::FixtureDirectory> ManyAccounts(int count) {
  auto directory = std::make_shared<test::FixtureDirectory>();
  auto& accounts = directory->domains["LAB"];
  accounts.clear();
  for (int i = 1; i <= count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "user%05d", i);
    accounts.push_back({name, "User " + std::to_string(i), "", "", "", "", "", {}});
  }
  return directory;
}

// Loads the import dialog on `domain` and reserves all of its accounts.
std::shared_ptr<frmAddWinUsr> ReserveAll(const std::string& domain) {
  auto dialog = frmAddWinUsr::Default();
  dialog->Load();
  dialog->Get<forms::ComboBox>("cboDomains")->SetText(domain);
  int16_t ctrlA = 1;
  dialog->Get<forms::ReportControl>("rctUsr", 0)->KeyPress(ctrlA);
  test::ClickOn(*dialog, "cmdMove", 0);
  return dialog;
}

// What a timer saw while the import ran, and what it did then.
struct DuringImport {
  std::function<void(frmAddWinUsr&)> act;
  std::string progress;
  bool barShown = false;
  bool othersDisabled = false;
  bool cancelEnabled = false;
  int ticks = 0;
};
DuringImport* during = nullptr;

void OnImportTimer(win::HWND, uint32_t, win::UINT_PTR id, uint32_t) {
  win::KillTimer(win::kNoWindow, id);
  auto dialog = frmAddWinUsr::Default();
  if (!during || !dialog->Importing()) return;
  during->progress = dialog->Get<forms::Label>("lblProgress")->Caption();
  // Once a batch at least is written (but not committed).
  if (during->progress.find(": 0 of") != std::string::npos) {
    win::SetTimer(win::kNoWindow, 0, 10, OnImportTimer);
    return;
  }
  ++during->ticks;
  during->barShown = dialog->Control("prgImport")->Visible() && dialog->Control("lblProgress")->Visible();
  during->othersDisabled = !dialog->Control("cmdMove", 2)->Enabled() && !dialog->Control("cboDomains")->Enabled() &&
                           !dialog->Control("rctUsr", 1)->Enabled();
  during->cancelEnabled = dialog->Control("cmdAction", 1)->Enabled();
  EXPECT_TRUE(dialog->RenderToPng(test::PngPath("frmAddWinUsr-importing")));
  during->act(*dialog);
}

TEST_F(AccountImport, ImportsEachAccountWithItsGroupsAndKeepsTheRefusedOne) {
  test::AddUserRow("EXISTING", "Case differs only");
  auto dialog = frmAddWinUsr::Default();
  dialog->Load();
  auto domains = dialog->Get<forms::ComboBox>("cboDomains");
  ASSERT_EQ(domains->ListCount(), 2);
  domains->SetListIndex(1);  // OFFICE
  auto& accounts = *dialog->Get<forms::ReportControl>("rctUsr", 0);
  ASSERT_EQ(accounts.RowCount(), 4);
  for (int32_t row = 0; row < accounts.RowCount(); ++row) accounts.SetRowSelected(row, true);
  dialog->Control("cmdMove", 0)->SetEnabled(true);
  test::ClickOn(*dialog, "cmdMove", 0);
  auto& reserved = *dialog->Get<forms::ReportControl>("rctUsr", 1);
  ASSERT_EQ(reserved.RecordCount(), 4);

  EXPECT_FALSE(dialog->ImportUsers());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "User already exists!");
  ASSERT_EQ(reserved.RecordCount(), 1);
  EXPECT_EQ(reserved.Record(0)->Item(0).Caption(), "existing");
  const int32_t defaultGroups =
      Count("SELECT count(*) FROM Benutzer_Gruppen WHERE UserID=?", {rt::Variant(kDefaultUserID)});
  for (const char* login : {"anna", "ben", "łucja"}) {
    const rt::Variant id = Scalar("SELECT ID FROM Benutzer WHERE WinUsr=? AND Aktiv", {rt::Variant(login)});
    ASSERT_FALSE(id.IsNull()) << login;
    EXPECT_EQ(Count("SELECT count(*) FROM Benutzer_Gruppen WHERE UserID=?", {id}), defaultGroups) << login;
  }
  EXPECT_EQ(Scalar("SELECT Fullname FROM Benutzer WHERE WinUsr='ben'").ToString(), "Ben; Backslash \\");
  EXPECT_TRUE(dialog->UsersImported());
}

// Only a login that exists keeps an account reserved as "already exists";
// any other refusal of the server is reported, naming the account, and
// the import writes nothing at all.
TEST_F(AccountImport, AnyOtherRefusalIsReportedAndStopsTheImport) {
  struct Case {
    const char* name;
    std::string benFullname;  // ben's full name in the directory
    std::string refused;      // the account the server refuses
    std::vector<std::string> imported, reserved;
  };
  // Nothing is written: the import is one transaction.
  const std::vector<Case> cases{
      {"a full name longer than the column", std::string(81, 'B'), "ben", {}, {"existing", "ben", "anna"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    auto directory = std::make_shared<test::FixtureDirectory>();
    for (auto& account : directory->domains["OFFICE"]) {
      if (account.name == "ben") account.fullname = c.benFullname;
    }
    SetAccountDirectory(directory);
    const std::string group = test::AddGroupRow("Doomed");
    test::Join(kDefaultUserID, group);
    auto dialog = frmAddWinUsr::Default();
    dialog->Load();
    dialog->Get<forms::ComboBox>("cboDomains")->SetListIndex(1);  // OFFICE
    auto& accounts = *dialog->Get<forms::ReportControl>("rctUsr", 0);
    // anna, ben and existing; the import takes them in the order anna, ben, existing.
    for (int32_t row = 0; row < 3; ++row) accounts.SetRowSelected(row, true);
    dialog->Control("cmdMove", 0)->SetEnabled(true);
    test::ClickOn(*dialog, "cmdMove", 0);

    EXPECT_FALSE(dialog->ImportUsers());
    ASSERT_EQ(test::RecordingMsg::Calls().size(), 1u);
    EXPECT_NE(test::RecordingMsg::Calls()[0].details.find("Procedure: \"Windows User Import: "), std::string::npos);
    EXPECT_NE(test::RecordingMsg::Calls()[0].details.find("Windows-User: " + c.refused + "<br>"), std::string::npos);
    for (const auto& message : messages) EXPECT_NE(message.title, "User already exists!");
    std::vector<std::string> reserved;
    auto& list = *dialog->Get<forms::ReportControl>("rctUsr", 1);
    for (int32_t r = 0; r < list.RecordCount(); ++r) reserved.push_back(list.Record(r)->Item(0).Caption());
    EXPECT_EQ(reserved, c.reserved);
    for (const char* login : {"anna", "ben", "existing"}) {
      const bool expected = std::find(c.imported.begin(), c.imported.end(), login) != c.imported.end();
      EXPECT_EQ(Count("SELECT count(*) FROM Benutzer WHERE WinUsr=?", {rt::Variant(login)}), expected ? 1 : 0) << login;
    }
    TearDown();
  }
}

// A group assigned in the dialog and deleted by another administrator
// meanwhile is told as the dialogs tell it and taken off the list: the
// next try imports the accounts.
TEST_F(AccountImport, AGroupDeletedMeanwhileIsToldAndTakenOffTheList) {
  const std::string doomed = test::AddGroupRow("Doomed");
  test::Join(kDefaultUserID, doomed);
  auto dialog = frmAddWinUsr::Default();
  dialog->Load();
  dialog->Get<forms::ComboBox>("cboDomains")->SetListIndex(1);  // OFFICE
  auto& accounts = *dialog->Get<forms::ReportControl>("rctUsr", 0);
  for (int32_t row = 0; row < 2; ++row) accounts.SetRowSelected(row, true);  // anna and ben
  dialog->Control("cmdMove", 0)->SetEnabled(true);
  test::ClickOn(*dialog, "cmdMove", 0);
  auto& groups = *dialog->Get<forms::ReportControl>("rctGrp", 1);
  const int32_t assigned = groups.RecordCount();  // the default user's groups, Doomed among them
  ASSERT_GE(assigned, 1);
  test::Exec("DELETE FROM Gruppen WHERE ID=?", {rt::Variant(doomed)});

  EXPECT_FALSE(dialog->ImportUsers());
  ASSERT_EQ(test::RecordingMsg::Calls().size(), 1u);
  EXPECT_EQ(test::RecordingMsg::Calls()[0].prompt.rfind(
                "The group \"Doomed\" was deleted by another user meanwhile, so your entries cannot be saved.", 0),
            0u)
      << test::RecordingMsg::Calls()[0].prompt;
  EXPECT_EQ(Count("SELECT count(*) FROM Benutzer WHERE WinUsr IN ('anna','ben')"), 0);
  ASSERT_EQ(groups.RecordCount(), assigned - 1);
  for (int32_t r = 0; r < groups.RecordCount(); ++r) EXPECT_NE(groups.Record(r)->Item(0).Caption(), doomed);

  test::RecordingMsg::Calls().clear();
  EXPECT_TRUE(dialog->ImportUsers());
  EXPECT_TRUE(test::RecordingMsg::Calls().empty());
  EXPECT_EQ(Count("SELECT count(*) FROM Benutzer WHERE WinUsr IN ('anna','ben')"), 2);
}

// Thousands of accounts go in batches within one transaction: every one is
// written with the default user's groups, except the ones whose login
// exists (in any batch), which stay reserved.
TEST_F(AccountImport, ALargeImportWritesEveryAccountButTheExistingOnes) {
  SetAccountDirectory(ManyAccounts(2500));
  test::Join(kDefaultUserID, test::AddGroupRow("Everyone"));
  for (const char* login : {"USER00002", "user01700"}) test::AddUserRow(login, "There before");
  auto dialog = ReserveAll("LAB");
  auto& reserved = *dialog->Get<forms::ReportControl>("rctUsr", 1);
  ASSERT_EQ(reserved.RecordCount(), 2500);

  EXPECT_FALSE(dialog->ImportUsers());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "User already exists!");
  ASSERT_EQ(reserved.RowCount(), 2);
  EXPECT_EQ(reserved.RowRecord(0)->Item(0).Caption(), "user00002");
  EXPECT_EQ(reserved.RowRecord(1)->Item(0).Caption(), "user01700");
  EXPECT_EQ(Count("SELECT count(*) FROM Benutzer WHERE WinUsr LIKE 'user%' AND Fullname LIKE 'User %'"), 2498);
  const int32_t defaultGroups =
      Count("SELECT count(*) FROM Benutzer_Gruppen WHERE UserID=?", {rt::Variant(kDefaultUserID)});
  EXPECT_EQ(Count("SELECT count(*) FROM Benutzer_Gruppen g JOIN Benutzer b ON b.ID=g.UserID WHERE b.Fullname LIKE "
                  "'User %'"),
            2498 * defaultGroups);
  // The default user's settings, and the fields the import sets itself.
  EXPECT_EQ(Count("SELECT count(*) FROM Benutzer b, Benutzer d WHERE d.ID=? AND b.Fullname LIKE 'User %' AND "
                  "b.Aktiv AND b.BInf IS NULL AND b.PLT=d.PLT AND b.CanInsDB=d.CanInsDB AND b.Admin=d.Admin AND "
                  "b.PageSize IS NOT DISTINCT FROM d.PageSize AND b.Created IS NOT NULL",
                  {rt::Variant(kDefaultUserID)}),
            2498);
  EXPECT_TRUE(dialog->UsersImported());
  EXPECT_TRUE(dialog->Control("cmdAction", 0)->Enabled());
}

// An account the server refuses in a later batch is found and named;
// the accounts of the batches before it are not kept either.
TEST_F(AccountImport, ARefusalInALaterBatchNamesItsAccountAndWritesNothing) {
  auto directory = ManyAccounts(2500);
  directory->domains["LAB"][1799].fullname = std::string(81, 'L');  // user01800
  SetAccountDirectory(directory);
  auto dialog = ReserveAll("LAB");

  EXPECT_FALSE(dialog->ImportUsers());
  ASSERT_EQ(test::RecordingMsg::Calls().size(), 1u);
  EXPECT_NE(test::RecordingMsg::Calls()[0].details.find("Windows-User: user01800<br>"), std::string::npos)
      << test::RecordingMsg::Calls()[0].details;
  EXPECT_EQ(Count("SELECT count(*) FROM Benutzer WHERE WinUsr LIKE 'user%'"), 0);
  EXPECT_EQ(dialog->Get<forms::ReportControl>("rctUsr", 1)->RecordCount(), 2500);
  EXPECT_FALSE(dialog->Control("lblProgress")->Visible());
  EXPECT_TRUE(dialog->Control("cmdMove", 2)->Enabled());
}

// While a large import runs the dialog shows how far it is, takes nothing
// but Cancel, and is drawn; Cancel, Escape or closing the window stops it
// and nothing is written (the reserved list stays as it was).
TEST_F(AccountImport, CancelOrClosingWhileALargeImportRunsWritesNothing) {
  struct Case {
    const char* name;
    std::function<void(frmAddWinUsr&)> act;
    bool closes;
  };
  const std::vector<Case> cases{
      {"Cancel", [](frmAddWinUsr& d) { d.Control("cmdAction", 1)->Call("Click"); }, false},
      {"Escape", [](frmAddWinUsr& d) { d.KeyDown(27, 0); }, false},
      {"the window closed", [](frmAddWinUsr& d) { d.Unload(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    SetAccountDirectory(ManyAccounts(6000));
    auto dialog = ReserveAll("LAB");
    DuringImport seen;
    seen.act = c.act;
    during = &seen;
    win::SetTimer(win::kNoWindow, 0, 10, OnImportTimer);
    // As the Import button does it.
    test::ClickOn(*dialog, "cmdAction", 0);
    during = nullptr;
    EXPECT_EQ(seen.ticks, 1) << "the import was not seen running";
    EXPECT_EQ(seen.progress.rfind("Importing users: ", 0), 0u) << seen.progress;
    EXPECT_NE(seen.progress, "Importing users: 6,000 of 6,000") << "too late to cancel";
    EXPECT_NE(seen.progress.find(" of 6,000"), std::string::npos) << seen.progress;
    EXPECT_TRUE(seen.barShown);
    EXPECT_TRUE(seen.othersDisabled);
    EXPECT_TRUE(seen.cancelEnabled);
    EXPECT_EQ(Count("SELECT count(*) FROM Benutzer WHERE WinUsr LIKE 'user%'"), 0);
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(dialog->UsersImported());
    EXPECT_EQ(dialog->IsLoaded(), !c.closes);
    if (!c.closes) {
      EXPECT_EQ(dialog->Get<forms::ReportControl>("rctUsr", 1)->RecordCount(), 6000);
      EXPECT_FALSE(dialog->Control("prgImport")->Visible());
      EXPECT_TRUE(dialog->Control("cmdAction", 0)->Enabled());
      EXPECT_TRUE(dialog->Control("cmdMove", 2)->Enabled());
      // Cancel closes the dialog again once the import has stopped.
      test::ClickOn(*dialog, "cmdAction", 1);
      EXPECT_FALSE(dialog->IsLoaded());
    }
    TearDown();
  }
}

TEST(AccountDirectoryOfTheSystem, ListsTheAccountsOfThisMachine) {
  const std::vector<std::string> domains = Directory().Domains();
  ASSERT_FALSE(domains.empty());
  for (const DirectoryAccount& account : Directory().Users(domains.front())) EXPECT_FALSE(account.name.empty());
  EXPECT_EQ(Directory().Account(domains.front(), "root").name, "root");
}

}  // namespace
}  // namespace qvadmin
