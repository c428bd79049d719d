// Forms under a window manager (openbox with its packaged configuration):
// what its frame shows of a form, and which of its buttons it offers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "forms/Form.h"
#include "forms/TitleRoom.h"
#include "gdi/FontBackend.h"
#include "gdi/Png.h"
#include "win/MessageQueue.h"
#include "win/Window.h"
#include "win/X11Testing.h"
#include "x11/RealWindowChecks.h"

namespace {

namespace x11 = win::x11test;

const char* kFixedDialog = R"(Begin Form frmFixed
   Caption = "Fixed"
   BorderStyle = 3
   Left = 1500
   Top = 1500
   ClientWidth = 3000
   ClientHeight = 900
   Font = Font("MS Sans Serif", 8.25)
End
)";

class WindowManagerFrame : public ::testing::Test {
 protected:
  void SetUp() override { gdi::UsePangoMetrics(); }
  void TearDown() override {
    for (const auto& f : forms::Form::Forms()) f->Unload();
  }

  // The frame's title bar above the form's client area, as the screen
  // shows it, `width` pixels from the frame's left edge.
  static std::vector<uint32_t> TitleBar(const forms::Form& form, int width, int& height) {
    const win::RECT frame = x11::FrameExtents(form.hWnd());
    const win::POINT origin = x11::ServerOrigin(form.hWnd());
    height = frame.top - 1;
    return x11::ScreenPixels(
        win::RECT{origin.x - frame.left, origin.y - frame.top, origin.x - frame.left + width, origin.y - 1});
  }

  static void Save(const std::vector<uint32_t>& pixels, int width, int height, const std::string& name) {
    gdi::detail::PixelBuffer buffer(width, height, 0);
    buffer.pixels = pixels;
    gdi::detail::WritePngFile(buffer, forms::test::BuildPath(name));
  }

  // Shows the form active and framed by the window manager.
  static void ShowFramed(forms::Form& form) {
    form.Show();
    ASSERT_TRUE(x11::SettleUntil([&] {
      return x11::FrameExtents(form.hWnd()).top > 0 && x11::FocusWindow() == form.hWnd();
    }));
  }
};

// A form as wide as the title room of its caption shows the whole title in
// the window manager's own title bar: the bar shows the title exactly as
// in a frame far wider than the title, where nothing is cut.
TEST_F(WindowManagerFrame, TheTitleRoomHoldsTheWholeTitleInTheWindowManagersTitleBar) {
  x11::WindowManager manager;
  ASSERT_TRUE(manager.Started());
  auto form = std::make_shared<forms::Form>("frmFixed");
  form->SetDesignText(kFixedDialog);
  ShowFramed(*form);
  const auto sizeTo = [&](int clientWidth) {
    form->SetWidth(form->Width() - form->ScaleWidth() + clientWidth * 15);
    // The window manager frames and draws the window anew in its own time.
    x11::SettleUntil([] { return false; }, 400);
  };
  const char* titles[] = {" The data record of the user could not be saved.", " Confirmation for deletion is required.",
                          " Update-Assistent, Fehler: 0", " Quorvelle :: Database Wizard"};
  int n = 0;
  for (const char* title : titles) {
    SCOPED_TRACE(title);
    ++n;
    form->SetCaption(title);
    const int room = forms::WidthForTitle(title, form->Font());
    sizeTo(room);
    const win::RECT frame = x11::FrameExtents(form->hWnd());
    const int narrow = frame.left + room + frame.right;
    int height = 0;
    const std::vector<uint32_t> cut = TitleBar(*form, narrow, height);
    Save(cut, narrow, height, "forms-title-bar-" + std::to_string(n) + ".png");

    constexpr int kWide = 1100;
    sizeTo(kWide);
    const std::vector<uint32_t> whole = TitleBar(*form, kWide, height);
    ASSERT_EQ(static_cast<int>(whole.size()), kWide * height);
    Save(whole, kWide, height, "forms-title-bar-wide-" + std::to_string(n) + ".png");
    // The title in the wide bar: the columns between the frame's icon and
    // its buttons that differ from the empty bar beside the buttons.
    const auto column = [&](const std::vector<uint32_t>& bar, int width, int x) {
      std::vector<uint32_t> c;
      for (int y = 0; y < height; ++y) c.push_back(bar[static_cast<size_t>(y * width + x)]);
      return c;
    };
    const std::vector<uint32_t> empty = column(whole, kWide, kWide - 150);
    int titleStart = -1, titleEnd = -1;
    for (int x = 30; x < kWide - 150; ++x) {
      if (column(whole, kWide, x) == empty) continue;
      if (titleStart < 0) titleStart = x;
      titleEnd = x;
    }
    ASSERT_GT(titleEnd - titleStart, 20);
    // The narrow bar shows those columns side by side somewhere.
    const int length = titleEnd - titleStart + 1;
    bool shown = false;
    for (int at = 0; !shown && at + length <= narrow; ++at) {
      shown = true;
      for (int x = 0; shown && x < length; ++x) shown = column(cut, narrow, at + x) == column(whole, kWide, titleStart + x);
    }
    EXPECT_TRUE(shown) << "the title bar is " << narrow << " pixels wide, the title " << length;
  }
}

}  // namespace
