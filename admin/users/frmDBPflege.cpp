/*
 * Lists Memo databases from dbo.DBList in a tree-and-list view: the tree's root names the server,
 * and its two children, node indexes 2 and 3, choose public or personal rows. Clicking a node runs
 * Aktualisieren, which re-reads the list through FillRepDB while keeping the selected database
 * selected, and enables the tool buttons only for those two nodes. The methods defined by name in
 * the constructor are how callers outside the view reach properties, the new-database wizard,
 * deletion and refresh. Delete removes the row, then the database's archive folder below
 * ArchivePath, and tells when the folder stays.
 */
#include "users/frmDBPflege.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "core/AdminForms.h"
#include "core/AppStyle.h"
#include "core/ErrorReport.h"
#include "core/FormSettings.h"
#include "core/SessionState.h"
#include "core/ShowMsgEx.h"
#include "display/KVXFrame.h"
#include "forms/Label.h"
#include "forms/containers/TabControl.h"
#include "main/AppIcons.h"
#include "main/CreationTimes.h"
#include "main/frmMDI.h"
#include "runtime/DataFolder.h"
#include "runtime/Error.h"
#include "users/AssignmentLists.h"
#include "users/MainWindowLink.h"
#include "users/ViewHelpers.h"
#include "users/frmDBEdit.h"
#include "users/wizNewDB.h"
#include "win/InputRouting.h"

namespace qvadmin {

namespace fs = std::filesystem;

namespace {

constexpr int32_t kFrmDBPflegeHelpContext = 1070;
// Tree node indexes: the root "base" is 1, "N1" (public) 2 and "N2" (personal) 3, in the order
// Form_Load adds them.
constexpr int32_t kNodePublic = 2;
constexpr int32_t kNodePersonal = 3;
constexpr int32_t kPathFileAccessError = 75;

bool IsListNode(int32_t n) { return n == kNodePublic || n == kNodePersonal; }

// Column 0 is the hidden ID column.
int32_t RecordID(const forms::ReportRecord& record) { return record.Item(0).Value().ToLong(); }

// Registers the view's factory under its form name during static initialization.
const AdminFormRegistration registeredFrmDBPflege{"frmDBPflege", [] { return frmDBPflege::Default(); }};

}  // namespace

std::string ArchiveFolderOf(const std::string& root, int32_t ID) {
  // An empty root or an ID below 1 gives no folder, so DeleteArchiveFolder removes nothing.
  if (root.empty() || ID < 1) return {};
  char name[16];
  // 16 bytes hold any int32_t written with %05d; example: root "arch" and ID 7 give "arch/00007",
  // with the platform's separator.
  std::snprintf(name, sizeof name, "%05d", static_cast<int>(ID));
  // lexically_normal removes "." and ".." parts the root may carry.
  return (fs::path(root) / name).lexically_normal().string();
}

frmDBPflege::frmDBPflege()
    : TreeListView("frmDBPflege", rt::DataFile("qvadmin/frmDBPflege.frm"), kFrmDBPflegeHelpContext, {"rctDB", "rctGrp"},
                   {"lblDBInfo", "lblXInfo"}) {
  // Each method is exposed by name and returns an empty value; FillRepDB takes the ID to select, 0
  // when none is given.
  DefineMethod("Eigenschaften", [this](com::Args&) {
    Eigenschaften();
    return rt::Variant();
  });
  DefineMethod("AddDB", [this](com::Args&) {
    AddDB();
    return rt::Variant();
  });
  DefineMethod("Delete", [this](com::Args&) {
    Delete();
    return rt::Variant();
  });
  DefineMethod("Aktualisieren", [this](com::Args&) {
    Aktualisieren();
    return rt::Variant();
  });
  DefineMethod("FillRepDB", [this](com::Args& a) {
    FillRepDB(a.empty() ? 0 : a[0].ToLong());
    return rt::Variant();
  });
  // Without a connection a row offers nothing: its record can't be read.
  OnControlEvent("rctDB", "RowDblClick", [this](int16_t, com::Args&) {
    if (MainConnectionOpen()) Eigenschaften();
  });
  // Delete on a selected row deletes it after the same confirmation as the
  // tool bar's Delete.
  OnControlEvent("rctDB", "KeyDown", [this](int16_t, com::Args& args) {
    const auto key = static_cast<uint32_t>(args[0].ToInteger());
    // Only a plain Delete (argument 1, the modifiers, is 0) with an open connection acts.
    if (key != win::VK_DELETE || com::OptionalArg(args, 1).ToInteger() != 0 || !MainConnectionOpen()) return;
    if (rctDB()->SelectedRows().empty()) return;
    // Zeroing the key code keeps the list from handling the Delete itself.
    args[0] = int16_t{0};
    Delete();
  });
}

std::shared_ptr<frmDBPflege> frmDBPflege::Default() {
  static const std::shared_ptr<frmDBPflege> instance = std::make_shared<frmDBPflege>();
  return instance;
}

void frmDBPflege::Form_Load() {
  ApplyStyle(this, 0);
  RestoreFormPlacement(*this, true, false);
  SetTreePictures(frmMDI::Default()->ListPicture("SQLSrv"));
  auto tree = treDB();
  // The root is added first, so it gets index 1 and the list nodes 2 and 3.
  tree->Add({}, 0, "base", "", 1);
  NameServer();
  tree->Node("base")->SetExpanded(true);
  tree->Add("base", forms::tvwChild, "N1", "Public Memo Databases", 2, 3);
  // The public node is selected as soon as it exists.
  tree->SetSelectedItem(tree->Node(kNodePublic).get());
  tree->Add("base", forms::tvwChild, "N2", "Personal Memo Databases", 2, 3);

  auto list = rctDB();
  // Column 0 carries the record ID for RecordID and is never shown.
  list->AddColumn(0, "ID", 0, false)->SetVisible(false);
  list->AddColumn(1, "Title", 300, true);
  list->AddColumn(2, "Description", 400, true);
  list->AddColumn(3, "Owner", 250, true);
  list->AddColumn(4, "Password", 95, false);
  list->AddColumn(5, "Date Created", 75, false);
  // The title's icon tells the kind: 1 public, 2 personal.
  list->Icons().Add(1, DrawAppIcon("QVOeff", 16));
  list->Icons().Add(2, DrawAppIcon("QVPers", 16));
  list->SetRowBackColor(kListBackColor);
  list->SetNoItemsText("In this view, there are no Memo Databases.");
  Form_Resize();
  FitColumns(*list);
  // Clicking the public node fills the list for the first time.
  ClickNode(kNodePublic);
}

// The root names the server of the connection as it is now: a view that
// stays docked over a reconnection under another spelling of the server
// follows it when it reads again.
void frmDBPflege::NameServer() {
  std::string server;
  // Without a connection the property read fails; the error is skipped and the root shows "Server:
  // " alone.
  rt::ResumeNext([&] { server = ItemText(MainConnection().Property("Data Source")); });
  rt::Err().Clear();
  if (auto root = treDB()->Node("base")) root->SetText("Server: " + server);
}

void frmDBPflege::NodeClick(forms::TreeNode& node) {
  if (IsListNode(node.Index())) {
    // Only list nodes get a list title and picture; every node click refreshes.
    ShowList(node.Text(), frmMDI::Default()->CaptionPicture(node.Index() == kNodePublic ? "QVOeff" : "QVPers"), 1);
  }
  Aktualisieren();
}

void frmDBPflege::Aktualisieren() {
  NameServer();
  int32_t n = 0;
  // n stays 0 if no node index can be read, which disables all three tools.
  rt::ResumeNext([&] { n = SelectedNodeIndex(); });
  // Without a connection nothing is read: the list keeps what it showed
  // until the view starts over on the next connection.
  rt::ResumeNext([&] {
    if (!IsListNode(n) || !MainConnectionOpen()) return;
    auto list = rctDB();
    // The first selected row's ID is passed on so FillRepDB selects it again after the re-read; 0
    // when nothing is selected.
    FillRepDB(list->SelectedRows().empty() ? 0 : RecordID(*FirstSelectedRecord(*list)));
  });
  // n > 1 means a list node, since the root is 1.
  SetToolStates({{"AddDB", n > 1}, {"Eigenschaften", n > 1}, {"Refresh", n > 1}});
  rt::Err().Clear();
}

void frmDBPflege::WriteInfo() {
  auto node = treDB()->SelectedItem();
  Get<forms::Label>("lblDBInfo")
      ->SetCaption("There are " + FormatCount(rctDB()->RecordCount()) + " " + (node ? node->Text() : "") + ".");
}

void frmDBPflege::FillRepDB(int32_t ID) {
  rt::OnErrorGoTo(
      [&] {
        auto list = rctDB();
        list->DeleteAllRecords();
        const int32_t n = SelectedNodeIndex();
        ado::Recordset rs = MainConnection().Execute(
            "SELECT DBList.ID,DBList.Bez,DBList.MInf,COALESCE(Benutzer.Fullname,'<none>') AS Fullname,DBList.PWD,"
            "DBList.Created FROM dbo.DBList LEFT JOIN dbo.Benutzer ON DBList.OwnerID=Benutzer.ID WHERE Privat=? ORDER "
            "BY Bez",
            {rt::Variant(n != kNodePublic)});
        FillList(
            *list, rs,
            [&](forms::ReportRecord& record) {
              // FieldCount() - 2 = 4: ID, title, description and owner are copied as read; PWD and
              // Created are shown converted below.
              for (int32_t field = 0; field < rs.FieldCount() - 2; ++field) {
                record.AddItem(ItemText(rs.Fields(field).Value()));
              }
              // Icon keys follow the node: 2 - 1 = 1 public, 3 - 1 = 2 personal.
              record.Item(1).SetIcon(n - 1);
              // The scrambled password is never shown, only whether one is stored.
              record.AddItem(ItemText(rs.Fields(4).Value()).empty() ? "No" : "Yes");
              record.AddItem(DateOnly(LocalCreationTime(rs.Fields(5).Value())));
              // True marks the row whose ID matches as the one FillList selects.
              return rs.Fields(0).Value().ToLong() == ID;
            },
            [&] { WriteInfo(); });
      },
      [](const rt::Error&) { ErrorReport("FillRepDB"); });
  rt::Err().Clear();
}

void frmDBPflege::Eigenschaften() {
  rt::OnErrorGoTo(
      [&] {
        // Only a list node opens the dialog, with the first selected row; any error goes to
        // PropertiesFailed.
        if (IsListNode(SelectedNodeIndex())) frmDBEdit::Default()->Init(RecordID(*FirstSelectedRecord(*rctDB())));
      },
      PropertiesFailed);
  rt::Err().Clear();
}

void frmDBPflege::AddDB() { wizNewDB::Default()->ShowWizard(); }

void frmDBPflege::Delete() {
  rt::OnErrorGoTo(
      [&] {
        if (!IsListNode(SelectedNodeIndex())) return;
        auto list = rctDB();
        const auto record = FirstSelectedRecord(*list);
        // The row to select after the deletion, the one above the deleted row. Example: row 4
        // gives 3, row 0 gives 0.
        const int32_t position = std::max(list->SelectedRow(0) - 1, 0);
        const int32_t id = RecordID(*record);
        const std::string cr = "\r";
        const std::string prompt = "Do you really want to delete this Memo data-" + cr +
                                   "base irrevocably with all containing elements?" + cr + cr + "Title: '" +
                                   ItemText(record->Item(1).Value()) + "'";
        // Any answer other than 6 returns without deleting.
        if (ShowMsgEx(prompt, 260, kDeleteConfirmationTitle) != 6) return;
        SetHourglass(true);
        // No row deleted means it was already gone; the list is re-read and no archive folder is
        // touched.
        if (ExecuteNoRecords("DELETE FROM dbo.DBList WHERE ID=?", {rt::Variant(id)}) < 1) {
          ShowMsgEx("The database could not be deleted!", 48, "Error during deletion process.");
          Aktualisieren();
          SetHourglass(false);
          return;
        }
        // The folder is removed only after the row is deleted, so a refused delete keeps the
        // archive.
        DeleteArchiveFolder(id);
        AfterDelete(*list, record, position, [&] { WriteInfo(); });
        SetHourglass(false);
      },
      [](const rt::Error& e) {
        SetHourglass(false);
        DeleteFailed(e);
      });
  rt::Err().Clear();
}

void frmDBPflege::DeleteArchiveFolder(int32_t ID) {
  rt::OnErrorGoTo(
      [&] {
        const std::string folder = ArchiveFolderOf(ArchivePath, ID);
        if (folder.empty()) return;
        std::error_code error;
        // This form of remove_all reports failure in error instead of throwing; a folder that
        // doesn't exist removes nothing and sets no error.
        fs::remove_all(folder, error);
        if (!error) return;
        // Not removed: either it is still there, or the archive cannot be
        // reached to tell (an unreadable or vanished share).
        std::error_code probe;
        const bool left = fs::exists(folder, probe);
        // When not even existence can be told, the failure is raised and the handler reports it.
        if (probe) {
          rt::Raise(kPathFileAccessError, "frmDBPflege",
                    "The archive folder " + folder + " could not be removed: " + error.message());
        }
        // A folder that is gone despite the error needs no message.
        if (!left) return;
        const std::string text = "The corresponding document archive couldn't be removed fully.";
        const std::string cr = "\r";
        ShowMsgEx(text, 64, "For your information!", "", 0, 0,
                  text + cr + "Maybe you lack necessary permissions or data access." + cr +
                      "Please go to the appropriate directory and delete it manually." + cr + cr + "Path: " + folder);
      },
      [](const rt::Error&) {
        // The hourglass Delete still has on is turned off before the error report is shown.
        SetHourglass(false);
        ErrorReport("Delete the archive folder");
      });
  rt::Err().Clear();
}

void RefreshDatabaseView(int32_t ID) {
  rt::ResumeNext([&] {
    auto view = frmDBPflege::Default();
    // A view not yet loaded is loaded first, so its tree and list exist before the re-read; errors
    // are skipped.
    if (!view->IsLoaded()) view->Load();
    view->FillRepDB(ID);
  });
  rt::Err().Clear();
}

}  // namespace qvadmin
