/*
 * Tests that drive UpdateAssistant's check, download, copy and close routines against the
 * fixture's scripted HTTP server and assert on what a RecordingWindow recorded, on the update log
 * and on the update folder. Each test calls Start, which runs Main in a mode, builds the assistant
 * over the window and calls Load, then calls UpdateSuche (the check), cmdDoUpdate_Click (the
 * download) and cmdClose_Click as a user would. The window's Unload calls back into the
 * assistant's QueryUnload through a weak pointer, so closing takes the same path a real form
 * would. Tests that loop over cases call ResetGlobals and assign a fresh RecordingWindow at the
 * top of each case, so no state from one case leaks into the next. The fixture constructor sets a
 * default where the server offers version 1235 against a local 1234, so a plain check finds an
 * update unless a case overrides it.
 */
#include <algorithm>
#include <cerrno>
#include <functional>
#include <optional>

#include "FileSizeLimit.h"
#include "UpdateAssistant.h"
#include "VerscoutFixture.h"
#include "inet/Waiting.h"
#include "inet/testing/TestAuthority.h"
#include "inet/testing/TestProxy.h"
#include "mMain.h"
#include "runtime/Date.h"
#include "runtime/Strings.h"
#include "runtime/testing/ScopedEnv.h"
#include "services/cRegSettings.h"
#include "shell/InstanceLock.h"
#include "win/InputRouting.h"
#include "win/MessageQueue.h"
#include "win/Window.h"

namespace verscout {
namespace {

using inet::ResponseHead;
using inet::steps::Bytes;
using inet::steps::Close;

// Prefix of every page address a check navigates to. Tests compare window.pages with it plus a
// page name such as "UpdateYes.htm". Pages after a download are compared with PagePrefix instead.
constexpr const char* kPagesAddress = "update.quorvelle.de/v4/pages/";

// The right-button messages that reached test windows, by their class.
std::vector<std::string> received;

// Records what the routines do to the window; unloading runs QueryUnload.
struct RecordingWindow : UpdateWindow {
  // Weak, so the window never keeps the assistant alive. When a test resets its own pointer during
  // unload, lock yields null and QueryUnload is skipped.
  std::weak_ptr<UpdateAssistant> assistant;
  // lines mirrors the status list (AddStatusLine appends, ClearStatusList empties it), pages holds
  // every Navigate address in order, and calls holds Beep, EnableLink, MsgBoxEx and
  // ShowPageAboveStatus in the order they arrive.
  std::vector<std::string> lines, pages, calls;
  // status keeps only the last SetStatusText, and fileLabel only the last SetFileLabel.
  std::string status, fileLabel;
  bool unloaded = false;
  // Gets every ProgressUpdateTo percentage. Tests use it to track the bar, to close in
  // mid-download or to start a check during a download.
  std::function<void(int32_t)> onProgress;
  // Told of some calls before they act: "SetStatusTop" (a server file is
  // fetched), "ShowProgressBar" (the download begins), "DisableClose" (the
  // download is over, the copies follow).
  std::function<void(const std::string&)> onCall;

  // Does nothing when no onCall hook is set.
  void Told(const std::string& call) {
    if (onCall) onCall(call);
  }
  void SetStatusText(const std::string& t) override { status = t; }
  void SetStatusColor(uint32_t) override {}
  void SetStatusBold(bool) override {}
  // Only reported through onCall, so a test can arm a full disk just as a server file is about to
  // be written.
  void SetStatusTop(int32_t) override { Told("SetStatusTop"); }
  void AddStatusLine(const std::string& t) override { lines.push_back(t); }
  void ClearStatusList() override { lines.clear(); }
  void SetStatusListColor(uint32_t) override {}
  void MoveStatusList(int32_t, int32_t, int32_t, int32_t) override {}
  // Only showing the bar is reported. Hiding it is ignored.
  void ShowProgressBar(bool visible) override {
    if (visible) Told("ShowProgressBar");
  }
  void ProgressUpdateTo(int32_t percent) override {
    if (onProgress) onProgress(percent);
  }
  void ProgressReset() override {}
  void ShowFileLabel(bool) override {}
  void SetFileLabel(const std::string& t) override { fileLabel = t; }
  void Navigate(const std::string& address) override { pages.push_back(address); }
  void ShowBrowser(bool) override {}
  void ShowPageAboveStatus() override { calls.push_back("ShowPageAboveStatus"); }
  void ShowFileAnimation(bool) override {}
  void EnableLink(int index) override { calls.push_back("EnableLink " + std::to_string(index)); }
  void EnableDoUpdate(bool) override {}
  void ShowDoUpdate(bool) override {}
  // Only disabling Close is reported, since that marks the end of the download and the start of
  // the copies.
  void EnableClose(bool enabled) override {
    if (!enabled) Told("DisableClose");
  }
  void Beep() override { calls.push_back("Beep"); }
  // Every box is answered with 1, and its prompt is recorded with a "MsgBoxEx " prefix so tests
  // can tell boxes from other calls.
  int32_t MsgBoxEx(const std::string& prompt, int32_t, const std::string&) override {
    calls.push_back("MsgBoxEx " + prompt);
    return 1;
  }
  bool SetTopMost(int16_t, bool) override { return true; }
  // The flag is set before QueryUnload runs, so it stays true even when the assistant is already
  // gone.
  void Unload() override {
    unloaded = true;
    if (auto a = assistant.lock()) a->QueryUnload();
  }
};

// A click that arrives while the routines let pending messages through.
class PendingClick {
 public:
  // Registers a window class, makes a 1x1 window, stores this object in its user data and posts
  // WM_USER to it. The click runs only when code pumps the thread's message queue, so the object
  // must live until the routine under test has returned.
  explicit PendingClick(std::function<void()> click) : m_click(std::move(click)) {
    win::WNDCLASSA wc;
    wc.lpfnWndProc = &Proc;
    wc.lpszClassName = "TestPendingClick";
    win::RegisterClassA(wc);
    m_window = win::CreateWindowExA(0, "TestPendingClick", "", 0, 0, 0, 1, 1, win::kNoWindow);
    // Stored before the post, so Proc always finds the object when WM_USER arrives.
    win::SetWindowLongA(m_window, win::GWL_USERDATA, reinterpret_cast<win::LONG_PTR>(this));
    win::PostMessageA(m_window, win::WM_USER, 0, 0);
  }
  // Destroying the window stops a click that was never delivered from running after the object is
  // gone.
  ~PendingClick() { win::DestroyWindow(m_window); }

 private:
  // Only WM_USER runs the click, and it returns 0. Every other message goes to the default
  // procedure.
  static win::LRESULT Proc(win::HWND h, uint32_t msg, win::WPARAM w, win::LPARAM l) {
    if (msg == win::WM_USER) {
      reinterpret_cast<PendingClick*>(win::GetWindowLongA(h, win::GWL_USERDATA))->m_click();
      return 0;
    }
    return win::DefWindowProcA(h, msg, w, l);
  }
  std::function<void()> m_click;
  win::HWND m_window;
};

// Fixture for the assistant's tests. It adds the recording window, an optional rename hook, the
// assistant itself and the titles of every modal box shown.
class UpdateAssistantTest : public VerscoutFixture {
 protected:
  UpdateAssistantTest() {
    // Every modal box is answered with 1 without blocking, and its title goes into messages. Tests
    // that expect no box check that messages stays empty.
    forms::Responders::SetStanding([this](const forms::ModalRequest& r) {
      messages.push_back(r.title);
      return 1;
    });
    // Local version 1234. The server's file gives 1235 with a trailing "|", so a default check
    // offers an update.
    WriteFile(ProgramDir() + "/ver.txt", "1|Quorvelle|1234|QV");
    server.Serve(std::string(kData) + "ver.txt", "1|Quorvelle|1235|QV|");
    server.Serve(std::string(kData) + "QVUpdate.exe", update);
  }

  // Starts like Main in `mode` and loads the window's working part.
  void Start(const std::string& mode, const std::string& updateFolder = {}) {
    // An empty folder is passed on as well. What SetUpdateFolder makes of it is left to the
    // fixture.
    SetUpdateFolder(updateFolder);
    // ASSERT_TRUE returns from Start at once when Main fails, leaving assistant and loaded as they
    // were.
    ASSERT_TRUE(Main(mode));
    // Made after Main, which sets the globals the assistant reads.
    assistant = std::make_shared<UpdateAssistant>(window);
    // Set before Load, because Load itself may unload the window (a log that cannot start), and
    // that must reach QueryUnload.
    window.assistant = assistant;
    // Given before Load, because Load may finish an interrupted copy, and that copy must rename
    // through the hook too.
    if (rename) assistant->RenameFileWith(rename);
    loaded = assistant->Load();
  }
  // The log lies in srv beside the update folder. Tests that need only one case's lines remove it
  // first.
  std::string Log() const { return ReadFile(world.Path("srv/UpdLog.001")); }
  // Counts only GET requests for a file under kData. HEAD requests are counted apart with
  // server.CountRequests.
  size_t Gets(const std::string& file) const { return server.CountRequests("GET", kData + file); }

  // 2500 bytes from inet::PatternBytes. The short-body case announces exactly this length.
  const std::string update = inet::PatternBytes(2500);
  RecordingWindow window;
  // How the assistant renames files from its start on (the system's unless set).
  RenameFile rename;
  std::shared_ptr<UpdateAssistant> assistant;
  std::vector<std::string> messages;
  bool loaded = false;
};

// A version differing in either direction offers the update: 1233 against 1234 gives UpdateYes
// too, and the log says "from 1234 to 1233". A local file without the "|QV" field, or an empty
// one, is still read. A server version of 0, or a last field other than QV, is a failed check: no
// page, a third status line, the failure status and link 2 enabled.
TEST_F(UpdateAssistantTest, CheckComparesTheServerVersionWithTheLocalOne) {
  struct Case {
    const char* server;
    const char* local;
    const char* page;
    bool unreadable;
  };
  for (const Case& c :
       {Case{"1|Q|1235|QV", "1|Q|1234|QV", "UpdateYes.htm", false},
        Case{"1|Q|1233|QV", "1|Q|1234|QV", "UpdateYes.htm", false},
        Case{"1|Q|1234|QV", "1|Q|1234", "UpdateNo.htm", false},
        Case{"1|Q|40000|QV", "1|Q|40000|QV", "UpdateNo.htm", false}, Case{"1|Q|5|QV", "", "UpdateYes.htm", false},
        Case{"\xEF\xBB\xBF"
             "1|Q|1235|QV\r\n",
             "1|Q|1234|QV", "UpdateYes.htm", false},
        Case{"1|Q|0|QV", "1|Q|1234|QV", "", true}, Case{"1|Q|1235|XX", "1|Q|1234|QV", "", true}}) {
    // Names the case in any failure message, because one loop runs every case.
    SCOPED_TRACE(std::string(c.server) + " against " + c.local);
    ResetGlobals();
    window = RecordingWindow();
    messages.clear();
    // Overrides the fixture's defaults for this case only. The next case sets both files again.
    server.Serve(std::string(kData) + "ver.txt", c.server);
    WriteFile(ProgramDir() + "/ver.txt", c.local);
    Start("UpdStd");
    ASSERT_TRUE(loaded);
    // No mode asks for a download here, so only the check runs and only the check's lines are
    // expected.
    assistant->UpdateSuche();
    // A file that is no version file is a failed check, never "no update".
    EXPECT_EQ(window.pages, c.unreadable ? std::vector<std::string>{}
                                         : std::vector<std::string>{kPagesAddress + std::string(c.page)});
    EXPECT_EQ(window.lines, c.unreadable
                                ? (std::vector<std::string>{"UpdateCheck...", "Logout...",
                                                            "Die Versionsdatei des Servers enthält keine Version (ihr "
                                                            "drittes Feld) oder kein \"|QV\""})
                                : (std::vector<std::string>{"UpdateCheck...", "Logout..."}));
    if (c.unreadable) {
      EXPECT_EQ(window.status,
                "Die Suche nach Updates ist fehlgeschlagen: Die Versionsdatei des Servers ist ungültig.");
      EXPECT_EQ(window.calls.back(), "EnableLink 2");
    }
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(window.unloaded);
  }
  // Read after the loop: the last case's check has stored today's day number under
  // LastUpdateCheck.
  kvctl2::cRegSettings settings;
  settings.DefaultPath("SOFTWARE\\Kelvaro\\Quorvelle4");
  EXPECT_EQ(settings.GetSetting("", "LastUpdateCheck").ToString(), std::to_string(TodayDayNumber()));
  // The log is never removed between cases, so these finds search every case's rows, and the line
  // for 1233 comes from the second case.
  EXPECT_NE(Log().find(";START;\r\n"), std::string::npos);
  EXPECT_NE(Log().find(";IsUpdate: AppUpdate from 1234 to 1233;\r\n"), std::string::npos);
}

// ver.txt answers 404 while _FlagIsConnect answers "up", which the check shows as maintenance.
// After Stop, the same assistant checks again and fails to connect at all.
TEST_F(UpdateAssistantTest, MaintenanceAndNoConnection) {
  server.On("GET", std::string(kData) + "ver.txt", inet::Response(404, ""));
  server.Serve(std::string(kData) + "_FlagIsConnect", "up");
  Start("UpdStd");
  assistant->UpdateSuche();
  EXPECT_EQ(window.pages, std::vector<std::string>{kPagesAddress + std::string("WartungMsg.htm")});
  EXPECT_EQ(window.status, "Wartungsarbeiten, bitte versuchen Sie es später noch einmal.");

  server.Stop();
  // Only the lines are cleared, so the second check's lines are compared alone, while status,
  // pages and calls keep the first check's entries.
  window.lines.clear();
  assistant->UpdateSuche();
  // The reason of the failed version file follows the server's lines, in
  // the window's language; the log has it in English.
  EXPECT_EQ(window.lines,
            (std::vector<std::string>{"UpdateCheck...", "#40502 Daten nicht abrufbar",
                                      "#40555 Keine Verbindung zum Webserver", "Der Server ist nicht erreichbar"}));
  EXPECT_EQ(window.calls.back(), "EnableLink 2");
  EXPECT_NE(Log().find(";Download update.quorvelle.de/v4/data/ver.txt: the server cannot be reached;\r\n"),
            std::string::npos);
}

// HEAD announces 20 bytes, the length of the version text. The plain GET sends 8 of them and
// closes, which is reported with counts. The compressed GET sends 12 bytes of gzip and closes,
// which is reported as a broken connection. _FlagIsConnect is never asked for, so a cut-short file
// never leads to the maintenance page.
TEST_F(UpdateAssistantTest, AVersionFileCutShortIsAFailedConnectionNeverMaintenance) {
  const std::string path = std::string(kData) + "ver.txt";
  const std::string version = "1|Quorvelle|1235|QV|";
  const std::string compressed = inet::Gzip(version);
  server.Serve(std::string(kData) + "_FlagIsConnect", "up");
  struct Case {
    const char* what;
    inet::Script head;
    inet::Script get;
    const char* reason;
    const char* shown;
  };
  for (const Case& c :
       {Case{"cut short",
             {Bytes(ResponseHead(200, 20))},
             {Bytes(ResponseHead(200, 20) + version.substr(0, 8)), Close()},
             "the transfer ended after 8 of 20 bytes",
             "Die Übertragung endete nach 8 von 20 Bytes"},
        Case{"compressed and cut short",
             {Bytes(ResponseHead(200, 20))},
             {Bytes(ResponseHead(200, compressed.size(), {"Content-Encoding: gzip"}) + compressed.substr(0, 12)),
              Close()},
             "the connection was broken off",
             "Die Verbindung wurde abgebrochen"}}) {
    SCOPED_TRACE(c.what);
    ResetGlobals();
    window = RecordingWindow();
    server.On("HEAD", path, c.head);
    server.On("GET", path, c.get);
    Start("UpdStd");
    assistant->UpdateSuche();
    EXPECT_EQ(window.status, "Überprüfen Sie Ihre Internetverbindung und versuchen Sie es noch einmal.");
    EXPECT_TRUE(window.pages.empty());
    EXPECT_EQ(window.lines, (std::vector<std::string>{"UpdateCheck...",
                                                      "#40503 Es konnten nicht alle Daten geladen werden", c.shown}));
    EXPECT_EQ(window.calls.back(), "EnableLink 2");
    EXPECT_NE(Log().find(";Download update.quorvelle.de/v4/data/ver.txt: " + std::string(c.reason) + ";\r\n"),
              std::string::npos);
    // Closes each case's run before the next case builds a new assistant.
    assistant->cmdClose_Click();
  }
  EXPECT_EQ(Gets("_FlagIsConnect"), 0u);
}

// Each case answers HEAD and GET alike with a broken answer in silent mode. The run must unload by
// itself and log the English reason.
TEST_F(UpdateAssistantTest, ACheckWithoutVersionFileLogsWhy) {
  const std::string path = std::string(kData) + "ver.txt";
  std::vector<std::string> manyHeaders;
  // 100 headers of about 1000 bytes each, a head of roughly 100 KB. The case expects this to be
  // reported as a header that is too large.
  for (int i = 0; i < 100; ++i) manyHeaders.push_back("X-H" + std::to_string(i) + ": " + std::string(1000, 'h'));
  // A floor of 1 KB/s over 2 s, so a silent server is given up in seconds.
  inet::ScopedSpeedFloor floor({1024, 2});
  struct Case {
    const char* what;
    inet::Script answer;
    const char* reason;
  };
  for (const Case& c :
       {Case{"a huge header", {Bytes(ResponseHead(200, 5, manyHeaders) + "1|Q|5")}, "the server's header is too large"},
        Case{"a redirect loop",
             {Bytes(ResponseHead(302, 0, {"Location: /v4/data/ver.txt"}))},
             "the server redirects in a loop"},
        Case{"a body without length",
             {Bytes(ResponseHead(200, std::nullopt) + "1|Q|5|QV"), Close()},
             "the server announces no length"},
        Case{"a server silent after the head",
             {Bytes(ResponseHead(200, 5)), inet::steps::Pause(30000)},
             "the transfer stays below 1024 bytes per second over 2 seconds"}}) {
    SCOPED_TRACE(c.what);
    ResetGlobals();
    window = RecordingWindow();
    server.On("HEAD", path, c.answer);
    server.On("GET", path, c.answer);
    Start("UpdSilent");
    assistant->UpdateSuche();
    EXPECT_TRUE(window.unloaded);
    EXPECT_NE(Log().find(";Download update.quorvelle.de/v4/data/ver.txt: " + std::string(c.reason) + ";\r\n"),
              std::string::npos);
  }
}

// Each case arms a FileSizeLimit at one window call, or makes the update folder refuse its version
// file. The run must end on the error page with the write or copy error in German in the list and
// in English in the log. Afterwards the update folder holds nothing of the update.
TEST_F(UpdateAssistantTest, AFileThatCannotBeWrittenOrCopiedIsToldAndTheUpdateFolderStaysAsItWas) {
  struct Case {
    const char* what;
    size_t size;       // of the update
    const char* when;  // the call of the window at which the disk is full
    rlim_t limit;
    std::string line;
    std::string logged;  // the line in English
    const char* status;
    // Case one: 800 bytes with a limit of 500 armed as the bar appears. The bytes reach the disk
    // only when the file is closed, so no percentage below 100 arrives and 0 is the bound. Case
    // two: 8 MiB against 512 KiB ends early, so the bar stays at 30 at most.
    int32_t lastProgress;  // the progress bar's last value before 100 at most
  };
  const std::string temp = OwnTemp("QVVerscout/");
  const char* tempFull = "Im temporären Ordner können keine Dateien gespeichert werden.";
  const char* folderRefuses = "Das Update kann nicht in den Update-Ordner kopiert werden.";
  // An update below 1 KB reaches the disk only when its file is closed; a
  // large one stops downloading as soon as a write fails.
  for (const Case& c :
       {Case{"temporary folder full, small update", 800, "ShowProgressBar", 500,
             "Schreibfehler: " + temp + "QVUpdate.exe: Datei zu groß",
             "Write error: " + temp + "QVUpdate.exe: File too large", tempFull, 0},
        Case{"temporary folder full, large update", 8 << 20, "ShowProgressBar", 512 << 10,
             "Schreibfehler: " + temp + "QVUpdate.exe: Datei zu groß",
             "Write error: " + temp + "QVUpdate.exe: File too large", tempFull, 30},
        Case{"update folder full", 64 << 10, "DisableClose", 32 << 10,
             "Kopierfehler: " + UpdateDir() + "/QVUpdate.exe: Datei zu groß",
             "Copy error: " + UpdateDir() + "/QVUpdate.exe: File too large", folderRefuses, 100},
        Case{"version file refused", 800, "", 0, "Kopierfehler: " + UpdateDir() + "/ver.txt: Ist ein Verzeichnis",
             "Copy error: " + UpdateDir() + "/ver.txt: Is a directory", folderRefuses, 0}}) {
    SCOPED_TRACE(c.what);
    ResetGlobals();
    window = RecordingWindow();
    // The copy into the update folder writes only when the temporary folder
    // lies on another file system: on one, it is a second name of the file.
    std::optional<TestFolder> elsewhere;
    // The folder is made while TMPDIR names /dev/shm, and then TMPDIR names that folder, so the
    // assistant's temporary folder lies beneath it, as caseTemp spells out.
    if (c.when == std::string("DisableClose")) {
      ::setenv("TMPDIR", "/dev/shm", 1);
      elsewhere.emplace();
      ::setenv("TMPDIR", elsewhere->Path().c_str(), 1);
    }
    const std::string caseTemp =
        elsewhere ? elsewhere->Path("QVVerscout-" + std::to_string(::geteuid()) + "/QVVerscout/") : temp;
    server.Serve(std::string(kData) + "QVUpdate.exe", inet::PatternBytes(c.size));
    // A fresh, empty update folder for each case, so the listing below sees only what this run
    // left.
    std::filesystem::remove_all(UpdateDir());
    std::filesystem::create_directories(UpdateDir());
    // A file inside "ver.txt" makes it a directory that the copy cannot replace, which gives "Is a
    // directory".
    if (c.limit == 0) WriteFile(UpdateDir() + "/ver.txt/old", "x");
    std::optional<FileSizeLimit> full;
    // The limit is armed the first time the named call arrives and stays until the reset below. A
    // case whose name never arrives runs without a limit.
    window.onCall = [&](const std::string& call) {
      if (call == c.when) full.emplace(c.limit);
    };
    int32_t lastProgress = 0;
    // Keeps the last percentage under 100, so a bar that jumps to 100 at the end does not hide how
    // far the download got before failing.
    window.onProgress = [&](int32_t percent) {
      if (percent < 100) lastProgress = percent;
    };
    Start("UpdStd");
    assistant->UpdateSuche();
    assistant->cmdDoUpdate_Click();
    // Lifted before the checks and before Close, so the test's reads and the log rows written on
    // closing are not cut short.
    full.reset();
    EXPECT_EQ(window.lines.back(), c.line);
    EXPECT_EQ(window.status, c.status);
    EXPECT_EQ(window.pages.back(), PagePrefix + "updErr");
    EXPECT_EQ(window.calls.back(), "ShowPageAboveStatus");
    // The log is English, whatever the window speaks.
    EXPECT_NE(Log().find(";" + c.logged + ";\r\n"), std::string::npos) << Log();
    EXPECT_LE(lastProgress, c.lastProgress);
    EXPECT_FALSE(UpdateLoaded);
    // Nothing of the update reached the update folder, not even in part,
    // and the temporary folder keeps no part of it either.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(UpdateDir())) {
      left.push_back(entry.path().filename().string());
    }
    // Only the refused case leaves an entry, the "ver.txt" directory the test made itself.
    EXPECT_EQ(left, c.limit == 0 ? std::vector<std::string>{"ver.txt"} : std::vector<std::string>{});
    // A download that completed stays in the temporary folder when a later copy fails, as in the
    // update-folder and refused cases. A download broken off by a full temporary folder leaves no
    // file there.
    EXPECT_EQ(std::filesystem::exists(caseTemp + "QVUpdate.exe"),
              c.when == std::string("DisableClose") || c.limit == 0);
    assistant->cmdClose_Click();
    ::setenv("TMPDIR", world.Path("tmp").c_str(), 1);
  }
}

// A 10-byte limit, armed at the first SetStatusTop, leaves the 20-byte version file no room in the
// temporary folder. The !full guard stops later SetStatusTop calls from arming it again. A write
// error is not a connection failure, so _FlagIsConnect is never asked for.
TEST_F(UpdateAssistantTest, AVersionFileThatCannotBeWrittenEndsTheCheckWithItsReason) {
  std::optional<FileSizeLimit> full;
  window.onCall = [&](const std::string& call) {
    if (call == "SetStatusTop" && !full) full.emplace(10);
  };
  server.Serve(std::string(kData) + "_FlagIsConnect", "up");
  Start("UpdStd");
  assistant->UpdateSuche();
  full.reset();
  EXPECT_EQ(window.lines, (std::vector<std::string>{"UpdateCheck...", "Schreibfehler: " + OwnTemp("QVVerscout/") +
                                                                          "ver.txt: Datei zu groß"}));
  EXPECT_EQ(window.status, "Im temporären Ordner können keine Dateien gespeichert werden.");
  EXPECT_TRUE(window.pages.empty());
  EXPECT_EQ(window.calls.back(), "EnableLink 2");
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(Gets("_FlagIsConnect"), 0u);
}

// Four update folder names under srv, a nested one with a space and a trailing slash among them.
// Every run must write the one log srv/UpdLog.001, and each run adds its own START row.
TEST_F(UpdateAssistantTest, TheLogLiesBesideTheUpdateFolderWhateverItsName) {
  for (const char* name : {"upd", "updates", "u", "Updates 2024/"}) {
    SCOPED_TRACE(name);
    ResetGlobals();
    window = RecordingWindow();
    std::filesystem::create_directories(world.Path("srv/") + name);
    // The folder exists before Start, and its path is handed to SetUpdateFolder.
    Start("UpdPro", world.Path("srv/") + name);
    ASSERT_TRUE(loaded);
    assistant->cmdClose_Click();
  }
  std::vector<std::string> logs;
  // Searches the whole world folder, so a log written anywhere else would show up as a second
  // entry.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(world.Path())) {
    if (entry.path().filename().string().find("UpdLog") != std::string::npos) logs.push_back(entry.path().string());
  }
  EXPECT_EQ(logs, std::vector<std::string>{world.Path("srv/UpdLog.001")});
  size_t starts = 0;
  const std::string log = Log();
  // Each find starts one past the last hit. Four runs give four START rows.
  for (size_t at = log.find(";START;"); at != std::string::npos; at = log.find(";START;", at + 1)) ++starts;
  EXPECT_EQ(starts, 4u);
}

// Against the fixture's default offer of 1235, a silent run only checks: it unloads by itself,
// never asks for the update file, shows no box, writes ENDE and removes its temporary folder.
TEST_F(UpdateAssistantTest, SilentCheckEndsQuietlyWithoutDownloading) {
  Start("UpdSilent");
  assistant->UpdateSuche();
  EXPECT_TRUE(window.unloaded);
  EXPECT_EQ(Gets("QVUpdate.exe"), 0u);
  EXPECT_TRUE(messages.empty());
  EXPECT_NE(Log().find(";ENDE;\r\n"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(OwnTemp("QVVerscout")));
}

// A silent run shows nothing: its log says what it found.
TEST_F(UpdateAssistantTest, ASilentCheckLogsWhatItFound) {
  // Each case arranges the server, removes the log and runs a silent check. Then every row's text
  // between its last two semicolons is compared, START and ENDE left out.
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::vector<std::string> lines;  // after START, before ENDE
  };
  // Only the rows' texts are compared, and in order, so one extra row in any case fails it.
  for (const Case& c :
       {Case{"the same version",
             [&] { server.Serve(std::string(kData) + "ver.txt", "1|Quorvelle|1234|QV|"); },
             {"IsUpdate: no update, version 1234 here and on the server", "Result: No Update available!"}},
        Case{"a new version",
             [&] { server.Serve(std::string(kData) + "ver.txt", "1|Quorvelle|1235|QV|"); },
             {"IsUpdate: AppUpdate from 1234 to 1235", "Result: A new update is available!"}},
        Case{"no version file",
             [&] { server.On("GET", std::string(kData) + "ver.txt", inet::Response(404, "")); },
             {"Download update.quorvelle.de/v4/data/ver.txt: the server answers status 404",
              "UpdateCheck failed: the server's version file did not arrive (the server answers status 404)",
              "Result: The update check failed!"}},
        Case{"a network's login page",
             [&] {
               server.Serve(std::string(kData) + "ver.txt",
                            "<!DOCTYPE html><html><body><form>Login</form></body></html>");
             },
             {"Error at Remote-ver: online-ver 0",
              "UpdateCheck failed: the server answered with a web page instead of the version file (a network's "
              "login page?)",
              "Result: The update check failed!"}},
        Case{"a UTF-16 version file",
             [&] {
               // The explicit length 12 is needed because the literal holds NUL bytes, at which
               // the constructor without a length would stop.
               server.Serve(std::string(kData) + "ver.txt", std::string("\xFF\xFE"
                                                                        "1\0|\0Q\0|\0"
                                                                        "5\0",
                                                                        12));
             },
             {"Error at Remote-ver: online-ver 0",
              "UpdateCheck failed: the server's version file is UTF-16 text, not the expected single-byte text",
              "Result: The update check failed!"}},
        Case{"no server",
             [&] { server.Stop(); },
             {"Download update.quorvelle.de/v4/data/ver.txt: the server cannot be reached",
              "UpdateCheck failed: the server's version file did not arrive (the server cannot be reached)",
              "Result: The update check failed!"}}}) {
    SCOPED_TRACE(c.what);
    ResetGlobals();
    window = RecordingWindow();
    // Removed so the log holds only this case's rows.
    std::filesystem::remove(world.Path("srv/UpdLog.001"));
    c.arrange();
    Start("UpdSilent");
    assistant->UpdateSuche();
    EXPECT_TRUE(window.unloaded);
    std::vector<std::string> logged;
    for (const std::string& row : rt::Split(Log(), "\r\n")) {
      // For a row ending "…;IsUpdate: AppUpdate from 1234 to 1235;", end is the final ';' and
      // start the one before, giving the text between them. Rows without two semicolons, such as
      // the empty piece after the last CRLF, are skipped.
      const size_t end = row.rfind(';'), start = row.rfind(';', end - 1);
      if (end == std::string::npos || start == std::string::npos) continue;
      const std::string line = row.substr(start + 1, end - start - 1);
      if (line != "START" && line != "ENDE") logged.push_back(line);
    }
    EXPECT_EQ(logged, c.lines);
    // Nobody answers a box in a silent run.
    EXPECT_TRUE(messages.empty());
  }
}

// Runs the check and download in both modes from an update folder without ver.txt. The English
// list and label, both copied files, the OK page for the mode, and one handover of the update
// program when the window unloads are expected.
TEST_F(UpdateAssistantTest, DownloadCopiesIntoTheUpdateFolderAndHandsOverAtExit) {
  for (const char* mode : {"UpdPro", "UpdStd"}) {
    SCOPED_TRACE(mode);
    ResetGlobals();
    window = RecordingWindow();
    // Without the old version file the folder's ver.txt can only be this run's copy.
    std::filesystem::remove(UpdateDir() + "/ver.txt");
    Start(mode);
    // Switched after Start, so every line the check and download add is English.
    UseEnglish();
    IsEnglish = true;
    assistant->UpdateSuche();
    assistant->cmdDoUpdate_Click();
    EXPECT_EQ(window.lines, (std::vector<std::string>{"Initialization...", "Check 1 of 1", "1 file is being loaded...",
                                                      "Download file 1 of 1"}));
    EXPECT_EQ(window.fileLabel, "File 1 of 1");
    EXPECT_EQ(ReadFile(UpdateDir() + "/QVUpdate.exe"), update);
    EXPECT_EQ(ReadFile(UpdateDir() + "/ver.txt"), "1|Quorvelle|1235|QV|");
    EXPECT_TRUE(UpdateLoaded);
    // The Pro page when the run is in admin mode, the plain one otherwise.
    EXPECT_EQ(window.pages.back(), PagePrefix + (IsAdminMode ? "updOKPro" : "updOK"));
    assistant->cmdClose_Click();
    EXPECT_TRUE(window.unloaded);
    // Waits for any program started at exit before the next mode or the checks below read its
    // record.
    WaitForChildren();
  }
  // Only the client run hands over, once.
  EXPECT_EQ(UpdateProgramRuns().substr(0, 4), "run\n");
  EXPECT_EQ(UpdateProgramRuns().find("run\n", 1), std::string::npos);
  // The update program is given "Update0" followed by the update folder as one argument.
  EXPECT_NE(UpdateProgramRuns().find("argument:Update0" + UpdateDir() + "\n"), std::string::npos);
}

// The update file and the version file change together. When the version
// file cannot be renamed into place, the update file gets its old copy
// back; when that fails too, the next run completes the copy.
TEST_F(UpdateAssistantTest, TheTwoCopiesChangeTheUpdateFolderTogether) {
  // Two passes refuse every rename onto ver.txt. In the second pass the old update file cannot be
  // put back either. A third run refuses the same rename while Load finishes the interrupted copy,
  // and a fourth run with the system's rename completes it. The third run starts from the folder
  // that the second pass leaves: the new update file, the old ver.txt and the old update file
  // under its ".prev-" name.
  const std::string program = UpdateDir() + "/QVUpdate.exe", version = UpdateDir() + "/ver.txt";
  // Sorted names, so the comparisons do not depend on the order of the directory listing.
  const auto folder = [&] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(UpdateDir())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  };
  for (const bool putBackFails : {false, true}) {
    SCOPED_TRACE(putBackFails ? "the old update file cannot be put back" : "the old update file is put back");
    ResetGlobals();
    window = RecordingWindow();
    // Both old files are rewritten in each pass, so the second pass starts from the same folder as
    // the first.
    WriteFile(program, "old program");
    WriteFile(version, "1|Quorvelle|1234|QV|");
    Start("UpdStd");
    // Set after Start, so Load renames normally and only the copies of the download meet the
    // refusals.
    assistant->RenameFileWith([&](const std::string& from, const std::string& to) {
      // EACCES for any rename onto ver.txt, and in the second pass also for any rename from
      // "QVUpdate.exe.prev-…", which is how the old file would be put back. Every other rename
      // goes through SystemRename.
      if (to == version || (putBackFails && from.starts_with(program + ".prev-"))) return EACCES;
      return SystemRename(from, to);
    });
    assistant->UpdateSuche();
    assistant->cmdDoUpdate_Click();
    EXPECT_FALSE(UpdateLoaded);
    EXPECT_EQ(ReadFile(version), "1|Quorvelle|1234|QV|");
    if (!putBackFails) {
      EXPECT_EQ(window.lines.back(), "Kopierfehler: " + version + ": Zugriff verweigert");
      EXPECT_EQ(window.pages.back(), PagePrefix + "updErr");
      EXPECT_EQ(ReadFile(program), "old program");
      EXPECT_EQ(folder(), (std::vector<std::string>{"QVUpdate.exe", "ver.txt"}));
    } else {
      // Something was copied: no page saying that nothing was.
      EXPECT_EQ(window.lines.back(),
                "Nur ein Teil des Updates ist im Update-Ordner; der nächste Start des "
                "Update-Assistenten vervollständigt die Kopie.");
      // No page at all also counts, as long as the last page is not the error page.
      EXPECT_TRUE(window.pages.empty() || window.pages.back() != PagePrefix + "updErr");
      EXPECT_EQ(ReadFile(program), update);
    }
    assistant->cmdClose_Click();
  }
  // A run that cannot rename the version file either says so, in the log
  // and below the page, and keeps the old files.
  ResetGlobals();
  window = RecordingWindow();
  // Set before Start, so Load's attempt to finish the copy meets the refusal too.
  rename = [&](const std::string& from, const std::string& to) {
    return to == version ? EACCES : SystemRename(from, to);
  };
  Start("UpdStd");
  const std::string incomplete =
      "Die unterbrochene Kopie in den Update-Ordner ist noch unvollständig: " + version + ": Zugriff verweigert";
  EXPECT_EQ(window.lines, std::vector<std::string>{incomplete});
  EXPECT_EQ(window.status, "Das Update kann nicht in den Update-Ordner kopiert werden.");
  // Load shows the page above the status and makes no other recorded call.
  EXPECT_EQ(window.calls, std::vector<std::string>{"ShowPageAboveStatus"});
  EXPECT_EQ(ReadFile(version), "1|Quorvelle|1234|QV|");
  // The old update file is kept under the name of the copy's token.
  const std::vector<std::string> left = folder();
  // The kept file's name starts with "QVUpdate.exe.prev-", and the token after it differs from run
  // to run, so only the prefix is matched.
  const auto kept = std::find_if(left.begin(), left.end(),
                                 [](const std::string& name) { return name.starts_with("QVUpdate.exe.prev-"); });
  ASSERT_NE(kept, left.end());
  EXPECT_EQ(ReadFile(UpdateDir() + "/" + *kept), "old program");
  EXPECT_NE(Log().find(";The interrupted copy into the update folder is still incomplete: " + version +
                       ": Permission denied;\r\n"),
            std::string::npos)
      << Log();
  // Not finished, so no row of the finished copy may appear.
  EXPECT_EQ(Log().find("update folder finished"), std::string::npos);
  assistant->cmdClose_Click();

  // The next run finishes the copy before it reads the local version.
  ResetGlobals();
  window = RecordingWindow();
  // Null hands renaming back to the system for the run that completes the copy.
  rename = nullptr;
  Start("UpdPro");
  EXPECT_EQ(ReadFile(program), update);
  EXPECT_EQ(ReadFile(version), "1|Quorvelle|1235|QV|");
  EXPECT_EQ(folder(), (std::vector<std::string>{"QVUpdate.exe", "ver.txt"}));
  // 1235 shows that Load completed the copy before reading the local version.
  EXPECT_EQ(assistant->LocalVersion, 1235);
  EXPECT_NE(Log().find(";Interrupted copy into the update folder finished;\r\n"), std::string::npos);
  assistant->cmdClose_Click();
}

// An update file announced beyond the download's 32-bit sizes is told as
// too big, in the status list and the log, not as a box "6" "Overflow".
TEST_F(UpdateAssistantTest, AnUpdateAnnouncedBeyondTheSizesIsToldTooBig) {
  // The head announces 3,000,000,000 bytes, beyond 2,147,483,647, the largest 32-bit signed size,
  // and only 64 KiB follow. The download must refuse the size in words, not fail in arithmetic.
  server.On("GET", std::string(kData) + "QVUpdate.exe",
            {Bytes(ResponseHead(200, size_t{3000000000})), inet::steps::Pattern(64 << 10)});
  Start("UpdStd");
  assistant->UpdateSuche();
  assistant->cmdDoUpdate_Click();
  const std::string line = "Die Update-Datei ist zu groß: mehr als 2.147.483.647 Bytes.";
  EXPECT_EQ(window.lines.back(), line);
  EXPECT_EQ(window.status, line);
  // On failure the first box's title is printed.
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_NE(Log().find(";The update file is too big: more than 2,147,483,647 bytes.;\r\n"), std::string::npos);
  EXPECT_EQ(window.pages.back(), PagePrefix + "updErr");
  EXPECT_FALSE(std::filesystem::exists(UpdateDir() + "/QVUpdate.exe"));
  assistant->cmdClose_Click();
}

// A short body, a 500 error and an update folder whose QVUpdate.exe is a directory each end on the
// error page with a case's status and last list lines. ver.txt never reaches the folder, and no
// update program runs.
TEST_F(UpdateAssistantTest, FailedTransfersAndCopiesShowTheErrorPageAndCopyNothing) {
  const std::string path = std::string(kData) + "QVUpdate.exe";
  struct Case {
    const char* what;
    std::function<void()> arrange;
    const char* status;
    std::vector<std::string> lastLines;  // of the status list
  };
  for (const Case& c :
       {Case{"short body",
             [&] {
               // 900 of the 2500 announced bytes, then the connection closes, which gives "after
               // 900 of 2500 Bytes".
               server.On("GET", path, {Bytes(ResponseHead(200, 2500) + update.substr(0, 900)), Close()});
             },
             "Das Update konnte nicht heruntergeladen werden.",
             {"#40503 Es konnten nicht alle Daten geladen werden", "Die Übertragung endete nach 900 von 2500 Bytes"}},
        Case{"no file",
             [&] { server.On("GET", path, inet::Response(500, "<html>Internal Server Error</html>")); },
             "Es existieren keine Daten!",
             {"#40502 Daten nicht abrufbar", "Der Server antwortet mit Status 500", "Es existieren keine Daten!"}},
        Case{"copy fails",
             [&] { std::filesystem::create_directories(UpdateDir() + "/QVUpdate.exe/x"); },
             "Das Update kann nicht in den Update-Ordner kopiert werden.",
             {"Kopierfehler: " + UpdateDir() + "/QVUpdate.exe: Ist ein Verzeichnis"}}}) {
    SCOPED_TRACE(c.what);
    ResetGlobals();
    window = RecordingWindow();
    // Served again each case, because a case's arrange replaces the answer for this path.
    server.Serve(path, update);
    c.arrange();
    Start("UpdStd");
    assistant->UpdateSuche();
    assistant->cmdDoUpdate_Click();
    EXPECT_EQ(window.pages.back(), PagePrefix + "updErr");
    EXPECT_EQ(window.status, c.status);
    ASSERT_GE(window.lines.size(), c.lastLines.size());
    // The cast makes the size signed for the iterator arithmetic that keeps the list's last
    // entries.
    EXPECT_EQ(std::vector<std::string>(window.lines.end() - static_cast<long>(c.lastLines.size()), window.lines.end()),
              c.lastLines);
    EXPECT_FALSE(UpdateLoaded);
    EXPECT_FALSE(std::filesystem::exists(UpdateDir() + "/ver.txt"));
    assistant->cmdClose_Click();
    // Removes the directory the copy-fails case made, together with its content.
    std::filesystem::remove_all(UpdateDir() + "/QVUpdate.exe");
  }
  // No file recording runs of the update program was made, so nothing was handed over.
  EXPECT_FALSE(std::filesystem::exists(ProgramDir() + "/update-program-runs.txt"));
}

// The first percentage above 0 closes the window and drops the test's pointer while the download
// is still running. The run must unload, copy nothing and log the cancellation.
TEST_F(UpdateAssistantTest, CloseDuringATransferCancelsAndLeavesNothingBehind) {
  server.Serve(std::string(kData) + "QVUpdate.exe", inet::PatternBytes(50 * 1024));
  Start("UpdStd");
  assistant->UpdateSuche();
  // Only a percentage above 0 closes, so the download has started before the cancel.
  window.onProgress = [this](int32_t percent) {
    if (percent > 0) {
      assistant->cmdClose_Click();
      assistant.reset();  // the window lets go of its working part as it unloads
    }
  };
  // A temporary copy keeps the assistant alive for the whole call, because the callback resets the
  // test's own pointer in mid-call.
  std::shared_ptr<UpdateAssistant>(assistant)->cmdDoUpdate_Click();
  EXPECT_TRUE(window.unloaded);
  EXPECT_FALSE(UpdateLoaded);
  EXPECT_FALSE(std::filesystem::exists(UpdateDir() + "/QVUpdate.exe"));
  EXPECT_NE(Log().find(";Close: the download is cancelled, nothing is copied;\r\n"), std::string::npos) << Log();
}

// A pending click closes, first during the check, then during the download before its first chunk.
// Each time the run must end at once: the window unloads, the check shows no page, and the
// download leaves only its first list lines and no file.
TEST_F(UpdateAssistantTest, CloseDuringTheCheckOrBeforeTheFirstChunkEndsTheRunAtOnce) {
  Start("UpdStd");
  {
    // Posted before the check starts, so the click arrives at the first point where the check lets
    // messages through.
    PendingClick click([this] { assistant->cmdClose_Click(); });
    assistant->UpdateSuche();
  }
  EXPECT_TRUE(window.unloaded);
  EXPECT_TRUE(window.pages.empty());

  ResetGlobals();
  window = RecordingWindow();
  Start("UpdStd");
  assistant->UpdateSuche();
  {
    // Posted after the check, so it arrives during the download.
    PendingClick click([this] { assistant->cmdClose_Click(); });
    assistant->cmdDoUpdate_Click();
  }
  EXPECT_TRUE(window.unloaded);
  EXPECT_EQ(window.lines, (std::vector<std::string>{"Initialisierung...", "Prüfe 1 von 1", "1 Datei wird geladen...",
                                                    "Lade Datei 1 von 1"}));
  EXPECT_FALSE(std::filesystem::exists(UpdateDir() + "/QVUpdate.exe"));
  // False once the run has ended, although a close was asked for during it.
  EXPECT_FALSE(assistant->CancelRequested);
}

// A check started from the progress callback during a download must do nothing: ver.txt is asked
// for once in all, by the first check, and the download still completes.
TEST_F(UpdateAssistantTest, TheCheckIsIgnoredWhileADownloadRuns) {
  server.Serve(std::string(kData) + "QVUpdate.exe", inet::PatternBytes(5 * 1024));
  Start("UpdStd");
  assistant->UpdateSuche();
  window.onProgress = [this](int32_t) { assistant->UpdateSuche(); };
  assistant->cmdDoUpdate_Click();
  EXPECT_EQ(Gets("ver.txt"), 1u);
  EXPECT_EQ(ReadFile(UpdateDir() + "/QVUpdate.exe"), inet::PatternBytes(5 * 1024));
}

// With logs blocked, Load fails in silent mode: no box is shown, the window unloads, and a later
// check asks the server for nothing.
TEST_F(UpdateAssistantTest, ALogThatCannotStartEndsTheSilentRunBeforeAnyCheck) {
  BlockLogs();
  Start("UpdSilent");
  EXPECT_FALSE(loaded);
  // A silent run shows no box (nobody would answer it): the error output says it.
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(window.unloaded);
  assistant->UpdateSuche();
  EXPECT_EQ(Gets("ver.txt"), 0u);
}

// Another assistant (another user's, with the same update folder) writes
// the log: this run says that one runs, not that it lacks permissions.
TEST_F(UpdateAssistantTest, ALogHeldByAnotherAssistantIsToldAsSuch) {
  // An empty log file is made and locked by another InstanceLock before Start. Load must fail,
  // show one box and unload.
  WriteFile(world.Path("srv/UpdLog.001"), "");
  shell::InstanceLock other(world.Path("srv/UpdLog.001"));
  ASSERT_TRUE(other.Held());
  Start("UpdStd");
  EXPECT_FALSE(loaded);
  EXPECT_EQ(messages, std::vector<std::string>{"Automatisches Online-Update"});
  EXPECT_TRUE(window.unloaded);
}

// A window procedure records the right-button messages its windows get, by class name. A click on
// the page of kBrowserPageClass must lose its release while the assistant is loaded, and get it
// again after Close. A click on the other pane keeps both messages throughout.
TEST_F(UpdateAssistantTest, WhileLoadedARightButtonReleaseNeverReachesTheBrowserPage) {
  received.clear();
  win::WNDCLASSA wc;
  // One procedure for both classes. It records down and up of the right button and hands every
  // message to the default procedure.
  wc.lpfnWndProc = [](win::HWND h, uint32_t msg, win::WPARAM w, win::LPARAM l) -> win::LRESULT {
    if (msg == win::WM_RBUTTONDOWN || msg == win::WM_RBUTTONUP) {
      received.push_back(win::GetClassNameA(h) + (msg == win::WM_RBUTTONUP ? " up" : " down"));
    }
    return win::DefWindowProcA(h, msg, w, l);
  };
  // The page class of this test stands in for the browser's own, which
  // comes back afterwards.
  for (const char* name : {kBrowserPageClass, "TestOtherPane"}) {
    // Unregistering first lets this procedure replace any class of the same name that is already
    // registered.
    win::UnregisterClassA(name);
    wc.lpszClassName = name;
    win::RegisterClassA(wc);
  }
  // A 300x100 top window. The page takes x 0 to 100 of it, so x 50 hits the page and x 200 hits
  // the other pane.
  const win::HWND top = win::CreateWindowExA(0, "TestOtherPane", "", win::WS_VISIBLE, 0, 0, 300, 100, win::kNoWindow);
  win::CreateWindowExA(0, kBrowserPageClass, "", win::WS_CHILD | win::WS_VISIBLE, 0, 0, 100, 100, top);
  const auto click = [](int x) {
    // Routes a right press and then its release at the given point.
    win::RouteMouseButton({x, 50}, win::MouseButton::Right, true);
    win::RouteMouseButton({x, 50}, win::MouseButton::Right, false);
  };

  Start("UpdStd");
  // The hook that routes the button must be in place once the assistant is loaded.
  ASSERT_TRUE(assistant->HookInstalled);
  click(50);
  click(200);
  EXPECT_EQ(received,
            (std::vector<std::string>{"Internet Explorer_Server down", "TestOtherPane down", "TestOtherPane up"}));
  assistant->cmdClose_Click();
  received.clear();
  // After Close the hook is gone, and the page gets its release again.
  click(50);
  EXPECT_EQ(received, (std::vector<std::string>{"Internet Explorer_Server down", "Internet Explorer_Server up"}));
  win::DestroyWindow(top);
  // Unregistered at the end, so the browser's own page class can be registered again.
  win::UnregisterClassA(kBrowserPageClass);
}

// Answers that real servers give: the update file compressed without being
// asked (never stored, never a success), HEAD refused or answered without a
// length (a CDN's address signed for GET, a server that compresses as it
// sends), a version file in chunks or compressed without being asked
// (decoded, as a browser decodes it). The update file is asked for once,
// by the download itself, and never with HEAD.
TEST_F(UpdateAssistantTest, AnswersOfRealServers) {
  // Each case arranges a server's answer for the update file or the version file, then checks and
  // downloads. The case decides whether the update is loaded and which log row must appear. In
  // every case the update file is fetched with exactly one GET, plus one at the redirect's target,
  // and never with HEAD.
  const std::string file = std::string(kData) + "QVUpdate.exe";
  const std::string version = std::string(kData) + "ver.txt";
  // A long signed address with a query that the redirect case sends GET to and that answers HEAD
  // with 403.
  const std::string signedPath =
      "/cdn/QVUpdate.exe?X-Amz-Algorithm=AWS4-HMAC-SHA256&X-Amz-Credential=AKIAEXAMPLE%2F20260101%2Feu-central-1%2Fs3"
      "%2Faws4_request&X-Amz-Date=20260101T000000Z&X-Amz-Expires=300&X-Amz-SignedHeaders=host&X-Amz-Signature=" +
      std::string(64, 'f');
  struct Case {
    const char* what;
    std::function<void()> arrange;
    bool loaded;
    const char* logged;  // "" for nothing
  };
  for (const Case& c :
       {Case{
            "unasked gzip",
            [&] { server.On("GET", file, inet::Response(200, "\x1f\x8b\x08 compressed", {"Content-Encoding: gzip"})); },
            false,
            "Download update.quorvelle.de/v4/data/QVUpdate.exe: the server sends the file encoded as \"gzip\" "
            "without being asked; its bytes are not the file"},
        Case{"HEAD refused", [&] { server.On("HEAD", file, inet::MethodNotAllowed()); }, true, ""},
        Case{"a CDN's address signed for GET",
             [&] {
               // GET of the file redirects to the signed address. Only GET is accepted there, and
               // HEAD is refused.
               server.On("GET", file, inet::Redirect(302, signedPath));
               server.On("HEAD", signedPath, inet::Response(403, "<Error><Code>SignatureDoesNotMatch</Code></Error>"));
               server.On("GET", signedPath, inet::Response(200, update));
             },
             true, ""},
        Case{"HEAD without a length, GET in chunks",
             [&] {
               // HEAD answers without a length, and GET sends the file in chunks of 1000 bytes.
               server.On("HEAD", file, {Bytes(ResponseHead(200, std::nullopt))});
               server.On("GET", file, inet::ChunkedResponse(update, 1000));
             },
             true, ""},
        Case{"a version file in chunks",
             [&] { server.On("GET", version, inet::ChunkedResponse("1|Quorvelle|1235|QV|", 7)); }, true, ""},
        Case{"a version file compressed without being asked",
             [&] {
               server.On("GET", version,
                         inet::Response(200, inet::Gzip("1|Quorvelle|1235|QV|"), {"Content-Encoding: gzip"}));
             },
             true, ""},
        Case{"a version file compressed, in chunks",
             [&] {
               server.On("GET", version,
                         inet::ChunkedResponse(inet::Gzip("1|Quorvelle|1235|QV|"), 5, {"Content-Encoding: gzip"}));
             },
             true, ""}}) {
    SCOPED_TRACE(c.what);
    ResetGlobals();
    window = RecordingWindow();
    server.Serve(version, "1|Quorvelle|1235|QV|");
    server.Serve(file, update);
    // A fresh update folder and log for each case, so the reads below see only this case's files
    // and rows.
    std::filesystem::remove_all(UpdateDir());
    std::filesystem::create_directories(UpdateDir());
    std::filesystem::remove(world.Path("srv/UpdLog.001"));
    c.arrange();
    // The server keeps its counts across cases, so the count before the case is subtracted below.
    const size_t getsBefore = Gets("QVUpdate.exe") + server.CountRequests("GET", signedPath);
    Start("UpdStd");
    assistant->UpdateSuche();
    ASSERT_EQ(window.pages, std::vector<std::string>{kPagesAddress + std::string("UpdateYes.htm")});
    assistant->cmdDoUpdate_Click();
    EXPECT_EQ(UpdateLoaded, c.loaded);
    // A file that was never copied reads as "", because ReadFile returns an empty string when the
    // file cannot be opened.
    EXPECT_EQ(ReadFile(UpdateDir() + "/QVUpdate.exe"), c.loaded ? update : "");
    EXPECT_EQ(ReadFile(UpdateDir() + "/ver.txt"), c.loaded ? "1|Quorvelle|1235|QV|" : "");
    EXPECT_EQ(window.pages.back(), PagePrefix + (c.loaded ? "updOK" : "updErr"));
    // An empty logged text means no row is checked.
    if (*c.logged) {
      EXPECT_NE(Log().find(";" + std::string(c.logged) + ";\r\n"), std::string::npos) << Log();
    }
    // The file is fetched with one GET (and the redirect's), never asked for with HEAD.
    const size_t redirects = c.what == std::string("a CDN's address signed for GET") ? 1 : 0;
    // One GET of the file, plus one GET at the signed address in the redirect case.
    EXPECT_EQ(Gets("QVUpdate.exe") + server.CountRequests("GET", signedPath) - getsBefore, 1u + redirects);
    EXPECT_EQ(server.CountRequests("HEAD", file) + server.CountRequests("HEAD", signedPath), 0u);
    assistant->cmdClose_Click();
    WaitForChildren();
  }
}

// The proxy of the environment, in either spelling: it is used, and when
// it asks for a login, refuses the address or cannot be reached, the
// window's status and the log name it.
TEST_F(UpdateAssistantTest, TheProxyOfTheEnvironmentIsUsedAndNamedWhenItFails) {
  // Four proxies: one answering, one asking for a login, one refusing the host, and one that is
  // stopped. Each is named in http_proxy and in HTTP_PROXY. The check must go through the proxy,
  // and each failure must be named in the status and in the log.
  inet::ScriptedHttpServer proxy;
  proxy.On("GET", "http://update.quorvelle.de/v4/data/ver.txt", inet::Response(200, "1|Quorvelle|1235|QV|"));
  inet::ScriptedHttpServer loginProxy;
  loginProxy.On("GET", "http://update.quorvelle.de/v4/data/ver.txt", inet::ProxyLoginRequired());
  loginProxy.On("GET", "http://update.quorvelle.de/v4/data/_FlagIsConnect", inet::ProxyLoginRequired());
  // A TestProxy with no entries that refuses the update host. The case expects status 403 in the
  // log.
  inet::TestProxy refusing({});
  refusing.Refuse("update.quorvelle.de");
  inet::ScriptedHttpServer stopped;
  // Stopped before use, so its port reaches no server, and the case expects a proxy that cannot be
  // reached.
  stopped.Stop();
  const auto name = [](const inet::ScriptedHttpServer& s) { return "127.0.0.1:" + std::to_string(s.Port()); };
  struct Case {
    const char* variable;
    std::string through;  // the proxy's name
    std::string status;   // "" when the update is offered
    std::string logged;
  };
  for (const char* variable : {"http_proxy", "HTTP_PROXY"}) {
    for (const Case& c :
         {Case{variable, name(proxy), "", ""},
          Case{variable, name(loginProxy), "Der Proxy " + name(loginProxy) + " verlangt eine Anmeldung.",
               "the proxy " + name(loginProxy) + " asks for a login"},
          Case{variable, refusing.Name(), "Der Proxy " + refusing.Name() + " verweigert den Zugang zum Update-Server.",
               "the proxy " + refusing.Name() + " refuses access to the server (status 403)"},
          Case{variable, name(stopped), "Der Proxy " + name(stopped) + " ist nicht erreichbar.",
               "the proxy " + name(stopped) + " cannot be reached"}}) {
      SCOPED_TRACE(std::string(c.variable) + " " + c.through);
      ResetGlobals();
      window = RecordingWindow();
      std::filesystem::remove(world.Path("srv/UpdLog.001"));
      ::setenv(c.variable, ("http://user:secret@" + c.through).c_str(), 1);
      Start("UpdStd");
      assistant->UpdateSuche();
      ::unsetenv(c.variable);
      if (c.status.empty()) {
        EXPECT_EQ(window.pages, std::vector<std::string>{kPagesAddress + std::string("UpdateYes.htm")});
      } else {
        EXPECT_EQ(window.status, c.status);
        EXPECT_NE(Log().find(";Download update.quorvelle.de/v4/data/ver.txt: " + c.logged + ";\r\n"), std::string::npos)
            << Log();
      }
      assistant->cmdClose_Click();
    }
  }
  // The fixture's server never got ver.txt directly, so every check went through a proxy.
  EXPECT_EQ(server.CountRequests("GET", std::string(kData) + "ver.txt"), 0u) << "a request went past the proxy";
}

// A company's network: the update server's http addresses redirect to
// https, and only the company's proxy leads out (http_proxy alone, with
// CONNECT for https); the company's own certificate authority is named by
// SSL_CERT_FILE. The check and the download go through the proxy's tunnel
// and read the server's answers; a certificate that is not trusted, or
// has expired, is told as what it is, in the window's language and, in
// English, in the log.
TEST_F(UpdateAssistantTest, ThroughACompanysProxyTheCheckAndTheDownloadReachTheHttpsServer) {
  // One authority issues both certificates for the update host. The second one is issued with a
  // validity the case expects to be told as expired. Its certificate is written to company.pem so
  // SSL_CERT_FILE can name it.
  const inet::TestAuthority company;
  company.WriteCertificate(world.Path("company.pem"));
  inet::ScriptedHttpServer secure(company.Issue({"update.quorvelle.de"}));
  inet::ScriptedHttpServer expired(company.Issue({"update.quorvelle.de"}, -30, -1));
  for (inet::ScriptedHttpServer* https : {&secure, &expired}) {
    https->Serve(std::string(kData) + "ver.txt", "1|Quorvelle|1235|QV|");
    https->Serve(std::string(kData) + "QVUpdate.exe", update);
  }
  // The fixture's plain server redirects each of the three files with 301 to the same path over
  // https.
  for (const char* name : {"ver.txt", "QVUpdate.exe", "_FlagIsConnect"}) {
    server.On("GET", kData + std::string(name),
              inet::Redirect(301, "https://update.quorvelle.de" + (kData + std::string(name))));
  }
  const std::string http = "http://update.quorvelle.de/v4/data/ver.txt";
  const std::string https = "https://update.quorvelle.de/v4/data/ver.txt";
  // Whatever this machine's environment says of trust, the cases say it here.
  const rt::ScopedEnv noBundle("CURL_CA_BUNDLE", nullptr);
  const rt::ScopedEnv noFolder("SSL_CERT_DIR", nullptr);
  struct Case {
    const char* what;
    inet::ScriptedHttpServer* target;
    bool trusted;
    std::string shown;  // the reason below the server's lines; "" when the update is loaded
    std::string logged;
  };
  for (const Case& c : {Case{"trusted", &secure, true, "", ""},
                        Case{"the company's authority not named", &secure, false,
                             "Dem Zertifikat von " + https +
                                 " wird nicht vertraut: keine vertrauenswürdige Stelle bürgt dafür "
                                 "(umgeleitet von " +
                                 http + ")",
                             "the certificate of " + https +
                                 " is not trusted: no trusted authority vouches for it (a redirect from " + http + ")"},
                        Case{"expired", &expired, true,
                             "Das Zertifikat von " + https +
                                 " ist abgelaufen oder noch nicht gültig (stimmt das Datum dieses "
                                 "Computers?) (umgeleitet von " +
                                 http + ")",
                             "the certificate of " + https +
                                 " has expired or is not valid yet (is this computer's date right?) (a "
                                 "redirect from " +
                                 http + ")"}}) {
    SCOPED_TRACE(c.what);
    ResetGlobals();
    window = RecordingWindow();
    std::filesystem::remove_all(UpdateDir());
    std::filesystem::create_directories(UpdateDir());
    std::filesystem::remove(world.Path("srv/UpdLog.001"));
    // Plain requests reach the fixture's server. CONNECT to the host's port 443 reaches the case's
    // https server.
    inet::TestProxy proxy(
        {server.ConnectToEntry("update.quorvelle.de"), c.target->ConnectToEntry("update.quorvelle.de", 443)});
    const rt::ScopedEnv through("http_proxy", "http://" + proxy.Name());
    // Names company.pem only in trusted cases. In the other case the variable is unset for the
    // scope.
    const rt::ScopedEnv trust("SSL_CERT_FILE", c.trusted ? world.Path("company.pem").c_str() : nullptr);
    Start("UpdStd");
    assistant->UpdateSuche();
    if (c.shown.empty()) {
      ASSERT_EQ(window.pages, std::vector<std::string>{kPagesAddress + std::string("UpdateYes.htm")})
          << ::testing::PrintToString(window.lines) << Log();
      assistant->cmdDoUpdate_Click();
      EXPECT_TRUE(UpdateLoaded);
      EXPECT_EQ(ReadFile(UpdateDir() + "/QVUpdate.exe"), update);
      const std::string connect = "CONNECT update.quorvelle.de:443";
      // Each fetch over https opens its own tunnel: the plain GET of ver.txt and its CONNECT, then
      // the plain GET of the update file and its CONNECT.
      EXPECT_EQ(proxy.Requests(),
                (std::vector<std::string>{"GET " + http, connect, "GET http://update.quorvelle.de/v4/data/QVUpdate.exe",
                                          connect}));
    } else {
      // A certificate failure shows the connection status. The certificate's reason appears in the
      // list and in the log.
      EXPECT_EQ(window.status, "Überprüfen Sie Ihre Internetverbindung und versuchen Sie es noch einmal.");
      EXPECT_NE(std::find(window.lines.begin(), window.lines.end(), c.shown), window.lines.end())
          << ::testing::PrintToString(window.lines);
      EXPECT_NE(Log().find(";Download update.quorvelle.de/v4/data/ver.txt: " + c.logged + ";\r\n"), std::string::npos)
          << Log();
    }
    assistant->cmdClose_Click();
    WaitForChildren();
  }
  // Three, one plain request per case, since all three cases check once through the proxy.
  EXPECT_EQ(server.CountRequests("GET", std::string(kData) + "ver.txt"), 3u) << "each check asked once";
}

}  // namespace
}  // namespace verscout
