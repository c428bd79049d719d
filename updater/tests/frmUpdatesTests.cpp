// The update window with its controls and its browser, played as a user
// would in the interactive modes: the welcome page, the check, the offer
// page, the download and the close; pages and error pages in the browser.
#include <algorithm>
#include <functional>

#include "VerscoutFixture.h"
#include "forms/ControlPainter.h"
#include "forms/Label.h"
#include "forms/MsgBox.h"
#include "forms/TextFit.h"
#include "forms/controls/WebBrowser.h"
#include "forms/lists/ListBox.h"
#include "frmUpdates.h"
#include "gdi/Bitmaps.h"
#include "gdi/DeviceContext.h"
#include "gdi/FontBackend.h"
#include "gdi/Objects.h"
#include "gdi/Owned.h"
#include "gdi/Shapes.h"
#include "inet/testing/TestAuthority.h"
#include "inet/testing/TestProxy.h"
#include "mMain.h"
#include "msgbox/MsgIcons.h"
#include "msgbox/MsgProperties.h"
#include "msgbox/frmMsgBoxIe.h"
#include "runtime/Date.h"
#include "runtime/Strings.h"
#include "runtime/testing/ScopedEnv.h"
#include "runtime/testing/TestRenders.h"
#include "services/cRegSettings.h"
#include "shell/FileOperation.h"
#include "win/MessageQueue.h"
#include "win/Window.h"

namespace verscout {
namespace {

constexpr const char* kPages = "/v4/pages/";

// The window, with a say for the test at each progress step.
class TestUpdates : public frmUpdates {
 public:
  // The base class handles the progress step before the test's hook runs, so the hook sees the
  // window already at that percentage; without a hook the override adds nothing.
  void ProgressUpdateTo(int32_t percent) override {
    frmUpdates::ProgressUpdateTo(percent);
    if (onProgress) onProgress(percent);
  }
  // Empty by default; tests set it just before a download to act in the middle of it, for example
  // clicking links or drawing the window at a given percentage.
  std::function<void(int32_t)> onProgress;
};

class frmUpdatesTest : public VerscoutFixture {
 protected:
  // Each test starts with a fresh program folder, so the pages are copied from the source tree;
  // copy_file without options would throw if a page were already there.
  frmUpdatesTest() {
    // Message boxes of the system and of the window's message box control.
    forms::Responders::SetStanding([this](const forms::ModalRequest& r) {
      // Forms raised as modal boxes are recorded by their trimmed caption and hidden so that the
      // modal wait ends; every other request is recorded by its title. Every request gets 1 as its
      // answer.
      if (r.kind == forms::ModalRequest::Kind::Form) {
        messages.push_back(rt::Trim(r.form->Caption()));
        r.form->Hide();
      } else {
        messages.push_back(r.title);
      }
      return 1;
    });
    // The German pages the window shows in its modes; the English ones, whose names start with z,
    // are copied only by the tests that need them.
    for (const char* page : {"updwelcome", "updErr", "updOK", "updOKPro", "updGetErr", "livupd"}) {
      std::filesystem::copy_file(std::string(QV_SOURCE_DIR) + "/updater/res/" + page, ProgramDir() + "/res/" + page);
    }
    // The local version file carries 1234 and the server's carries 1235 with a trailing bar, so a
    // check finds something to offer, and the test can tell which copy landed in the update
    // folder.
    WriteFile(ProgramDir() + "/ver.txt", "1|Quorvelle|1234|QV");
    server.Serve(std::string(kData) + "ver.txt", "1|Quorvelle|1235|QV|");
    server.Serve(std::string(kData) + "QVUpdate.exe", update);
    server.Serve(std::string(kPages) + "UpdateYes.htm", "<HTML><BODY><P>Version 1235 is ready.</P></BODY></HTML>");
    server.Serve(std::string(kPages) + "UpdateNo.htm", "<HTML><BODY><P>No update.</P></BODY></HTML>");
  }
  ~frmUpdatesTest() override {
    // Tests that close or unload the window themselves leave it unloaded, and the check keeps the
    // destructor from unloading it a second time.
    if (form && form->IsLoaded()) form->Unload();
  }

  void Start(const std::string& mode) {
    // The update folder has to be set before Main runs. A failed ASSERT here returns only from
    // Start, not from the calling test.
    SetUpdateFolder();
    ASSERT_TRUE(Main(mode));
    form = std::make_shared<TestUpdates>();
    form->Show();
    // One round of events lets the welcome page load before the test looks at the browser.
    win::DoEvents();
  }
  std::string Location() const { return form->brw()->LocationURL(); }
  bool Shown(const char* name) const { return form->Control(name)->Visible(); }
  // The assistant's log file in the server folder; a run that finished normally leaves a line
  // ending in ;ENDE;.
  std::string Log() const { return ReadFile(world.Path("srv/UpdLog.001")); }

  // 3000 bytes of a fixed pattern serve as the update program, so a download that was cut short or
  // changed does not compare equal.
  const std::string update = inet::PatternBytes(3000);
  std::shared_ptr<TestUpdates> form;
  std::vector<std::string> messages;
};

TEST_F(frmUpdatesTest, ACheckOffersTheUpdateWhichLandsInTheUpdateFolderAndIsHandedOverAtClose) {
  Start("UpdStd");
  ASSERT_TRUE(form->IsLoaded());
  EXPECT_EQ(Location(), "file://" + ProgramDir() + "/res/updwelcome");
  EXPECT_NE(form->brw()->DocumentHTML().find("Willkommen"), std::string::npos);
  // The window is as wide as its header and as high as the left panel
  // reaches, less one pixel.
  EXPECT_EQ(form->Width(), 9360);
  // Both sizes are fixed for the default fonts, so any change to the layout of the header or of
  // the left panel changes these numbers.
  EXPECT_EQ(form->Height(), 6300 - 15);
  EXPECT_FALSE(Shown("cmdDoUpdate"));

  // Link 2 is the check: it is disabled as soon as it is clicked and stays so until its page has
  // loaded.
  form->hovAktion_Click(2);
  EXPECT_FALSE(form->Control("hovAktion", 2)->Enabled());
  win::DoEvents();
  // In German the pages come from the .de server; the English test expects the .org one.
  EXPECT_EQ(Location(), "http://update.quorvelle.de/v4/pages/UpdateYes.htm");
  EXPECT_TRUE(Shown("brw"));
  EXPECT_TRUE(Shown("cmdDoUpdate"));
  // After a successful check, focus goes to the download button, so a key press starts the update.
  EXPECT_EQ(form->ActiveControl(), form->Control("cmdDoUpdate"));

  form->cmdDoUpdate_Click();
  // Four lines in the status list after one file has been downloaded; the long-status-line test
  // shows that one line can take several rows.
  EXPECT_EQ(form->Control("lstStat")->Get("ListCount").ToLong(), 4);
  EXPECT_EQ(form->Get<forms::Label>("lblDatei")->Caption(), "Datei 1 von 1");
  // Both the program and the server's version file have to be in the update folder before the
  // window switches to the success page.
  EXPECT_EQ(ReadFile(UpdateDir() + "/QVUpdate.exe"), update);
  EXPECT_EQ(ReadFile(UpdateDir() + "/ver.txt"), "1|Quorvelle|1235|QV|");
  EXPECT_FALSE(Shown("cmdDoUpdate"));
  win::DoEvents();
  EXPECT_EQ(Location(), "file://" + ProgramDir() + "/res/updOK");

  // Closing is what starts the update program: it runs with Update0 followed by the update folder
  // as its argument. The log is ended and the assistant's temporary folder is removed.
  form->cmdClose_Click();
  EXPECT_FALSE(form->IsLoaded());
  WaitForChildren();
  EXPECT_EQ(UpdateProgramRuns().substr(0, 4), "run\n");
  EXPECT_NE(UpdateProgramRuns().find("argument:Update0" + UpdateDir() + "\n"), std::string::npos);
  EXPECT_NE(Log().find(";ENDE;\r\n"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(OwnTemp("QVVerscout")));
}

TEST_F(frmUpdatesTest, EnglishCaptionsAndTheLinkMenu) {
  for (const auto& page : std::filesystem::directory_iterator(std::string(QV_SOURCE_DIR) + "/updater/res")) {
    // The pages whose names start with z are the ones the English mode uses (zupdbeachten below).
    if (page.path().filename().string().starts_with("z")) {
      std::filesystem::copy_file(page.path(), ProgramDir() + "/res/" + page.path().filename().string());
    }
  }
  server.Serve(std::string(kPages) + "idxFAQ.htm", "<HTML><BODY><P>Questions and answers</P></BODY></HTML>");
  Start("UpdPro");
  EXPECT_EQ(form->Control("hovAktion", 2)->Get("Caption").ToString(), "Available Updates");
  // The trailing spaces are part of the caption and are compared exactly.
  EXPECT_EQ(form->Control("fraHead")->Get("Caption").ToString(), "Online Update Assistant     ");
  EXPECT_TRUE(Shown("picLogoUS"));
  EXPECT_FALSE(Shown("picLogo"));

  // A link stays disabled until its page has loaded: a local page, and
  // the server's page of questions and answers for "FAQs".
  form->hovAktion_Click(4);
  EXPECT_FALSE(form->Control("hovAktion", 4)->Enabled());
  win::DoEvents();
  EXPECT_EQ(Location(), "file://" + ProgramDir() + "/res/zupdbeachten");
  EXPECT_TRUE(form->Control("hovAktion", 4)->Enabled());
  form->hovAktion_Click(3);
  EXPECT_FALSE(form->Control("hovAktion", 3)->Enabled());
  win::DoEvents();
  EXPECT_EQ(Location(), "http://update.quorvelle.org/v4/pages/idxFAQ.htm");
  EXPECT_NE(form->brw()->DocumentHTML().find("Questions and answers"), std::string::npos);
  EXPECT_TRUE(form->Control("hovAktion", 3)->Enabled());
  // Exactly one request, so loading the page did not fetch it a second time.
  EXPECT_EQ(server.CountRequests("GET", std::string(kPages) + "idxFAQ.htm"), 1u);
  form->cmdClose_Click();
}

TEST_F(frmUpdatesTest, AnErrorPageIsReplacedByTheLocalOneOrEndsTheAssistant) {
  Start("UpdStd");
  // The news page is missing on the server: the local error page shows
  // and the link is usable again.
  form->hovAktion_Click(1);
  // Two rounds of events are pumped before the location is checked, so that the failed server
  // request and then the local error page can be handled in turn.
  win::DoEvents();
  win::DoEvents();
  EXPECT_EQ(Location(), "file://" + ProgramDir() + "/res/updGetErr");
  EXPECT_TRUE(form->Control("hovAktion", 1)->Enabled());

  // Without the local error page the assistant tells the user and ends.
  std::filesystem::remove(ProgramDir() + "/res/updGetErr");
  form->hovAktion_Click(6);
  win::DoEvents();
  EXPECT_FALSE(form->IsLoaded());
  // The fixture's responder recorded the message box by its title; no other box appeared before
  // the window unloaded.
  EXPECT_EQ(messages, std::vector<std::string>{"Ausnahmefehler!"});
}

// The check link, enabled again by another page after the check, is
// disabled while the download runs, whatever page is chosen meanwhile: a
// click on it cannot go unanswered.
TEST_F(frmUpdatesTest, TheCheckLinkStaysDisabledWhileADownloadRuns) {
  // 8 KB instead of 3000 bytes, so the download reports progress more than once.
  server.Serve(std::string(kData) + "QVUpdate.exe", inet::PatternBytes(8 * 1024));
  Start("UpdStd");
  form->hovAktion_Click(2);
  win::DoEvents();
  form->hovAktion_Click(0);
  win::DoEvents();
  EXPECT_TRUE(form->Control("hovAktion", 2)->Enabled());
  std::vector<bool> enabled;
  // At each progress step the hook opens page 0, which would enable link 2 again, records the
  // link's state, and then clicks link 2. If that click were not refused, it would start a second
  // check.
  form->onProgress = [&](int32_t) {
    form->hovAktion_Click(0);
    enabled.push_back(form->Control("hovAktion", 2)->Enabled());
    form->hovAktion_Click(2);
  };
  form->cmdDoUpdate_Click();
  EXPECT_FALSE(enabled.empty());
  EXPECT_EQ(std::ranges::count(enabled, true), 0);
  // Only one request for the version file proves that none of the clicks during the download
  // started a check.
  EXPECT_EQ(server.CountRequests("GET", std::string(kData) + "ver.txt"), 1u);
  EXPECT_EQ(form->Control("lstStat")->Get("ListCount").ToLong(), 4);
  EXPECT_EQ(ReadFile(UpdateDir() + "/QVUpdate.exe"), inet::PatternBytes(8 * 1024));
}

TEST_F(frmUpdatesTest, EveryStatusTextShowsWholeAboveTheList) {
  // Real font measurements are needed to find texts that overflow; the fixed metrics are restored
  // at the end so that later tests keep their expected sizes.
  gdi::UsePangoMetrics();
  Start("UpdStd");
  const char* texts[] = {"Bitte warten, es wird nach Updates gesucht...",
                         "Please wait, searching for updates...",
                         "Wartungsarbeiten, bitte versuchen Sie es später noch einmal.",
                         "Maintenance work, please try again later.",
                         "Überprüfen Sie Ihre Internetverbindung und versuchen Sie es noch einmal.",
                         "Please check your Internet connection and try again.",
                         "Update wird ausgeführt...",
                         "Update is performing...",
                         "Es existieren keine Daten!",
                         "No data exists!",
                         "Das Update konnte nicht heruntergeladen werden.",
                         "The update could not be downloaded.",
                         "Im temporären Ordner können keine Dateien gespeichert werden.",
                         "Files cannot be saved in the temporary folder.",
                         "Das Update kann nicht in den Update-Ordner kopiert werden.",
                         "The update cannot be copied into the update folder.",
                         "Der Proxy proxy.firma.example:3128 verlangt eine Anmeldung.",
                         "The proxy proxy.firma.example:3128 asks for a login.",
                         "Der Proxy proxy.firma.example:3128 verweigert den Zugang zum Update-Server.",
                         "The proxy proxy.firma.example:3128 refuses access to the update server.",
                         "Der Proxy proxy.firma.example:3128 erreicht den Update-Server nicht.",
                         "The proxy proxy.firma.example:3128 cannot reach the update server.",
                         "Der Proxy proxy.firma.example:3128 ist nicht erreichbar.",
                         "The proxy proxy.firma.example:3128 cannot be reached."};
  // The places of the check, of the download and of a failed download's
  // reasons below the error page; bold, as after a download.
  const std::pair<const char*, std::function<void()>> layouts[] = {
      {"check", [&] { form->Assistant()->FetchServerFile("ver.txt"); }},
      {"download",
       [&] {
         // The places of the status label and of the list that a download sets, given here
         // directly.
         form->SetStatusTop(1200);
         form->MoveStatusList(4080, 1680, 4965, 2010);
       }},
      {"failure", [&] { form->ShowPageAboveStatus(); }}};
  // Bold text is wider, so every text is tried in its widest form.
  form->SetStatusBold(true);
  const auto label = form->Control("lblStatus");
  const auto list = form->Control("lstStat");
  for (const auto& [name, place] : layouts) {
    SCOPED_TRACE(name);
    place();
    // In each layout the label ends above the list, before any text is set.
    EXPECT_LE(label->Top() + label->Height(), list->Top());
    for (const char* text : texts) {
      form->SetStatusText(text);
      // The misfits are searched over the whole window, but only those of the status label count
      // here.
      for (const forms::TextMisfit& misfit : forms::FindTextMisfits(*form)) {
        if (misfit.control == "lblStatus") ADD_FAILURE() << misfit.Describe();
      }
    }
  }
  gdi::UseFixedMetrics();
}

TEST_F(frmUpdatesTest, AStatusLineWiderThanTheListContinuesOnTheNextLines) {
  gdi::UsePangoMetrics();
  Start("UpdStd");
  const auto list = form->Get<forms::ListBox>("lstStat");
  // Long enough that, with the update folder's path in it, it cannot fit the width of the list.
  const std::string line =
      "Kopierfehler: " + UpdateDir() + "/a folder with a long name/QVUpdate.exe: No space left on device";
  form->AddStatusLine("UpdateCheck...");
  form->AddStatusLine(line);
  // Row 0 is the first status line, so a line that wraps takes at least rows 1 and 2.
  ASSERT_GE(list->ListCount(), 3);
  std::string joined;
  for (int32_t i = 1; i < list->ListCount(); ++i) {
    const std::string& item = list->List(i);
    // Every row, continuation rows included, has to fit inside the list's width less the margins
    // subtracted here.
    EXPECT_LE(forms::painter::MeasureText(item, list->Font(), 0, false).cx, list->PixelWidth() - 4 - 5 - 17) << item;
    // Continuation rows start with two spaces, which are dropped before joining. A row without
    // them gets a ?, so the comparison below fails. For example, rows "Kopierfehler: /u/a" and "
    // folder..." join to "Kopierfehler: /u/afolder...".
    joined += i == 1 ? item : (item.starts_with("  ") ? item.substr(2) : "?" + item);
  }
  // Spaces are ignored because a break may fall at a space and drop it.
  EXPECT_EQ(rt::Replace(joined, " ", ""), rt::Replace(line, " ", ""));
  // The selection ends on the last row, so the newest line is scrolled into view.
  EXPECT_EQ(list->ListIndex(), list->ListCount() - 1);
  // The whole line is highlighted, every row of it, and only that line.
  EXPECT_FALSE(list->Selected(0));
  for (int32_t i = 1; i < list->ListCount(); ++i) EXPECT_TRUE(list->Selected(i)) << i;
  // With the browser hidden, the picture shows the wrapped rows.
  form->ShowBrowser(false);
  EXPECT_TRUE(form->RenderToPng(rt::TestRenderPath("verscout-wrapped-status-line.png"), false));
  form->AddStatusLine("Logout...");
  // Adding a line clears the highlight from every earlier row; only the new last row may stay
  // selected.
  for (int32_t i = 0; i + 1 < list->ListCount(); ++i) EXPECT_FALSE(list->Selected(i)) << i;
  gdi::UseFixedMetrics();
}

TEST_F(frmUpdatesTest, EveryMessageBoxShowsTheIconItsStyleNames) {
  Start("UpdStd");
  for (const auto& [buttons, slot] :
       {std::pair{4112, kvctl2::kSlotCritical}, std::pair{4160, kvctl2::kSlotInformation}}) {
    SCOPED_TRACE(buttons);
    // The icon as the message window shows it, against the standard one.
    size_t differing = 0;
    // Pushed for this one box; a request that is not the window's own message box is declined with
    // 0.
    forms::Responders::Push([&, slot = slot](const forms::ModalRequest& r) {
      auto* box = dynamic_cast<kvctl2::frmMsgBoxIe*>(r.form);
      if (!box) return 0;
      const auto icon = box->ImIco();
      gdi::OwnedBitmap window = box->RenderToBitmap(false);
      const com::StdPicturePtr expected = kvctl2::StandardMsgIcon(slot);
      gdi::OwnedDC shown(gdi::CreateCompatibleDC());
      gdi::ScopedSelect<gdi::HBITMAP> selectedShown(shown.Get(), window.Get());
      gdi::OwnedDC standard(gdi::CreateCompatibleDC());
      gdi::ScopedSelect<gdi::HBITMAP> selectedStandard(standard.Get(), expected->Bitmap());
      // The icon's position is given in units of 15 per pixel, so it is divided by 15 to find its
      // pixel position in the window's bitmap.
      const int left = icon->Left() / 15;
      const int top = icon->Top() / 15;
      for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
          // A 32 by 32 pixel area, compared pixel by pixel with the standard icon drawn at the
          // origin; every difference is counted.
          differing += gdi::GetPixel(shown.Get(), left + x, top + y) != gdi::GetPixel(standard.Get(), x, y);
        }
      }
      box->Hide();
      return 1;
    });
    // ShowMsgEx reaches the pushed responder, and differing is read only after it has returned.
    ShowMsgEx("Der Online-Update-Assistent findet keine Leitseite.", buttons, "Ausnahmefehler!");
    EXPECT_EQ(differing, 0u);
  }
}

TEST_F(frmUpdatesTest, FileOperationDoesWhatTheShellDoesAndTellsAnError) {
  ::setenv("XDG_DATA_HOME", world.Path("data").c_str(), 1);
  Start("UpdStd");
  const std::string source = world.Path("tmp/source.txt");
  const std::string target = UpdateDir() + "/source.txt";
  WriteFile(source, "new");
  // Copied without a question; copied again only when the user says yes.
  EXPECT_TRUE(form->FileOperation(shell::FO_COPY, source, UpdateDir(), false, false));
  WriteFile(target, "old");
  forms::Responders::Push([](const forms::ModalRequest&) { return forms::vbNo; });
  // The target exists, so the user is asked; after No, the call reports failure and the old
  // content stays.
  EXPECT_FALSE(form->FileOperation(shell::FO_COPY, source, UpdateDir(), true, true));
  EXPECT_EQ(ReadFile(target), "old");
  forms::Responders::Push([](const forms::ModalRequest&) { return forms::vbYes; });
  EXPECT_TRUE(form->FileOperation(shell::FO_COPY, source, UpdateDir(), true, true));
  EXPECT_EQ(ReadFile(target), "new");
  // A delete can be undone: the file goes to the trash.
  EXPECT_TRUE(form->FileOperation(shell::FO_DELETE, target, "", false, false));
  // Deleting moves the file into the trash under XDG_DATA_HOME, which points into the test's
  // world, so the test can read the file back.
  EXPECT_EQ(ReadFile(world.Path("data/Trash/files/source.txt")), "new");
  EXPECT_TRUE(messages.empty());
  // A failed operation is told, as the platform's shell tells it.
  EXPECT_FALSE(form->FileOperation(shell::FO_COPY, world.Path("tmp/none.txt"), UpdateDir(), false, false));
  // A missing source fails without a question, and the failure is told in a message whose text
  // carries an error number.
  EXPECT_EQ(messages, std::vector<std::string>{"Kopierfehler 2 bei Update."});
  messages.clear();

  // A question that nobody can answer is an error, told in a message.
  forms::Responders::Push([](const forms::ModalRequest&) -> int32_t {
    // A responder that raises instead of answering; the raised error's number shows up in the
    // message, and the target is not touched.
    rt::Raise(forms::errNoResponder, "MsgBox", "A message box has no responder to answer it");
  });
  WriteFile(target, "old");
  EXPECT_FALSE(form->FileOperation(shell::FO_COPY, source, UpdateDir(), true, false));
  EXPECT_EQ(messages,
            std::vector<std::string>{"Kopierfehler " + std::to_string(forms::errNoResponder) + " bei Update."});
  EXPECT_EQ(ReadFile(target), "old");
  ::unsetenv("XDG_DATA_HOME");
}

// The questions of a file operation speak the assistant's language under
// its title.
TEST_F(frmUpdatesTest, FileOperationAsksInTheAssistantsLanguageUnderItsTitle) {
  ::setenv("XDG_DATA_HOME", world.Path("data").c_str(), 1);
  const std::string source = world.Path("tmp/source.txt");
  const std::string target = UpdateDir() + "/source.txt";
  // German first, then English. Between the two runs, the window is unloaded and the globals are
  // reset, so Start builds the assistant again in the other language.
  for (const bool english : {false, true}) {
    SCOPED_TRACE(english ? "English" : "German");
    if (english) {
      form->Unload();
      ResetGlobals();
      UseEnglish();
    }
    Start("UpdStd");
    WriteFile(source, "new");
    WriteFile(target, "old");
    // A second file matching s*.txt, so the pattern delete below counts 2 items.
    WriteFile(UpdateDir() + "/second.txt", "old");
    std::vector<std::string> asked;
    const auto no = [&](const forms::ModalRequest& r) {
      asked.push_back(r.title + " | " + r.prompt);
      return forms::vbNo;
    };
    // Each question is answered No, so nothing is copied or deleted and all three calls return
    // false.
    forms::Responders::Push(no);
    EXPECT_FALSE(form->FileOperation(shell::FO_COPY, source, UpdateDir(), true, true));
    forms::Responders::Push(no);
    EXPECT_FALSE(form->FileOperation(shell::FO_DELETE, target, "", true, true));
    forms::Responders::Push(no);
    EXPECT_FALSE(form->FileOperation(shell::FO_DELETE, UpdateDir() + "/s*.txt", "", true, true));
    EXPECT_EQ(ReadFile(target), "old");
    const std::vector<std::string> expected =
        english
            ? std::vector<std::string>{"Online Update Assistant | Do you want to replace the file '" + target + "'?",
                                       "Online Update Assistant | Do you want to move '" + target + "' to the trash?",
                                       "Online Update Assistant | Do you want to move these 2 items to the trash?"}
            : std::vector<std::string>{
                  "Automatisches Online-Update | Möchten Sie die Datei '" + target + "' ersetzen?",
                  "Automatisches Online-Update | Möchten Sie '" + target + "' in den Papierkorb verschieben?",
                  "Automatisches Online-Update | Möchten Sie diese 2 Elemente in den Papierkorb "
                  "verschieben?"};
    // The title is the assistant's caption in each language, and each prompt names the file or the
    // number of items, as the shell's dialogs do.
    EXPECT_EQ(asked, expected);
  }
  ::unsetenv("XDG_DATA_HOME");
}

// The window in its characteristic states, drawn with the pinned fonts
// into the build folder's renders/ (verscout-*.png) to be looked at.
TEST_F(frmUpdatesTest, TheWindowInItsStatesToLookAt) {
  gdi::UsePangoMetrics();
  const std::string prefix = rt::TestRenderPath("verscout-");
  // 20 KB, so the progress hook sees a step at 50 percent or more before the download ends.
  server.Serve(std::string(kData) + "QVUpdate.exe", inet::PatternBytes(20 * 1024));
  Start("UpdStd");
  EXPECT_TRUE(form->RenderToPng(prefix + "welcome.png", false));
  form->hovAktion_Click(2);
  win::DoEvents();
  EXPECT_TRUE(form->RenderToPng(prefix + "offer.png", false));
  form->onProgress = [&](int32_t percent) {
    // Only the first step at 50 percent or more is drawn; later steps find the file already there.
    if (percent >= 50 && !std::filesystem::exists(prefix + "progress.png")) {
      EXPECT_TRUE(form->RenderToPng(prefix + "progress.png", false));
    }
  };
  // A render left from an earlier run would otherwise stop the hook from drawing.
  std::filesystem::remove(prefix + "progress.png");
  form->cmdDoUpdate_Click();
  win::DoEvents();
  EXPECT_TRUE(form->RenderToPng(prefix + "success.png", false));
  form->Unload();

  // A new run, checked and updated, drawn as it ends.
  const auto updateAndRender = [&](const std::string& name) {
    // Each run starts from reset globals, as a new start of the program would.
    ResetGlobals();
    Start("UpdStd");
    form->hovAktion_Click(2);
    win::DoEvents();
    form->cmdDoUpdate_Click();
    win::DoEvents();
    EXPECT_TRUE(form->RenderToPng(prefix + name, false));
  };
  // The head announces 3000 bytes, but only 1500 are sent before the connection closes, so the
  // download fails.
  server.On("GET", std::string(kData) + "QVUpdate.exe",
            {inet::steps::Bytes(inet::ResponseHead(200, 3000) + update.substr(0, 1500)), inet::steps::Close()});
  updateAndRender("error.png");
  form->Unload();

  // In English, a copy the update folder refuses: the reason's line is
  // longer than the list is wide.
  for (const auto& page : std::filesystem::directory_iterator(std::string(QV_SOURCE_DIR) + "/updater/res")) {
    if (page.path().filename().string().starts_with("z")) {
      // Overwrite is allowed, so pages already in the program folder do not make the copy throw.
      std::filesystem::copy_file(page.path(), ProgramDir() + "/res/" + page.path().filename().string(),
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }
  server.Serve(std::string(kData) + "QVUpdate.exe", update);
  std::filesystem::remove(UpdateDir() + "/ver.txt");
  // A file inside ver.txt turns it into a folder, so copying the version file into the update
  // folder fails.
  WriteFile(UpdateDir() + "/ver.txt/old", "x");
  updateAndRender("copy-error.png");
  form->Unload();

  // Through a company's proxy, in German: a proxy that refuses the update
  // server, and an https server (where the update server redirects) whose
  // certificate has expired: the reason below the server's lines.
  std::filesystem::remove(ProgramDir() + "/res/zupdOK");
  {
    const inet::TestAuthority company;
    company.WriteCertificate(world.Path("company.pem"));
    // The server's certificate is issued by the test authority for the update host and has already
    // expired.
    inet::ScriptedHttpServer expired(company.Issue({"update.quorvelle.de"}, -30, -1));
    // The version file redirects to https, so the check reaches the server with the expired
    // certificate.
    server.On("GET", std::string(kData) + "ver.txt",
              inet::Redirect(301, "https://update.quorvelle.de/v4/data/ver.txt"));
    inet::TestProxy refusing({});
    refusing.Refuse("update.quorvelle.de");
    inet::TestProxy tunnel(
        {server.ConnectToEntry("update.quorvelle.de"), expired.ConnectToEntry("update.quorvelle.de", 443)});
    // The test authority is trusted, so the only fault the check can meet is the expiry;
    // CURL_CA_BUNDLE is removed for this scope so that it cannot name another bundle.
    const rt::ScopedEnv trust("SSL_CERT_FILE", world.Path("company.pem"));
    const rt::ScopedEnv noBundle("CURL_CA_BUNDLE", nullptr);
    for (const auto& [name, proxy] :
         {std::pair{"proxy-refuses.png", refusing.Name()}, std::pair{"certificate-expired.png", tunnel.Name()}}) {
      // The proxy setting lasts one iteration, and each run is started after it is set.
      const rt::ScopedEnv through("http_proxy", "http://" + proxy);
      ResetGlobals();
      Start("UpdStd");
      form->hovAktion_Click(2);
      win::DoEvents();
      EXPECT_TRUE(form->RenderToPng(prefix + name, false));
      form->Unload();
    }
  }

  // No server, in German: the connection text, over two lines.
  server.Stop();
  ResetGlobals();
  Start("UpdStd");
  form->hovAktion_Click(2);
  win::DoEvents();
  EXPECT_TRUE(form->RenderToPng(prefix + "no-connection.png", false));
  form->Unload();

  // A copy of a run before that cannot be completed (a folder where the
  // version file goes): told below the welcome page from the start.
  ResetGlobals();
  // ver.txt is a folder since the copy-error run, so remove_all is needed; then the folder is made
  // again with a pending ver.txt.new beside it.
  std::filesystem::remove_all(UpdateDir() + "/ver.txt");
  WriteFile(UpdateDir() + "/ver.txt/old", "x");
  WriteFile(UpdateDir() + "/ver.txt.new", "1|Quorvelle|1235|QV|");
  Start("UpdStd");
  EXPECT_TRUE(form->RenderToPng(prefix + "copy-incomplete.png", false));
  // Restores the fixed metrics that the other tests expect.
  gdi::UseFixedMetrics();
}

}  // namespace
}  // namespace verscout
