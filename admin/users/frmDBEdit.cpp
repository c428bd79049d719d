/*
 * Edits one row of dbo.DBList and its group links in dbo.DBList_Gruppen. Init stores the ID and
 * hands over to ReadAndShow. ReadRecord, the dialog's read step, fills the owner list with
 * OwnerEntry strings, reads the row, keeps its loaded values in m_loaded and sets the type, which
 * TypeChosen turns into an enabled or disabled owner box. Edits to the title and passwords run
 * FieldsChanged, which gates both Save buttons. Save checks the text first, then in one
 * transaction checks the row against m_loaded, writes it and rewrites the group links, adopting
 * the new snapshot only after the transaction.
 */
#include "users/frmDBEdit.h"

#include <utility>

#include "core/ErrorReport.h"
#include "core/ScrambleKeys.h"
#include "core/Scrambler.h"
#include "core/SessionState.h"
#include "core/ShowMsgEx.h"
#include "core/StorableText.h"
#include "core/TextHelpers.h"
#include "forms/Label.h"
#include "forms/controls/ComboBox.h"
#include "forms/controls/FlatEdit.h"
#include "forms/controls/OptionButton.h"
#include "main/CreationTimes.h"
#include "main/frmMDI.h"
#include "runtime/DataFolder.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"
#include "users/MainWindowLink.h"
#include "users/ViewHelpers.h"
#include "users/frmDBPflege.h"

namespace qvadmin {

namespace {

constexpr int32_t kFrmDBEditHelpContext = 1080;
// Blanks between an owner's display text and "|ID"; OwnerEntryID trims them off again, so their
// count never changes the ID read back.
constexpr size_t kOwnerBlanks = 99;
// Back colour of the owner box while the database is public and the box is disabled; see
// TypeChosen.
constexpr uint32_t kDisabledBack = 0xF1F1F1;

}  // namespace

bool OwnerShowsLogin(const std::string& login, const std::string& fullname) {
  // Example: login "admin" with full name "Administrator" gives true; a full name of "admin", or
  // an empty one, gives false.
  return !fullname.empty() && !login.empty() && fullname != login;
}

std::string OwnerEntry(const std::string& id, const std::string& login, const std::string& fullname, size_t blanks) {
  const std::string display =
      OwnerShowsLogin(login, fullname) ? fullname + " (" + login + ")" : (fullname.empty() ? login : fullname);
  // With id "5", login "admin", full name "Administrator" and 2 blanks: "Administrator (admin)
  // |5"; with no full name it is "admin  |5".
  return display + std::string(blanks, ' ') + "|" + id;
}

std::string OwnerEntryID(const std::string& entry) { return rt::Trim(GetToken(entry, 2, "|")); }

void CheckOwnerStillThere(const std::string& entry) {
  // An empty result from kUserStillThere for the entry's ID means the user row is gone; the
  // message names field 1 with its padding blanks trimmed.
  if (MainConnection().Execute(kUserStillThere, {rt::Variant(OwnerEntryID(entry))}).Eof()) {
    RaiseAssignedDeletedMeanwhile("user", rt::Trim(GetToken(entry, 1, "|")));
  }
}

frmDBEdit::frmDBEdit()
    : PropertiesDialog("frmDBEdit", rt::DataFile("qvadmin/frmDBEdit.frm"), kFrmDBEditHelpContext, "txtBez",
                       "Properties"),
      m_groups(*this, "rctGrp", "cmdMove", "MoveEntry"),
      m_loaded({"Bez", "MInf", "OwnerID", "PWD", "Privat"}) {
  // FillGrpList is handed to m_groups as its way to read the assigned groups.
  m_groups.Connect([this] { FillGrpList(); });
  // The title and both password boxes feed FieldsChanged, which gates saving.
  for (const char* field : {"txtBez", "txtPWD", "txtPWDWdh"}) {
    OnControlEvent(field, "Change", [this](int16_t, com::Args&) { FieldsChanged(); });
  }
  // The option index is the type: 0 public, 1 personal, as ReadRecord sets it and Save reads it.
  OnControlEvent("optDBTyp", "Click", [this](int16_t i, com::Args&) { TypeChosen(i); });
}

std::shared_ptr<frmDBEdit> frmDBEdit::Default() {
  // One instance per process, built on the first call.
  static const std::shared_ptr<frmDBEdit> instance = std::make_shared<frmDBEdit>();
  return instance;
}

void frmDBEdit::Form_Load() {
  SetSaved(false);
  PrepareLook("DBEdit|UserGrp");
  m_groups.LoadGroups();
}

void frmDBEdit::FillGrpList() {
  m_groups.Fill(
      [&] {
        return ReadEntries(
            "SELECT DBList_Gruppen.GrpID, Gruppen.Bez FROM dbo.DBList_Gruppen INNER JOIN dbo.Gruppen ON "
            "DBList_Gruppen.GrpID=Gruppen.ID WHERE DBList_Gruppen.DBListID=?",
            {rt::Variant(m_editId)});
      },
      "FillGrpList");
}

void frmDBEdit::Init(int32_t ID) {
  m_editId = ID;
  ReadAndShow();
}

void frmDBEdit::ReadRecord(bool) {
  const int32_t ID = m_editId;
  m_groups.SetDirty(false);
  auto owners = Get<forms::ComboBox>("cboOwner");
  owners->Clear();
  owners->SetTag("");
  // The active users, the administrator who is logged in, and the
  // stored owner whatever its state, so that a save keeps it.
  ado::Recordset users = MainConnection().Execute(
      "SELECT ID,WinUsr,Fullname FROM dbo.Benutzer WHERE Aktiv OR ID=? OR ID=(SELECT OwnerID FROM dbo.DBList WHERE "
      "ID=?) ORDER BY WinUsr",
      {rt::Variant(CurrentUserID.empty() ? rt::Variant::Null() : rt::Variant(CurrentUserID)), rt::Variant(ID)});
  for (; !users.Eof(); users.MoveNext()) {
    owners->AddItem(
        OwnerEntry(ItemText(users(0).Value()), ItemText(users(1).Value()), ItemText(users(2).Value()), kOwnerBlanks));
  }
  ado::Recordset rs = MainConnection().Execute("SELECT Bez,MInf,OwnerID,PWD,Privat,Created FROM dbo.DBList WHERE ID=?",
                                               {rt::Variant(ID)});
  // A row deleted since the list was read ends the read with errRowDeleted before any of its
  // fields is shown.
  if (rs.Eof()) rt::Raise(ado::errRowDeleted, "frmDBEdit", "The data record was deleted in the meantime!");
  const std::string title = ItemText(rs("Bez").Value());
  SetCaption(PropertiesCaption(title));
  const rt::Variant created = LocalCreationTime(rs("Created").Value());
  Get<forms::Label>("lblCreated")->SetCaption(created.IsNull() ? "" : LongDateText(created.ToDate()));
  Get<forms::FlatEdit>("txtBez")->SetText(title);
  Get<forms::FlatEdit>("txtMInf")->SetText(ItemText(rs("MInf").Value()));
  // Both password boxes get the same unscrambled text, so they match and FieldsChanged keeps Save
  // enabled when the title is set.
  const std::string password = UnscrambleText(ItemText(rs("PWD").Value()), kMemoPasswordKey);
  Get<forms::FlatEdit>("txtPWD")->SetText(password);
  Get<forms::FlatEdit>("txtPWDWdh")->SetText(password);

  const std::string owner = ItemText(rs("OwnerID").Value());
  int32_t chosen = -1;
  int32_t current = -1;
  // One pass finds the stored owner's entry and the logged-in user's; an empty OwnerID matches
  // nothing.
  for (int32_t i = 0; i < owners->ListCount(); ++i) {
    const std::string entry = OwnerEntryID(owners->List(i));
    if (!owner.empty() && entry == owner) chosen = i;
    if (entry == CurrentUserID) current = i;
  }
  if (!owner.empty() && chosen < 0) {
    // The owner's user record is gone: the entry keeps the stored ID.
    owners->AddItem(OwnerEntry(owner, "", "<unknown user>", kOwnerBlanks));
    chosen = owners->ListCount() - 1;
  }
  // Without a stored owner the logged-in user is selected, or nothing when that user isn't listed
  // (current stays -1).
  owners->SetListIndex(chosen >= 0 ? chosen : current);
  const bool personal = !rs("Privat").Value().IsNull() && rs("Privat").Value().ToBool();
  // The loaded values are kept before Close; Save checks the row against them with m_loaded.Check.
  m_loaded.Keep(rs);
  rs.Close();
  Get<forms::OptionButton>("optDBTyp", personal ? 1 : 0)->SetValue(true);
  // TypeChosen is called directly so the owner box's enabled state and colour follow the stored
  // type.
  TypeChosen(personal ? 1 : 0);
  FieldsChanged();
  FillGrpList();
}

void frmDBEdit::FieldsChanged() {
  const std::string title = Get<forms::FlatEdit>("txtBez")->Text();
  const bool ready =
      !rt::Trim(title).empty() && Get<forms::FlatEdit>("txtPWD")->Text() == Get<forms::FlatEdit>("txtPWDWdh")->Text();
  Control("cmdSave")->SetEnabled(ready);
  Control("cmdSaveClose")->SetEnabled(ready);
  SetCaption(PropertiesCaption(title));
}

void frmDBEdit::TypeChosen(int16_t index) {
  rt::ResumeNext([&] {
    auto owners = Get<forms::ComboBox>("cboOwner");
    // The shown owner goes into the tag before a switch to public clears the selection; public
    // shows no text, so the tag is kept then. Example: personal with entry X, click public: tag X,
    // no selection; click personal again: X is shown again.
    if (!owners->Text().empty()) owners->SetTag(owners->Text());
    if (index == 1) {
      if (!owners->Tag().empty()) owners->SetText(owners->Tag());
    } else {
      owners->SetListIndex(-1);
    }
    owners->SetBackColor(index == 0 ? kDisabledBack : Get<forms::FlatEdit>("txtBez")->BackColor());
    owners->SetEnabled(index == 1);
    SetFocusTo(*Control("tabEdit"));
  });
  // Errors from these control calls are skipped and cleared, so a type switch never stops the
  // dialog.
  rt::Err().Clear();
}

bool frmDBEdit::Save() {
  // Changes go to a copy; m_loaded takes it only after the transaction, so a failed save keeps the
  // snapshot of the last read or save.
  LoadedRecord stored = m_loaded;
  bool refused = false;
  const bool ok = rt::OnErrorGoTo(
      [&] {
        // Bytes the server cannot store would fail the whole row: named
        // here, with its field, before anything is written.
        for (const auto& [box, field] : {std::pair{"txtBez", "Title"}, std::pair{"txtMInf", "Description"}}) {
          if (!CheckStorableText(Get<forms::FlatEdit>(box)->Text(), field, "Nothing was saved.")) {
            // The body returns normally here, so refused carries the failure out of Save; nothing
            // was written.
            refused = true;
            return;
          }
        }
        const std::string password = Get<forms::FlatEdit>("txtPWD")->Text();
        if (!CheckScramblable(password, "password")) {
          refused = true;
          return;
        }
        RunInTransaction(MainConnection(), [&] {
          ado::Recordset rs;
          rs.Open("SELECT ID,Bez,MInf,OwnerID,PWD,Privat FROM dbo.DBList WHERE ID=?", MainConnection(),
                  ado::adOpenKeyset, ado::adLockOptimistic, {rt::Variant(m_editId)});
          // The check runs on the row as stored, before any of its fields is changed.
          m_loaded.Check(rs, Name());
          rs("Bez") = rt::Variant(Get<forms::FlatEdit>("txtBez")->Text());
          const bool personal = Get<forms::OptionButton>("optDBTyp", 1)->Value();
          rs("Privat") = rt::Variant(personal);
          const std::string owner = Get<forms::ComboBox>("cboOwner")->Text();
          // A database switched to another owner gets one who still exists.
          if (personal && OwnerEntryID(owner) != ItemText(rs("OwnerID").Value())) CheckOwnerStillThere(owner);
          // A public database stores no owner; a personal one stores the ID of the chosen entry.
          rs("OwnerID") = personal ? rt::Variant(OwnerEntryID(owner)) : rt::Variant::Null();
          rs("PWD") = rt::Variant(ScrambleText(password, kMemoPasswordKey));
          const std::string description = Get<forms::FlatEdit>("txtMInf")->Text();
          // An empty description is stored as Null; the title is stored as typed, untrimmed.
          rs("MInf") = description.empty() ? rt::Variant::Null() : rt::Variant(description);
          rs.Update();
          stored.Keep(rs);
          rs.Close();
          // The group links are rewritten inside the same transaction as the row's update.
          m_groups.WriteLinks("SELECT GrpID FROM dbo.DBList_Gruppen WHERE DBListID=?",
                              "DELETE FROM dbo.DBList_Gruppen WHERE DBListID=?",
                              "INSERT INTO dbo.DBList_Gruppen (DBListID,GrpID) VALUES(?,?)", rt::Variant(m_editId));
        });
        m_loaded = stored;
        m_groups.MarkStored();
      },
      [&](const rt::Error& e) {
        // A save conflict gets its own message from TellSaveConflict; any other error goes to the
        // error report.
        if (!TellSaveConflict(e)) ErrorReport("Save Properties");
      });
  rt::Err().Clear();
  SetSaved(true);
  return ok && !refused;
}

// The databases view re-reads its list with this database selected.
void frmDBEdit::RefreshView() { RefreshDatabaseView(m_editId); }

}  // namespace qvadmin
