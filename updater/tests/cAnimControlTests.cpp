/*
 * Tests for cAnimControl, run against a Host object whose 120 x 50 STATIC window stands in as the
 * owner, under a manual clock that a test advances by hand. The fixture sets the application's EXE
 * name and clears the global error object and the recorded messages, because every test reads them
 * afterwards. Tests name a clip before or after the owner is given, and replace the animation
 * window's procedure so that the play and stop messages it receives are recorded. They check that
 * a clip which fails to open is recorded in rt::Err and not thrown, that an owner handle naming no
 * window raises, and that a style change makes a new window with the clip closed. One test draws
 * the clip's frames into a sheet.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cAnimControl.h"
#include "forms/App.h"
#include "forms/controls/Animation.h"
#include "gdi/Gdi.h"
#include "runtime/Clock.h"
#include "runtime/Error.h"
#include "runtime/testing/TestRenders.h"
#include "win/MessageQueue.h"
#include "win/Window.h"

namespace verscout {
namespace {

// Built from QV_SOURCE_DIR, so the clip is found in the source tree whatever the working directory
// is.
const std::string kClip = std::string(QV_SOURCE_DIR) + "/updater/res/livupd";

// A host with a window of 120 x 50 pixels, as the update window's picture.
class Host : public com::Dispatch {
 public:
  Host() {
    m_hwnd = win::CreateWindowExA(0, "STATIC", "", win::WS_VISIBLE, 0, 0, 120, 50, win::kNoWindow);
    // The lambda reads m_hwnd each time the property is asked for, not at construction, so a test
    // can swap the handle after the Host is made.
    DefineReadOnly("hWnd", [this] { return rt::Variant(win::ToInt(m_hwnd)); });
  }
  ~Host() override { win::DestroyWindow(m_hwnd); }
  win::HWND m_hwnd;
};

// The messages the animation window animationMessages, recorded in front of its
// own procedure.
std::vector<std::pair<uint32_t, std::pair<win::WPARAM, win::LPARAM>>> animationMessages;
// Holds the procedure that SetWindowLongA returned. RecordingProc passes every message on to it,
// so it must be set before the replaced window gets any message.
win::LONG_PTR animationProc = 0;
// Records only ACM_PLAY and ACM_STOP with their parameters, then always forwards the message, so
// the control behaves as it would without the recorder.
win::LRESULT RecordingProc(win::HWND h, uint32_t msg, win::WPARAM w, win::LPARAM l) {
  if (msg == forms::ACM_PLAY || msg == forms::ACM_STOP) animationMessages.push_back({msg, {w, l}});
  return win::CallWindowProcA(animationProc, h, msg, w, l);
}

class cAnimControlTest : public ::testing::Test {
 protected:
  cAnimControlTest() {
    forms::App().EXEName = "Verscout";
    rt::Err().Clear();
    animationMessages.clear();
  }
  ~cAnimControlTest() override { forms::App().EXEName.clear(); }
  // Asks the window itself with ACM_ISPLAYING rather than any flag the object keeps, so it reports
  // what the control is really doing.
  static bool Playing(const cAnimControl& a) {
    return win::SendMessageA(a.hwnd(), forms::ACM_ISPLAYING, 0, 0) != win::FALSE;
  }

  rt::ManualClock clock;
  // Installs the manual clock for the fixture's lifetime; it is declared after clock, so clock is
  // built first and destroyed last.
  rt::ScopedClock scopedClock{clock};
  std::shared_ptr<Host> host = std::make_shared<Host>();
};

TEST_F(cAnimControlTest, AClipNamedBeforeTheOwnerOpensAndPlaysWhenTheOwnerComes) {
  cAnimControl anim;
  anim.Filename(kClip);
  anim.AutoPlay(true);
  anim.Transparent(true);
  // No window exists until an owner is given, although the clip, AutoPlay and Transparent are
  // already set.
  EXPECT_EQ(anim.hwnd(), win::kNoWindow);

  anim.Owner(host);
  ASSERT_NE(anim.hwnd(), win::kNoWindow);
  EXPECT_EQ(rt::Err().Number(), 0);
  EXPECT_EQ(win::GetParent(anim.hwnd()), host->m_hwnd);
  EXPECT_EQ(win::GetClassNameA(anim.hwnd()), "SysAnimate32");
  // The control reports 96 x 40, while its window below is sized to the host's 120 x 50.
  EXPECT_EQ(anim.Width(), 96);
  EXPECT_EQ(anim.Height(), 40);
  win::RECT fitted;
  win::GetWindowRect(anim.hwnd(), &fitted);
  EXPECT_EQ(fitted.right - fitted.left, 120);
  EXPECT_EQ(fitted.bottom - fitted.top, 50);
  EXPECT_TRUE(Playing(anim));
  EXPECT_EQ(anim.Owner(), host);
}

TEST_F(cAnimControlTest, PlayAndStopReachTheWindowOnlyWhileAClipIsOpen) {
  cAnimControl anim;
  anim.Owner(host);
  animationProc = win::SetWindowLongA(anim.hwnd(), win::GWL_WNDPROC, win::ProcToLong(&RecordingProc));
  // No clip is open yet, so neither call may send a message to the window.
  anim.StartPlay(0, -1, -1);
  anim.StopPlay();
  EXPECT_TRUE(animationMessages.empty());

  anim.Filename(kClip);
  animationMessages.clear();  // the clip was closed first, which stops nothing
  anim.StartPlay(0, -1, -1);
  EXPECT_TRUE(Playing(anim));
  anim.StopPlay();
  EXPECT_FALSE(Playing(anim));
  ASSERT_EQ(animationMessages.size(), 2u);
  EXPECT_EQ(animationMessages[0].first, forms::ACM_PLAY);
  // This is the usual Animate_Play packing: wParam is the repeat count, -1 meaning for ever.
  // lParam has the first frame 0 in its low word and the last frame 0xFFFF (-1, to the end) in its
  // high word.
  EXPECT_EQ(animationMessages[0].second.first, static_cast<win::WPARAM>(-1));
  EXPECT_EQ(static_cast<uint32_t>(animationMessages[0].second.second), 0xFFFF0000u);
  EXPECT_EQ(animationMessages[1].first, forms::ACM_STOP);
}

TEST_F(cAnimControlTest, ClipsThatCannotBeOpenedAreRecordedNotRaised) {
  struct Case {
    const char* what;
    void (*name)(cAnimControl&);
    int32_t number;
    const char* description;
  };
  // Failures to open a clip give 45002 and a failure to load the resource library gives 45003.
  // Each is read from rt::Err after the call instead of being caught.
  const Case cases[] = {
      {"missing file", [](cAnimControl& a) { a.Filename("/nowhere/livupd"); }, 45002,
       "Failed to open the file '/nowhere/livupd'"},
      {"missing resource", [](cAnimControl& a) { a.ResourceId(99); }, 45002,
       "Failed to open the AVI from the resource 99"},
      {"missing library",
       [](cAnimControl& a) {
         a.ResourceId(99);
         // The library is named after the resource id, so it is this call that fails to load
         // 'noclips.dll'.
         a.ResourceFileName("noclips.dll");
       },
       45003, "Failed to load the resource library 'noclips.dll'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rt::Err().Clear();
    cAnimControl anim;
    anim.AutoPlay(true);
    // The owner is given before the clip is named, so the window exists and the open is tried at
    // once.
    anim.Owner(host);
    c.name(anim);
    EXPECT_EQ(rt::Err().Number(), c.number);
    EXPECT_EQ(rt::Err().Description(), c.description);
    EXPECT_EQ(rt::Err().Source(), "Verscout.cAnimControl");
    // A failed open leaves the window in place, with nothing playing.
    EXPECT_NE(anim.hwnd(), win::kNoWindow);
    EXPECT_FALSE(Playing(anim));
  }
}

TEST_F(cAnimControlTest, OwnersWithoutAWindowAreIgnoredOrRefused) {
  cAnimControl anim;
  anim.Owner(host);
  const auto none = std::make_shared<Host>();
  win::DestroyWindow(none->m_hwnd);
  const win::HWND destroyed = none->m_hwnd;
  // A handle of kNoWindow makes the new owner be ignored; the control keeps the host it had.
  none->m_hwnd = win::kNoWindow;
  anim.Owner(none);
  EXPECT_EQ(anim.Owner(), host);

  // A non-null handle that names no window is refused instead: Owner raises 45001.
  none->m_hwnd = destroyed;  // a handle that names no window any more
  try {
    anim.Owner(none);
    ADD_FAILURE() << "no error raised";
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.Number(), 45001);
    EXPECT_EQ(e.Description(), "Could not create Animation Control.");
    EXPECT_EQ(e.Source(), "Verscout.cAnimControl");
  }
  // Cleared so the Host's destructor does not destroy the stale handle a second time.
  none->m_hwnd = win::kNoWindow;
}

TEST_F(cAnimControlTest, AStyleChangeMakesANewWindowWithTheClipClosed) {
  cAnimControl anim;
  anim.Filename(kClip);
  anim.AutoPlay(true);
  anim.Owner(host);
  const win::HWND first = anim.hwnd();
  // Centre is a style change: the old window is destroyed and a new one is made in its place.
  anim.Centre(true);
  EXPECT_FALSE(win::IsWindow(first));
  EXPECT_TRUE(win::IsWindow(anim.hwnd()));
  EXPECT_NE(anim.hwnd(), first);
  EXPECT_FALSE(Playing(anim));
  anim.StartPlay(0, -1, -1);
  // The new window has no clip open, so StartPlay sends nothing, as in PlayAndStop.
  EXPECT_FALSE(Playing(anim));
  anim.Filename(kClip);
  // Naming the clip again opens it, and AutoPlay starts it.
  EXPECT_TRUE(Playing(anim));
}

// Draws the frames of the update window's clip side by side, on white and
// on the button face, into the build folder to be looked at.
TEST_F(cAnimControlTest, TheUpdateClipPlaysItsFramesInTurn) {
  cAnimControl anim;
  anim.Filename(kClip);
  anim.AutoPlay(true);
  anim.Transparent(true);
  anim.Owner(host);
  ASSERT_TRUE(Playing(anim));
  constexpr int kFrames = 16, kColumns = 8;
  // Eight columns of 100 px and four rows of 44 px, with a 2 px margin around each 96 x 40 cell.
  // Rows 0-1 hold frames 0-7 and 8-15 on white, and rows 2-3 hold the same frames on the button
  // face. For example, frame 11 on the face goes to x = 3*100+2 = 302, y = (2*1+1)*44+2 = 134.
  gdi::OwnedDC sheet(gdi::CreateSurfaceDC(kColumns * 100, 4 * 44));
  const gdi::COLORREF backgrounds[] = {gdi::RGB(255, 255, 255), gdi::GetSysColor(gdi::COLOR_BTNFACE)};
  std::vector<std::vector<gdi::COLORREF>> frames;
  for (int i = 0; i < kFrames; ++i) {
    std::vector<gdi::COLORREF> pixels;
    for (int onFace = 0; onFace < 2; ++onFace) {
      gdi::OwnedDC cell(gdi::CreateSurfaceDC(96, 40));
      gdi::OwnedBrush background(gdi::CreateSolidBrush(backgrounds[onFace]));
      gdi::FillRect(cell.Get(), win::RECT{0, 0, 96, 40}, background.Get());
      // WM_PRINTCLIENT makes the control draw its current frame onto the prepared background.
      win::SendMessageA(anim.hwnd(), forms::WM_PRINTCLIENT, static_cast<win::WPARAM>(gdi::ToInt(cell.Get())), 0);
      gdi::BitBlt(sheet.Get(), (i % kColumns) * 100 + 2, (onFace * 2 + i / kColumns) * 44 + 2, 96, 40, cell.Get(), 0, 0,
                  gdi::SRCCOPY);
      // Samples every third pixel: 32 columns x 14 rows = 448 values per background, 896 per
      // frame.
      for (int y = 0; y < 40; y += 3) {
        for (int x = 0; x < 96; x += 3) pixels.push_back(gdi::GetPixel(cell.Get(), x, y));
      }
      // The clip's background is left out: the corner shows what was there.
      EXPECT_EQ(gdi::GetPixel(cell.Get(), 0, 0), backgrounds[onFace]);
    }
    frames.push_back(pixels);
    // Moves the manual clock on by 80 ms and pumps the messages, so the control can reach its next
    // frame before the next pass.
    clock.Advance(80);
    win::DoEvents();
  }
  gdi::SaveDCToPng(sheet.Get(), rt::TestRenderPath("verscout-livupd.png"));
  // Each frame must differ from the one before it, so the clip really advanced at every step.
  for (int i = 1; i < kFrames; ++i) EXPECT_NE(frames[i], frames[i - 1]) << "frame " << i;
}

}  // namespace
}  // namespace verscout
