/*
 * Imports Windows domain accounts as users. The account lists hold a chosen domain's users
 * (Available) and the accounts reserved for import (Assigned). The group lists hold the groups
 * that each imported user gets, preset from the default user's groups. Form_Load reads the groups
 * and domains, and choosing a domain or pressing cmdMove(2) reloads its accounts. ImportUsers
 * hands the reserved accounts and assigned groups to AccountWriter while a progress bar runs with
 * every control disabled except Cancel. Closing the form refreshes the user view when it was
 * opened from there and an import ran.
 */
#include "users/frmAddWinUsr.h"

#include <algorithm>
#include <utility>

#include "core/AdminForms.h"
#include "core/AppStyle.h"
#include "core/CoreMessage.h"
#include "core/CurrentUser.h"
#include "core/ErrorReport.h"
#include "core/FormSettings.h"
#include "core/HelpSystem.h"
#include "core/SessionState.h"
#include "core/ShowMsgEx.h"
#include "forms/Image.h"
#include "forms/Label.h"
#include "forms/containers/TabControl.h"
#include "forms/containers/TabPage.h"
#include "forms/controls/ComboBox.h"
#include "forms/controls/FlatEdit.h"
#include "forms/lists/ListBox.h"
#include "main/frmMDI.h"
#include "runtime/DataFolder.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"
#include "users/AccountDirectory.h"
#include "users/AccountWriter.h"
#include "users/LoadedRecord.h"
#include "users/MainWindowLink.h"
#include "users/PropertiesDialog.h"
#include "users/ViewHelpers.h"
#include "users/frmUser.h"
#include "win/MessageQueue.h"

namespace qvadmin {

namespace {

constexpr int32_t kFrmAddWinUsrHelpContext = 1100;
constexpr int16_t kKeyReturn = 13;

// A column of width 0 is hidden. The sort is always by column 0, which in the group lists is the
// hidden ID column.
void SetupList(forms::ReportControl& list, const std::vector<std::pair<std::string, int32_t>>& columns,
               const std::string& empty) {
  for (size_t i = 0; i < columns.size(); ++i) {
    auto column = list.AddColumn(static_cast<int32_t>(i), columns[i].first, columns[i].second, true);
    if (columns[i].second == 0) column->SetVisible(false);
  }
  list.SetRowBackColor(kListBackColor);
  list.SetNoItemsText(empty);
  list.ClearSortOrder();
  list.AddSortColumn(list.Column(0));
}

// The default user's group gets icon 1 and every other group icon 2.
int32_t GroupIcon(const std::string& id) { return id == kDefaultUserID ? 1 : 2; }

// The registration hands out the single shared instance from Default.
const AdminFormRegistration registeredFrmAddWinUsr{"frmAddWinUsr", [] { return frmAddWinUsr::Default(); }};

}  // namespace

frmAddWinUsr::frmAddWinUsr()
    : Form("frmAddWinUsr"),
      m_accounts(*this, "rctUsr", "cmdMove", "MoveEntry"),
      m_groups(*this, "rctGrp", "cmdMoveGrp", "MoveEntry-Group") {
  SetDesignFile(rt::DataFile("qvadmin/frmAddWinUsr.frm"));
  SetHelpContextID(kFrmAddWinUsrHelpContext);
  // Through Connect, button cmdMove(2) reloads the current domain.
  m_accounts.Connect([this] { LoadDomain(); });
  m_accounts.OnMoved([this](int16_t side) {
    // After a move, both detail tabs return to their first page and focus goes to the list the
    // rows came from. Import is enabled only while rows are reserved.
    for (int16_t s = 0; s <= 1; ++s) Get<forms::TabControl>("tabInf", s)->SetSelectedItem(0);
    rt::ResumeNext([&] { SetFocusTo(m_accounts.List(side)); });
    rt::Err().Clear();
    AccountSelectionChanged(side);
    Control("cmdAction", 0)->SetEnabled(m_accounts.List(1).RecordCount() > 0);
  });
  m_groups.Connect();
  OnControlEvent("rctUsr", "SelectionChanged", [this](int16_t i, com::Args&) { AccountSelectionChanged(i); });
  OnControlEvent("rctUsr", "KeyDown", [this](int16_t i, com::Args& args) {
    // Enter opens the details page only with exactly one row selected. The page change then
    // triggers ShowDetails.
    if (args[0].ToLong() != kKeyReturn || m_accounts.List(i).SelectedRows().size() != 1) return;
    rt::ResumeNext([&] { Get<forms::TabControl>("tabInf", i)->SetSelectedItem(1); });
    rt::Err().Clear();
  });
  OnControlEvent("tabInf", "SelectedChanged", [this](int16_t i, com::Args& args) {
    if (args[0].ToLong() == 1) ShowDetails(i);
  });
  OnControlEvent("tabInf", "TabClick", [this](int16_t i, com::Args& args) {
    rt::ResumeNext([&] {
      const int32_t page = args[0].ToLong();
      if (page == 0) SetFocusTo(m_accounts.List(i));
      if (page == 1) SetFocusTo(*Control("txtUsr", i));
    });
    rt::Err().Clear();
  });
  OnControlEvent("txtFilter", "Change", [this](int16_t, com::Args&) {
    auto filter = Control("txtFilter");
    // The filter applies only to the Available list. LoadDomain disables the field before clearing
    // it, so that clearing does not repopulate mid-load.
    m_accounts.List(0).SetFilterText(Get<forms::FlatEdit>("txtFilter")->Text());
    if (filter->Enabled()) m_accounts.List(0).Populate();
  });
  OnControlEvent("cboDomains", "Click", [this](int16_t, com::Args&) { LoadDomain(); });
  OnControlEvent("cmdAction", "Click", [this](int16_t i, com::Args&) {
    // Index 0 imports and index 1 cancels a running import or else closes. Any other index opens
    // help.
    if (i == 0) {
      const bool complete = ImportUsers();
      // The window closes after a complete import, or after any import that a close request
      // interrupted. std::exchange also resets that request.
      if (complete || std::exchange(m_closeRequested, false)) Unload();
    } else if (m_importing && i == 1) {
      m_cancelRequested = true;
    } else if (i == 1) {
      Unload();
    } else {
      ShowHelp(HelpContextID(), "Main");
    }
  });
}

std::shared_ptr<frmAddWinUsr> frmAddWinUsr::Default() {
  // One instance is created on the first call and kept for later showings, so state like
  // m_usersImported must be reset in Form_Load.
  static const std::shared_ptr<frmAddWinUsr> instance = std::make_shared<frmAddWinUsr>();
  return instance;
}

void frmAddWinUsr::ShowImport() { Show(forms::vbModal, DialogOwner()); }

void frmAddWinUsr::SetPagesEnabled(bool enabled) {
  for (int16_t side = 0; side <= 1; ++side) {
    // Only the tab pages of both detail tab controls change.
    for (const auto& page : Get<forms::TabControl>("tabInf", side)->Pages()) page->SetEnabled(enabled);
  }
}

void frmAddWinUsr::Form_Load() {
  ApplyStyle(this, 0);
  RestoreFormPlacement(*this, true, false);
  RegisterTabs(*Get<forms::TabControl>("tabInf", 0), "");
  RegisterTabs(*Get<forms::TabControl>("tabInf", 1), "UserGrp");
  SetPagesEnabled(false);
  m_fromUserView = ActiveViewName() == "frmUser";
  // The refresh on close should reflect only this showing's imports.
  m_usersImported = false;
  m_groups.Candidates().clear();
  // Every group becomes a candidate in the order the query returns it.
  for (ado::Recordset rs = MainConnection().Execute("SELECT ID,Bez FROM dbo.Gruppen"); !rs.Eof(); rs.MoveNext()) {
    const std::string id = ItemText(rs(0).Value());
    m_groups.Candidates().push_back({id, ItemText(rs(1).Value()), GroupIcon(id)});
  }
  // This check is what CheckAssignedEntries runs during the import.
  m_groups.SetCandidateCheck(kGroupStillThere, "group");
  for (int16_t i = 0; i <= 1; ++i) {
    SetupList(m_accounts.List(i), {{"Login", 80}, {"Username", 120}}, "No users to show in this view.");
    SetupList(m_groups.List(i), {{"ID", 0}, {i == 0 ? "Available:" : "Assigned:", 120}}, "No group.");
    for (int32_t icon = 1; icon <= 2; ++icon) m_groups.List(i).Icons().Add(icon, frmMDI::Default()->ListPicture(3));
  }
  for (int16_t i = 0; i <= 1; ++i) Get<forms::Image>("imgGrp", i)->SetPicture(frmMDI::Default()->ListPicture(3));
  auto domains = Get<forms::ComboBox>("cboDomains");
  domains->Clear();
  // A failed domain listing is reported and leaves the combo box empty. The form still loads.
  rt::OnErrorGoTo(
      [&] {
        for (const std::string& name : Directory().Domains()) domains->AddItem(name);
      },
      [](const rt::Error&) { ErrorReport("Windows domains"); });
  rt::Err().Clear();
  Control("txtFilter")->SetEnabled(false);
  // No domain is loaded yet, so all three move buttons stay off until LoadDomain enables
  // cmdMove(2).
  for (int16_t i = 0; i <= 2; ++i) Control("cmdMove", i)->SetEnabled(false);
  FillGrpList();
}

void frmAddWinUsr::FillGrpList() {
  // The groups preset as assigned are those linked to the default user in Benutzer_Gruppen.
  m_groups.Fill(
      [] {
        std::vector<AssignmentEntry> rows;
        ado::Recordset rs = MainConnection().Execute(
            "SELECT Benutzer_Gruppen.GrpID, Gruppen.Bez FROM dbo.Benutzer_Gruppen INNER JOIN dbo.Gruppen ON "
            "Benutzer_Gruppen.GrpID=Gruppen.ID WHERE (Benutzer_Gruppen.UserID=?)",
            {rt::Variant(kDefaultUserID)});
        for (; !rs.Eof(); rs.MoveNext()) {
          const std::string id = ItemText(rs(0).Value());
          rows.push_back({id, ItemText(rs(1).Value()), GroupIcon(id)});
        }
        return rows;
      },
      "FillGrpList");
}

void frmAddWinUsr::LoadDomain() {
  SetHourglass(true);
  // DoEvents lets the hourglass show before the directory is queried.
  win::DoEvents();
  const std::string domain = Get<forms::ComboBox>("cboDomains")->Text();
  auto filter = Get<forms::FlatEdit>("txtFilter");
  filter->SetEnabled(false);
  filter->SetText("");
  // Both account lists are emptied, so accounts reserved from the previous domain are dropped as
  // well.
  for (int16_t i = 0; i <= 1; ++i) {
    m_accounts.List(i).DeleteAllRecords();
    Control("cmdMove", i)->SetEnabled(false);
    Get<forms::TabControl>("tabInf", i)->Item(1)->SetEnabled(false);
  }
  // When the listing fails partway, the accounts already added stay and are still shown.
  rt::OnErrorGoTo(
      [&] {
        for (const DirectoryAccount& account : Directory().Users(domain)) {
          auto record = m_accounts.List(0).AddRecord();
          record->AddItem(account.name);
          record->AddItem(account.fullname);
        }
      },
      [](const rt::Error&) { ErrorReport("Windows domain"); });
  rt::Err().Clear();
  m_accounts.List(0).SetFilterText("");
  for (int16_t i = 0; i <= 1; ++i) m_accounts.List(i).Populate();
  filter->SetEnabled(true);
  Control("cmdMove", 2)->SetEnabled(true);
  for (int16_t i = 0; i <= 1; ++i) Get<forms::TabControl>("tabInf", i)->Item(0)->SetEnabled(true);
  // The second tab control's page 2 is enabled only when the domain returned at least one account.
  Get<forms::TabControl>("tabInf", 1)->Item(2)->SetEnabled(m_accounts.List(0).RecordCount() > 0);
  // The reserved list is empty now, so there is nothing to import.
  Control("cmdAction", 0)->SetEnabled(false);
  SetHourglass(false);
}

void frmAddWinUsr::AccountSelectionChanged(int16_t side) {
  const size_t selected = m_accounts.List(side).SelectedRows().size();
  // The move button needs any selection, and the details page needs exactly one.
  Control("cmdMove", side)->SetEnabled(selected > 0);
  Get<forms::TabControl>("tabInf", side)->Item(1)->SetEnabled(selected == 1);
}

void frmAddWinUsr::ShowDetails(int16_t side) {
  // An error here, such as no row being selected, is reported rather than raised.
  rt::OnErrorGoTo(
      [&] {
        const auto record = FirstSelectedRecord(m_accounts.List(side));
        const DirectoryAccount account =
            Directory().Account(Get<forms::ComboBox>("cboDomains")->Text(), ItemText(record->Item(0).Value()));
        auto groups = Get<forms::ListBox>("lstGrp", side);
        groups->Clear();
        Get<forms::FlatEdit>("txtUsr", side)->SetText(account.fullname);
        Get<forms::FlatEdit>("txtInfo", side)->SetText(account.description);
        Get<forms::FlatEdit>("txtProfil", side)->SetText(account.profile);
        Get<forms::FlatEdit>("txtLScrpt", side)->SetText(account.loginscript);
        Get<forms::FlatEdit>("txtHome", side)->SetText(account.homeDirDrive + account.homeDirectory);
        for (const std::string& group : account.groups) groups->AddItem(group);
      },
      [](const rt::Error&) { ErrorReport("User Details"); });
  rt::Err().Clear();
}

bool frmAddWinUsr::ImportUsers() {
  // A second Import click, delivered while DoEvents runs, returns false and so does not close the
  // window.
  if (m_importing) return false;
  SetHourglass(true);
  forms::ReportControl& reserved = m_accounts.List(1);
  // From the last reserved account to the first.
  std::vector<std::shared_ptr<forms::ReportRecord>> records;
  std::vector<ImportedAccount> accounts;
  // records[i] and accounts[i] describe the same row, which is what lets writer.Written()[i] and
  // FailedAt index both vectors.
  for (int32_t index = reserved.RecordCount() - 1; index >= 0; --index) {
    records.push_back(reserved.Record(index));
    accounts.push_back({ItemText(records.back()->Item(0).Value()), ItemText(records.back()->Item(1).Value())});
  }
  // The groups go in as the Assigned list holds them at this moment.
  AccountWriter writer(accounts, m_groups.AssignedIDs());
  bool committed = false;
  bool failed = false;
  BeginProgress(accounts.size());
  rt::OnErrorGoTo(
      [&] {
        // A group deleted by another administrator meanwhile is told and
        // taken off the list; the import writes nothing then.
        committed = writer.Run([&] { m_groups.CheckAssignedEntries(); },
                               [&](size_t done) { return ShowProgress(done, accounts.size()); });
      },
      [&](const rt::Error& e) {
        failed = true;
        // Progress ends before any message, so the controls are enabled again while it shows. The
        // second EndProgress call after this handler then does nothing.
        EndProgress();
        if (IsAssignedDeletedMeanwhile(e)) {
          // The deleted group is taken off the Assigned list and is not reported as an error.
          m_groups.DropAssignedGone();
          ShowMsgEx(e.Description() + "\r\rIt was taken off the assigned groups.", vbExclamation, kNotSavedTitle);
          return;
        }
        const std::string label = "Windows User Import: " + std::to_string(e.Line());
        // Without accounts there is no row to name in the report.
        if (accounts.empty()) {
          ErrorReport(label);
          return;
        }
        // The failing index is clamped to the last account. For example, with 3 accounts and
        // FailedAt 5, at is 2, so accounts[at] and records[at] stay in range.
        const size_t at = std::min(writer.FailedAt(), accounts.size() - 1);
        ErrorReport(label, "Windows-User: " + accounts[at].login + "<br>Fullname: " + accounts[at].fullname +
                               "<br>Index: " + std::to_string(records[at]->Index()) + "<br>Akt.: 1<br><br>");
      });
  rt::Err().Clear();
  EndProgress();
  bool complete = committed;
  if (committed) {
    std::vector<int32_t> written;
    for (size_t i = 0; i < records.size(); ++i) {
      // Only the rows the writer wrote are removed, by their list index.
      if (writer.Written()[i]) written.push_back(records[i]->Index());
    }
    reserved.RemoveRecords(written);
    // Rows left unwritten keep the dialog open, so complete becomes false.
    if (reserved.RecordCount() > 0) {
      ShowMsgEx(
          "Some users already exist in the database. Click 'OK' to the\rremaining quantity in the list to view the "
          "reserved users.",
          vbInformation, "User already exists!");
      complete = false;
    }
  }
  reserved.Populate();
  // A cancelled import has not run: it changed nothing to show.
  if (committed || failed) m_usersImported = true;
  // Import stays enabled only while reserved rows remain.
  Control("cmdAction", 0)->SetEnabled(reserved.RecordCount() > 0);
  SetHourglass(false);
  return complete;
}

void frmAddWinUsr::BeginProgress(size_t total) {
  m_importing = true;
  m_cancelRequested = false;
  // m_disabled records exactly the controls disabled here, so EndProgress re-enables only those
  // and leaves controls that were already off as they were.
  m_disabled.clear();
  // Only Cancel acts while the import runs: it stops the import.
  for (const com::ControlPtr& c : Controls()) {
    if (!c->Enabled() || dynamic_cast<forms::Label*>(c.get()) || dynamic_cast<forms::Image*>(c.get())) continue;
    if (c->Name() == "cmdAction" && c->Index() == 1) continue;
    if (c->Name() == "prgImport") continue;
    c->SetEnabled(false);
    m_disabled.push_back(c);
  }
  auto bar = Control("prgImport");
  // The maximum is at least 1, so an import of 0 accounts still gives the bar a maximum of 1.
  bar->Set("MaxValue", rt::Variant(static_cast<int32_t>(std::max<size_t>(1, total))));
  // A bar loaded from the design lays its fill out after a Reset.
  bar->Call("Reset");
  bar->SetVisible(true);
  Control("lblProgress")->SetVisible(true);
}

bool frmAddWinUsr::ShowProgress(size_t done, size_t total) {
  Get<forms::Label>("lblProgress")
      ->SetCaption("Importing users: " + FormatCount(static_cast<int64_t>(done)) + " of " +
                   FormatCount(static_cast<int64_t>(total)));
  Control("prgImport")->Call("UpdateTo", {rt::Variant(static_cast<int32_t>(done))});
  // The window is drawn and the Cancel button answers meanwhile.
  win::DoEvents();
  // This return value is how the writer learns to stop: false once Cancel or a close request set
  // m_cancelRequested.
  return !m_cancelRequested;
}

void frmAddWinUsr::EndProgress() {
  // The guard makes a second call, after the error handler already ended progress, do nothing.
  if (!m_importing) return;
  m_importing = false;
  Control("prgImport")->SetVisible(false);
  Control("lblProgress")->SetVisible(false);
  for (const com::ControlPtr& c : m_disabled) c->SetEnabled(true);
  m_disabled.clear();
}

void frmAddWinUsr::Form_KeyDown(int16_t& keyCode, int16_t) { HelpOnF1(*this, keyCode); }

void frmAddWinUsr::Form_QueryUnload(int16_t& cancel, int16_t) {
  if (m_importing) {
    // Closing the window while the import runs cancels the import; the
    // window closes once it has been rolled back.
    cancel = 1;
    m_cancelRequested = true;
    m_closeRequested = true;
    return;
  }
  // The user view is refreshed only when the dialog was opened from it and an import was either
  // committed or failed.
  if (m_fromUserView && m_usersImported) RefreshUserView("", false);
}

}  // namespace qvadmin
