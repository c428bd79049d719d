/*
 * Exercises the Memo database view, its edit dialog and its new-database wizard against the test
 * database. Each test seeds DBList, user and group rows with the fixture's SQL helpers and opens
 * the docked view. It registers a callback with OnDialog before the call that shows a dialog
 * (AddDB, Init, Delete); the callback then drives the dialog while it is shown. Results are read
 * back from the list rows, SQL counts, the recorded messages and the file system. Fixture state
 * such as ArchivePath, answer, messages and cnMain is set before the action that reads it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "UsersTestSupport.h"
#include "core/DockedViews.h"
#include "core/ScrambleKeys.h"
#include "core/Scrambler.h"
#include "forms/ControlPainter.h"
#include "forms/Label.h"
#include "forms/controls/ComboBox.h"
#include "forms/controls/FlatEdit.h"
#include "forms/controls/OptionButton.h"
#include "forms/lists/TreeView.h"
#include "forms/testing/ShownText.h"
#include "forms/tests/PlayUser.h"
#include "runtime/testing/TemporaryFolder.h"
#include "users/frmDBEdit.h"
#include "users/frmDBPflege.h"
#include "users/wizNewDB.h"

namespace qvadmin {
namespace {

using test::Count;
using test::Scalar;

// Fixture adding two helpers: one inserts a database row directly, the other shows the view
// docked.
class DatabaseView : public test::UsersTest {
 protected:
  // Inserts with bound parameters, so quotes or semicolons in the title are stored as typed. An
  // empty owner stores NULL in OwnerID. The new ID comes back through RETURNING.
  int32_t AddDatabase(const std::string& title, bool personal, const std::string& owner = {}) {
    return Scalar("INSERT INTO DBList (Bez, Privat, OwnerID) VALUES (?,?,?) RETURNING ID",
                  {rt::Variant(title), rt::Variant(personal), owner.empty() ? rt::Variant::Null() : rt::Variant(owner)})
        .ToLong();
  }
  // The view reads its rows when it is shown, so rows inserted afterwards appear only after a
  // refresh, as AClickOnTheChosenListReadsItAgain relies on.
  std::shared_ptr<frmDBPflege> Open() {
    auto view = frmDBPflege::Default();
    ShowDockedForm(view);
    return view;
  }
};

TEST_F(DatabaseView, ListsOwnersAndDeletesTheArchiveFolderOnlyBelowTheRoot) {
  const std::string owner = test::AddUserRow("owner", "Owner O'Neil");
  AddDatabase("Zeta", false);
  const int32_t doomed = AddDatabase("Alpha; \\ 'x'", false);
  AddDatabase("Mine", true, owner);
  const rt::TemporaryFolder archive("qvusers-archive-");
  const std::filesystem::path root = archive.Folder();
  // The archive folder is the ID zero-padded to five digits, so ID 7 gives "00007"; the eight
  // chars hold up to seven digits plus the terminator.
  char folder[8];
  std::snprintf(folder, sizeof folder, "%05d", doomed);
  std::filesystem::create_directories(root / folder / "inner");
  // Set before Open, so Delete looks for the numbered folder under this root.
  ArchivePath = root.string();

  auto view = Open();
  auto list = view->rctDB();
  ASSERT_EQ(list->RowCount(), 2);
  EXPECT_EQ(list->RowRecord(0)->Item(1).Caption(), "Alpha; \\ 'x'");
  EXPECT_EQ(list->RowRecord(0)->Item(3).Caption(), "<none>");
  EXPECT_EQ(list->RowRecord(0)->Item(4).Caption(), "No");

  // Set before Delete, which first asks for confirmation and takes this as the reply.
  answer = 6;
  list->SetFocusedRow(0);
  view->Delete();
  EXPECT_EQ(Count("SELECT count(*) FROM DBList WHERE ID=?", {rt::Variant(doomed)}), 0);
  // The numbered folder and its "inner" subfolder are gone, but the root itself stays.
  EXPECT_FALSE(std::filesystem::exists(root / folder));
  EXPECT_TRUE(std::filesystem::exists(root));
  EXPECT_EQ(list->RowCount(), 1);
  // After row 0 goes, the remaining database becomes row 0 and is selected.
  EXPECT_EQ(list->SelectedRows(), std::vector<int32_t>{0});
  std::filesystem::remove_all(root);

  // Node 3 lists the database with an owner; Aktualisieren reloads the list for that node, and the
  // owner column shows the name with its apostrophe intact.
  view->treDB()->SetSelectedItem(view->treDB()->Node(3).get());
  view->Aktualisieren();
  ASSERT_EQ(list->RowCount(), 1);
  EXPECT_EQ(list->RowRecord(0)->Item(3).Caption(), "Owner O'Neil");
}

// Every database's archive folder goes with it, whatever the number of
// digits; an archive that cannot be examined is reported, and the database
// stays deleted.
TEST_F(DatabaseView, AClickOnTheChosenListReadsItAgain) {
  auto view = Open();
  auto list = view->rctDB();
  auto tree = view->treDB();
  // Row count before the insert; the insert alone must not change what the view shows.
  const int32_t shown = list->RowCount();
  // Another window (the start page's wizard) adds a database meanwhile.
  AddDatabase("Added elsewhere", false);
  // Clicks the centre of the selected node's text. For example, left 10 and right 50 give x 30.
  const gdi::RECT node = tree->TextRect(tree->SelectedItem().get());
  forms::test::Click(*tree, (node.left + node.right) / 2, (node.top + node.bottom) / 2);
  EXPECT_EQ(list->RowCount(), shown + 1);
}

// The first case uses a six-digit ID, wider than the five-digit padding. The second makes the
// archive impossible to examine.
TEST_F(DatabaseView, TheArchiveFolderGoesForAnyIdAndAFailureIsReported) {
  struct Case {
    const char* name;
    int32_t id;
    bool unreachable;  // the archive root turns into a link to itself
  };
  for (const Case& c : {Case{"six digits", 123456, false}, Case{"unreachable archive", 42, true}}) {
    SCOPED_TRACE(c.name);
    test::RecordingMsg::Calls().clear();
    // OVERRIDING SYSTEM VALUE lets the test choose the value of the identity column ID.
    test::Exec("INSERT INTO DBList (ID, Bez, Privat) OVERRIDING SYSTEM VALUE VALUES (?, 'Numbered', false)",
               {rt::Variant(c.id)});
    const rt::TemporaryFolder archive("qvusers-archive-");
    const std::filesystem::path root = archive.Path("archive");
    // ArchiveFolderOf gives the folder the view will delete, so the test does not assume a digit
    // count.
    const auto folder = std::filesystem::path(ArchiveFolderOf(root.string(), c.id));
    std::filesystem::create_directories(folder / "inner");
    ArchivePath = root.string();
    // A directory link pointing to itself makes any lookup below the root fail, so examining the
    // numbered folder fails.
    if (c.unreachable) {
      std::filesystem::remove_all(root);
      std::filesystem::create_directory_symlink(root, root);
    }

    auto view = Open();
    auto list = view->rctDB();
    ASSERT_EQ(list->RowCount(), 1);
    answer = 6;
    list->SetFocusedRow(0);
    view->Delete();
    // The row is gone in both cases: a failure with the folder does not undo the database's
    // deletion.
    EXPECT_EQ(Count("SELECT count(*) FROM DBList WHERE ID=?", {rt::Variant(c.id)}), 0);
    EXPECT_EQ(list->RowCount(), 0);
    if (c.unreachable) {
      ASSERT_EQ(test::RecordingMsg::Calls().size(), 2u);  // the question, the report
      const test::RecordingMsg::Call& report = test::RecordingMsg::Calls()[1];
      EXPECT_NE(report.details.find("Procedure: \"Delete the archive folder\""), std::string::npos);
      // The report says what went wrong, with the folder it concerns.
      EXPECT_NE(report.prompt.find("could not be removed"), std::string::npos) << report.prompt;
      EXPECT_NE(report.prompt.find(folder.string()), std::string::npos) << report.prompt;
      // The details must not carry the text "Error 0,".
      EXPECT_EQ(report.details.find("Error 0,"), std::string::npos) << report.details;
    } else {
      // Only the confirmation question was shown.
      EXPECT_EQ(test::RecordingMsg::Calls().size(), 1u);
      EXPECT_FALSE(std::filesystem::exists(folder));
      EXPECT_TRUE(std::filesystem::exists(root));
    }
    std::filesystem::remove_all(root);
  }
}

// The owner is added inactive, but the dialog must still show it as the selected owner. The
// password holds a quote and a comment mark, and the chosen group must be saved together with the
// row.
TEST_F(DatabaseView, TheDialogKeepsAnInactiveOwnerAndWritesTheGroupsWithTheRow) {
  const std::string owner = test::AddUserRow("former", "Former Owner", false);
  const std::string group = test::AddGroupRow("Editors");
  const int32_t id = AddDatabase("Private notes", true, owner);
  auto view = Open();
  OnDialog<frmDBEdit>([&](frmDBEdit& dialog) {
    EXPECT_EQ(OwnerEntryID(dialog.Get<forms::ComboBox>("cboOwner")->Text()), owner);
    dialog.Get<forms::FlatEdit>("txtPWD")->SetText("s3cret'; --");
    // The save button stays off while the two password boxes differ.
    EXPECT_FALSE(dialog.Control("cmdSave")->Enabled());  // the confirmation differs
    dialog.Get<forms::FlatEdit>("txtPWDWdh")->SetText("s3cret'; --");
    // List index 0 of rctGrp holds the groups not yet chosen; cmdMove index 0 moves the selected
    // one across.
    auto& available = *dialog.Get<forms::ReportControl>("rctGrp", 0);
    for (int32_t r = 0; r < available.RowCount(); ++r) {
      if (available.RowRecord(r)->Item(0).Caption() == group) test::SelectRowByKeys(available, r);
    }
    test::ClickOn(dialog, "cmdMove", 0);
    test::ClickOn(dialog, "cmdSaveClose");
  });
  // Init shows the dialog and the OnDialog callback runs in it, so the checks below see what
  // cmdSaveClose wrote.
  frmDBEdit::Default()->Init(id);
  EXPECT_EQ(Scalar("SELECT OwnerID FROM DBList WHERE ID=?", {rt::Variant(id)}).ToString(), owner);
  // The password is stored scrambled with kMemoPasswordKey; unscrambling gives the typed text
  // back.
  EXPECT_EQ(UnscrambleText(Scalar("SELECT PWD FROM DBList WHERE ID=?", {rt::Variant(id)}).ToString(), kMemoPasswordKey),
            "s3cret'; --");
  EXPECT_EQ(
      Count("SELECT count(*) FROM DBList_Gruppen WHERE DBListID=? AND GrpID=?", {rt::Variant(id), rt::Variant(group)}),
      1);
}

TEST_F(DatabaseView, TheWizardCreatesTheRowWithItsGrantsOrNothing) {
  const std::string group = test::AddGroupRow("Team");
  // The current user joins the group, which must then be granted to the new database.
  test::Join(CurrentUserID, group);
  auto view = Open();
  // The wizard may open on page 1 or 2, so page 1 is stepped past only when shown. Index 2 of
  // cmdWiz steps on and index 3 finishes. After the first Finish, closeBox chooses between the
  // close box and a second click on index 3.
  const auto runWizard = [&](const std::string& title, bool closeBox) {
    OnDialog<wizNewDB>([&](wizNewDB& wizard) {
      if (wizard.Page() == 1) test::ClickOn(wizard, "cmdWiz", 2);
      test::ClickOn(wizard, "cmdWiz", 2);
      wizard.Get<forms::FlatEdit>("txtDBName")->SetText(title);
      test::ClickOn(wizard, "cmdWiz", 2);
      EXPECT_EQ(wizard.Page(), 4);
      test::ClickOn(wizard, "cmdWiz", 3);
      if (closeBox) {
        wizard.Close();
      } else {
        test::ClickOn(wizard, "cmdWiz", 3);
      }
    });
    view->AddDB();
  };
  // A title with non-Latin letters, an apostrophe and a semicolon must be stored as typed.
  runWizard("Ωμέγα's; notes", true);
  const rt::Variant id = Scalar("SELECT ID FROM DBList WHERE Bez=?", {rt::Variant("Ωμέγα's; notes")});
  ASSERT_FALSE(id.IsNull());
  EXPECT_EQ(Count("SELECT count(*) FROM DBList_Gruppen WHERE DBListID=? AND GrpID=?", {id, rt::Variant(group)}), 1);
  // The close box refreshed the view: the new database is selected.
  auto list = view->rctDB();
  ASSERT_FALSE(list->SelectedRows().empty());
  EXPECT_EQ(list->RowRecord(list->SelectedRow(0))->Item(0).Value().ToLong(), id.ToLong());

  // A title the server refuses (longer than the column) leaves nothing behind.
  runWizard(std::string(901, 't'), false);
  EXPECT_EQ(Count("SELECT count(*) FROM DBList"), 1);
  EXPECT_EQ(Count("SELECT count(*) FROM DBList_Gruppen"), 1);
  EXPECT_EQ(wizNewDB::Default()->NewDBID(), 0);
}

// The name page refuses a title or description with bytes that are no
// characters (pasted from a program of another encoding), names the field,
// and stays; nothing is created. Put right, the wizard goes on.
TEST_F(DatabaseView, TheWizardNamesAFieldWithBytesThatAreNoCharacters) {
  auto view = Open();
  OnDialog<wizNewDB>([&](wizNewDB& wizard) {
    if (wizard.Page() == 1) test::ClickOn(wizard, "cmdWiz", 2);
    test::ClickOn(wizard, "cmdWiz", 2);
    for (const char* box : {"txtDBName", "txtDBInf"}) {
      SCOPED_TRACE(box);
      // Kept so the field can be restored after its check.
      const std::string before = wizard.Get<forms::FlatEdit>(box)->Text();
      wizard.Get<forms::FlatEdit>(box)->SetText(
          "Gr\xF6\xDF"
          "e");
      messages.clear();
      test::ClickOn(wizard, "cmdWiz", 2);
      // Page 3 is the name page; the wizard does not move on.
      EXPECT_EQ(wizard.Page(), 3);
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0].title, "Text that can't be stored");
      // rfind with position 0 is a starts-with test: the prompt begins with the field's label, the
      // first offending byte in hex and the text before it.
      EXPECT_EQ(messages[0].prompt.rfind(std::string("The field \"") +
                                             (box == std::string("txtDBName") ? "Title" : "Description") +
                                             "\" contains a byte that is no character (0xF6, after \"Gr\")",
                                         0),
                0u)
          << messages[0].prompt;
      // An empty field gets a well-formed title instead, so the last Next has valid text in both
      // fields.
      wizard.Get<forms::FlatEdit>(box)->SetText(before.empty() ? std::string("Größe") : before);
    }
    messages.clear();
    test::ClickOn(wizard, "cmdWiz", 2);
    EXPECT_EQ(wizard.Page(), 4);
    EXPECT_TRUE(messages.empty());
    // Unload leaves the wizard without Finish; the count below shows nothing was created.
    wizard.Unload();
  });
  view->AddDB();
  EXPECT_EQ(Count("SELECT count(*) FROM DBList"), 0);
}

// The summary shows the title and the owner as typed: an "&" in them is
// no access-key mark.
TEST_F(DatabaseView, TheWizardsSummaryShowsTheEntriesAsTyped) {
  const std::string owner = test::AddUserRow("rd", "R&D Team");
  auto view = Open();
  OnDialog<wizNewDB>([&](wizNewDB& wizard) {
    if (wizard.Page() == 1) test::ClickOn(wizard, "cmdWiz", 2);
    // Option index 1 picks the personal type, which the summary calls "Personal Memo Database" and
    // which needs an owner.
    wizard.Get<forms::OptionButton>("optDBTyp", 1)->SetValue(true);
    auto owners = wizard.Get<forms::ComboBox>("cboOwner");
    for (int32_t i = 0; i < owners->ListCount(); ++i) {
      if (OwnerEntryID(owners->List(i)) == owner) owners->SetListIndex(i);
    }
    test::ClickOn(wizard, "cmdWiz", 2);
    wizard.Get<forms::FlatEdit>("txtDBName")->SetText("Q&A notes");
    test::ClickOn(wizard, "cmdWiz", 2);
    ASSERT_EQ(wizard.Page(), 4);
    // ShownText gives the text as drawn, so an "&" must appear itself instead of becoming an
    // underlined key.
    EXPECT_EQ(forms::ShownText(*wizard.Get<forms::Label>("lblAssist", 0)), "Title: 'Q&A notes'");
    EXPECT_EQ(forms::ShownText(*wizard.Get<forms::Label>("lblAssist", 1)),
              "Personal Memo Database, Owner: 'R&D Team (rd)'");
    EXPECT_TRUE(wizard.RenderToPng(test::PngPath("wizNewDB-summary-ampersands")));
    wizard.Unload();
  });
  view->AddDB();
}

// A personal Memo database is never made for, nor switched to, an owner
// that another administrator deleted meanwhile: the wizard and the dialog
// refuse with the owner's name, and nothing is written.
TEST_F(DatabaseView, AnOwnerDeletedMeanwhileIsRefused) {
  // Selects the entry whose ID matches and sets the combo's Tag to that ID as well.
  const auto chooseOwner = [](forms::Form& form, const std::string& owner) {
    auto owners = form.Get<forms::ComboBox>("cboOwner");
    for (int32_t i = 0; i < owners->ListCount(); ++i) {
      if (OwnerEntryID(owners->List(i)) == owner) owners->SetListIndex(i);
    }
    owners->SetTag(OwnerEntryID(owners->Text()));
  };
  // The refusal names the user by display name and login.
  const std::string told = "The user \"Leaving Soon (leaving)\" was deleted by another user meanwhile";
  auto view = Open();

  // The wizard: the owner goes after its page; Finish goes back to it.
  std::string owner = test::AddUserRow("leaving", "Leaving Soon");
  OnDialog<wizNewDB>([&](wizNewDB& wizard) {
    if (wizard.Page() == 1) test::ClickOn(wizard, "cmdWiz", 2);
    wizard.Get<forms::OptionButton>("optDBTyp", 1)->SetValue(true);
    test::ClickOn(wizard, "optDBTyp", 1);
    chooseOwner(wizard, owner);
    test::ClickOn(wizard, "cmdWiz", 2);
    wizard.Get<forms::FlatEdit>("txtDBName")->SetText("Orphan");
    test::ClickOn(wizard, "cmdWiz", 2);
    ASSERT_EQ(wizard.Page(), 4);
    // The owner is deleted only after its page was checked, so just Finish can notice it.
    test::Exec("DELETE FROM Benutzer WHERE ID=?", {rt::Variant(owner)});
    messages.clear();
    test::ClickOn(wizard, "cmdWiz", 3);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].prompt.rfind(told, 0), 0u) << messages[0].prompt;
    // Finish returns to page 2, the owner page, whose list no longer holds the deleted owner.
    EXPECT_EQ(wizard.Page(), 2);
    auto owners = wizard.Get<forms::ComboBox>("cboOwner");
    for (int32_t i = 0; i < owners->ListCount(); ++i) EXPECT_NE(OwnerEntryID(owners->List(i)), owner);
    // The click on cmdWiz index 0 ends the wizard, and the count below shows nothing was created.
    test::ClickOn(wizard, "cmdWiz", 0);
  });
  view->AddDB();
  EXPECT_EQ(Count("SELECT count(*) FROM DBList"), 0);

  // The dialog: a database switched to an owner deleted meanwhile.
  owner = test::AddUserRow("leaving", "Leaving Soon");
  const int32_t id = AddDatabase("Shared notes", false);
  OnDialog<frmDBEdit>([&](frmDBEdit& dialog) {
    dialog.Get<forms::OptionButton>("optDBTyp", 1)->SetValue(true);
    test::ClickOn(dialog, "optDBTyp", 1);
    chooseOwner(dialog, owner);
    test::Exec("DELETE FROM Benutzer WHERE ID=?", {rt::Variant(owner)});
    messages.clear();
    // Set in case the save asks a question; the save must still stop with the one refusal.
    answer = forms::vbNo;
    test::ClickOn(dialog, "cmdSave");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].prompt.rfind(told, 0), 0u) << messages[0].prompt;
    EXPECT_TRUE(dialog.IsLoaded());
    test::ClickOn(dialog, "cmdCancel");
  });
  frmDBEdit::Default()->Init(id);
  // Privat as text followed by the owner ID, or "-" without one. "false-" means the row is still
  // shared and ownerless.
  EXPECT_EQ(Scalar("SELECT Privat::text || coalesce(OwnerID::text, '-') FROM DBList WHERE ID=?", {rt::Variant(id)})
                .ToString(),
            "false-");
}

// Two administrators create Memo databases of one title: the other one's
// database, committed after this wizard checked its title page or while
// this one's Finish waits for it, makes Finish refuse with the title page's
// message and go back to that page; nothing is written, and another title
// is then created.
TEST_F(DatabaseView, TwoWizardsDoNotCreateTwoDatabasesOfOneTitle) {
  // A second session plays the other administrator, so its transaction is apart from the view's
  // connection.
  ado::Connection other;
  ado::TestServer::OpenWithPassword(other, "QVault");
  const auto othersDatabase = [&] {
    other.Execute("INSERT INTO DBList (Bez, Privat) VALUES ('Same', false)", nullptr,
                  ado::adCmdText | ado::adExecuteNoRecords);
  };
  for (const bool meanwhile : {false, true}) {
    SCOPED_TRACE(meanwhile ? "while waiting" : "after the title page");
    // Clears the table so a 'Same' row left by the earlier pass cannot satisfy the checks.
    test::Exec("DELETE FROM DBList");
    OnDialog<wizNewDB>([&](wizNewDB& wizard) {
      if (wizard.Page() == 1) test::ClickOn(wizard, "cmdWiz", 2);
      test::ClickOn(wizard, "cmdWiz", 2);
      wizard.Get<forms::FlatEdit>("txtDBName")->SetText("Same");
      test::ClickOn(wizard, "cmdWiz", 2);
      ASSERT_EQ(wizard.Page(), 4);
      std::thread creator;
      if (meanwhile) {
        // The other creation holds the lock until this one waits for it.
        const std::string pid = Scalar("SELECT pg_backend_pid()").ToString();
        // The other session takes kMemoCreationLock and inserts 'Same' without committing yet.
        other.BeginTrans();
        other.Execute(kMemoCreationLock);
        othersDatabase();
        // Polls up to 100 times at 50 ms, about 5 seconds, for an ungranted lock of this process,
        // then commits even if none was seen. Finish waits on the lock meanwhile.
        creator = std::thread([&other, pid] {
          for (int i = 0; i < 100; ++i) {
            if (other.Execute("SELECT count(*) FROM pg_locks WHERE NOT granted AND pid=" + pid)(0).Value().ToLong())
              break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
          }
          other.CommitTrans();
        });
      } else {
        othersDatabase();
      }
      messages.clear();
      test::ClickOn(wizard, "cmdWiz", 3);
      // Joined before the checks so the other commit is known to have happened.
      if (creator.joinable()) creator.join();
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0].title, "Please check your entry.");
      EXPECT_EQ(messages[0].prompt.rfind("The title of this Memo database already exists.", 0), 0u);
      // Back on page 3, the title page, with the last button still reading "&Finish".
      EXPECT_EQ(wizard.Page(), 3);
      EXPECT_EQ(wizard.Control("cmdWiz", 3)->Get("Caption").ToString(), "&Finish");
      EXPECT_EQ(Count("SELECT count(*) FROM DBList WHERE Bez='Same'"), 1);

      wizard.Get<forms::FlatEdit>("txtDBName")->SetText("Different");
      test::ClickOn(wizard, "cmdWiz", 2);
      // With a new title, Finish creates the database; the next click on the same button closes
      // the wizard.
      test::ClickOn(wizard, "cmdWiz", 3);
      EXPECT_NE(wizard.NewDBID(), 0);
      test::ClickOn(wizard, "cmdWiz", 3);
    });
    Open()->AddDB();
    // Two rows: the other session's 'Same' and this wizard's 'Different'.
    EXPECT_EQ(Count("SELECT count(*) FROM DBList"), 2);
  }
}

// After Finish the result picture, the tick or the cross, stands left of
// the result line, which moves to its place beside it; the error text
// stays below the summary.
TEST_F(DatabaseView, TheWizardShowsItsResultPictureBesideTheResultLine) {
  struct Case {
    std::string title;
    const char* shown;
    const char* hidden;
    const char* result;
  };
  // The 901-character title is refused by the server, so the second case shows the cross and the
  // failure text.
  const std::vector<Case> cases{{"Placed", "picOK", "PicErr", "The new Memo database was created successfully."},
                                {std::string(901, 't'), "PicErr", "picOK", "The Memo database could not be created!"}};
  for (const Case& c : cases) {
    OnDialog<wizNewDB>([&](wizNewDB& wizard) {
      auto tick = wizard.Control("picOK");
      auto cross = wizard.Control("PicErr");
      // Before any page is reached, tick and cross share one position.
      EXPECT_EQ(std::make_pair(cross->Left(), cross->Top()), std::make_pair(tick->Left(), tick->Top()));
      if (wizard.Page() == 1) test::ClickOn(wizard, "cmdWiz", 2);
      test::ClickOn(wizard, "cmdWiz", 2);
      wizard.Get<forms::FlatEdit>("txtDBName")->SetText(c.title);
      test::ClickOn(wizard, "cmdWiz", 2);
      test::ClickOn(wizard, "cmdWiz", 3);
      auto picture = wizard.Control(c.shown);
      auto line = wizard.Get<forms::Label>("lblInf", 6);
      auto error = wizard.Control("lblErr");
      EXPECT_TRUE(picture->Visible()) << c.shown;
      EXPECT_FALSE(wizard.Control(c.hidden)->Visible()) << c.hidden;
      EXPECT_EQ(line->Caption(), c.result);
      // Every case puts the result line in the same place, whichever picture is shown.
      EXPECT_EQ(std::make_pair(line->Left(), line->Top()), std::make_pair(645, 510));
      // Left of the line, level with its first row of text, above the error.
      EXPECT_LE(picture->Left() + picture->Width(), line->Left()) << c.shown;
      EXPECT_LT(picture->Top(), line->Top() + 225) << c.shown;
      EXPECT_GT(picture->Top() + picture->Height(), line->Top()) << c.shown;
      EXPECT_LE(picture->Top() + picture->Height(), error->Top()) << c.shown;
      EXPECT_TRUE(wizard.RenderToPng(test::PngPath(std::string("wizNewDB-result-") + c.shown)));
      wizard.Unload();
    });
    Open()->AddDB();
  }
}

// A view that stays docked while the administrator disconnects and logs in
// again under another spelling of the server names the new one.
TEST_F(DatabaseView, TheRootNamesTheServerOfTheConnectionAfterReconnecting) {
  auto view = Open();
  // Reads the tree's "base" node, which names the server of the current connection.
  const auto root = [&] { return view->treDB()->Node("base")->Text(); };
  EXPECT_EQ(root(), "Server: " + ado::TestServer::TcpDataSource());
  // The same server written as host and port from QV_PG_PORT, a spelling unlike the TCP data
  // source above.
  const std::string spelling = "localhost," + std::string(std::getenv("QV_PG_PORT"));
  // Kept so the fixture's own connection is restored at the end.
  const auto first = cnMain;
  // Following is turned off while cnMain is replaced and on again once the new connection is open;
  // the root is read after that.
  DockedViewsFollowConnection(false);
  cnMain = std::make_shared<ado::Connection>();
  cnMain->SetProperty("Data Source", spelling);
  cnMain->SetProperty("User ID", ado::TestServer::User());
  cnMain->SetProperty("Password", ado::TestServer::Password());
  cnMain->SetProperty("Initial Catalog", "QVault");
  cnMain->Open();
  DockedViewsFollowConnection(true);
  // Read before the connection is closed and replaced, so it reflects the reconnected server.
  const std::string afterwards = root();
  cnMain->Close();
  cnMain = first;
  EXPECT_EQ(afterwards, "Server: " + spelling);
}

// The user lists hold the ID after a run of blanks; the blanks must push it
// past the list's right edge even after the shortest name.
TEST_F(DatabaseView, TheUserListsKeepTheIdOutOfSight) {
  // "a" and an empty display name give the shortest visible text in the lists.
  test::AddUserRow("a", "a");
  test::AddUserRow("b", "");
  // The text before the first '|', or the whole entry if there is none, must be at least as wide
  // as the list. Only then does the ID after it lie past the right edge.
  const auto idOutOfSight = [](forms::ComboBox& list) {
    ASSERT_GT(list.ListCount(), 0);
    for (int32_t i = 0; i < list.ListCount(); ++i) {
      const std::string& entry = list.List(i);
      const std::string shown = entry.substr(0, entry.find('|'));
      EXPECT_GE(forms::painter::MeasureText(shown, list.Font(), 0, false).cx, list.PixelWidth())
          << list.Name() << ": " << entry;
    }
  };
  // Loaded without being shown, which is enough to fill both of the wizard's user lists.
  auto wizard = wizNewDB::Default();
  wizard->Load();
  idOutOfSight(*wizard->Get<forms::ComboBox>("cboErsteller"));
  idOutOfSight(*wizard->Get<forms::ComboBox>("cboOwner"));
  wizard->Unload();
  OnDialog<frmDBEdit>([&](frmDBEdit& dialog) {
    idOutOfSight(*dialog.Get<forms::ComboBox>("cboOwner"));
    dialog.Unload();
  });
  // Init shows the dialog for a fresh database, running the callback above on its owner list.
  frmDBEdit::Default()->Init(AddDatabase("Any", false));
}

}  // namespace
}  // namespace qvadmin
