// The gallery: each control in its characteristic states, drawn with the
// pinned fonts and written to PNG files in the build folder
// (gallery-*.png) to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "com/StdPicture.h"
#include "docking/tests/DockTestMain.h"
#include "forms/CheckBox.h"
#include "forms/CommandButton.h"
#include "forms/Form.h"
#include "forms/containers/TabControl.h"
#include "forms/containers/TabPage.h"
#include "forms/controls/ComboBox.h"
#include "forms/controls/FlatEdit.h"
#include "forms/controls/OptionButton.h"
#include "forms/dialogs/FolderDialog.h"
#include "forms/dialogs/SaveFileDialog.h"
#include "forms/docking/DockStudio.h"
#include "forms/lists/ImageList.h"
#include "forms/lists/ListBox.h"
#include "forms/lists/ReportControl.h"
#include "forms/lists/TreeView.h"
#include "gdi/Bitmaps.h"
#include "gdi/FontBackend.h"
#include "gdi/Gdi.h"
#include "runtime/Date.h"
#include "runtime/testing/TemporaryFolder.h"
#include "tests/GalleryPictures.h"
#include "tests/PlayUser.h"

namespace forms {
namespace {

// One page of the tab control holds labels, edits, a group box with check and radio buttons, and a
// combo box, with disabled versions of several of them. The third page is disabled too, so the tab
// strip shows each state.
const char* kInputs = R"FRM(Begin Form frmInputs
   Caption = "Input controls"
   BorderStyle = 3
   ClientWidth = 8400
   ClientHeight = 4680
   Begin XtremeSuiteControls.TabControl tabEdit
      Left = 120
      Top = 120
      Width = 5400
      Height = 4380
      TabIndex = 0
      Begin XtremeSuiteControls.TabControlPage page(0)
         Caption = "General"
         Begin VB.Label lblInf(0)
            Caption = "Windows Login:"
            Left = 120
            Top = 180
            Width = 1300
            Height = 255
         End
         Begin XtremeSuiteControls.FlatEdit txtWinUsr
            Text = "jdoe selected"
            Left = 1500
            Top = 120
            Width = 3500
            Height = 315
            TabIndex = 1
         End
         Begin VB.Label lblInf(1)
            Caption = "Password:"
            Left = 120
            Top = 600
            Width = 1300
            Height = 255
         End
         Begin XtremeSuiteControls.FlatEdit txtPWD
            Text = "secret"
            PasswordChar = "*"
            Left = 1500
            Top = 540
            Width = 3500
            Height = 315
            TabIndex = 2
         End
         Begin VB.Label lblInf(2)
            Caption = "Description:"
            Left = 120
            Top = 1020
            Width = 1300
            Height = 255
         End
         Begin XtremeSuiteControls.FlatEdit txtBInf
            Text = "Disabled field"
            Enabled = False
            Left = 1500
            Top = 960
            Width = 3500
            Height = 315
            TabIndex = 3
         End
         Begin XtremeSuiteControls.GroupBox fraRights
            Caption = "Rights"
            Left = 120
            Top = 1440
            Width = 4880
            Height = 1500
            Begin XtremeSuiteControls.CheckBox chkAdmin
               Caption = "Administrator"
               Value = 1
               Left = 180
               Top = 300
               Width = 2200
               Height = 255
               TabIndex = 4
            End
            Begin XtremeSuiteControls.CheckBox chkAktiv
               Caption = "Active (disabled)"
               Value = 1
               Enabled = False
               Left = 180
               Top = 660
               Width = 2200
               Height = 255
               TabIndex = 5
            End
            Begin XtremeSuiteControls.RadioButton optDBTyp(0)
               Caption = "Public"
               Value = True
               Left = 2600
               Top = 300
               Width = 2000
               Height = 255
               TabIndex = 6
            End
            Begin XtremeSuiteControls.RadioButton optDBTyp(1)
               Caption = "Personal"
               Left = 2600
               Top = 660
               Width = 2000
               Height = 255
               TabIndex = 7
            End
            Begin XtremeSuiteControls.RadioButton optDBTyp(2)
               Caption = "Disabled"
               Enabled = False
               Left = 2600
               Top = 1020
               Width = 2000
               Height = 255
               TabIndex = 8
            End
         End
         Begin XtremeSuiteControls.ComboBox cboOwner
            Left = 1500
            Top = 3120
            Width = 3500
            Height = 315
            TabIndex = 9
         End
         Begin VB.Label lblInf(3)
            Caption = "Owner:"
            Left = 120
            Top = 3180
            Width = 1300
            Height = 255
         End
      End
      Begin XtremeSuiteControls.TabControlPage page(1)
         Caption = "Assigned Groups"
      End
      Begin XtremeSuiteControls.TabControlPage page(2)
         Caption = "Disabled"
         Enabled = False
      End
   End
   Begin VB.ListBox lstGrp
      Left = 5640
      Top = 120
      Width = 2640
      Height = 1800
      TabIndex = 10
   End
   Begin XtremeSuiteControls.ComboBox cboDomains
      Style = 2
      Left = 5640
      Top = 2040
      Width = 2640
      Height = 315
      TabIndex = 11
   End
   Begin XtremeSuiteControls.PushButton cmdSaveClose
      Caption = "&OK"
      Default = True
      Left = 5640
      Top = 3480
      Width = 1260
      Height = 375
      TabIndex = 12
   End
   Begin XtremeSuiteControls.PushButton cmdCancel
      Caption = "Cancel"
      Left = 7020
      Top = 3480
      Width = 1260
      Height = 375
      TabIndex = 13
   End
   Begin XtremeSuiteControls.PushButton cmdSave
      Caption = "Apply"
      Enabled = False
      Left = 5640
      Top = 3960
      Width = 1260
      Height = 375
      TabIndex = 14
   End
   Begin XtremeSuiteControls.PushButton cmdMove
      Caption = "&Add"
      Left = 7020
      Top = 3960
      Width = 1260
      Height = 375
      TabIndex = 15
   End
End
)FRM";

class Gallery : public ::testing::Test {
 protected:
  // The gallery draws with the metrics set up by gdi::UsePangoMetrics, not the fixed test metrics
  // the other tests use.
  void SetUp() override { gdi::UsePangoMetrics(); }
  // Unloads every form a gallery test shows, so no window remains for the next render.
  void TearDown() override {
    for (const auto& f : Form::Forms()) f->Unload();
  }
  // Time stands still unless a test advances it, so each render sees the same clock.
  rt::ManualClock clock;
  rt::ScopedClock scopedClock{clock};
};

TEST_F(Gallery, InputControls) {
  auto form = std::make_shared<Form>("frmInputs");
  form->SetDesignText(kInputs);
  form->Show();
  auto tabs = form->Get<TabControl>("tabEdit");
  // The two pictures become the tab icons at 0 and 1.
  tabs->Icons().Add(0, test::GalleryPicture(test::GalleryIcon::UserCard));
  tabs->Icons().Add(1, test::GalleryPicture(test::GalleryIcon::Group));
  auto list = form->Get<ListBox>("lstGrp");
  for (const char* g : {"Administrators", "Accounting", "Sales", "Support", "Development", "Marketing", "Field staff",
                        "Warehouse", "Reception", "Management"}) {
    list->AddItem(g);
  }
  list->SetListIndex(2);
  auto owner = form->Get<ComboBox>("cboOwner");
  for (const char* o : {"Anna Becker (abecker)", "Bert Kuhn (bkuhn)", "Carla Diaz (cdiaz)"}) owner->AddItem(o);
  owner->SetListIndex(1);
  auto domains = form->Get<ComboBox>("cboDomains");
  for (const char* d : {"WORKGROUP", "SALES", "HEADQUARTERS"}) domains->AddItem(d);
  domains->SetListIndex(0);
  auto edit = form->Get<FlatEdit>("txtWinUsr");
  form->SetFocusTo(*edit);
  // "jdoe " is 5 characters, so the 8 characters that follow are "selected" in the focused edit.
  edit->SetSelStart(5);
  edit->SetSelLength(8);
  ASSERT_TRUE(form->RenderToPng(test::GalleryPath("inputs")));

  // The owner list dropped down, the list box focused.
  owner->DropDown();
  ASSERT_TRUE(form->RenderToPng(test::GalleryPath("inputs-dropped")));
  owner->CloseUp();
  form->SetFocusTo(*list);
  // The focus passes the list box and ends on the Cancel button, so the last render shows the
  // focus on a button and the second page selected.
  form->SetFocusTo(*form->Get<CommandButton>("cmdCancel"));
  tabs->SetSelectedItem(1);
  ASSERT_TRUE(form->RenderToPng(test::GalleryPath("inputs-page2")));
}

TEST_F(Gallery, DockingWindow) {
  auto main = std::make_shared<Form>("frmMain");
  main->SetDesignText(test::kDockMain);
  main->Show();
  auto dock = main->Get<DockStudio>("Dock");
  // Each tool is looked up by its key in the docking main form, gets a gallery icon, and Delete is
  // disabled to show that state.
  dock->Tool("Go2Start")->SetIcon(test::GalleryPicture(test::GalleryIcon::Refresh));
  dock->Tool("Refresh")->SetIcon(test::GalleryPicture(test::GalleryIcon::Refresh));
  dock->Tool("AddUser")->SetIcon(test::GalleryPicture(test::GalleryIcon::UserCard));
  dock->Tool("Delete")->SetIcon(test::GalleryPicture(test::GalleryIcon::Delete));
  dock->Tool("Delete")->SetEnabled(false);
  dock->Tool("DBConnect")->SetIcon(test::GalleryPicture(test::GalleryIcon::Server));
  dock->Panel("StatForm")->SetText("User Administration");
  // Two dock views are shown, the start page and then the user view.
  dock->ShowForm(test::NewDockView("frmStart", "Start Page"));
  auto users = test::NewDockView("frmUser", "User Administration");
  dock->ShowForm(users);
  ASSERT_TRUE(main->RenderToPng(test::GalleryPath("docking")));
  // The File menu open, its second entry under the pointer.
  dock->OnAccessKey(U'f');
  test::Key(win::VK_DOWN);
  ASSERT_TRUE(main->RenderToPng(test::GalleryPath("docking-menu")));
  // The first Escape closes the File menu, so the 'o' access key opens its own menu; the Right key
  // then opens the submenu. The two Escapes at the end close the submenu and then the menu.
  test::Key(win::VK_ESCAPE);
  dock->OnAccessKey(U'o');
  test::Key(win::VK_RIGHT);
  ASSERT_TRUE(main->RenderToPng(test::GalleryPath("docking-submenu")));
  test::Key(win::VK_ESCAPE);
  test::Key(win::VK_ESCAPE);
}

// A splitter puts the tree in one pane and a tab control with hidden tabs in the other, whose
// first panel holds the user and group report lists.
const char* kView = R"FRM(Begin Form frmUser
   Caption = "User Administration"
   BorderStyle = 2
   ClientWidth = 9600
   ClientHeight = 4500
   Begin SSSplitter.SSSplitter splTap
      Left = 0
      Top = 0
      Width = 9600
      Height = 4500
      SplitterPosition = 2700
      Pane1Name = "Tree"
      Pane1Control = "treDB"
      Pane2Name = "Details"
      Pane2Control = "tabTab"
      Begin SSActiveTreeView.SSTree treDB
         TabIndex = 0
      End
      Begin ActiveTabs.SSActiveTabs tabTab
         ShowTabs = False
         TabIndex = 1
         Begin ActiveTabs.SSActiveTabPanel pnl(0)
            Begin XtremeReportControl.ReportControl rctUser
               Left = 60
               Top = 60
               Width = 6700
               Height = 2600
               TabIndex = 2
            End
            Begin XtremeReportControl.ReportControl rctGrp
               Left = 60
               Top = 2760
               Width = 6700
               Height = 1500
               TabIndex = 3
            End
         End
      End
   End
   Begin MSComctlLib.ImageListCtrl ImageList
   End
End
)FRM";

TEST_F(Gallery, TreeAndReportLists) {
  auto form = std::make_shared<Form>("frmUser");
  form->SetDesignText(kView);
  form->Show();
  auto images = form->Get<ImageList>("ImageList");
  // Images are numbered from 1 in the order added: Server 1, Folder 2, Open 3, Database 4.
  images->Add("Server", test::GalleryPicture(test::GalleryIcon::Server));
  images->Add("Folder", test::GalleryPicture(test::GalleryIcon::Folder));
  images->Add("Open", test::GalleryPicture(test::GalleryIcon::FolderOpen));
  images->Add("Database", test::GalleryPicture(test::GalleryIcon::Database));
  auto tree = form->Get<TreeView>("treDB");
  tree->SetImageList(images);
  // The empty relative makes "base" a root node, and its image is 1, the server picture.
  tree->Add({}, tvwLast, "base", "Server: QVSERVER", 1);
  // The folder nodes name images 2 and 3, the closed and the open folder.
  tree->Add("base", tvwChild, "N1", "Public Memo Databases", 2, 3);
  tree->Add("base", tvwChild, "N2", "Personal Memo Databases", 2, 3);
  // The three databases become children of N1 with keys "dbSales", "dbSupport" and "dbHandbook",
  // each with image 4.
  for (const char* db : {"Sales", "Support", "Handbook"}) tree->Add("N1", tvwChild, std::string("db") + db, db, 4);
  // Both levels are expanded, so the render shows the databases under N1.
  tree->Node("base")->SetExpanded(true);
  tree->Node("N1")->SetExpanded(true);
  tree->SetSelectedItem(tree->Node("N1").get());

  auto list = form->Get<ReportControl>("rctUser");
  list->Icons().Add(1, test::GalleryPicture(test::GalleryIcon::UserCard));
  list->SetRowBackColor(0xF0FFFF);
  // Column 0 holds the record ID and is hidden, so the visible columns start with Windows Login.
  list->AddColumn(0, "ID", 0, false)->SetVisible(false);
  list->AddColumn(1, "Windows Login", 280, true);
  list->AddColumn(2, "Username", 280, true);
  list->AddColumn(3, "Administrator", 150, true);
  list->AddColumn(4, "Date Created", 95, false);
  const char* users[][3] = {{"mkoch", "Martina Koch", "Yes"},   {"abecker", "Anna Becker", "No"},
                            {"tlang", "Thomas Lang", "No"},     {"cdiaz", "Carla Diaz", "No"},
                            {"jmueller", "Jörg Müller", "Yes"}, {"bkuhn", "Bert Kuhn", "No"}};
  int day = 1;
  for (const auto& u : users) {
    auto record = list->AddRecord();
    // Each record takes the running day as its ID text, and the same day of March 2024 as its
    // creation date.
    record->AddItem(std::to_string(day));
    // Only the login cell gets an icon, the picture added to the list's icons at 1.
    record->AddItem(u[0]).SetIcon(1);
    record->AddItem(u[1]);
    record->AddItem(u[2]);
    record->AddItem(rt::DateSerial(2024, 3, day++));
  }
  // The rows are sorted by Windows Login, and Populate is called after the records and the sort
  // column are set.
  list->AddSortColumn(list->Column(1));
  list->Populate();
  list->SetFocusedRow(2);
  form->SetFocusTo(*list);
  auto groups = form->Get<ReportControl>("rctGrp");
  groups->AddColumn(0, "Group name", 300, true);
  groups->AddColumn(1, "Description", 450, true);
  // The group list gets columns but no records, so it shows this text.
  groups->SetNoItemsText("In this view, there are no entries.");
  groups->Populate();
  ASSERT_TRUE(form->RenderToPng(test::GalleryPath("tree-report")));
  // The same form is rendered again with the focus on the tree instead of the user list.
  form->SetFocusTo(*tree);
  ASSERT_TRUE(form->RenderToPng(test::GalleryPath("tree-focused")));
}

TEST_F(Gallery, FileDialogs) {
  namespace fs = std::filesystem;
  // The temporary folder gets two nested folder paths and three files, two of them .cfg files, for
  // the dialogs to show.
  const rt::TemporaryFolder made("qv-gallery-files-");
  const fs::path root = made.Folder();
  fs::create_directories(root / "Archive" / "2024");
  fs::create_directories(root / "Updates" / "res");
  for (const char* f : {"QVClient.cfg", "Branch office.cfg", "notes.txt"}) std::ofstream(root / f) << "data";
  BROWSEINFO info;
  info.title = "Please select the directory:";
  // The folder dialog opens at the deepest folder, Archive\2024.
  info.initialFolder = (root / "Archive" / "2024").string();
  auto folders = std::make_shared<FolderDialog>(info);
  folders->Show();
  ASSERT_TRUE(folders->RenderToPng(test::GalleryPath("folder-dialog")));
  // Each dialog is unloaded after its render, before the next one is shown.
  folders->Unload();
  OPENFILENAME ofn;
  // notes.txt sits beside the two .cfg files, so the *.cfg filter has a file to leave out.
  ofn.lpstrFilter = "*.cfg";
  ofn.lpstrFile = "QVClient.cfg";
  ofn.lpstrInitialDir = root.string();
  ofn.lpstrTitle = "Save Client Configuration File";
  auto save = std::make_shared<SaveFileDialog>(ofn);
  save->Show();
  ASSERT_TRUE(save->RenderToPng(test::GalleryPath("save-dialog")));
  save->Unload();
}

}  // namespace
}  // namespace forms
