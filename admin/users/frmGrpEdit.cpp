/*
 * Edits one user group in dbo.Gruppen and which users belong to it in dbo.Benutzer_Gruppen, or
 * creates a new group when Init gets an empty ID. Form_Load lists every user as a candidate,
 * active or not, with an icon telling which; ReadRecord fills the fields and, through FillUsrList,
 * the assigned users. Save writes the group and rewrites its user links in one transaction, then,
 * for a new group, takes the generated ID so later saves update the same row.
 */
#include "users/frmGrpEdit.h"

#include "core/CreateGUID.h"
#include "core/ErrorReport.h"
#include "core/SessionState.h"
#include "core/ShowMsgEx.h"
#include "forms/controls/FlatEdit.h"
#include "main/frmMDI.h"
#include "runtime/DataFolder.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"
#include "users/MainWindowLink.h"
#include "users/ViewHelpers.h"
#include "users/frmUser.h"

namespace qvadmin {

namespace {

constexpr int32_t kFrmGrpEditHelpContext = 1060;

// 1 for an active user; an inactive one or a Null Aktiv gives 2, matching the two pictures handed
// to Setup.
int32_t UserIcon(const rt::Variant& active) { return !active.IsNull() && active.ToBool() ? 1 : 2; }

}  // namespace

frmGrpEdit::frmGrpEdit()
    : PropertiesDialog("frmGrpEdit", rt::DataFile("qvadmin/frmGrpEdit.frm"), kFrmGrpEditHelpContext, "txtBez",
                       "Properties"),
      m_users(*this, "rctUsr", "cmdMove", "MoveEntry"),
      m_loaded({"Bez", "GInf"}) {
  m_users.Connect([this] { FillUsrList(); });
  OnControlEvent("txtBez", "Change", [this](int16_t, com::Args&) { NameChanged(); });
}

std::shared_ptr<frmGrpEdit> frmGrpEdit::Default() {
  static const std::shared_ptr<frmGrpEdit> instance = std::make_shared<frmGrpEdit>();
  return instance;
}

void frmGrpEdit::Form_Load() {
  SetSaved(false);
  PrepareLook("UserGrp|UserCard");
  // The candidate list is rebuilt on each load, so users added meanwhile appear.
  m_users.Candidates().clear();
  for (ado::Recordset rs = MainConnection().Execute("SELECT ID,WinUsr,Aktiv FROM dbo.Benutzer"); !rs.Eof();
       rs.MoveNext()) {
    m_users.Candidates().push_back(
        {ItemText(rs.Fields(0).Value()), ItemText(rs.Fields(1).Value()), UserIcon(rs.Fields(2).Value())});
  }
  // Candidates are checked with the same kUserStillThere query frmDBEdit uses for owners.
  m_users.SetCandidateCheck(kUserStillThere, "user");
  m_users.Setup("Users", {frmMDI::Default()->ListPicture(1), frmMDI::Default()->ListPicture(2)}, "All users assigned!",
                "No users assigned!");
}

void frmGrpEdit::FillUsrList() {
  m_users.Fill(
      [&] {
        std::vector<AssignmentEntry> rows;
        // A new group has no ID and so no links; no query runs.
        if (m_editId.empty()) return rows;
        ado::Recordset rs = MainConnection().Execute(
            "SELECT Benutzer_Gruppen.UserID, Benutzer.WinUsr, Benutzer.Aktiv FROM dbo.Benutzer_Gruppen INNER JOIN "
            "dbo.Benutzer ON Benutzer_Gruppen.UserID=Benutzer.ID WHERE (Benutzer_Gruppen.GrpID=?)",
            {rt::Variant(m_editId)});
        for (; !rs.Eof(); rs.MoveNext()) {
          rows.push_back(
              {ItemText(rs.Fields(0).Value()), ItemText(rs.Fields(1).Value()), UserIcon(rs.Fields(2).Value())});
        }
        return rows;
      },
      "FillUsrList");
}

void frmGrpEdit::Init(const std::string& ID) {
  m_editId = ID;
  ReadAndShow();
}

void frmGrpEdit::ReadRecord(bool) {
  // A new group's user list counts as changed from the start; a stored group's as unchanged.
  m_users.SetDirty(m_editId.empty());
  auto name = Get<forms::FlatEdit>("txtBez");
  auto description = Get<forms::FlatEdit>("txtGInf");
  Control("imgNew")->SetVisible(m_editId.empty());
  if (m_editId.empty()) {
    SetCaption("Add User Group");
    name->SetText("");
    description->SetText("");
    // A new group has no stored values to check against at save.
    m_loaded.Forget();
  } else {
    ado::Recordset rs =
        MainConnection().Execute("SELECT Bez,GInf FROM dbo.Gruppen WHERE ID=?", {rt::Variant(m_editId)});
    if (rs.Eof()) rt::Raise(ado::errRowDeleted, "frmGrpEdit", "The data record was deleted in the meantime!");
    name->SetText(ItemText(rs("Bez").Value()));
    description->SetText(ItemText(rs("GInf").Value()));
    SetCaption(PropertiesCaption(ItemText(rs("Bez").Value())));
    m_loaded.Keep(rs);
  }
  NameChanged();
  FillUsrList();
}

void frmGrpEdit::NameChanged() {
  const bool filled = !rt::Trim(Get<forms::FlatEdit>("txtBez")->Text()).empty();
  Control("cmdSave")->SetEnabled(filled);
  Control("cmdSaveClose")->SetEnabled(filled);
}

bool frmGrpEdit::Save() {
  const bool isNew = m_editId.empty();
  // A new group's GUID is made before the transaction; if the save fails, m_editId stays empty and
  // the next save makes a new one.
  const std::string id = isNew ? CreateGUID() : m_editId;
  LoadedRecord stored = m_loaded;
  const bool ok = rt::OnErrorGoTo(
      [&] {
        RunInTransaction(MainConnection(), [&] {
          ado::Recordset rs;
          if (isNew) {
            // WHERE 1=2 opens an empty, updatable recordset to add the row to.
            rs.Open("SELECT ID,Bez,GInf FROM dbo.Gruppen WHERE 1=2", MainConnection(), ado::adOpenKeyset,
                    ado::adLockOptimistic);
            rs.AddNew();
            rs("ID") = rt::Variant(id);
          } else {
            rs.Open("SELECT ID,Bez,GInf FROM dbo.Gruppen WHERE ID=?", MainConnection(), ado::adOpenKeyset,
                    ado::adLockOptimistic, {rt::Variant(id)});
            // Only an existing row is checked against the loaded values.
            m_loaded.Check(rs, Name());
          }
          // The title and description are stored trimmed, an empty description as Null.
          rs("Bez") = rt::Variant(rt::Trim(Get<forms::FlatEdit>("txtBez")->Text()));
          const std::string description = rt::Trim(Get<forms::FlatEdit>("txtGInf")->Text());
          rs("GInf") = description.empty() ? rt::Variant::Null() : rt::Variant(description);
          rs.Update();
          stored.Keep(rs);
          rs.Close();
          // A new group has no links to read, so the select is empty.
          m_users.WriteLinks(isNew ? "" : "SELECT UserID FROM dbo.Benutzer_Gruppen WHERE GrpID=?",
                             "DELETE FROM dbo.Benutzer_Gruppen WHERE GrpID=?",
                             "INSERT INTO dbo.Benutzer_Gruppen (GrpID,UserID) VALUES(?,?)", rt::Variant(id));
        });
        m_loaded = stored;
        m_users.MarkStored();
        if (isNew) {
          // From here on the dialog edits the stored group, so a second save updates it instead of
          // adding another.
          m_editId = id;
          Control("imgNew")->SetVisible(false);
          SetCaption(PropertiesCaption(Get<forms::FlatEdit>("txtBez")->Text()));
        }
      },
      [&](const rt::Error& e) {
        // A save conflict gets its own message from TellSaveConflict; any other error goes to the
        // error report.
        if (!TellSaveConflict(e)) ErrorReport("Group data");
      });
  rt::Err().Clear();
  SetSaved(true);
  return ok;
}

void frmGrpEdit::RefreshView() { RefreshUserView(m_editId, true); }

}  // namespace qvadmin
