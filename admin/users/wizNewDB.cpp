/*
 * Runs the Memo-database wizard as tab pages driven by the cmdWiz buttons. ButtonClick moves
 * between pages through Tail, which also fills the summary on the last page, and CheckNamePage
 * guards leaving the title page. Finish calls CreateMemoDatabase, which inserts the DBList row and
 * copies the deciding user's group grants in one transaction under a shared lock, checking the
 * title again there. Default always returns the same instance, so Form_Load resets m_newDbId,
 * m_created and m_refreshed on each load. Form_QueryUnload and the Close button share m_refreshed,
 * so the view the wizard came from is refreshed once.
 */
#include "users/wizNewDB.h"

#include <utility>

#include "core/AdminForms.h"
#include "core/AppStyle.h"
#include "core/ConnectionLoss.h"
#include "core/CoreMessage.h"
#include "core/ErrorReport.h"
#include "core/FormHelpers.h"
#include "core/FormSettings.h"
#include "core/HelpSystem.h"
#include "core/RegistrySettings.h"
#include "core/ScrambleKeys.h"
#include "core/Scrambler.h"
#include "core/SessionState.h"
#include "core/ShowMsgEx.h"
#include "core/StorableText.h"
#include "core/TextHelpers.h"
#include "display/KVXFrame.h"
#include "forms/AccessKeys.h"
#include "forms/CheckBox.h"
#include "forms/Image.h"
#include "forms/Label.h"
#include "forms/containers/TabControl.h"
#include "forms/controls/ComboBox.h"
#include "forms/controls/FlatEdit.h"
#include "forms/controls/OptionButton.h"
#include "main/AppIcons.h"
#include "runtime/DataFolder.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"
#include "users/AssignmentLists.h"
#include "users/LoadedRecord.h"
#include "users/MainWindowLink.h"
#include "users/ViewHelpers.h"
#include "users/frmDBEdit.h"
#include "users/frmDBPflege.h"

namespace qvadmin {

namespace {

// Help topic used by the Help button and by F1 through HelpContextID.
constexpr int32_t kWizNewDBHelpContext = 1090;
constexpr const char* kCheckEntry = "Please check your entry.";
// Used by CheckNamePage and also by Finish, when the check inside the transaction finds the title
// taken.
void TellTitleTaken() {
  ShowMsgEx("The title of this Memo database already exists.\r\rPlease enter a different title.", vbExclamation,
            kCheckEntry);
}

// A user list entry: the ID after 70 blanks, or 66 after "Fullname (login)".
std::string UserEntry(const std::string& id, const std::string& login, const std::string& fullname) {
  return OwnerEntry(id, login, fullname, OwnerShowsLogin(login, fullname) ? 66 : 70);
}

// Makes the wizard reachable by its form name, always as the one Default instance.
const AdminFormRegistration registeredWizNewDB{"wizNewDB", [] { return wizNewDB::Default(); }};

}  // namespace

// Wires the control events; cmdWiz is a control array whose index picks the action in ButtonClick:
// 0 unloads, 1 goes back, 2 goes on, 3 finishes or closes.
wizNewDB::wizNewDB() : Form("wizNewDB") {
  SetDesignFile(rt::DataFile("qvadmin/wizNewDB.frm"));
  SetHelpContextID(kWizNewDBHelpContext);
  OnControlEvent("cmdWiz", "Click", [this](int16_t i, com::Args&) { ButtonClick(i); });
  OnControlEvent("cmdHelp", "Click", [this](int16_t, com::Args&) { ShowHelp(HelpContextID(), "Main"); });
  for (const char* list : {"cboErsteller", "cboOwner"}) {
    // The list's Tag keeps the ID of the chosen entry; DecidingUser reads it, so the Tag must
    // follow each change of selection.
    OnControlEvent(list, "Click", [this, list](int16_t, com::Args&) {
      auto combo = Get<forms::ComboBox>(list);
      combo->SetTag(OwnerEntryID(combo->Text()));
    });
  }
  OnControlEvent("optDBTyp", "Click", [this](int16_t i, com::Args&) { TypeChosen(i); });
  // Next is offered only while the title holds more than blanks; a title of three spaces disables
  // it.
  OnControlEvent("txtDBName", "Change", [this](int16_t, com::Args&) {
    Control("cmdWiz", 2)->SetEnabled(!rt::Trim(Get<forms::FlatEdit>("txtDBName")->Text()).empty());
  });
  for (const char* field : {"txtPWD", "txtPWDWdh"}) {
    // Trimmed on leaving, so blanks around an entry never make the two passwords differ in
    // CheckNamePage.
    OnControlEvent(field, "LostFocus", [this, field](int16_t, com::Args&) {
      auto edit = Get<forms::FlatEdit>(field);
      edit->SetText(rt::Trim(edit->Text()));
    });
  }
  OnControlEvent("chkInfo", "Click", [this](int16_t, com::Args&) {
    // Stores the choice that Form_Load reads to skip the info page; a failing registry write is
    // skipped and its error cleared.
    rt::ResumeNext([&] { WriteRegValue("MsgAgainInfoNewDB", Get<forms::CheckBox>("chkInfo")->Value(), true); });
    rt::Err().Clear();
  });
}

std::shared_ptr<wizNewDB> wizNewDB::Default() {
  // Created on first use and kept for the life of the process; each call returns the same wizard.
  static const std::shared_ptr<wizNewDB> instance = std::make_shared<wizNewDB>();
  return instance;
}

void wizNewDB::ShowWizard() { Show(forms::vbModal, DialogOwner()); }

// TabControl items count from 0, pages from 1: item 2 is page 3, the title page.
int32_t wizNewDB::Page() const { return Get<forms::TabControl>("tabWiz")->SelectedItem() + 1; }

// Option 1 is the personal type, option 0 the public one (see TypeChosen).
bool wizNewDB::Personal() const { return Get<forms::OptionButton>("optDBTyp", 1)->Value(); }

std::string wizNewDB::DecidingUser() const {
  // Personal databases are decided by the owner list, public ones by the creator list; the ID
  // comes from the list's Tag.
  return Get<forms::ComboBox>(Personal() ? "cboOwner" : "cboErsteller")->Tag();
}

void wizNewDB::Form_Load() {
  ApplyStyle(this, 0);
  RestoreFormPlacement(*this, true, false);
  // The instance outlives each showing, so the state of one run starts afresh here.
  m_newDbId = 0;
  m_created = false;
  m_refreshed = false;
  Get<forms::Image>("imgWiz")->SetPicture(DrawAppIcon("DBAdd", 64));
  auto picOK = Control("picOK");
  auto picErr = Control("PicErr");
  picOK->SetVisible(false);
  picErr->SetVisible(false);
  // Either result picture shows beside the result line.
  picErr->Move(picOK->Left(), picOK->Top());
  Get<forms::Label>("lblErr")->SetCaption("");
  // Remembered so that closing after a creation refreshes that view with the new database.
  m_fromDbView = ActiveViewName() == "frmDBPflege";
  Get<forms::OptionButton>("optDBTyp", 0)->SetValue(true);
  TypeChosen(0);
  // Opened from the database view with node 3 selected, the wizard starts on the personal type.
  if (m_fromDbView && frmDBPflege::Default()->SelectedNodeIndex() == 3) {
    Get<forms::OptionButton>("optDBTyp", 1)->SetValue(true);
    TypeChosen(1);
  }
  Get<forms::FlatEdit>("txtDBName")->SetText("New Memo database");

  auto creators = Get<forms::ComboBox>("cboErsteller");
  auto owners = Get<forms::ComboBox>("cboOwner");
  rt::OnErrorGoTo(
      [&] {
        // Active users plus the current user even when inactive; with no current user the
        // parameter is Null, ID=NULL matches nothing, and only active users are listed.
        ado::Recordset rs =
            MainConnection().Execute("SELECT ID,WinUsr,Fullname FROM dbo.Benutzer WHERE Aktiv OR ID=? ORDER BY WinUsr",
                                     {CurrentUserID.empty() ? rt::Variant::Null() : rt::Variant(CurrentUserID)});
        for (; !rs.Eof(); rs.MoveNext()) {
          const std::string id = ItemText(rs(0).Value());
          const std::string entry = UserEntry(id, ItemText(rs(1).Value()), ItemText(rs(2).Value()));
          creators->AddItem(entry);
          owners->AddItem(entry);
          // Both lists preselect the current user's entry; added as the third row, it gets index
          // ListCount() - 1 = 2.
          if (id == CurrentUserID) {
            creators->SetListIndex(creators->ListCount() - 1);
            owners->SetListIndex(owners->ListCount() - 1);
          }
        }
      },
      [](const rt::Error&) { ErrorReport("wizNewDB"); });
  rt::Err().Clear();

  // Only a stored "0" turns the info page off.
  const bool showInfo = ReadRegValue("MsgAgainInfoNewDB", 1) != "0";
  Get<forms::CheckBox>("chkInfo")->SetValue(showInfo ? 1 : 0);
  Get<forms::TabControl>("tabWiz")->SetSelectedItem(0);
  // With the info page off, Next runs at once: Page() is 1 here, so Tail(2) shows page 2.
  if (!showInfo) ButtonClick(2);
}

void wizNewDB::Form_KeyDown(int16_t& keyCode, int16_t) { HelpOnF1(*this, keyCode); }

// m_refreshed keeps the refresh to one: the Close button sets it before calling Unload, which runs
// this handler too.
void wizNewDB::Form_QueryUnload(int16_t&, int16_t) {
  // Closing after a creation, by Close or by the close box, shows the new
  // database in the view that the wizard was opened from.
  if (m_created && m_fromDbView && !m_refreshed) {
    m_refreshed = true;
    RefreshDatabaseView(m_newDbId);
  }
}

// Enables only the label and list of the chosen type and moves the focus to that list; any error
// in doing so is skipped and cleared, since this also runs during Form_Load.
void wizNewDB::TypeChosen(int16_t index) {
  rt::ResumeNext([&] {
    const bool publicDb = index == 0;
    Control("lblInf", 10)->SetEnabled(publicDb);
    Control("cboErsteller")->SetEnabled(publicDb);
    Control("lblInf", 9)->SetEnabled(!publicDb);
    Control("cboOwner")->SetEnabled(!publicDb);
    SetFocusTo(*Control(publicDb ? "cboErsteller" : "cboOwner"));
  });
  rt::Err().Clear();
}

void wizNewDB::ButtonClick(int16_t index) {
  int32_t page = Page();
  switch (index) {
    case 0:
      Unload();
      return;
    case 1:
      // Back re-enables Next, which Tail turns off on the last page.
      --page;
      Control("cmdWiz", 2)->SetEnabled(true);
      Tail(page);
      return;
    case 2: {
      // Title and password are trimmed before the title page is checked, so blanks reach neither
      // CheckNamePage, TitleTaken nor the insert.
      for (const char* field : {"txtDBName", "txtPWD"}) {
        auto edit = Get<forms::FlatEdit>(field);
        edit->SetText(rt::Trim(edit->Text()));
      }
      // Only the title page is checked; a failed check stays on it.
      if (page == 3 && !CheckNamePage()) return;
      Tail(page + 1);
      return;
    }
    default:
      break;
  }
  auto finish = Control("cmdWiz", 3);
  // The caption becomes "&Close" once a creation has succeeded or failed, so a second press closes
  // instead of creating again.
  if (finish->Get("Caption").ToString() == "&Close") {
    if (m_fromDbView) {
      m_refreshed = true;
      RefreshDatabaseView(m_newDbId);
    }
    Unload();
    return;
  }
  const Creation outcome = CreateMemoDatabase();
  // Both outcomes that go back re-enable Next, which Tail turned off on the last page.
  if (outcome == Creation::OwnerGone) {
    Control("cmdWiz", 2)->SetEnabled(true);
    Tail(2);
    return;
  }
  if (outcome == Creation::TitleTaken) {
    // Another administrator created a database of this title meanwhile:
    // told as on the title page, which the wizard goes back to.
    TellTitleTaken();
    Control("cmdWiz", 2)->SetEnabled(true);
    Tail(3);
    return;
  }
  // After a result only Close stays usable: index 0 and Back are turned off.
  finish->Let("Caption", "&Close");
  Control("cmdWiz", 0)->SetEnabled(false);
  Control("cmdWiz", 1)->SetEnabled(false);
  auto frame = Get<kvctl2::KVXFrame>("fraTop", 2);
  auto result = Get<forms::Label>("lblInf", 6);
  if (outcome == Creation::Created) {
    frame->SetCaption("Finished.");
    Control("picOK")->SetVisible(true);
    result->SetCaption("The new Memo database was created successfully.");
  } else {
    // Setting the frame's caption colour is best effort; an error there is skipped and cleared.
    rt::ResumeNext([&] { frame->Let("CaptionFontColor", static_cast<int32_t>(0xC0)); });
    rt::Err().Clear();
    Control("PicErr")->SetVisible(true);
    frame->SetCaption("Error on creating a new Memo database!");
    result->SetCaption("The Memo database could not be created!");
  }
  result->Move(645, 510);
}

// Checks in order and stops at the first failure: equal passwords, a password that can be
// scrambled, a title and description that can be stored, then a free title.
bool wizNewDB::CheckNamePage() {
  const std::string password = Get<forms::FlatEdit>("txtPWD")->Text();
  if (password != Get<forms::FlatEdit>("txtPWDWdh")->Text()) {
    ShowMsgEx("The two entered passwords are not identical.", vbExclamation, kCheckEntry);
    return false;
  }
  if (!CheckScramblable(password, "password")) return false;
  for (const auto& [box, field] : {std::pair{"txtDBName", "Title"}, std::pair{"txtDBInf", "Description"}}) {
    if (!CheckStorableText(Get<forms::FlatEdit>(box)->Text(), field, "Nothing was saved.")) return false;
  }
  bool exists = false;
  // A failing query is reported and keeps the page, so an unchecked title never passes.
  const bool ok = rt::OnErrorGoTo([&] { exists = TitleTaken(); }, [](const rt::Error&) { ErrorReport("wizNewDB"); });
  rt::Err().Clear();
  if (!ok) return false;
  if (exists) {
    TellTitleTaken();
    return false;
  }
  return true;
}

// The title is unique among the public databases, or among the personal
// databases of one owner; the comparison ignores case as the column does
// (spelled with lower(), which holds whatever search path the session has).
bool wizNewDB::TitleTaken() const {
  const std::string title = Get<forms::FlatEdit>("txtDBName")->Text();
  ado::Recordset rs =
      Personal() ? MainConnection().Execute(
                       "SELECT Bez FROM dbo.DBList WHERE lower(Bez)=lower(CAST(? AS text)) AND Privat AND OwnerID=?",
                       {rt::Variant(title), rt::Variant(DecidingUser())})
                 : MainConnection().Execute(
                       "SELECT Bez FROM dbo.DBList WHERE lower(Bez)=lower(CAST(? AS text)) AND NOT Privat",
                       {rt::Variant(title)});
  // Any matching row means taken; for a public database, "Notes" is taken by an existing public
  // "NOTES".
  return !rs.Eof();
}

// Shows the 1-based page and sets the buttons for it: Back from page 2 on, Finish only on the last
// page (ItemCount), where Next is also off and the summary labels are filled from the current
// entries.
void wizNewDB::Tail(int32_t page) {
  auto tabs = Get<forms::TabControl>("tabWiz");
  tabs->SetSelectedItem(page - 1);
  Control("cmdWiz", 1)->SetEnabled(page >= 2);
  Control("cmdWiz", 3)->SetEnabled(page == tabs->ItemCount());
  if (page == tabs->ItemCount()) {
    Control("cmdWiz", 2)->SetEnabled(false);
    Get<forms::Label>("lblAssist", 0)->SetCaption("Title: '" + Get<forms::FlatEdit>("txtDBName")->Text() + "'");
    // A negative index means no option is chosen and leaves the kind empty.
    const int16_t type = SelectedOptionIndex(ControlArray("optDBTyp"));
    // The option's caption without its access-key mark: the summary shows
    // what was typed as it was typed, "&" too.
    std::string kind =
        type >= 0 ? forms::StripAccessKey(Control("optDBTyp", type)->Get("Caption").ToString()) : std::string();
    // A personal database adds its owner: token 1 of the owner entry split at "|", trimmed.
    if (Personal()) kind += ", Owner: '" + rt::Trim(GetToken(Get<forms::ComboBox>("cboOwner")->Text(), 1, "|")) + "'";
    Get<forms::Label>("lblAssist", 1)->SetCaption(kind);
    // The summary shows only whether a password was entered, never the password.
    Get<forms::Label>("lblAssist", 2)
        ->SetCaption(std::string("Password Protection: ") +
                     (Get<forms::FlatEdit>("txtPWD")->Text().empty() ? "<NO>" : "<YES>"));
  }
  rt::ResumeNext([&] {
    // On the title page the whole title is selected, so typing replaces it.
    if (page == 3) {
      auto name = Get<forms::FlatEdit>("txtDBName");
      SetFocusTo(*name);
      name->SetSelStart(0);
      name->SetSelLength(255);
    } else if (page == tabs->ItemCount()) {
      // Next is disabled on the last step: Finish takes the focus, so that
      // Enter finishes.
      SetFocusTo(*Control("cmdWiz", 3));
    } else {
      SetFocusTo(*tabs);
    }
  });
  // Focus errors are skipped and cleared.
  rt::Err().Clear();
}

void wizNewDB::DropUserEntry(const std::string& id) {
  for (const char* name : {"cboErsteller", "cboOwner"}) {
    auto list = Get<forms::ComboBox>(name);
    // Walks backwards so that RemoveItem never shifts an index still to be visited; every entry
    // with that ID goes.
    for (int32_t i = list->ListCount() - 1; i >= 0; --i) {
      if (OwnerEntryID(list->List(i)) == id) list->RemoveItem(i);
    }
    // The Tag is set again from the text the box now shows.
    list->SetTag(OwnerEntryID(list->Text()));
  }
}

// Returns TitleTaken when the check inside the transaction finds the title, OwnerGone when the
// owner was deleted meanwhile, Failed on any other error (shown in lblErr), and Created otherwise.
wizNewDB::Creation wizNewDB::CreateMemoDatabase() {
  bool taken = false;
  std::string ownerGone;
  const bool created = rt::OnErrorGoTo(
      [&] {
        const bool personal = Personal();
        // For a public database this is the creator; either way its groups get the grants.
        const std::string decider = DecidingUser();
        const std::string description = Get<forms::FlatEdit>("txtDBInf")->Text();
        int32_t id = 0;
        // The row (whose insert trigger builds the tables) and its grants
        // land together or not at all.
        RunInTransaction(MainConnection(), [&] {
          // Creations take turns here, so that the title checked now stays
          // free until this one is committed: a second wizard waits, then
          // finds the first one's database.
          ExecuteNoRecords(kMemoCreationLock);
          // Checked again under the lock, since another wizard may have committed the same title
          // after CheckNamePage.
          if (TitleTaken()) {
            taken = true;
            // Returns without inserting; taken is turned into the result after the call.
            return;
          }
          // For a personal database the owner is checked inside the transaction; an error from it
          // reaches the handler below.
          if (personal) CheckOwnerStillThere(Get<forms::ComboBox>("cboOwner")->Text());
          // An empty description is stored as Null, OwnerID is set only for personal databases,
          // and the password is stored scrambled with kMemoPasswordKey.
          ado::Recordset rs = MainConnection().Execute(
              "INSERT INTO dbo.DBList (Bez, MInf, OwnerID, PWD, Privat) VALUES (?,?,?,?,?) RETURNING ID",
              {rt::Variant(Get<forms::FlatEdit>("txtDBName")->Text()),
               description.empty() ? rt::Variant::Null() : rt::Variant(description),
               personal ? rt::Variant(decider) : rt::Variant::Null(),
               rt::Variant(ScrambleText(Get<forms::FlatEdit>("txtPWD")->Text(), kMemoPasswordKey)),
               rt::Variant(personal)});
          id = rs.Fields(0).Value().ToLong();
          rs.Close();
          // Grants the new database to every group of the deciding user; with no deciding user,
          // the Null parameter matches no rows.
          ExecuteNoRecords(
              "INSERT INTO dbo.DBList_Gruppen (DBListID,GrpID) SELECT ?,GrpID FROM dbo.Benutzer_Gruppen WHERE UserID=?",
              {rt::Variant(id), decider.empty() ? rt::Variant::Null() : rt::Variant(decider)});
        });
        if (taken) return;
        // Set only after the transaction has returned, so an error inside it leaves m_newDbId
        // unchanged.
        m_newDbId = id;
        m_created = true;
      },
      [&](const rt::Error& e) {
        if (IsAssignedDeletedMeanwhile(e)) {
          ownerGone = e.Description();
          return;
        }
        m_created = true;
        auto error = Get<forms::Label>("lblErr");
        if (SessionConnectionLost()) {
          // Told here on the page in plain words; the next action connects
          // again.
          error->SetCaption(ConnectionLossText(e.Number()));
          ReportConnectionLoss(e.Number(), [] {});
          return;
        }
        error->SetCaption("Error #" + std::to_string(e.Number()) + "\r\n" + e.Description());
      });
  rt::Err().Clear();
  // Checked before created: a taken title leaves the transaction without an error, so created is
  // true as well.
  if (taken) return Creation::TitleTaken;
  if (!ownerGone.empty()) {
    // The owner was deleted meanwhile: told, dropped from the lists, and
    // the wizard goes back to the page where the owner is chosen.
    ShowMsgEx(ownerGone, vbExclamation, kCheckEntry);
    // The owner's ID is read from the entry still shown, before DropUserEntry removes it.
    DropUserEntry(OwnerEntryID(Get<forms::ComboBox>("cboOwner")->Text()));
    return Creation::OwnerGone;
  }
  return created ? Creation::Created : Creation::Failed;
}

}  // namespace qvadmin
