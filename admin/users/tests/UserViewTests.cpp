/*
 * Drives the docked user view and its add, edit and group dialogs against the test master database
 * of UsersTest. Each test adds rows with the support helpers, opens the view through Open, scripts
 * the modal dialog with OnDialog before the call that shows it, and reads the rows back with
 * Scalar and Count afterwards. The node chosen in the view's tree decides which list the view
 * fills, and Aktualisieren runs after each selection so the list follows it. Messages go through
 * the standing responder, so a test sets answer before the message it expects.
 */
#include <gtest/gtest.h>

#include "UsersTestSupport.h"
#include "core/DockedViews.h"
#include "forms/CheckBox.h"
#include "forms/Label.h"
#include "forms/controls/FlatEdit.h"
#include "forms/docking/DockStudio.h"
#include "runtime/Date.h"
#include "users/frmGrpEdit.h"
#include "users/frmUser.h"
#include "users/frmUserEdit.h"

namespace qvadmin {
namespace {

using test::Count;
using test::Scalar;

class UserView : public test::UsersTest {
 protected:
  // Returns the shared default view after docking it, so every call within a test yields the same
  // instance and its lists.
  std::shared_ptr<frmUser> Open() {
    auto view = frmUser::Default();
    ShowDockedForm(view);
    return view;
  }
  // Collects the caption of cell `item` of each row, top to bottom; an empty list gives an empty
  // vector.
  std::vector<std::string> Column(forms::ReportControl& list, int32_t item) {
    std::vector<std::string> texts;
    for (int32_t r = 0; r < list.RowCount(); ++r) texts.push_back(list.RowRecord(r)->Item(item).Caption());
    return texts;
  }
};

TEST_F(UserView, ListsAwkwardNamesAndAnUndecodableStampAsEmpty) {
  // Every awkward name gets a login prefixed with x, an active row and the same stamp; the
  // xO'Brien row is the one whose date is checked below.
  for (const std::string& name : test::AwkwardNames()) test::AddUserRow("x" + name, name, true, 15201381);
  // A stamp of 7 must not be read as a date: the list is expected to show its cell as Null rather
  // than a wrong date.
  test::AddUserRow("broken", "Broken stamp", true, 7);
  // Inactive, so it must appear under the deactivated users' node and not under the other lists.
  test::AddUserRow("gone", "Inactive", false);
  auto view = Open();
  auto users = view->rctUser();
  // As these tests use them, column 0 holds the IDs, column 1 the logins and column 2 the full
  // names.
  const std::vector<std::string> names = Column(*users, 2);
  for (const std::string& name : test::AwkwardNames())
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end());
  for (int32_t r = 0; r < users->RowCount(); ++r) {
    const auto& record = *users->RowRecord(r);
    if (record.Item(1).Caption() == "broken") {
      EXPECT_TRUE(record.Item(7).Value().IsNull());
    }
    if (record.Item(1).Caption() == "xO'Brien") {
      EXPECT_EQ(record.Item(7).Value().ToDate(), rt::DateSerial(2024, 3, 5));
    }
  }
  EXPECT_EQ(users->FocusedRow(), 0);
  // The deactivated users' node lists the inactive one only.
  view->treDB()->SetSelectedItem(view->treDB()->Node(3).get());
  view->Aktualisieren();
  const std::vector<std::string> inactive = Column(*users, 1);
  EXPECT_NE(std::find(inactive.begin(), inactive.end(), "gone"), inactive.end());
  EXPECT_EQ(std::find(inactive.begin(), inactive.end(), "broken"), inactive.end());
}

TEST_F(UserView, DeletingNeverReachesTheDefaultUserAndSelectsTheRowAbove) {
  test::AddUserRow("a-user", "A");
  test::AddUserRow("b-user", "B");
  auto view = Open();
  auto users = view->rctUser();
  // The default user (inactive) is refused before any confirmation.
  view->treDB()->SetSelectedItem(view->treDB()->Node(3).get());
  view->Aktualisieren();
  // The default user is found by its ID in column 0, since its login is not used here.
  for (int32_t r = 0; r < users->RowCount(); ++r) {
    if (users->RowRecord(r)->Item(0).Caption() == kDefaultUserID) users->SetFocusedRow(r);
  }
  // Delete must refuse with exactly one message and ask for no confirmation, so the default user's
  // row count stays 1.
  view->Delete();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].prompt, "The default user can not be deleted!");
  EXPECT_EQ(Count("SELECT count(*) FROM Benutzer WHERE ID=?", {rt::Variant(kDefaultUserID)}), 1);

  messages.clear();
  // 6 is the Yes answer of a message box, confirming the deletion that follows.
  answer = 6;
  view->treDB()->SetSelectedItem(view->treDB()->Node(2).get());
  view->Aktualisieren();
  const std::vector<std::string> before = Column(*users, 1);
  // Index of b-user in the refreshed list; after its deletion the selection is expected on index b
  // - 1, the row above.
  const auto b = std::find(before.begin(), before.end(), "b-user") - before.begin();
  users->SetFocusedRow(static_cast<int32_t>(b));
  view->Delete();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "Confirmation for deletion is required.");
  EXPECT_EQ(Count("SELECT count(*) FROM Benutzer WHERE WinUsr='b-user'"), 0);
  EXPECT_EQ(users->SelectedRows(), std::vector<int32_t>{static_cast<int32_t>(b - 1)});
}

TEST_F(UserView, NewUserTakesTheDefaultGroupsAndKeepsItsIdOnlyAfterASavedRecord) {
  test::AddUserRow("taken", "Someone");
  auto view = Open();
  OnDialog<frmUserEdit>([&](frmUserEdit& dialog) {
    // The box drops the blank, giving taken, which collides with the row added above, so the first
    // save is refused.
    dialog.Get<forms::FlatEdit>("txtWinUsr")->SetText("ta ken");  // blanks go
    dialog.Get<forms::FlatEdit>("txtFullname")->SetText("Ωμέγα O'Brien; back\\slash");
    EXPECT_EQ(dialog.Get<forms::FlatEdit>("txtWinUsr")->Text(), "taken");
    test::ClickOn(dialog, "cmdSave");  // the login exists
    // A refused save leaves the dialog in add mode: no ID is kept, the group assignment stays
    // pending and the caption still reads Add User.
    EXPECT_EQ(dialog.EditID(), "");
    EXPECT_TRUE(dialog.GroupsChanged());
    EXPECT_EQ(dialog.Caption(), "Add User");
    dialog.Get<forms::FlatEdit>("txtWinUsr")->SetText("Łukasz");
    test::ClickOn(dialog, "cmdSaveClose");
  });
  // Shows the dialog scripted above; the refused first save leaves its message first in messages.
  view->AddUser();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages[0].title, "The data record could not be saved.");
  const rt::Variant id = Scalar("SELECT ID FROM Benutzer WHERE WinUsr=?", {rt::Variant("Łukasz")});
  ASSERT_FALSE(id.IsNull());
  EXPECT_EQ(Scalar("SELECT Fullname FROM Benutzer WHERE ID=?", {id}).ToString(), "Ωμέγα O'Brien; back\\slash");
  // The new user gets as many memberships as the default user has, since a new user takes the
  // default groups.
  EXPECT_EQ(Count("SELECT count(*) FROM Benutzer_Gruppen WHERE UserID=?", {id}),
            Count("SELECT count(*) FROM Benutzer_Gruppen WHERE UserID=?", {rt::Variant(kDefaultUserID)}));
  // The view re-read its list and selected the new user.
  auto users = view->rctUser();
  ASSERT_FALSE(users->SelectedRows().empty());
  // The selection is checked by ID in column 0, so the view must have re-read its list after the
  // save.
  EXPECT_EQ(users->RowRecord(users->SelectedRow(0))->Item(0).Caption(), id.ToString());
}

TEST_F(UserView, AFailedSaveKeepsTheOldMembershipsAndStaysDirty) {
  const std::string user = test::AddUserRow("member", "Member");
  const std::string group = test::AddGroupRow("Readers");
  test::Join(user, group);
  auto view = Open();
  view->rctUser()->ClearSelection();
  OnDialog<frmUserEdit>([&](frmUserEdit& dialog) {
    auto& assigned = *dialog.Get<forms::ReportControl>("rctGrp", 1);
    test::SelectRowByKeys(assigned, 0);
    // Moves the only assigned group back to the available side, leaving the assigned list empty.
    test::ClickOn(dialog, "cmdMove", 1);
    EXPECT_EQ(assigned.RecordCount(), 0);
    // The server refuses this save, so the membership removal must not be written either and the
    // dialog must still count its groups as changed.
    dialog.Get<forms::FlatEdit>("txtFullname")->SetText(std::string(81, 'x'));  // longer than the column
    test::ClickOn(dialog, "cmdSave");
    EXPECT_TRUE(dialog.GroupsChanged());
    test::ClickOn(dialog, "cmdCancel");
  });
  // After the failed save and the cancel, the rows must be as before: one membership and the old
  // full name.
  frmUserEdit::Default()->Init(user);
  EXPECT_EQ(Count("SELECT count(*) FROM Benutzer_Gruppen WHERE UserID=?", {rt::Variant(user)}), 1);
  EXPECT_EQ(Scalar("SELECT Fullname FROM Benutzer WHERE ID=?", {rt::Variant(user)}).ToString(), "Member");
}

TEST_F(UserView, AUserThatIsGoneUnloadsTheDialogInsteadOfShowingIt) {
  // An ID that no Benutzer row holds: Init must tell the user once and unload instead of showing
  // the dialog.
  frmUserEdit::Default()->Init("{0000000F-0000-0000-0000-000000000000}");
  EXPECT_FALSE(frmUserEdit::Default()->IsLoaded());
  ASSERT_EQ(messages.size(), 1u);
}

// A load step that fails (here the groups cannot be read) is reported once;
// the steps after it are skipped and the user is still shown.
TEST_F(UserView, AFailingLoadStepIsReportedOnceAndTheDialogStillShows) {
  const std::string user = test::AddUserRow("shown", "Still Shown");
  // Renaming the groups table makes the groups load step fail while the user row stays readable.
  test::Exec("ALTER TABLE Gruppen RENAME TO Gruppen_away");
  struct Restore {
    // Runs at scope end, also when an ASSERT leaves the test early, so later tests find the table
    // under its name again.
    ~Restore() { test::Exec("ALTER TABLE Gruppen_away RENAME TO Gruppen"); }
  } restore;
  // First the report, then the dialog.
  forms::Responders::Push([this](const forms::ModalRequest& r) {
    messages.push_back(r);
    return 1;
  });
  bool shown = false;
  OnDialog<frmUserEdit>([&](frmUserEdit& dialog) {
    shown = true;
    EXPECT_EQ(dialog.Get<forms::FlatEdit>("txtWinUsr")->Text(), "shown");
    EXPECT_EQ(dialog.Get<forms::FlatEdit>("txtFullname")->Text(), "Still Shown");
    test::ClickOn(dialog, "cmdCancel");
  });
  frmUserEdit::Default()->Init(user);
  EXPECT_TRUE(shown);
  // Only one report reaches the message box control, and its details name the load step that
  // failed.
  ASSERT_EQ(test::RecordingMsg::Calls().size(), 1u);
  EXPECT_NE(test::RecordingMsg::Calls()[0].details.find("\"Benutzereigenschaft_LD\""), std::string::npos);
}

TEST_F(UserView, NewGroupWithMembersStoresNullForABlankDescription) {
  const std::string user = test::AddUserRow("grouped", "Grouped", false);
  auto view = Open();
  OnDialog<frmGrpEdit>([&](frmGrpEdit& dialog) {
    // Surrounding blanks are expected to be trimmed, and a description of blanks only is stored as
    // NULL.
    dialog.Get<forms::FlatEdit>("txtBez")->SetText("  semi;colon's  ");
    dialog.Get<forms::FlatEdit>("txtGInf")->SetText("   ");
    auto& available = *dialog.Get<forms::ReportControl>("rctUsr", 0);
    for (int32_t r = 0; r < available.RowCount(); ++r) {
      if (available.RowRecord(r)->Item(0).Caption() == user) test::SelectRowByKeys(available, r);
    }
    test::ClickOn(dialog, "cmdMove", 0);
    test::ClickOn(dialog, "cmdSaveClose");
  });
  view->AddGrp();
  // Looked up by the trimmed name, so a stored name with the blanks would not be found.
  const rt::Variant id = Scalar("SELECT ID FROM Gruppen WHERE Bez=?", {rt::Variant("semi;colon's")});
  ASSERT_FALSE(id.IsNull());
  EXPECT_TRUE(Scalar("SELECT GInf FROM Gruppen WHERE ID=?", {id}).IsNull());
  EXPECT_EQ(Count("SELECT count(*) FROM Benutzer_Gruppen WHERE GrpID=? AND UserID=?", {id, rt::Variant(user)}), 1);
}

TEST_F(UserView, TheGroupInfoLineSpeaksOfOneGroupOrOfMany) {
  auto view = Open();
  // Node 4 lists the groups; only the provisioned default group exists at the start, hence the
  // singular text.
  view->treDB()->SetSelectedItem(view->treDB()->Node(4).get());
  view->Aktualisieren();
  auto info = view->Get<forms::Label>("lblGrpInfo");
  ASSERT_EQ(Count("SELECT count(*) FROM Gruppen"), 1);
  EXPECT_EQ(info->Caption(), "There is 1 user group.");
  test::AddGroupRow("Second");
  // Refilling the groups list also rewrites its info line, now with two groups and the plural.
  view->FillRepGrp("");
  EXPECT_EQ(info->Caption(), "There are 2 user groups.");
}

TEST_F(UserView, TheMainWindowsToolsReachTheDockedView) {
  auto view = Open();
  auto dock = frmMDI::Default()->Dock();
  ASSERT_EQ(ActiveDockedForm(), view);
  // The tools that the chosen list offers show; the others hide.
  struct Case {
    int32_t node;
    bool addUser, addGroup;
  };
  // Per node, which add tools show: node 4 offers adding a group, nodes 3 and 2 adding or
  // importing users.
  for (const Case& c : {Case{4, false, true}, Case{3, true, false}, Case{2, true, false}}) {
    view->treDB()->SetSelectedItem(view->treDB()->Node(c.node).get());
    view->Aktualisieren();
    EXPECT_EQ(dock->Tool("AddUser")->Visible(), c.addUser) << c.node;
    EXPECT_EQ(dock->Tool("ImpWinUser")->Visible(), c.addUser) << c.node;
    EXPECT_EQ(dock->Tool("AddGrp")->Visible(), c.addGroup) << c.node;
  }

  OnDialog<frmUserEdit>([&](frmUserEdit& dialog) {
    EXPECT_EQ(dialog.Caption(), "Add User");
    dialog.Get<forms::FlatEdit>("txtWinUsr")->SetText("by-tool");
    dialog.Get<forms::FlatEdit>("txtFullname")->SetText("Added By Tool");
    test::ClickOn(dialog, "cmdSaveClose");
  });
  // Clicking the tool runs the add path with the dialog scripted above, and the view then selects
  // the new row.
  dock->ClickTool(dock->Tool("AddUser"));
  const rt::Variant id = Scalar("SELECT ID FROM Benutzer WHERE WinUsr='by-tool'");
  ASSERT_FALSE(id.IsNull());
  auto users = view->rctUser();
  ASSERT_FALSE(users->SelectedRows().empty());
  EXPECT_EQ(users->RowRecord(users->SelectedRow(0))->Item(0).Caption(), id.ToString());
  // With the new user selected, the delete and properties tools are enabled.
  EXPECT_TRUE(dock->Tool("Delete")->Enabled());
  EXPECT_TRUE(dock->Tool("Eigenschaften")->Enabled());

  // Delete asks with the main window's delete icon, then removes the row.
  answer = 6;
  // The Yes answer set just above confirms the deletion, asked through the recording message box
  // control.
  dock->ClickTool(dock->Tool("Delete"));
  ASSERT_EQ(test::RecordingMsg::Calls().size(), 1u);
  // The icon is compared with the picture the main window hands out for MsgDelete.
  EXPECT_EQ(test::RecordingMsg::Calls()[0].icon, frmMDI::Default()->ImagePicture("MsgDelete"));
  EXPECT_EQ(Count("SELECT count(*) FROM Benutzer WHERE ID=?", {id}), 0);
}

}  // namespace
}  // namespace qvadmin
