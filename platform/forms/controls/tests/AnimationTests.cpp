/*
 * Tests the AVI reader and the animation window that plays its clips. The reader tests build AVI
 * bytes with avitest::Build and decode them with ReadAviClip. They then read frames back pixel by
 * pixel through a GDI bitmap, covering 8- and 24-bit frames, run-length frames that patch the
 * previous frame, and inputs that must be refused. The window tests write a three-frame clip to a
 * temporary file and open it in an animation control under a 20 x 10 parent. They drive a manual
 * clock with Elapse, so frames advance only when the test says.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AviBytes.h"
#include "forms/controls/Animation.h"
#include "forms/controls/AnimationClip.h"
#include "gdi/Gdi.h"
#include "runtime/Clock.h"
#include "runtime/testing/TemporaryFolder.h"
#include "win/MessageQueue.h"
#include "win/Modules.h"
#include "win/Window.h"

namespace {

using avitest::Video;
using forms::AnimationClip;
using forms::ReadAviClip;

// In EightBit clips, palette indices 0, 1 and 2 are kRed, kGreen and kBlue; the transparency test
// adds kKey as index 3.
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kKey = 0xFF00FF;

// A colour as 0xRRGGBB.
uint32_t Rgb(gdi::COLORREF c) {
  // Rebuilt from the channel getters as 0xRRGGBB so that a pixel compares directly with kRed and
  // the other constants.
  return (uint32_t{gdi::GetRValue(c)} << 16) | (uint32_t{gdi::GetGValue(c)} << 8) | gdi::GetBValue(c);
}

// The colour of pixel (x, y) of an uncompressed frame.
uint32_t FramePixel(const AnimationClip& clip, size_t frame, int x, int y) {
  // Each call uploads the whole frame, in the clip's own format, to a fresh bitmap of the clip's
  // size and reads one pixel through a memory DC.
  gdi::OwnedBitmap bitmap(gdi::CreateCompatibleBitmap(gdi::HDC{}, clip.Width(), clip.Height()));
  gdi::SetDIBits(gdi::HDC{}, bitmap.Get(), 0, static_cast<uint32_t>(clip.Height()), clip.frames[frame], clip.format);
  gdi::OwnedDC dc(gdi::CreateCompatibleDC());
  gdi::ScopedSelect<gdi::HBITMAP> select(dc.Get(), bitmap.Get());
  return Rgb(gdi::GetPixel(dc.Get(), x, y));
}

std::vector<uint32_t> Row(const AnimationClip& clip, size_t frame, int y) {
  std::vector<uint32_t> row;
  // x runs from 0 to Width() - 1; y counts from the top, as the tests below show.
  for (int x = 0; x < clip.Width(); ++x) row.push_back(FramePixel(clip, frame, x, y));
  return row;
}

Video EightBit(std::vector<std::vector<uint8_t>> frames) {
  Video v;
  // Only palette and frames are set; the other fields keep the Video defaults, which the first
  // test shows make a 4 x 2 clip at 100000 microseconds a frame.
  v.palette = {kRed, kGreen, kBlue};
  v.frames = std::move(frames);
  return v;
}

TEST(AnimationClipTest, ReadsUncompressedFramesOfEachDepth) {
  // 8 bits, bottom row stored first.
  std::optional<AnimationClip> clip = ReadAviClip(avitest::Build(EightBit({{0, 1, 2, 0, 1, 1, 1, 1}})));
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Width(), 4);
  EXPECT_EQ(clip->Height(), 2);
  EXPECT_EQ(clip->microSecPerFrame, 100000u);
  // The stored bytes 0 1 2 0 are the first row, the bottom one at y 1 (red, green, blue, red); the
  // four 1s are the top row at y 0, all green.
  EXPECT_EQ(Row(*clip, 0, 0), (std::vector<uint32_t>{kGreen, kGreen, kGreen, kGreen}));
  EXPECT_EQ(Row(*clip, 0, 1), (std::vector<uint32_t>{kRed, kGreen, kBlue, kRed}));

  // 24 bits stored top row first (negative height), rows padded to four bytes.
  Video v24;
  v24.width = 2;
  v24.height = -2;
  v24.bitCount = 24;
  // Each row is 2 pixels x 3 bytes = 6 bytes, padded with two 9s to 8. Pixels are stored blue,
  // green, red, so 0 0 255 is red, 255 0 0 is blue, and the second row is green then black. The 9s
  // must be skipped, or the second row would start on the padding.
  v24.frames = {{0, 0, 255, 255, 0, 0, 9, 9, 0, 255, 0, 0, 0, 0, 9, 9}};
  clip = ReadAviClip(avitest::Build(v24));
  ASSERT_TRUE(clip);
  EXPECT_EQ(Row(*clip, 0, 0), (std::vector<uint32_t>{kRed, kBlue}));
  EXPECT_EQ(Row(*clip, 0, 1), (std::vector<uint32_t>{kGreen, 0u}));

  // The video stream need not be the first one.
  Video afterSound = EightBit({{2, 2, 2, 2, 0, 0, 0, 0}});
  afterSound.audioFirst = true;
  clip = ReadAviClip(avitest::Build(afterSound));
  ASSERT_TRUE(clip);
  ASSERT_EQ(clip->frames.size(), 1u);
  // Index 0 fills the top row, the second stored, so the frame read from the later video stream
  // shows red across y 0.
  EXPECT_EQ(Row(*clip, 0, 0), (std::vector<uint32_t>{kRed, kRed, kRed, kRed}));
}

TEST(AnimationClipTest, RunLengthFramesBuildOnThePreviousOne) {
  // In these frames a pair n, i paints n pixels of index i. The pair 0, 0 ends a row and 0, 1 ends
  // the frame. The pair 0, 2 moves by the next two bytes, and 0, n with n of 3 or more takes n
  // literal indices. Rows start at the bottom.
  Video v = EightBit({
      // Runs: bottom row green, top row blue.
      {4, 1, 0, 0, 4, 2, 0, 1},
      // A skip of one pixel, one red pixel, then the end: the rest stays.
      {0, 2, 1, 0, 1, 0, 0, 1},
      // Literal pixels (three, padded to an even count), an empty chunk.
      {0, 3, 0, 2, 0, 0, 0, 0, 0, 1},
      {},
  });
  v.compression = "RLE8";
  std::optional<AnimationClip> clip = ReadAviClip(avitest::Build(v));
  ASSERT_TRUE(clip);
  ASSERT_EQ(clip->frames.size(), 4u);
  EXPECT_EQ(Row(*clip, 0, 1), (std::vector<uint32_t>{kGreen, kGreen, kGreen, kGreen}));
  EXPECT_EQ(Row(*clip, 0, 0), (std::vector<uint32_t>{kBlue, kBlue, kBlue, kBlue}));
  // Frame 1 starts from frame 0: the skip leaves x 0 green, one red pixel lands at x 1, and x 2
  // and 3 keep their green; the top row is untouched.
  EXPECT_EQ(Row(*clip, 1, 1), (std::vector<uint32_t>{kGreen, kRed, kGreen, kGreen}));
  EXPECT_EQ(Row(*clip, 1, 0), (std::vector<uint32_t>{kBlue, kBlue, kBlue, kBlue}));
  // The literal indices 0 2 0 paint red, blue, red from x 0 of the bottom row; x 3 keeps frame 1's
  // green.
  EXPECT_EQ(Row(*clip, 2, 1), (std::vector<uint32_t>{kRed, kBlue, kRed, kGreen}));
  // An empty chunk changes nothing, so frame 3 is frame 2 byte for byte.
  EXPECT_EQ(clip->frames[3], clip->frames[2]);
}

TEST(AnimationClipTest, RefusesWhatIsNoPlayableClip) {
  const std::vector<uint8_t> good = avitest::Build(EightBit({{0, 1, 2, 0, 1, 1, 1, 1}}));
  Video compressed = EightBit({{0}});
  compressed.compression = "MJPG";
  Video shortFrame = EightBit({{0, 1, 2}});
  Video noWidth = EightBit({{}});
  noWidth.width = 0;
  Video noFrames = EightBit({});
  Video rleTopDown = EightBit({{0, 1}});
  rleTopDown.compression = "RLE8";
  rleTopDown.height = -2;
  Video wide = EightBit({{0}});
  wide.width = 100000;
  std::vector<uint8_t> notAvi = good;
  // Offset 8 of a RIFF file holds its form type, so overwriting its first byte leaves a RIFF that
  // no longer names an AVI.
  notAvi[8] = 'W';
  // Each case alone must make ReadAviClip return no clip. A 4 x 2 8-bit frame needs 8 bytes, so 3
  // is too short, and a run-length clip stored top-down is refused.
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
      {"empty", {}},
      {"not an AVI", notAvi},
      {"cut in the header", std::vector<uint8_t>(good.begin(), good.begin() + 100)},
      {"cut in the frame", std::vector<uint8_t>(good.begin(), good.end() - 4)},
      {"other compression", avitest::Build(compressed)},
      {"frame too short", avitest::Build(shortFrame)},
      {"no width", avitest::Build(noWidth)},
      {"no frames", avitest::Build(noFrames)},
      {"run-length top-down", avitest::Build(rleTopDown)},
      {"too wide", avitest::Build(wide)},
  };
  for (const auto& [what, bytes] : cases) {
    // Names the case in any failure message, since the loop runs all cases under one test.
    SCOPED_TRACE(what);
    EXPECT_FALSE(ReadAviClip(bytes));
  }
}

// An animation window in a 20 x 10 parent, clips of three one-colour
// frames (red, green, blue) of 4 x 2 pixels at 100 ms a frame.
class AnimationWindowTest : public ::testing::Test {
 protected:
  // Members are set up before this body runs, so clip already holds ThreeColours() and file its
  // path; file is declared after made, which its initialiser needs.
  AnimationWindowTest() {
    forms::INITCOMMONCONTROLSEX init;
    init.dwICC = forms::ICC_ANIMATE_CLASS;
    EXPECT_EQ(forms::InitCommonControlsEx(&init), win::TRUE);
    // A visible 20 x 10 parent for the animation windows, the same size as the surface Shown draws
    // on.
    parent = win::CreateWindowExA(0, "STATIC", "", win::WS_VISIBLE, 0, 0, 20, 10, win::kNoWindow);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(clip.data()), static_cast<std::streamsize>(clip.size()));
  }
  ~AnimationWindowTest() override { win::DestroyWindow(parent); }
  // A width and height of 0 leave the size to the control; the first test shows an opened clip
  // resizing it to 4 x 2.
  win::HWND Create(uint32_t style, int width = 0, int height = 0) {
    return win::CreateWindowExA(0, forms::ANIMATE_CLASSA, "", win::WS_CHILD | win::WS_VISIBLE | style, 0, 0, width,
                                height, parent);
  }
  static win::LRESULT Send(win::HWND h, uint32_t msg, win::WPARAM w = 0, win::LPARAM l = 0) {
    return win::SendMessageA(h, msg, w, l);
  }
  win::LRESULT OpenFile(win::HWND h, const std::string& path) {
    // A wParam of 0 with a string in lParam opens a file; the resource test passes a number in
    // lParam instead.
    return Send(h, forms::ACM_OPENA, 0, reinterpret_cast<win::LPARAM>(path.c_str()));
  }
  // The window drawn over a white background; the colour at (x, y).
  static uint32_t Shown(win::HWND h, int x = 0, int y = 0) {
    gdi::OwnedDC dc(gdi::CreateSurfaceDC(20, 10));
    // Each call draws into a fresh surface, so what is read never depends on an earlier drawing.
    Send(h, forms::WM_PRINTCLIENT, static_cast<win::WPARAM>(gdi::ToInt(dc.Get())));
    return Rgb(gdi::GetPixel(dc.Get(), x, y));
  }
  void Elapse(int ms) {
    // Time moves only here; DoEvents then runs what the advanced clock made due, such as the
    // control's next frame.
    clock.Advance(ms);
    win::DoEvents();
  }

  static std::vector<uint8_t> ThreeColours() {
    // Three frames of 8 pixels, each all one index: red, green, blue.
    Video v = EightBit({std::vector<uint8_t>(8, 0), std::vector<uint8_t>(8, 1), std::vector<uint8_t>(8, 2)});
    return avitest::Build(v);
  }

  rt::ManualClock clock;
  // Installs clock for the test's lifetime, so the control's timing follows Elapse and not real
  // time.
  rt::ScopedClock scopedClock{clock};
  win::HWND parent;
  std::vector<uint8_t> clip = ThreeColours();
  const rt::TemporaryFolder made{"qv-anim-"};
  std::string file = made.Path("clip.avi");
};

TEST_F(AnimationWindowTest, AnOpenedClipSizesTheWindowAndAutoPlaysAtItsFrameRate) {
  const win::HWND anim = Create(forms::ACS_AUTOPLAY);
  ASSERT_NE(anim, win::kNoWindow);
  EXPECT_EQ(OpenFile(anim, file), win::TRUE);
  win::RECT r;
  win::GetClientRect(anim, &r);
  EXPECT_EQ(r.right, 4);
  EXPECT_EQ(r.bottom, 2);
  EXPECT_EQ(Send(anim, forms::ACM_ISPLAYING), win::TRUE);

  std::vector<uint32_t> shown{Shown(anim)};
  Elapse(99);
  shown.push_back(Shown(anim));
  for (int i = 0; i < 3; ++i) {
    Elapse(i == 0 ? 1 : 100);
    shown.push_back(Shown(anim));
  }
  // At 100 ms a frame: red from 0, still red at 99, green at 100, blue at 200, and red again at
  // 300 as autoplay loops.
  EXPECT_EQ(shown, (std::vector<uint32_t>{kRed, kRed, kGreen, kBlue, kRed}));

  EXPECT_EQ(Send(anim, forms::ACM_STOP), win::TRUE);
  Elapse(100);
  // Stopping keeps the frame that was showing; a further 100 ms changes nothing.
  EXPECT_EQ(Shown(anim), kRed);
  EXPECT_EQ(Send(anim, forms::ACM_ISPLAYING), win::FALSE);
}

// Hidden, the clip pauses at its frame (no timer wakes the program) and
// repaints nothing; shown again, it is repainted, and its next drawing
// plays on from there.
TEST_F(AnimationWindowTest, AHiddenAnimationPausesWithoutRepaintingItsWindowAndPlaysOnWhenShown) {
  // Static because the window procedure is a lambda without captures, made a plain function
  // pointer by the unary plus.
  static int paints = 0;
  win::SetWindowLongA(parent, win::GWL_WNDPROC,
                      reinterpret_cast<win::LONG_PTR>(+[](win::HWND h, uint32_t m, win::WPARAM w, win::LPARAM l) {
                        if (m == win::WM_PAINT) ++paints;
                        return win::DefWindowProcA(h, m, w, l);
                      }));
  const win::HWND anim = Create(forms::ACS_AUTOPLAY);
  ASSERT_EQ(OpenFile(anim, file), win::TRUE);
  Elapse(100);
  EXPECT_EQ(Shown(anim), kGreen);
  win::ShowWindow(parent, win::SW_HIDE);
  win::DoEvents();  // the paint the last frame asked for
  // Counting starts after the pending paint, so only paints caused while hidden are counted.
  paints = 0;
  Elapse(100);
  Elapse(100);
  EXPECT_EQ(paints, 0);
  // Two frame periods passed while hidden, yet green still shows and the control still counts as
  // playing.
  EXPECT_EQ(Shown(anim), kGreen);
  EXPECT_EQ(Send(anim, forms::ACM_ISPLAYING), win::TRUE);
  // Shown again, it is repainted; drawn (as its form draws it), it plays on.
  win::ShowWindow(parent, win::SW_SHOW);
  win::DoEvents();
  // Showing the parent again brings exactly one paint.
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(Shown(anim), kGreen);
  Elapse(100);
  // The Shown above is the drawing that lets play go on; one period later blue follows green.
  EXPECT_EQ(Shown(anim), kBlue);
}

TEST_F(AnimationWindowTest, PlayRunsARangeAsOftenAsAskedAndStopsOnItsLastFrame) {
  const win::HWND anim = Create(0);
  // With no clip open, play fails. wParam is the repeat count and lParam packs the first and last
  // frame.
  EXPECT_EQ(Send(anim, forms::ACM_PLAY, static_cast<win::WPARAM>(-1), win::MAKELPARAM(0, -1)), win::FALSE);
  ASSERT_EQ(OpenFile(anim, file), win::TRUE);
  EXPECT_EQ(Send(anim, forms::ACM_ISPLAYING), win::FALSE);
  // Without ACS_AUTOPLAY an opened clip stands still on frame 0, red.
  EXPECT_EQ(Shown(anim), kRed);

  // Frames 1 to 0xFFFF, which runs to the last frame, played twice: green, blue, green, blue, then
  // it stays on blue and stops.
  ASSERT_EQ(Send(anim, forms::ACM_PLAY, 2, win::MAKELPARAM(1, 0xFFFF)), win::TRUE);
  std::vector<uint32_t> shown{Shown(anim)};
  for (int i = 0; i < 4; ++i) {
    Elapse(100);
    shown.push_back(Shown(anim));
  }
  EXPECT_EQ(shown, (std::vector<uint32_t>{kGreen, kBlue, kGreen, kBlue, kBlue}));
  EXPECT_EQ(Send(anim, forms::ACM_ISPLAYING), win::FALSE);

  // Frame 3 is past the last frame, 2, so play is refused.
  EXPECT_EQ(Send(anim, forms::ACM_PLAY, 1, win::MAKELPARAM(3, 0xFFFF)), win::FALSE);
  // One frame: shown, nothing plays.
  EXPECT_EQ(Send(anim, forms::ACM_PLAY, 1, win::MAKELPARAM(1, 1)), win::TRUE);
  EXPECT_EQ(Shown(anim), kGreen);
  EXPECT_EQ(Send(anim, forms::ACM_ISPLAYING), win::FALSE);
}

TEST_F(AnimationWindowTest, ClipsComeFromFilesOrFromModuleResources) {
  const win::HWND anim = Create(0);
  // A file that starts like a RIFF but holds nothing more is refused like a missing one.
  std::ofstream(file + "-bad") << "RIFF and nothing else";
  EXPECT_EQ(OpenFile(anim, file + "-missing"), win::FALSE);
  EXPECT_EQ(OpenFile(anim, file + "-bad"), win::FALSE);

  // Resources are registered by module, type and number. A wParam of 0 opens from the program's
  // own module, and a module handle in wParam opens from that module.
  win::AddResource(win::GetModuleHandleA(), "AVI", 301, clip);
  const win::HINSTANCE library = win::RegisterModule("animclips.dll");
  win::AddResource(library, "avi", 7, ThreeColours());
  EXPECT_EQ(Send(anim, forms::ACM_OPENA, 0, 301), win::TRUE);
  // 302 is registered in no module.
  EXPECT_EQ(Send(anim, forms::ACM_OPENA, 0, 302), win::FALSE);
  // The path differs from the registered name in folder and case, yet the same module comes back.
  const win::HINSTANCE loaded = win::LoadLibraryExA("/somewhere/AnimClips.dll", 0);
  ASSERT_EQ(loaded, library);
  EXPECT_EQ(Send(anim, forms::ACM_OPENA, static_cast<win::WPARAM>(loaded), 7), win::TRUE);
  // 301 exists only in the program's module, not in the library.
  EXPECT_EQ(Send(anim, forms::ACM_OPENA, static_cast<win::WPARAM>(loaded), 301), win::FALSE);
  EXPECT_EQ(win::FreeLibrary(loaded), win::TRUE);
  // One load pairs with one free, so the second free fails.
  EXPECT_EQ(win::FreeLibrary(loaded), win::FALSE);
  EXPECT_EQ(win::LoadLibraryExA("other.dll", 0), win::kNoModule);

  // Closing leaves the window's background only.
  EXPECT_EQ(Send(anim, forms::ACM_OPENA, 0, 301), win::TRUE);
  // An lParam of 0 closes the open clip.
  Send(anim, forms::ACM_OPENA, 0, 0);
  EXPECT_EQ(Shown(anim), Rgb(gdi::GetSysColor(gdi::COLOR_BTNFACE)));
}

TEST_F(AnimationWindowTest, ATransparentClipLetsTheBackgroundThroughAndCanBeCentred) {
  // Stored bottom row first: the bottom row is key, key, green, key and the top row key, blue,
  // key, key.
  Video v = EightBit({{3, 3, 1, 3, 3, 2, 3, 3}});
  v.palette.push_back(kKey);
  clip = avitest::Build(v);
  // The constructor wrote the three-colour clip, so the file is rewritten with this one before it
  // is opened.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(clip.data()), static_cast<std::streamsize>(clip.size()));
  // A 4 x 2 clip in a 10 x 6 window is centred at x (10 - 4) / 2 = 3 and y (6 - 2) / 2 = 2.
  const win::HWND anim = Create(forms::ACS_TRANSPARENT | forms::ACS_CENTER, 10, 6);
  ASSERT_EQ(OpenFile(anim, file), win::TRUE);
  win::RECT r;
  win::GetClientRect(anim, &r);
  EXPECT_EQ(r.right, 10);  // centred clips keep the window's size
  // The clip sits at (3, 2): its top row shows blue at x 1, its bottom row
  // green at x 2; the key colour shows the white background.
  EXPECT_EQ(Shown(anim, 4, 2), kBlue);
  EXPECT_EQ(Shown(anim, 5, 3), kGreen);
  EXPECT_EQ(Shown(anim, 3, 2), 0xFFFFFFu);
  // (0, 0) lies outside the clip, so the white surface shows there too.
  EXPECT_EQ(Shown(anim, 0, 0), 0xFFFFFFu);
}

}  // namespace
