/*
 * Runs the user administration view: a tree with nodes for active users, deactivated users and
 * groups, and two report lists that show the users of one activity state or all groups. Clicking a
 * node picks the list and calls Aktualisieren. Aktualisieren refills the matching list from
 * dbo.Benutzer or dbo.Gruppen through FillRepUser or FillRepGrp, keeps the selected record's ID
 * selected, and sets the tool bar buttons. Double click, Enter, Delete and Insert on a list, and
 * the methods defined by name, lead to Eigenschaften, Delete, AddUser and AddGrp, which open the
 * edit dialogs or delete the record. RefreshUserView lets the edit dialogs refill the view after a
 * save.
 */
#include "users/frmUser.h"

#include <cmath>
#include <string_view>

#include "core/AdminForms.h"
#include "core/AppStyle.h"
#include "core/CurrentUser.h"
#include "core/ErrorReport.h"
#include "core/SessionState.h"
#include "core/ShowMsgEx.h"
#include "display/KVXFrame.h"
#include "forms/Label.h"
#include "main/CreationTimes.h"
#include "main/frmMDI.h"
#include "runtime/DataFolder.h"
#include "runtime/Error.h"
#include "users/AssignmentLists.h"
#include "users/LastLogin.h"
#include "users/MainWindowLink.h"
#include "users/ViewHelpers.h"
#include "users/frmGrpEdit.h"
#include "users/frmUserEdit.h"
#include "win/InputRouting.h"

namespace qvadmin {

namespace {

constexpr int32_t kFrmUserHelpContext = 1040;
// Shown by both lists when they hold no record.
constexpr const char* kNoEntries = "In this view, there are no entries.";
// Tree node indices count from 1 in the order Form_Load adds the nodes: 1 is the root "base", so
// 2, 3 and 4 are N1, N2 and N3.
constexpr int32_t kNodeActive = 2;
constexpr int32_t kNodeInactive = 3;
constexpr int32_t kNodeGroups = 4;

// Both user nodes share rctUser; they differ only in the Aktiv value that FillRepUser queries for.
bool IsUserNode(int32_t n) { return n == kNodeActive || n == kNodeInactive; }

// Registers the form under the name "frmUser" with a factory that returns the shared instance from
// Default, so every lookup by name reaches the same view.
const AdminFormRegistration registeredFrmUser{"frmUser", [] { return frmUser::Default(); }};

}  // namespace

frmUser::frmUser()
    : TreeListView("frmUser", rt::DataFile("qvadmin/frmUser.frm"), kFrmUserHelpContext, {"rctUser", "rctGrp"},
                   {"lblUserInfo", "lblGrpInfo"}) {
  // Exposes the view's actions by name; FillRepGrp and FillRepUser take an optional ID of the
  // record to keep selected, and a missing argument becomes an empty ID that selects nothing.
  DefineMethod("AddUser", [this](com::Args&) {
    AddUser();
    return rt::Variant();
  });
  DefineMethod("Aktualisieren", [this](com::Args&) {
    Aktualisieren();
    return rt::Variant();
  });
  DefineMethod("Delete", [this](com::Args&) {
    Delete();
    return rt::Variant();
  });
  DefineMethod("FillRepGrp", [this](com::Args& a) {
    FillRepGrp(a.empty() ? "" : a[0].ToString());
    return rt::Variant();
  });
  DefineMethod("Eigenschaften", [this](com::Args&) {
    Eigenschaften();
    return rt::Variant();
  });
  DefineMethod("AddGrp", [this](com::Args&) {
    AddGrp();
    return rt::Variant();
  });
  DefineMethod("FillRepUser", [this](com::Args& a) {
    FillRepUser(a.empty() ? "" : a[0].ToString());
    return rt::Variant();
  });
  // Without a connection a row offers nothing: its record can be neither
  // read nor added to.
  for (const char* list : {"rctUser", "rctGrp"}) {
    OnControlEvent(list, "RowDblClick", [this](int16_t, com::Args&) {
      if (MainConnectionOpen()) Eigenschaften();
    });
  }
  // The keyboard does what the mouse and the tool bar do: Enter on a
  // selected row opens its properties, Delete deletes it after the same
  // confirmation, Insert adds a user (in the user list) or a group (in the
  // group list).
  for (const char* list : {"rctUser", "rctGrp"}) {
    // groups is fixed for each list when its handler is bound, so each handler acts on its own
    // list.
    const bool groups = std::string_view(list) == "rctGrp";
    OnControlEvent(list, "KeyDown", [this, groups](int16_t, com::Args& args) {
      const auto key = static_cast<uint32_t>(args[0].ToInteger());
      // A nonzero second argument or a closed connection leaves the key to the list untouched.
      if (com::OptionalArg(args, 1).ToInteger() != 0 || !MainConnectionOpen()) return;
      const bool selected = !(groups ? rctGrp() : rctUser())->SelectedRows().empty();
      if (key == win::VK_RETURN && selected) {
        // Setting the key code to 0 keeps the list from handling the key once more.
        args[0] = int16_t{0};
        Eigenschaften();
      } else if (key == win::VK_DELETE && selected) {
        args[0] = int16_t{0};
        Delete();
      } else if (key == win::VK_INSERT) {
        args[0] = int16_t{0};
        if (groups) {
          AddGrp();
        } else {
          AddUser();
        }
      }
    });
  }
  // On a selection change the add button follows only the connection state, not the selection.
  OnControlEvent("rctUser", "SelectionChanged",
                 [](int16_t, com::Args&) { frmMDI::Default()->ToolButtonErlauben("AddUser", MainConnectionOpen()); });
  OnControlEvent("rctGrp", "SelectionChanged",
                 [](int16_t, com::Args&) { frmMDI::Default()->ToolButtonErlauben("AddGrp", MainConnectionOpen()); });
}

std::shared_ptr<frmUser> frmUser::Default() {
  // A function-local static: built on the first call, and the same instance is returned on every
  // later call.
  static const std::shared_ptr<frmUser> instance = std::make_shared<frmUser>();
  return instance;
}

void frmUser::Form_Load() {
  ApplyStyle(this, 0);
  SetTreePictures(frmMDI::Default()->ListPicture("UserGrp"));
  auto tree = treDB();
  tree->Add({}, 0, "base", "User Administration", 1, {});
  tree->Node("base")->SetExpanded(true);
  tree->Add("base", forms::tvwChild, "N1", "Active Users", 2, 3);
  tree->Add("base", forms::tvwChild, "N2", "Deactivated Users", 2, 3);
  tree->Add("base", forms::tvwChild, "N3", "Groups", 2, 3);
  // Node(kNodeActive) is N1, so the view opens on the active users.
  tree->SetSelectedItem(tree->Node(kNodeActive).get());

  auto users = rctUser();
  // Column 0 holds the record ID, hidden; Aktualisieren, Delete and Eigenschaften read the ID back
  // from item 0 of the selected row.
  users->AddColumn(0, "ID", 0, false)->SetVisible(false);
  users->AddColumn(1, "Windows Login", 280, true);
  users->AddColumn(2, "Username", 280, true);
  users->AddColumn(3, "Description", 450, true);
  users->AddColumn(4, "Administrator", 210, true);
  users->AddColumn(5, "Account", 150, true);
  users->AddColumn(6, "Date Created", 75, false);
  users->AddColumn(7, "Last Login", 80, false);
  // Icons 1 and 2 are the ones FillRepUser gives the login item through n - 1 on nodes 2 and 3.
  for (int32_t icon = 1; icon <= 2; ++icon) users->Icons().Add(icon, frmMDI::Default()->ListPicture(icon));
  users->SetRowBackColor(kListBackColor);
  users->SetNoItemsText(kNoEntries);

  auto groups = rctGrp();
  groups->AddColumn(0, "ID", 0, false)->SetVisible(false);
  groups->AddColumn(1, "Group name", 300, true);
  groups->AddColumn(2, "Description", 450, true);
  groups->Icons().Add(1, frmMDI::Default()->ListPicture(3));
  groups->SetRowBackColor(kListBackColor);
  groups->SetNoItemsText(kNoEntries);

  Form_Resize();
  // Column 5 only ever shows "Activated" or "Deactivated", and the longer word is passed for it.
  FitColumns(*users, {{5, "Deactivated"}});
  FitColumns(*groups);
  ClickNode(kNodeActive);
}

void frmUser::NodeClick(forms::TreeNode& node) {
  switch (node.Index()) {
    case kNodeActive:
      // Both user nodes pass 1 and the groups node 2, matching the order of {"rctUser", "rctGrp"}
      // given to the base class.
      ShowList("Active Users", ActiveUsersIcon(), 1);
      break;
    case kNodeInactive:
      ShowList("Deactivated Users", frmMDI::Default()->CaptionPicture("UserDeakt"), 1);
      break;
    case kNodeGroups:
      ShowList("User Groups", frmMDI::Default()->CaptionPicture("Gruppe"), 2);
      break;
    // The root node only refreshes, and Aktualisieren then turns off every tool button it sets,
    // since n >= 2 fails for index 1.
    default:
      break;
  }
  Aktualisieren();
}

void frmUser::AddUser() { frmUserEdit::Default()->Init(""); }

void frmUser::AddGrp() { frmGrpEdit::Default()->Init(""); }

void frmUser::Aktualisieren() {
  // If reading the node index fails, n stays 0, which matches no node and turns off every tool
  // button below.
  int32_t n = 0;
  rt::ResumeNext([&] { n = SelectedNodeIndex(); });
  // Without a connection nothing is read: the lists keep what they showed
  // until the view starts over on the next connection.
  const bool connected = MainConnectionOpen();
  // Each step runs in its own ResumeNext, so a failure in one refill does not stop the tool states
  // from being set.
  rt::ResumeNext([&] {
    if (!IsUserNode(n) || !connected) return;
    auto users = rctUser();
    // The first selected row's ID goes to FillRepUser so that the same record is selected after
    // the refill; with no selection "" matches no record.
    FillRepUser(users->SelectedRows().empty() ? "" : ItemText(FirstSelectedRecord(*users)->Item(0).Value()));
  });
  rt::ResumeNext([&] {
    if (n != kNodeGroups || !connected) return;
    auto groups = rctGrp();
    FillRepGrp(groups->SelectedRows().empty() ? "" : ItemText(FirstSelectedRecord(*groups)->Item(0).Value()));
  });
  // Eigenschaften and Refresh are offered on any of the three list nodes; the add and import
  // buttons appear only on their own nodes.
  SetToolStates({{"AddUser", IsUserNode(n)},
                 {"ImpWinUser", IsUserNode(n)},
                 {"AddGrp", n == kNodeGroups},
                 {"Eigenschaften", n >= 2},
                 {"Refresh", n >= 2}},
                "User");
  // Clears whatever error the ResumeNext steps left, so it does not reach the caller.
  rt::Err().Clear();
}

void frmUser::WriteUserInfo(int32_t node) {
  // A count of exactly 1 takes "is" and "user."; any other count, 0 included, takes "are" and
  // "users.". kNodeActive gives "active" and any other node "deactivated".
  const int32_t count = rctUser()->RecordCount();
  Get<forms::Label>("lblUserInfo")
      ->SetCaption("There " + std::string(count == 1 ? "is " : "are ") + FormatCount(count) +
                   (node == kNodeActive ? " active" : " deactivated") + (count == 1 ? " user." : " users."));
}

void frmUser::WriteGroupInfo() {
  // Only a count of exactly 1 gets the fixed singular text; 0 gives "There are ", the formatted 0
  // and " user groups.".
  const int32_t count = rctGrp()->RecordCount();
  Get<forms::Label>("lblGrpInfo")
      ->SetCaption(count == 1 ? std::string("There is 1 user group.")
                              : "There are " + FormatCount(count) + " user groups.");
}

void frmUser::FillRepUser(const std::string& ID) {
  rt::OnErrorGoTo(
      [&] {
        auto users = rctUser();
        // The list is emptied before the query, so a failing query leaves it empty and the error
        // goes to ErrorReport.
        users->DeleteAllRecords();
        const int32_t n = SelectedNodeIndex();
        // Only the active node reads Aktiv=true; any other selected node, the deactivated one
        // included, reads the deactivated users.
        const bool active = n == kNodeActive;
        const std::string state = active ? "Activated" : "Deactivated";
        ado::Recordset rs = MainConnection().Execute(
            "SELECT ID,WinUsr,Fullname,BInf,Admin,Created,PLT FROM dbo.Benutzer WHERE Aktiv=? ORDER BY WinUsr",
            {rt::Variant(active)});
        FillList(
            *users, rs,
            [&](forms::ReportRecord& record) {
              const std::string id = ItemText(rs.Fields(0).Value());
              record.AddItem(id);
              // n - 1 picks icon 1 for active logins and icon 2 for deactivated ones, the two
              // icons Form_Load added.
              record.AddItem(ItemText(rs.Fields(1).Value())).SetIcon(n - 1);
              record.AddItem(ItemText(rs.Fields(2).Value()));
              record.AddItem(ItemText(rs.Fields(3).Value()));
              record.AddItem(Truth(rs.Fields(4).Value()) ? "Yes" : "No");
              record.AddItem(state);
              record.AddItem(DateOnly(LocalCreationTime(rs.Fields(5).Value())));
              record.AddItem(LastLoginItem(rs.Fields(6).Value()));
              // True marks the record whose ID equals the one passed in; an empty ID matches none.
              return id == ID;
            },
            [&] { WriteUserInfo(n); });
      },
      [](const rt::Error&) { ErrorReport("FillRepUser"); });
  rt::Err().Clear();
}

void frmUser::FillRepGrp(const std::string& ID) {
  rt::OnErrorGoTo(
      [&] {
        auto groups = rctGrp();
        groups->DeleteAllRecords();
        // Groups have no active state, so all of them are read, ordered by name.
        ado::Recordset rs = MainConnection().Execute("SELECT ID,Bez,GInf FROM dbo.Gruppen ORDER BY Bez");
        FillList(
            *groups, rs,
            [&](forms::ReportRecord& record) {
              const std::string id = ItemText(rs.Fields(0).Value());
              record.AddItem(id);
              record.AddItem(ItemText(rs.Fields(1).Value())).SetIcon(1);
              record.AddItem(ItemText(rs.Fields(2).Value()));
              return id == ID;
            },
            [&] { WriteGroupInfo(); });
      },
      [](const rt::Error&) { ErrorReport("FillRepGrp"); });
  rt::Err().Clear();
}

void frmUser::Delete() {
  rt::OnErrorGoTo(
      [&] {
        const int32_t n = SelectedNodeIndex();
        // On the root or an unknown node there is nothing to delete.
        if (!IsUserNode(n) && n != kNodeGroups) return;
        const bool user = IsUserNode(n);
        auto list = user ? rctUser() : rctGrp();
        const auto record = FirstSelectedRecord(*list);
        const std::string id = ItemText(record->Item(0).Value());
        // New users are read from the default user's record and get its groups in frmUserEdit, so
        // that record is refused before any prompt.
        if (user && id == kDefaultUserID) {
          ShowMsgEx("The default user can not be deleted!", 48, "Deletion of this account is not possible!");
          return;
        }
        // The row to move to after the deletion is the one above the selected row, or the first
        // row: selected row 5 gives 4, and row 0 gives 0.
        const int32_t position = std::max(list->SelectedRow(0) - 1, 0);
        const std::string cr = "\r";
        std::string prompt;
        std::string details;
        if (user) {
          prompt = "Would you really like to delete this user?" + cr + cr + "Name: '" +
                   ItemText(record->Item(2).Value()) + "' (" + ItemText(record->Item(1).Value()) + ")";
          details =
              "<b><u>What happens to existing databases, folders and memos?</u></b><br><br> Should this user have "
              "created or changed elements, they will remain available.<br><br>Only the title <b>Unknown</b> "
              "appears when a user gets deleted (e.g. who did last changes to a Memo).";
        } else {
          prompt = "Would you really like to delete this user group?" + cr + cr + "Title: '" +
                   ItemText(record->Item(1).Value()) + "'";
          details =
              "<b><u>What happens with existing databases and assigned users?</u></b><br><br>All users of this "
              "group will lose their membership, but still remain in it.";
        }
        // Any answer other than 6 keeps the record.
        if (ShowMsgEx(prompt, 260, kDeleteConfirmationTitle, "", 0, 0, details) != 6) return;
        const int32_t affected = ExecuteNoRecords(
            user ? "DELETE FROM dbo.Benutzer WHERE ID=?" : "DELETE FROM dbo.Gruppen WHERE ID=?", {rt::Variant(id)});
        // With no row affected, the message is shown and the list is refilled from the database
        // instead of losing the row locally.
        if (affected < 1) {
          ShowMsgEx("The data record could not be deleted.", 48, "Error during deletion process.");
          Aktualisieren();
          return;
        }
        AfterDelete(*list, record, position, [&] {
          if (user) {
            WriteUserInfo(n);
          } else {
            WriteGroupInfo();
          }
        });
      },
      DeleteFailed);
  rt::Err().Clear();
}

void frmUser::Eigenschaften() {
  rt::OnErrorGoTo(
      [&] {
        // Only the user and group nodes open a dialog; the ID comes from the hidden column 0 of
        // the first selected row.
        const int32_t n = SelectedNodeIndex();
        if (IsUserNode(n)) {
          frmUserEdit::Default()->Init(ItemText(FirstSelectedRecord(*rctUser())->Item(0).Value()));
        } else if (n == kNodeGroups) {
          frmGrpEdit::Default()->Init(ItemText(FirstSelectedRecord(*rctGrp())->Item(0).Value()));
        }
      },
      PropertiesFailed);
  rt::Err().Clear();
}

// Lets the edit dialogs refill the view after a save and loads it first if needed. ID picks the
// record to select and groups picks the list; errors are dropped.
void RefreshUserView(const std::string& ID, bool groups) {
  rt::ResumeNext([&] {
    auto view = frmUser::Default();
    if (!view->IsLoaded()) view->Load();
    if (groups) {
      view->FillRepGrp(ID);
    } else {
      view->FillRepUser(ID);
    }
  });
  rt::Err().Clear();
}

}  // namespace qvadmin
