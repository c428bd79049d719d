/*
 * Edits one user record in a properties dialog. Init takes the record's ID, or an empty ID for a
 * new user, and ReadRecord and ReadUser fill the controls from dbo.Benutzer. A new user is read
 * from the default user's record, so its permissions, administrator flag and groups start as the
 * default user's. m_editId stays empty until a new user's first successful save. Save writes the
 * fields and the group links in one transaction and moves the stored values into m_loaded only
 * after it succeeded.
 */
#include "users/frmUserEdit.h"

#include "core/CreateGUID.h"
#include "core/CurrentUser.h"
#include "core/ErrorReport.h"
#include "core/SessionState.h"
#include "core/ShowMsgEx.h"
#include "forms/CheckBox.h"
#include "forms/Label.h"
#include "forms/controls/FlatEdit.h"
#include "main/CreationTimes.h"
#include "main/frmMDI.h"
#include "runtime/DataFolder.h"
#include "runtime/Date.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"
#include "users/LastLogin.h"
#include "users/MainWindowLink.h"
#include "users/ViewHelpers.h"
#include "users/frmUser.h"

namespace qvadmin {

namespace {

constexpr int32_t kFrmUserEditHelpContext = 1050;

// The display settings of a new user.
const std::vector<std::pair<const char*, rt::Variant>>& NewUserValues() {
  // Built once on first use; Save writes each pair into a new row by field name.
  static const std::vector<std::pair<const char*, rt::Variant>> values{
      {"Setting", rt::Variant("3345")},
      {"ViewMode", rt::Variant(static_cast<int16_t>(3))},
      {"TextWrap", rt::Variant(static_cast<int16_t>(3))},
      {"PageSize", rt::Variant("1200|1200|1200|1200|11906|16837")},
      {"PageSizeCode", rt::Variant("1000|1000|1000|1000|0|0|0")},
      {"PageSizeGrd", rt::Variant("1418|1134|1134|1418|1|0|0|0")},
      {"TableGrid", rt::Variant(true)},
      {"SuchOption", rt::Variant(0)},
      {"PLT", rt::Variant(0)},
  };
  return values;
}

}  // namespace

// True only when mask lies in 0..3 and has bit index set: mask 2 gives false for index 0 and true
// for 1, mask 3 true for both, and 4 or -1 false for both.
bool MaskChecks(int32_t mask, int index) { return mask >= 0 && mask <= 3 && (mask & (1 << index)) != 0; }

frmUserEdit::frmUserEdit()
    : PropertiesDialog("frmUserEdit", rt::DataFile("qvadmin/frmUserEdit.frm"), kFrmUserEditHelpContext, "txtWinUsr",
                       "UserEdit_Init"),
      m_groups(*this, "rctGrp", "cmdMove", "MoveEntry"),
      m_loaded({"WinUsr", "Fullname", "BInf", "Aktiv", "CanInsDB", "CanDelDB", "Admin"}) {
  m_groups.Connect([this] { FillGrpList(); });
  OnControlEvent("txtWinUsr", "Change", [this](int16_t, com::Args&) { LoginChanged(); });
  OnControlEvent("txtFullname", "Change", [this](int16_t, com::Args&) { EnableSave(); });
  for (const char* box : {"chkAktiv", "chkAdmin", "chkCanInsDB", "chkCanDelDB"}) {
    // A click on any of these check boxes moves focus to tabEdit; a failure to set focus is
    // ignored.
    OnControlEvent(box, "Click", [this](int16_t, com::Args&) {
      rt::ResumeNext([&] { SetFocusTo(*Control("tabEdit")); });
      rt::Err().Clear();
    });
  }
}

std::shared_ptr<frmUserEdit> frmUserEdit::Default() {
  static const std::shared_ptr<frmUserEdit> instance = std::make_shared<frmUserEdit>();
  return instance;
}

void frmUserEdit::Form_Load() {
  SetSaved(false);
  // A failing step is reported once and skips the steps after it; Init
  // still reads the record and shows the dialog.
  rt::OnErrorGoTo(
      [&] {
        PrepareLook("UserCard|UserGrp");
        m_groups.LoadGroups();
        // Fills the group lists for the ID set by Init, which is why ReadRecord skips this on a
        // fresh load.
        FillGrpList();
      },
      [&](const rt::Error&) { ErrorReport("Benutzereigenschaft_LD"); });
  // The hourglass is turned off even after a failed step.
  SetHourglass(false);
  rt::Err().Clear();
}

void frmUserEdit::FillGrpList() {
  m_groups.Fill(
      [&] {
        // A new user, with an empty m_editId, gets the default user's groups, which Save then
        // writes as its own.
        return ReadEntries(
            "SELECT Benutzer_Gruppen.GrpID, Gruppen.Bez FROM dbo.Benutzer_Gruppen INNER JOIN dbo.Gruppen ON "
            "Benutzer_Gruppen.GrpID=Gruppen.ID WHERE (Benutzer_Gruppen.UserID=?)",
            {rt::Variant(m_editId.empty() ? std::string(kDefaultUserID) : m_editId)});
      },
      "FillGrpList");
}

void frmUserEdit::Init(const std::string& ID) {
  m_editId = ID;
  ReadAndShow();
}

void frmUserEdit::ReadRecord(bool freshlyLoaded) {
  if (!freshlyLoaded) FillGrpList();  // the load steps filled them for this record
  // A new user is read from the default user's record.
  ReadUser(m_editId.empty() ? std::string(kDefaultUserID) : m_editId);
}

void frmUserEdit::ReadUser(const std::string& recordId) {
  const bool isNew = m_editId.empty();
  auto login = Get<forms::FlatEdit>("txtWinUsr");
  auto fullname = Get<forms::FlatEdit>("txtFullname");
  auto active = Get<forms::CheckBox>("chkAktiv");
  // Enabled again first because the default user's record disables them below and the dialog
  // instance is reused.
  for (auto& control : {com::ControlPtr(login), com::ControlPtr(fullname), com::ControlPtr(active)}) {
    control->SetEnabled(true);
  }
  Get<forms::Label>("lblInf", 0)->SetCaption("Windows Login:");
  Get<forms::Label>("lblInf", 2)->SetCaption("Username:");
  Control("imgNew")->SetVisible(isNew);
  Control("lblInf", 3)->SetVisible(!isNew);
  Control("lblInf", 4)->SetVisible(true);
  // A new user's groups count as changed, so the default user's groups are written on save even if
  // left untouched.
  m_groups.SetDirty(isNew);
  if (isNew) {
    SetCaption("Add User");
    Get<forms::Label>("lblCreated")->SetCaption("");
    Get<forms::Label>("lblLastUse")->SetCaption("");
    login->SetText("");
    fullname->SetText("");
    Get<forms::FlatEdit>("txtBInf")->SetText("");
    // A new user starts active unless the view lists the deactivated users.
    active->SetValue(frmUser::Default()->IsLoaded() && frmUser::Default()->SelectedNodeIndex() == 3 ? 0 : 1);
  }

  ado::Recordset rs = MainConnection().Execute(
      "SELECT WinUsr,Fullname,BInf,Aktiv,CanInsDB,CanDelDB,Admin,Created,PLT FROM dbo.Benutzer WHERE ID=?",
      {rt::Variant(recordId)});
  // The record may have been deleted since the list showed it; the raise leaves the rest of the
  // record unread.
  if (rs.Eof()) rt::Raise(ado::errRowDeleted, "frmUserEdit", "The data record was deleted in the meantime!");
  if (!isNew) {
    SetCaption(PropertiesCaption(ItemText(rs("WinUsr").Value())));
    const rt::Variant created = LocalCreationTime(rs("Created").Value());
    Get<forms::Label>("lblCreated")->SetCaption(created.IsNull() ? std::string() : LongDateText(created.ToDate()));
    login->SetText(ItemText(rs("WinUsr").Value()));
    fullname->SetText(ItemText(rs("Fullname").Value()));
    Get<forms::FlatEdit>("txtBInf")->SetText(ItemText(rs("BInf").Value()));
    active->SetValue(Truth(rs("Aktiv").Value()) ? 1 : 0);
  }
  // Null permission fields read as 0, which leaves both boxes unchecked.
  const int32_t canIns = rs("CanInsDB").Value().IsNull() ? 0 : rs("CanInsDB").Value().ToLong();
  const int32_t canDel = rs("CanDelDB").Value().IsNull() ? 0 : rs("CanDelDB").Value().ToLong();
  for (int16_t i = 0; i <= 1; ++i) {
    Get<forms::CheckBox>("chkCanInsDB", i)->SetValue(MaskChecks(canIns, i) ? 1 : 0);
    Get<forms::CheckBox>("chkCanDelDB", i)->SetValue(MaskChecks(canDel, i) ? 1 : 0);
  }
  Get<forms::CheckBox>("chkAdmin")->SetValue(Truth(rs("Admin").Value()) ? 1 : 0);
  // When DecodeLastLogin finds no last login in PLT, its label is hidden and its caption left
  // empty.
  const int32_t plt = rs("PLT").Value().IsNull() ? 0 : rs("PLT").Value().ToLong();
  const auto lastLogin = DecodeLastLogin(plt);
  Get<forms::Label>("lblLastUse")->SetCaption(lastLogin ? LongDateText(*lastLogin) : std::string());
  Control("lblInf", 4)->SetVisible(lastLogin.has_value());
  // Only the default user itself, with PLT 0, gets the relabelled, locked fields; a new user reads
  // that record too but has an empty m_editId.
  if (plt == 0 && m_editId == kDefaultUserID) {
    Get<forms::Label>("lblInf", 0)->SetCaption("Title:");
    Get<forms::Label>("lblInf", 2)->SetCaption("Type:");
    active->SetEnabled(false);
    login->SetEnabled(false);
    fullname->SetEnabled(false);
  }
  // A new user has no stored record to check against; an existing one keeps the values read.
  if (isNew) {
    m_loaded.Forget();
  } else {
    m_loaded.Keep(rs);
  }
  rs.Close();
  EnableSave();
}

void frmUserEdit::EnableSave() {
  // Save stays off until both the login and the full name hold more than spaces.
  const bool filled = !rt::Trim(Get<forms::FlatEdit>("txtWinUsr")->Text()).empty() &&
                      !rt::Trim(Get<forms::FlatEdit>("txtFullname")->Text()).empty();
  Control("cmdSave")->SetEnabled(filled);
  Control("cmdSaveClose")->SetEnabled(filled);
}

void frmUserEdit::LoginChanged() {
  auto login = Get<forms::FlatEdit>("txtWinUsr");
  // Setting the text raises Change again, and that second call, with no spaces left, turns on Save
  // and sets the caption: "a b" becomes "ab" with the caret after "b".
  if (login->Text().find(' ') != std::string::npos) {
    login->SetText(rt::Replace(login->Text(), " ", ""));
    login->SetSelStart(static_cast<int32_t>(rt::Len(login->Text())));
    return;  // the change that this raised did the rest
  }
  EnableSave();
  // Only an existing record's caption follows the login; a new one keeps "Add User" until it is
  // saved.
  if (!m_editId.empty()) SetCaption(PropertiesCaption(login->Text()));
}

bool frmUserEdit::Save() {
  const bool isNew = m_editId.empty();
  // A new record takes its identifier only once it is stored, so that a
  // refused first save (a login that exists) can be corrected and saved.
  const std::string id = isNew ? CreateGUID() : m_editId;
  // Changes go to a copy that replaces m_loaded only after the transaction succeeded, so a failed
  // save leaves the values read for the next check.
  LoadedRecord stored = m_loaded;
  const bool ok = rt::OnErrorGoTo(
      [&] {
        RunInTransaction(MainConnection(), [&] {
          ado::Recordset rs;
          const std::string fields =
              "SELECT ID,WinUsr,Fullname,BInf,Setting,ViewMode,TextWrap,PageSize,PageSizeCode,PageSizeGrd,TableGrid,"
              "SuchOption,PLT,Aktiv,CanInsDB,CanDelDB,Admin FROM dbo.Benutzer WHERE ";
          if (isNew) {
            // 1=2 matches no row, giving an empty recordset to add the new row to.
            rs.Open(fields + "1=2", MainConnection(), ado::adOpenKeyset, ado::adLockOptimistic);
            rs.AddNew();
            rs("ID") = rt::Variant(id);
            for (const auto& [name, value] : NewUserValues()) rs(name) = value;
          } else {
            rs.Open(fields + "ID=?", MainConnection(), ado::adOpenKeyset, ado::adLockOptimistic, {rt::Variant(id)});
            // Checks the stored record against the values read before it is overwritten; any error
            // it raises goes to the handler below.
            m_loaded.Check(rs, Name());
          }
          const auto checked = [this](const char* name, int16_t index) {
            return Get<forms::CheckBox>(name, index)->Value() == 1;
          };
          rs("WinUsr") = rt::Variant(Get<forms::FlatEdit>("txtWinUsr")->Text());
          rs("Fullname") = rt::Variant(Get<forms::FlatEdit>("txtFullname")->Text());
          // Box 0 adds 1 and box 1 adds 2, so both checked store 3, the top of the range
          // MaskChecks accepts.
          rs("CanInsDB") = rt::Variant(
              static_cast<int16_t>((checked("chkCanInsDB", 0) ? 1 : 0) + (checked("chkCanInsDB", 1) ? 2 : 0)));
          rs("CanDelDB") = rt::Variant(
              static_cast<int16_t>((checked("chkCanDelDB", 0) ? 1 : 0) + (checked("chkCanDelDB", 1) ? 2 : 0)));
          const std::string description = rt::Trim(Get<forms::FlatEdit>("txtBInf")->Text());
          // A description of only spaces is stored as Null.
          rs("BInf") = description.empty() ? rt::Variant::Null() : rt::Variant(description);
          rs("Aktiv") = rt::Variant(Get<forms::CheckBox>("chkAktiv")->Value() == 1);
          rs("Admin") = rt::Variant(Get<forms::CheckBox>("chkAdmin")->Value() == 1);
          rs.Update();
          stored.Keep(rs);
          rs.Close();
          // A new user has no links to read, so the select is left empty; the user ID fills the
          // statements.
          m_groups.WriteLinks(isNew ? "" : "SELECT GrpID FROM dbo.Benutzer_Gruppen WHERE UserID=?",
                              "DELETE FROM dbo.Benutzer_Gruppen WHERE UserID=?",
                              "INSERT INTO dbo.Benutzer_Gruppen (UserID,GrpID) VALUES(?,?)", rt::Variant(id));
        });
        m_loaded = stored;
        m_groups.MarkStored();
        if (isNew) {
          // From here the record counts as existing, so a second Save updates it instead of
          // inserting.
          m_editId = id;
          Control("imgNew")->SetVisible(false);
          Control("lblInf", 3)->SetVisible(true);
          Get<forms::Label>("lblCreated")->SetCaption(LongDateText(rt::Today()));
          SetCaption(PropertiesCaption(Get<forms::FlatEdit>("txtWinUsr")->Text()));
        }
      },
      [&](const rt::Error& e) {
        // A duplicate login leaves m_editId empty, so the login can be changed and saved again as
        // a new user.
        if (IsDuplicateLogin(e)) {
          ShowMsgEx(
              "A user with this login already exists in the database.\r\rPlease delete the first entry with the "
              "same user login.",
              48, kNotSavedTitle);
        } else if (!TellSaveConflict(e)) {
          ErrorReport("User store");
        }
      });
  rt::Err().Clear();
  // Marked saved even after a failure; ok carries the outcome to the caller.
  SetSaved(true);
  return ok;
}

// Refreshes the user list and selects this record; an unsaved new user has an empty ID and selects
// none.
void frmUserEdit::RefreshView() { RefreshUserView(m_editId, false); }

}  // namespace qvadmin
