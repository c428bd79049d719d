// The real Verscout program on an X server, played through XTest as a user
// would, against the local update server: the welcome page, the check, the
// offer page, "Update now", the download and the hand-over at close. The
// program waits without using the processor on its pages, and ends when
// its X server goes away.
#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "DesignPlaces.h"
#include "VerscoutFixture.h"
#include "forms/Constants.h"
#include "forms/dialogs/MsgBoxWindow.h"
#include "frmUpdates.h"
#include "gdi/Bitmaps.h"
#include "gdi/Dib.h"
#include "gdi/Owned.h"
#include "mMain.h"
#include "runtime/testing/TestRenders.h"
#include "shell/FileOperation.h"
#include "win/Timer.h"
#include "win/testing/X11Testing.h"
#include "win/tests/x11/ProgramOnDisplay.h"

namespace verscout {
namespace {

namespace x11 = win::x11test;
using inet::ResponseHead;

constexpr const char* kData = "/v4/data/";
constexpr const char* kPages = "/v4/pages/";
// Processor time an idle program may use over the measured stretch.
constexpr int kIdleStretchMs = 2000;
constexpr int64_t kIdleCpuMs = 100;
// Wake-ups an idle program may have over that stretch (a timer of a
// hidden animation would wake it 25 times).
constexpr int64_t kIdleWakeUps = 5;

win::RECT DesignRect(const std::string& name, int16_t index = -1) {
  const win::RECT place = DesignPlace(name, index);
  if (place.right == place.left) ADD_FAILURE() << "no control " << name << " in the design";
  return place;
}

// Writes what the screen shows of the rectangle to verscout-<name>.png in
// the renders folder, to be looked at.
void SaveScreen(const win::RECT& rect, const std::string& name) {
  const std::vector<uint32_t> pixels = x11::ScreenPixels(rect);
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  gdi::BITMAPINFO info;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biBitCount = 32;
  std::vector<uint8_t> bits(pixels.size() * 4);
  for (size_t i = 0; i < pixels.size(); ++i) {
    for (int b = 0; b < 4; ++b) bits[i * 4 + static_cast<size_t>(b)] = static_cast<uint8_t>(pixels[i] >> (8 * b));
  }
  gdi::OwnedBitmap bitmap(gdi::CreateCompatibleBitmap(gdi::HDC{}, width, height));
  gdi::SetDIBits(gdi::HDC{}, bitmap.Get(), 0, static_cast<uint32_t>(height), bits, info);
  gdi::SaveBitmapToPng(bitmap.Get(), rt::TestRenderPath("verscout-" + name + ".png"));
}

class VerscoutOnDisplay : public VerscoutFixture {
 protected:
  VerscoutOnDisplay() {
    InstallProgramCopy();
    server.Serve(std::string(kData) + "ver.txt", "1|Quorvelle|1235|QV|");
    server.Serve(std::string(kData) + "QVUpdate.exe", update);
    server.Serve(std::string(kPages) + "UpdateYes.htm",
                 "<HTML><BODY><H2>Version 1235</H2><P>A new version is ready for you.</P></BODY></HTML>");
    SetUpdateFolder();
  }

  // Starts the program in client mode on the display.
  std::unique_ptr<x11::ProgramOnDisplay> Start(const std::string& display) const {
    return std::make_unique<x11::ProgramOnDisplay>(
        ProgramDir() + "/Verscout", std::vector<std::string>{"UpdStd"}, display,
        std::vector<std::string>{"QV_INET_CONNECT_TO=" + server.ConnectToEntry("update.quorvelle.de"),
                                 // The copy finds the build's libraries.
                                 "LD_LIBRARY_PATH=" + Build() + "/lib"});
  }
  std::string Log() const { return ReadFile(world.Path("srv/UpdLog.001")); }
  bool TempFolderLeft() const { return std::filesystem::exists(OwnTemp("QVVerscout")); }

  const std::string update = inet::PatternBytes(256 * 1024);
};

TEST_F(VerscoutOnDisplay, TheWholeUpdateCheckOfferDownloadAndHandOver) {
  auto program = Start(x11::DisplayName());
  ASSERT_TRUE(program->Started());
  unsigned long window = 0;
  ASSERT_TRUE(x11::WaitUntil(20000, [&] { return (window = x11::ShownWindowOfProcess(program->Pid())) != 0; }));
  const ShownWindow shown{x11::ScreenOriginOf(window)};
  const auto centre = [&shown](win::RECT r) { return shown.Centre(r); };
  const win::RECT whole = shown.Whole();
  const win::RECT button = shown.OnScreen(DesignRect("cmdDoUpdate"));
  ASSERT_TRUE(WaitForStillScreen(whole));
  const std::vector<uint32_t> withoutButton = x11::ScreenPixels(button);

  // "Verfügbare Updates": the check, then the offer page with its button.
  x11::ClickAtScreen(centre(DesignRect("hovAktion", 2)));
  ASSERT_TRUE(x11::WaitUntil(20000, [&] { return x11::ScreenPixels(button) != withoutButton; }))
      << "\"Update now\" never appeared";
  ASSERT_TRUE(WaitForStillScreen(whole));
  SaveScreen(whole, "offer-page");
  EXPECT_NE(Log().find(";IsUpdate: AppUpdate from 1234 to 1235;\r\n"), std::string::npos);
  // On the offer page the program waits for the user.
  EXPECT_LT(program->CpuMsOver(kIdleStretchMs), kIdleCpuMs);

  // "Update now": the download lands in the update folder.
  x11::ClickAtScreen(centre(DesignRect("cmdDoUpdate")));
  ASSERT_TRUE(x11::WaitUntil(30000, [&] {
    return ReadFile(UpdateDir() + "/QVUpdate.exe") == update &&
           ReadFile(UpdateDir() + "/ver.txt") == "1|Quorvelle|1235|QV|";
  })) << "the update never landed in the update folder";
  // The success page waits for the user too.
  ASSERT_TRUE(WaitForStillScreen(whole));
  SaveScreen(whole, "success-page");
  EXPECT_LT(program->CpuMsOver(kIdleStretchMs), kIdleCpuMs);

  // Close, once the button takes clicks again after the copy.
  ASSERT_TRUE(x11::WaitUntil(20000, [&] {
    x11::ClickAtScreen(centre(DesignRect("cmdClose")));
    return program->WaitForEnd(1000).has_value();
  })) << "the window never closed";
  EXPECT_EQ(program->WaitForEnd(0), 0);

  // The hand-over to the product's update program, with the new files.
  ASSERT_TRUE(x11::WaitUntil(20000, [&] { return !UpdateProgramRuns().empty(); }));
  const std::string runs = UpdateProgramRuns();
  EXPECT_EQ(runs.substr(0, 4), "run\n");
  EXPECT_NE(runs.find("argument:Update0" + UpdateDir() + "\n"), std::string::npos) << runs;
  EXPECT_NE(runs.find("found:QVUpdate.exe:"), std::string::npos) << runs;
  EXPECT_NE(runs.find("found:ver.txt:"), std::string::npos) << runs;
  EXPECT_EQ(ReadFile(UpdateDir() + "/QVUpdate.exe"), update);
  const std::string log = Log();
  EXPECT_NE(log.find("  *Online-Update;START;\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find(";ENDE;\r\n"), std::string::npos) << log;
  EXPECT_FALSE(TempFolderLeft());
}

// A silent run on a display, where a box would wait for ever: whatever
// the server answers, it shows no window, logs the result and ends.
TEST_F(VerscoutOnDisplay, ASilentRunShowsNoBoxAndEndsWhateverTheServerAnswers) {
  struct Case {
    const char* what;
    std::string versionFile;
    const char* logged;
    RunEnd end;
  };
  for (const Case& c :
       {Case{"a network's login page", "<html><body><form>Anmeldung</form></body></html>",
             ";Result: The update check failed!;", RunEnd::NoVersionFile},
        Case{"an empty version file", "", ";Result: The update check failed!;", RunEnd::NoConnection},
        Case{"a new version", "1|Quorvelle|1235|QV|", ";Result: A new update is available!;", RunEnd::Worked}}) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(world.Path("srv/UpdLog.001"));
    server.Serve(std::string(kData) + "ver.txt", c.versionFile);
    x11::ProgramOnDisplay program(
        ProgramDir() + "/Verscout", {"UpdSilent"}, x11::DisplayName(),
        {"QV_INET_CONNECT_TO=" + server.ConnectToEntry("update.quorvelle.de"), "LD_LIBRARY_PATH=" + Build() + "/lib"});
    ASSERT_TRUE(program.Started());
    std::optional<int> end;
    unsigned long shown = 0;
    ASSERT_TRUE(x11::WaitUntil(30000, [&] {
      if (!shown) shown = x11::ShownWindowOfProcess(program.Pid());
      return (end = program.WaitForEnd(0)).has_value();
    })) << "the silent run did not end";
    EXPECT_EQ(*end, static_cast<int>(c.end));
    EXPECT_EQ(shown, 0u) << "the silent run showed a window: " << x11::TitleOf(shown);
    EXPECT_NE(Log().find(c.logged), std::string::npos) << Log();
    EXPECT_FALSE(TempFolderLeft());
  }
}

// A check that fails is told in the window as failed, with its reason in
// the status list: never as the page for "no update".
TEST_F(VerscoutOnDisplay, AFailedCheckIsToldAsSuchInTheWindow) {
  inet::ScriptedHttpServer loginProxy;
  loginProxy.On("GET", "http://update.quorvelle.de/v4/data/ver.txt", inet::ProxyLoginRequired());
  loginProxy.On("GET", "http://update.quorvelle.de/v4/data/_FlagIsConnect", inet::ProxyLoginRequired());
  struct Case {
    const char* what;
    std::string versionFile;
    std::string proxy;  // HTTP_PROXY, "" for none
    std::string logged;
  };
  for (const Case& c :
       {Case{"portal-page", "<html><body><form>Anmeldung</form></body></html>", "",
             ";UpdateCheck failed: the server answered with a web page"},
        Case{"proxy-login", "1|Quorvelle|1235|QV|", "http://127.0.0.1:" + std::to_string(loginProxy.Port()),
             ": the proxy 127.0.0.1:" + std::to_string(loginProxy.Port()) + " asks for a login;"}}) {
    SCOPED_TRACE(c.what);
    server.Serve(std::string(kData) + "ver.txt", c.versionFile);
    std::vector<std::string> env{"QV_INET_CONNECT_TO=" + server.ConnectToEntry("update.quorvelle.de"),
                                 "LD_LIBRARY_PATH=" + Build() + "/lib"};
    if (!c.proxy.empty()) env.push_back("HTTP_PROXY=" + c.proxy);
    x11::ProgramOnDisplay program(ProgramDir() + "/Verscout", {"UpdStd"}, x11::DisplayName(), env);
    unsigned long window = 0;
    ASSERT_TRUE(x11::WaitUntil(20000, [&] { return (window = x11::ShownWindowOfProcess(program.Pid())) != 0; }));
    const ShownWindow shown{x11::ScreenOriginOf(window)};
    ASSERT_TRUE(WaitForStillScreen(shown.Whole()));
    x11::ClickAtScreen(shown.Centre(DesignRect("hovAktion", 2)));
    ASSERT_TRUE(x11::WaitUntil(20000, [&] { return Log().find(c.logged) != std::string::npos; })) << Log();
    ASSERT_TRUE(WaitForStillScreen(shown.Whole()));
    SaveScreen(shown.Whole(), "check-failed-" + std::string(c.what));
    EXPECT_EQ(server.CountRequests("GET", std::string(kPages) + "UpdateNo.htm"), 0u);
    ASSERT_TRUE(x11::WaitUntil(20000, [&] {
      x11::ClickAtScreen(shown.Centre(DesignRect("cmdClose")));
      return program.WaitForEnd(1000).has_value();
    }));
    std::filesystem::remove(world.Path("srv/UpdLog.001"));
  }
}

// A second start while the first shows its window: the second says that
// the assistant runs, brings the first's window to the front and ends; the
// first's files stay, and its check still works.
TEST_F(VerscoutOnDisplay, ASecondStartBringsTheFirstForwardAndLeavesItsFiles) {
  auto first = Start(x11::DisplayName());
  unsigned long window = 0;
  ASSERT_TRUE(x11::WaitUntil(20000, [&] { return (window = x11::ShownWindowOfProcess(first->Pid())) != 0; }));
  ASSERT_TRUE(x11::WaitUntil(20000, [&] { return Log().find(";START;") != std::string::npos; }));
  const std::string kept = OwnTemp("QVVerscout/QVUpdate.exe");
  WriteFile(kept, "the first run's download");

  auto second = Start(x11::DisplayName());
  unsigned long box = 0;
  ASSERT_TRUE(x11::WaitUntil(20000, [&] { return (box = x11::ShownWindowOfProcess(second->Pid())) != 0; }));
  EXPECT_EQ(x11::TitleOf(box), "Automatisches Online-Update");
  const win::POINT at = x11::ScreenOriginOf(box);
  SaveScreen(win::RECT{at.x - 10, at.y - 10, at.x + 460, at.y + 200}, "already-running");
  ASSERT_TRUE(x11::WaitUntil(20000, [&] { return x11::FocusedXWindow() == box; }));
  x11::TypeText("\r");
  EXPECT_EQ(second->WaitForEnd(20000), static_cast<int>(RunEnd::AlreadyRunning));
  EXPECT_TRUE(x11::WaitUntil(20000, [&] { return x11::FocusedXWindow() == window; }))
      << "the first's window did not come forward";
  EXPECT_EQ(ReadFile(kept), "the first run's download");

  // The first goes on: its check, then its end clears its folder.
  const win::POINT origin = x11::ScreenOriginOf(window);
  const win::RECT link = DesignRect("hovAktion", 2);
  x11::ClickAtScreen(win::POINT{origin.x + (link.left + link.right) / 2, origin.y + (link.top + link.bottom) / 2});
  ASSERT_TRUE(x11::WaitUntil(20000, [&] { return Log().find(";IsUpdate: AppUpdate from") != std::string::npos; }));
  const win::RECT close = DesignRect("cmdClose");
  ASSERT_TRUE(x11::WaitUntil(20000, [&] {
    x11::ClickAtScreen(
        win::POINT{origin.x + (close.left + close.right) / 2, origin.y + (close.top + close.bottom) / 2});
    return first->WaitForEnd(1000).has_value();
  }));
  EXPECT_EQ(first->WaitForEnd(0), 0);
  EXPECT_FALSE(TempFolderLeft());
}

// A second start while the first's window is minimised (under a window
// manager, as on a desktop): the first's window comes back and forward,
// so that the user can see the window the message asks to close.
TEST_F(VerscoutOnDisplay, ASecondStartRestoresAMinimisedFirst) {
  x11::WindowManager manager;
  ASSERT_TRUE(manager.Started());
  auto first = Start(x11::DisplayName());
  unsigned long window = 0;
  ASSERT_TRUE(x11::WaitUntil(20000, [&] { return (window = x11::ShownWindowOfProcess(first->Pid())) != 0; }));
  ASSERT_TRUE(x11::WaitUntil(20000, [&] { return Log().find(";START;") != std::string::npos; }));
  // Asked again while the window still shows: a window manager that has
  // not taken the new window yet drops the request.
  int asked = 0;
  ASSERT_TRUE(x11::WaitUntil(10000, [&] {
    if (x11::ShownWindowOfProcess(first->Pid()) == 0) return true;
    if (asked++ % 10 == 0) x11::IconifyXWindow(window);
    return false;
  })) << "the window manager did not minimise the window";

  auto second = Start(x11::DisplayName());
  unsigned long box = 0;
  ASSERT_TRUE(x11::WaitUntil(20000, [&] { return (box = x11::ShownWindowOfProcess(second->Pid())) != 0; }));
  ASSERT_TRUE(x11::WaitUntil(20000, [&] { return x11::FocusedXWindow() == box; }));
  x11::TypeText("\r");
  EXPECT_EQ(second->WaitForEnd(20000), static_cast<int>(RunEnd::AlreadyRunning));
  EXPECT_TRUE(x11::WaitUntil(20000, [&] { return x11::ShownWindowOfProcess(first->Pid()) == window; }))
      << "the first's window stayed minimised";
  EXPECT_TRUE(x11::WaitUntil(20000, [&] { return x11::FocusedXWindow() == window; }))
      << "the first's window did not come forward";
  SaveScreen(win::RECT{0, 0, 1280, 1024}, "first-restored");

  const win::POINT origin = x11::ScreenOriginOf(window);
  const win::RECT close = DesignRect("cmdClose");
  ASSERT_TRUE(x11::WaitUntil(20000, [&] {
    x11::ClickAtScreen(
        win::POINT{origin.x + (close.left + close.right) / 2, origin.y + (close.top + close.bottom) / 2});
    return first->WaitForEnd(1000).has_value();
  }));
  EXPECT_EQ(first->WaitForEnd(0), 0);
}

// What the question boxes of the window's file operation showed.
struct AskedOnScreen {
  int boxes = 0;  // times a question box was found showing
  std::string title;
  std::vector<std::string> captions;
  bool focused = false;         // the box had the keyboard focus
  bool assistantAbove = false;  // the assistant's window stayed in the topmost band
  win::HWND assistant{};
};
AskedOnScreen asked;

// Run by a timer inside the question box's modal loop: notes what the first
// box shows, keeps a picture of it and answers it with "Yes to all" by its
// access key; a box that comes again (or another one) is answered "No".
void AnswerQuestionBox(win::HWND, uint32_t, win::UINT_PTR, uint32_t) {
  x11::Settle();
  auto* box = dynamic_cast<forms::MsgBoxWindow*>(forms::Form::ActiveForm());
  if (!box || !x11::IsShown(box->hWnd())) return;
  if (++asked.boxes == 1) {
    asked.title = box->Caption();
    for (int32_t result : box->Results()) asked.captions.push_back(box->Button(result)->Caption());
    asked.focused = x11::FocusWindow() == box->hWnd();
    const std::vector<std::string> states = x11::WindowStates(asked.assistant);
    asked.assistantAbove = std::ranges::find(states, "_NET_WM_STATE_ABOVE") != states.end();
    const win::POINT at = x11::ServerOrigin(box->hWnd());
    SaveScreen(win::RECT{at.x - 20, at.y - 40, at.x + 520, at.y + 160}, "file-question");
    x11::TypeText("a");
  } else {
    x11::TypeText("n");
  }
}

// A folder copied over one with the same files asks once, in a box above
// the assistant's always-on-top window under its title, in its language;
// "Yes to all" replaces every file.
TEST_F(VerscoutOnDisplay, TheFileOperationsQuestionOffersYesToAllAboveTheAssistant) {
  x11::WindowManager manager;
  ASSERT_TRUE(manager.Started());
  ASSERT_TRUE(Main("UpdStd"));
  ShowUpdateWindow();
  const std::shared_ptr<frmUpdates> form = frmUpdates::Default();
  ASSERT_TRUE(x11::SettleUntil([&] { return x11::IsShown(form->hWnd()); }));
  const std::vector<std::string> names{"a.txt", "b.txt", "c.txt"};
  for (const std::string& name : names) {
    WriteFile(world.Path("tmp/src/" + name), "new");
    WriteFile(UpdateDir() + "/src/" + name, "old");
  }
  asked = {};
  asked.assistant = form->hWnd();
  const win::UINT_PTR timer = win::SetTimer(win::kNoWindow, 0, 300, &AnswerQuestionBox);
  EXPECT_TRUE(form->FileOperation(shell::FO_COPY, world.Path("tmp/src"), UpdateDir(), true, true));
  win::KillTimer(win::kNoWindow, timer);
  EXPECT_EQ(asked.boxes, 1);
  EXPECT_EQ(asked.title, "Automatisches Online-Update");
  EXPECT_EQ(asked.captions, (std::vector<std::string>{"&Ja", "Ja, &alle", "&Nein", "Abbrechen"}));
  EXPECT_TRUE(asked.focused);
  EXPECT_FALSE(asked.assistantAbove) << "the box is under the assistant's always-on-top window";
  for (const std::string& name : names) EXPECT_EQ(ReadFile(UpdateDir() + "/src/" + name), "new") << name;
  form->Unload();
}

// Waits until the screen shows something else in the rectangle than it
// shows now: the program is drawing.
bool ScreenMoves(const win::RECT& rect, int ms) {
  const std::vector<uint32_t> before = x11::ScreenPixels(rect);
  return x11::WaitUntil(ms, [&] { return x11::ScreenPixels(rect) != before; });
}

class VerscoutOnSlowServer : public VerscoutOnDisplay {
 protected:
  // Starts the program and waits for its window to settle.
  bool Show(std::unique_ptr<x11::ProgramOnDisplay>& program, ShownWindow& shown) {
    program = Start(x11::DisplayName());
    unsigned long window = 0;
    if (!program->Started() ||
        !x11::WaitUntil(20000, [&] { return (window = x11::ShownWindowOfProcess(program->Pid())) != 0; })) {
      return false;
    }
    shown.origin = x11::ScreenOriginOf(window);
    return WaitForStillScreen(shown.Whole());
  }
  bool RequestSeen(const char* method, const std::string& path) const {
    return x11::WaitUntil(20000, [&] { return server.CountRequests(method, path) > 0; });
  }
  // Clicks "Schließen"; the program ends soon after, as after any close:
  // the log ends, the temporary folder is gone.
  void CloseEndsTheProgramAtOnce(x11::ProgramOnDisplay& program, const ShownWindow& shown) {
    x11::ClickAtScreen(shown.Centre(DesignRect("cmdClose")));
    const std::optional<int> end = program.WaitForEnd(20000);
    ASSERT_TRUE(end.has_value()) << "Close did not end the program";
    EXPECT_EQ(*end, 0);
    EXPECT_NE(Log().find(";ENDE;\r\n"), std::string::npos) << Log();
    EXPECT_FALSE(TempFolderLeft());
  }
};

TEST_F(VerscoutOnSlowServer, TheWindowAnswersWhileTheCheckWaitsAndCloseEndsIt) {
  // The server takes 20 s over every answer.
  for (const char* method : {"HEAD", "GET"}) {
    server.On(method, std::string(kData) + "ver.txt",
              {inet::steps::Pause(20000), inet::steps::Bytes(ResponseHead(200, 20) + "1|Quorvelle|1235|QV|")});
  }
  std::unique_ptr<x11::ProgramOnDisplay> program;
  ShownWindow shown;
  ASSERT_TRUE(Show(program, shown));
  x11::ClickAtScreen(shown.Centre(DesignRect("hovAktion", 2)));
  ASSERT_TRUE(RequestSeen("GET", std::string(kData) + "ver.txt"));
  // The file animation plays while the check waits.
  EXPECT_TRUE(ScreenMoves(shown.Whole(), 5000)) << "the window stands still while the check waits";
  CloseEndsTheProgramAtOnce(*program, shown);
}

// Another page chosen while the check waits: the check link stays
// disabled until the check ends, and its result is shown then: the offer
// page with its button, or the status saying that the server cannot be
// reached.
TEST_F(VerscoutOnSlowServer, APageChosenDuringTheCheckNeverLosesItsResult) {
  struct Case {
    const char* what;
    std::string answer;        // of the server for the version file, once the test lets it go
    const char* resultShows;   // the control where the result shows
    const char* logged;
  };
  for (const Case& c : {Case{"offer", ResponseHead(200, 20) + "1|Quorvelle|1235|QV|", "cmdDoUpdate",
                             ";IsUpdate: AppUpdate from 1234 to 1235;\r\n"},
                        Case{"no-connection", ResponseHead(404, 0), "lblStatus", "ver.txt: the server answers status 404;"}}) {
    SCOPED_TRACE(c.what);
    const auto answerNow = std::make_shared<std::atomic<bool>>(false);
    for (const char* method : {"HEAD", "GET"}) {
      server.On(method, std::string(kData) + "ver.txt", {inet::steps::Hold(answerNow), inet::steps::Bytes(c.answer)});
    }
    std::unique_ptr<x11::ProgramOnDisplay> program;
    ShownWindow shown;
    ASSERT_TRUE(Show(program, shown));
    // The pointer away from the links, so that none shows its hover look.
    x11::ClickAtScreen(win::POINT{2, 2});
    ASSERT_TRUE(WaitForStillScreen(shown.Whole()));
    const win::RECT checkLink = shown.OnScreen(DesignRect("hovAktion", 2));
    const win::RECT result = shown.OnScreen(DesignRect(c.resultShows));
    const std::vector<uint32_t> enabledLink = x11::ScreenPixels(checkLink);

    x11::ClickAtScreen(shown.Centre(DesignRect("hovAktion", 2)));
    ASSERT_TRUE(RequestSeen("GET", std::string(kData) + "ver.txt"));
    x11::ClickAtScreen(shown.Centre(DesignRect("hovAktion", 0)));
    ASSERT_TRUE(WaitForStillScreen(shown.Whole()));
    SaveScreen(shown.Whole(), std::string("page-during-check-") + c.what);
    EXPECT_NE(x11::ScreenPixels(checkLink), enabledLink) << "the check link is enabled while the check runs";
    const std::vector<uint32_t> beforeResult = x11::ScreenPixels(result);

    *answerNow = true;
    ASSERT_TRUE(x11::WaitUntil(30000, [&] { return x11::ScreenPixels(result) != beforeResult; }))
        << "the check's result never showed";
    ASSERT_TRUE(WaitForStillScreen(shown.Whole()));
    SaveScreen(shown.Whole(), std::string("result-after-page-during-check-") + c.what);
    EXPECT_NE(Log().find(c.logged), std::string::npos) << Log();
    CloseEndsTheProgramAtOnce(*program, shown);
    std::filesystem::remove(world.Path("srv/UpdLog.001"));
  }
}

TEST_F(VerscoutOnSlowServer, TheWindowAnswersDuringADownloadAtTwoBytesASecondAndCloseEndsIt) {
  inet::Script slow{inet::steps::Bytes(ResponseHead(200, update.size()))};
  for (int i = 0; i < 300; ++i) {
    slow.push_back(inet::steps::Bytes(update.substr(2 * static_cast<size_t>(i), 2)));
    slow.push_back(inet::steps::Pause(1000));
  }
  server.On("GET", std::string(kData) + "QVUpdate.exe", slow);
  std::unique_ptr<x11::ProgramOnDisplay> program;
  ShownWindow shown;
  ASSERT_TRUE(Show(program, shown));
  const win::RECT button = shown.OnScreen(DesignRect("cmdDoUpdate"));
  const std::vector<uint32_t> withoutButton = x11::ScreenPixels(button);
  x11::ClickAtScreen(shown.Centre(DesignRect("hovAktion", 2)));
  ASSERT_TRUE(x11::WaitUntil(20000, [&] { return x11::ScreenPixels(button) != withoutButton; }))
      << "\"Update now\" never appeared";
  ASSERT_TRUE(WaitForStillScreen(shown.Whole()));
  x11::ClickAtScreen(shown.Centre(DesignRect("cmdDoUpdate")));
  ASSERT_TRUE(RequestSeen("GET", std::string(kData) + "QVUpdate.exe"));
  // The animation and the status go on while the bytes trickle in.
  EXPECT_TRUE(ScreenMoves(shown.Whole(), 5000)) << "the window stands still during the download";
  SaveScreen(shown.Whole(), "slow-download");
  CloseEndsTheProgramAtOnce(*program, shown);
}

// The part of the window where the pages show, inside the browser's edges.
win::RECT PageArea() { return win::RECT{180, 50, 610, 368}; }

// A news page of 60 entries: much longer than the window.
std::string LongNewsPage() {
  std::string page = "<HTML><BODY><H2>Neuigkeiten</H2>";
  for (int i = 1; i <= 60; ++i) page += "<P>Meldung " + std::to_string(i) + ": eine Zeile Text.</P>";
  return page + "</BODY></HTML>";
}

class VerscoutPages : public VerscoutOnSlowServer {
 protected:
  VerscoutPages() {
    server.Serve(std::string(kPages) + "idxNews.htm", LongNewsPage());
    server.Serve(std::string(kPages) + "idxHistory.htm", "<HTML><BODY><P>Version 1234</P></BODY></HTML>");
    server.Serve(std::string(kPages) + "idxFAQ.htm",
                 "<HTML><BODY><H2>Fragen &amp; Antworten</H2><P>Wie oft sucht der Assistent?</P></BODY></HTML>");
    for (const char* page : {"updbeachten", "updkontakt"}) {
      std::filesystem::copy_file(std::string(QV_SOURCE_DIR) + "/updater/res/" + page, ProgramDir() + "/res/" + page,
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }
  // Turns the wheel over the page area and waits until what it shows has
  // settled; false when the program ended meanwhile.
  static bool Wheel(x11::ProgramOnDisplay& program, const ShownWindow& shown, int notches) {
    x11::TurnWheelAtScreen(shown.Centre(PageArea()), notches);
    return WaitForStillScreen(shown.Whole()) && !program.WaitForEnd(100).has_value();
  }
  static bool Key(x11::ProgramOnDisplay& program, const ShownWindow& shown, unsigned long keysym) {
    x11::TapKeySymbol(keysym);
    return WaitForStillScreen(shown.Whole()) && !program.WaitForEnd(100).has_value();
  }
};

// One notch of the wheel over every page the menu shows (and over the
// status view of the check): the program takes it and goes on.
TEST_F(VerscoutPages, TheWheelOverEveryPageIsTaken) {
  std::unique_ptr<x11::ProgramOnDisplay> program;
  ShownWindow shown;
  ASSERT_TRUE(Show(program, shown));
  ASSERT_TRUE(Wheel(*program, shown, -1)) << "the wheel over the welcome page ended the program";
  SaveScreen(shown.Whole(), "page-0");
  for (const int16_t link : {1, 4, 5, 6, 0, 2}) {
    SCOPED_TRACE(link);
    x11::ClickAtScreen(shown.Centre(DesignRect("hovAktion", link)));
    ASSERT_TRUE(WaitForStillScreen(shown.Whole()));
    SaveScreen(shown.Whole(), "page-" + std::to_string(link));
    ASSERT_TRUE(Wheel(*program, shown, -1)) << "the wheel ended the program";
    ASSERT_TRUE(Wheel(*program, shown, 1)) << "the wheel ended the program";
  }
  CloseEndsTheProgramAtOnce(*program, shown);
}

// "Fragen & Antworten" fetches its page from the server and shows it, and
// the link stays usable: a second click fetches the page again.
TEST_F(VerscoutPages, FragenUndAntwortenShowsItsPageAndStaysUsable) {
  std::unique_ptr<x11::ProgramOnDisplay> program;
  ShownWindow shown;
  ASSERT_TRUE(Show(program, shown));
  const win::RECT area = shown.OnScreen(PageArea());
  const std::vector<uint32_t> welcome = x11::ScreenPixels(area);
  const std::string faq = std::string(kPages) + "idxFAQ.htm";
  x11::ClickAtScreen(shown.Centre(DesignRect("hovAktion", 3)));
  ASSERT_TRUE(RequestSeen("GET", faq)) << "the link made no request";
  ASSERT_TRUE(x11::WaitUntil(20000, [&] { return x11::ScreenPixels(area) != welcome; })) << "the page never showed";
  ASSERT_TRUE(WaitForStillScreen(shown.Whole()));
  SaveScreen(shown.Whole(), "faq");
  x11::ClickAtScreen(shown.Centre(DesignRect("hovAktion", 3)));
  EXPECT_TRUE(x11::WaitUntil(20000, [&] { return server.CountRequests("GET", faq) >= 2; }))
      << "the link did not take a second click";
  CloseEndsTheProgramAtOnce(*program, shown);
}

// A page longer than the window shows a vertical bar and follows the
// wheel and the keys down to its end and back to its top.
TEST_F(VerscoutPages, ALongPageFollowsTheWheelAndTheKeys) {
  std::unique_ptr<x11::ProgramOnDisplay> program;
  ShownWindow shown;
  ASSERT_TRUE(Show(program, shown));
  const win::RECT area = shown.OnScreen(PageArea());
  x11::ClickAtScreen(shown.Centre(DesignRect("hovAktion", 1)));
  ASSERT_TRUE(RequestSeen("GET", std::string(kPages) + "idxNews.htm"));
  ASSERT_TRUE(WaitForStillScreen(shown.Whole()));
  SaveScreen(shown.Whole(), "news-top");
  const std::vector<uint32_t> top = x11::ScreenPixels(area);
  // A page that names no colour shows on white, as in a browser.
  ASSERT_FALSE(top.empty());
  EXPECT_EQ(top.front() & 0xFFFFFF, 0xFFFFFFu);

  ASSERT_TRUE(Wheel(*program, shown, -2));
  const std::vector<uint32_t> wheeled = x11::ScreenPixels(area);
  EXPECT_TRUE(wheeled != top) << "the wheel did not move the page";
  ASSERT_TRUE(Wheel(*program, shown, 2));
  EXPECT_TRUE(x11::ScreenPixels(area) == top) << "the wheel back up did not reach the top";

  struct Step {
    unsigned long key;
    const char* name;
  };
  for (const Step& s : {Step{XK_Page_Down, "PageDown"}, Step{XK_Down, "Down"}, Step{XK_Up, "Up"}}) {
    SCOPED_TRACE(s.name);
    const std::vector<uint32_t> before = x11::ScreenPixels(area);
    ASSERT_TRUE(Key(*program, shown, s.key));
    EXPECT_TRUE(x11::ScreenPixels(area) != before) << s.name << " did not move the page";
  }
  ASSERT_TRUE(Key(*program, shown, XK_End));
  SaveScreen(shown.Whole(), "news-end");
  const std::vector<uint32_t> end = x11::ScreenPixels(area);
  EXPECT_TRUE(end != top);
  // At the end, further down goes nowhere.
  ASSERT_TRUE(Key(*program, shown, XK_Page_Down));
  EXPECT_TRUE(x11::ScreenPixels(area) == end) << "End did not reach the end";
  ASSERT_TRUE(Key(*program, shown, XK_Home));
  EXPECT_TRUE(x11::ScreenPixels(area) == top) << "Home did not go back to the top";
  CloseEndsTheProgramAtOnce(*program, shown);
}

// Tab goes round the menu's links and the buttons, each showing a focus
// mark as it gets the focus, and comes back to where it began; Enter on a
// link follows it and Enter on "Schließen" closes the window.
TEST_F(VerscoutPages, TabGoesRoundTheLinksAndButtonsAndEnterFollows) {
  std::unique_ptr<x11::ProgramOnDisplay> program;
  ShownWindow shown;
  ASSERT_TRUE(Show(program, shown));
  const win::RECT whole = shown.Whole();
  const auto tab = [&](const std::string& name) {
    x11::TypeText("\t");
    EXPECT_TRUE(WaitForStillScreen(whole));
    SaveScreen(whole, "tab-" + name);
    return x11::ScreenPixels(whole);
  };
  // The first link has the focus; each Tab moves the mark on, through the
  // links to "Schließen", then the page, then the first link again.
  const std::vector<uint32_t> first = x11::ScreenPixels(whole);
  std::vector<uint32_t> before = first;
  for (int link = 1; link <= 6; ++link) {
    const std::vector<uint32_t> now = tab("link-" + std::to_string(link));
    EXPECT_TRUE(now != before) << "no focus mark moved to link " << link;
    before = now;
  }
  EXPECT_TRUE(tab("close") != before) << "the mark stayed on the last link";
  tab("page");
  EXPECT_TRUE(tab("round") == first) << "Tab did not come round to the first link";

  // Enter on "Neuigkeiten" shows that page.
  tab("news-link");
  x11::TypeText("\r");
  EXPECT_TRUE(RequestSeen("GET", std::string(kPages) + "idxNews.htm")) << "Enter did not follow the link";
  ASSERT_TRUE(WaitForStillScreen(whole));
  // The page has the focus now; Shift+Tab goes back to "Schließen", whose
  // Enter closes the window.
  x11::TapKeyWith(XK_Shift_L, XK_Tab);
  ASSERT_TRUE(WaitForStillScreen(whole));
  SaveScreen(whole, "tab-back-to-close");
  x11::TypeText("\r");
  const std::optional<int> end = program->WaitForEnd(20000);
  ASSERT_TRUE(end.has_value()) << "Enter on \"Schließen\" did not close the window";
  EXPECT_EQ(*end, 0);
}

TEST_F(VerscoutOnDisplay, IdleOnTheWelcomePageAndEndsWhenTheServerGoesAway) {
  x11::ServerForProgram display;
  ASSERT_TRUE(display.Started()) << display.Error();
  auto program = Start(display.Name());
  ASSERT_TRUE(x11::WaitUntil(20000, [&] { return x11::ShownWindowOfProcess(program->Pid(), display.Name()) != 0; }));
  // The welcome page has loaded when the log has begun; then nothing moves.
  ASSERT_TRUE(x11::WaitUntil(20000, [&] { return Log().find(";START;") != std::string::npos; }));
  // Once the page is drawn, which takes a while on a loaded machine.
  x11::WaitUntil(20000, [&] { return program->CpuMsOver(500) < 25; });
  EXPECT_LT(program->CpuMsOver(kIdleStretchMs), kIdleCpuMs);
  // Nothing moves on the page: the program sleeps until an event comes.
  EXPECT_LT(program->WakeUpsOver(kIdleStretchMs), kIdleWakeUps);

  display.Kill();
  const std::optional<int> end = program->WaitForEnd(20000);
  ASSERT_TRUE(end.has_value()) << "still running " << program->CpuMsOver(500) << " ms of 500 on the processor";
  EXPECT_EQ(*end, 0);
  EXPECT_NE(Log().find(";ENDE;\r\n"), std::string::npos);
  EXPECT_FALSE(TempFolderLeft());
}

}  // namespace
}  // namespace verscout
