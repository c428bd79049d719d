// QVAdmin's help in a real window on a private X server: the contents'
// links are drawn as links, and a click on one shows its page, as a click
// on "Back to the contents" shows the contents again.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "core/HelpSystem.h"
#include "core/frmLogin.h"
#include "forms/App.h"
#include "forms/Responder.h"
#include "forms/controls/ComboBox.h"
#include "gdi/Bitmaps.h"
#include "gdi/FontBackend.h"
#include "gdi/Owned.h"
#include "gdi/WindowSurface.h"
#include "help/HelpWindow.h"
#include "help/HtmlHelp.h"
#include "html/KVXHTML.h"
#include "html/tests/LinkOnScreen.h"
#include "main/tests/MainWindowLoad.h"
#include "runtime/testing/TemporaryFolder.h"
#include "runtime/testing/TestRenders.h"
#include "win/Input.h"
#include "win/Window.h"
#include "win/testing/X11Testing.h"
#include "win/tests/x11/ProgramOnDisplay.h"

namespace qvadmin {
namespace {

namespace fs = std::filesystem;
namespace x11 = win::x11test;

class HelpOnDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    gdi::UsePangoMetrics();
    program = programFolder.Folder();
    fs::create_directory_symlink(fs::path(QV_SOURCE_DIR) / "admin/help", program / "QV_Admin");
    saved = forms::App().Path;
    forms::App().Path = program.string();
  }
  void TearDown() override {
    help::HtmlHelpA(win::kNoWindow, "", help::HH_CLOSE_ALL, 0);
    forms::App().Path = saved;
  }

  static std::shared_ptr<kvctl2::KVXHTML> View() {
    return std::dynamic_pointer_cast<kvctl2::KVXHTML>(help::HelpWindow::Instance()->Control("htmView"));
  }
  // The centre of the shown page's link to `href`, in the help window's
  // client area; false when the page has no such link on the screen.
  static bool LinkCentre(const std::string& href, win::POINT& point) {
    const std::shared_ptr<kvctl2::KVXHTML> view = View();
    return view && kvctl2::testing::LinkCentreIn(*view, help::HelpWindow::Instance()->hWnd(), href, point);
  }
  // Whether the screen shows the link's text in a link's blue.
  static bool DrawnAsLink(win::POINT centre) {
    const win::POINT origin = x11::ServerOrigin(help::HelpWindow::Instance()->hWnd());
    const win::RECT around{origin.x + centre.x - 30, origin.y + centre.y - 6, origin.x + centre.x + 30,
                           origin.y + centre.y + 6};
    for (uint32_t pixel : x11::ScreenPixels(around)) {
      const uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
      if (b > 150 && r < 100 && g < 100) return true;
    }
    return false;
  }

  const rt::TemporaryFolder programFolder{"qvadmin-help-x11-"};
  fs::path program;
  std::string saved;
};

TEST_F(HelpOnDisplay, ContentsLinksAreDrawnAsLinksAndAClickShowsTheirPage) {
  ShowHelp(0, "Main");
  x11::Settle();
  const std::shared_ptr<help::HelpWindow> window = help::HelpWindow::Instance();
  ASSERT_TRUE(x11::IsShown(window->hWnd()));
  ASSERT_EQ(window->Page(), "index.html");
  gdi::OwnedBitmap shown(gdi::CaptureWindow(window->hWnd()));
  EXPECT_TRUE(gdi::SaveBitmapToPng(shown.Get(), rt::TestRenderPath("qvadmin-help-contents.png")));

  struct Case {
    const char* href;  // the link clicked on the page shown
    const char* page;  // the page shown then
  };
  for (const Case& c :
       {Case{"users.html", "users.html"}, Case{"index.html", "index.html"}, Case{"login.html", "login.html"}}) {
    win::POINT link{};
    ASSERT_TRUE(LinkCentre(c.href, link)) << window->Page() << " has no link to " << c.href;
    EXPECT_TRUE(DrawnAsLink(link)) << c.href << " on " << window->Page() << " is not drawn as a link";
    x11::Click(window->hWnd(), link);
    EXPECT_TRUE(x11::WaitUntil(20000,
                               [&] {
                                 x11::Settle();
                                 return window->Page() == c.page;
                               }))
        << "a click on " << c.href << " left " << window->Page();
  }
}

// A help folder of two long pages, with links to names within a page and
// in the other page.
class LongHelpOnDisplay : public HelpOnDisplay {
 protected:
  void SetUp() override {
    HelpOnDisplay::SetUp();
    fs::remove(program / "QV_Admin");
    const fs::path folder = program / "QV_Admin";
    fs::create_directories(folder);
    std::string lines;
    for (int i = 1; i <= 60; ++i) lines += "<p>Line " + std::to_string(i) + " of the page.</p>";
    std::ofstream(folder / "index.html")
        << "<html><head><title>Contents</title></head><body><p><a href=\"#last\">To the end</a> "
           "<a href=\"other.html#part\">To the other part</a></p>"
        << lines << "<p><a name=\"last\">The end</a></p></body></html>";
    std::ofstream(folder / "other.html") << "<html><head><title>Other</title></head><body><p>Other page</p>" << lines
                                         << "<h2><a name=\"part\">The part</a></h2>" << lines << "</body></html>";
    std::ofstream(folder / "contexts.txt") << "# context page\n";
  }
  static int ScrollY() { return View() ? View()->ScrollY() : -1; }
  // Waits until the view's scroll position answers `done`.
  static bool ScrollsTo(const std::function<bool(int)>& done) {
    return x11::SettleUntil([&] { return done(ScrollY()); });
  }
};

// A page longer than the window shows a vertical bar and follows the
// wheel and the keys; links to a name scroll to it, in the page and in
// another page.
TEST_F(LongHelpOnDisplay, PagesScrollAndLinksFollowNames) {
  ShowHelp(0, "Main");
  x11::Settle();
  const std::shared_ptr<help::HelpWindow> window = help::HelpWindow::Instance();
  ASSERT_TRUE(x11::IsShown(window->hWnd()));
  ASSERT_EQ(window->Page(), "index.html");
  ASSERT_TRUE(View());
  gdi::OwnedBitmap shown(gdi::CaptureWindow(window->hWnd()));
  EXPECT_TRUE(gdi::SaveBitmapToPng(shown.Get(), rt::TestRenderPath("qvadmin-help-long.png")));

  // The wheel over the page, then the keys once the page has the focus.
  win::RECT client;
  win::GetClientRect(window->hWnd(), &client);
  const win::POINT origin = x11::ServerOrigin(window->hWnd());
  const win::POINT middle{origin.x + client.right / 2, origin.y + client.bottom / 2};
  x11::TurnWheelAtScreen(middle, -2);
  ASSERT_TRUE(ScrollsTo([](int y) { return y > 0; })) << "the wheel did not scroll the page";
  x11::TurnWheelAtScreen(middle, 2);
  ASSERT_TRUE(ScrollsTo([](int y) { return y == 0; }));
  // Tab from "Contents" (past "Back") reaches the page.
  ASSERT_TRUE(x11::ClickAndSettle(window->hWnd(), win::POINT{40, 12})) << "the click never reached the program";
  for (int tabs = 0; tabs < 2 && win::GetFocus() != View()->ViewPort()->hWnd(); ++tabs) {
    x11::TypeText("\t");
    x11::Settle();
  }
  ASSERT_EQ(win::GetFocus(), View()->ViewPort()->hWnd()) << "Tab does not reach the page";
  x11::TapKeySymbol(XK_Page_Down);
  ASSERT_TRUE(ScrollsTo([](int y) { return y > 0; })) << "PageDown did not scroll the page";
  const int pageDown = ScrollY();
  x11::TapKeySymbol(XK_End);
  ASSERT_TRUE(ScrollsTo([pageDown](int y) { return y > pageDown; })) << "End did not scroll the page";
  x11::TapKeySymbol(XK_Home);
  ASSERT_TRUE(ScrollsTo([](int y) { return y == 0; })) << "Home did not go back to the top";

  struct Case {
    const char* href;
    const char* page;
  };
  for (const Case& c : {Case{"#last", "index.html"}, Case{"other.html#part", "other.html"}}) {
    SCOPED_TRACE(c.href);
    win::POINT link{};
    ASSERT_TRUE(LinkCentre(c.href, link));
    x11::Click(window->hWnd(), link);
    EXPECT_TRUE(x11::WaitUntil(20000,
                               [&] {
                                 x11::Settle();
                                 return window->Page() == c.page && ScrollY() > 0;
                               }))
        << "the link left " << window->Page() << " at " << ScrollY();
    if (std::string(c.href) == "#last") {
      x11::TapKeySymbol(XK_Home);
      ASSERT_TRUE(ScrollsTo([](int y) { return y == 0; }));
    }
  }
  gdi::OwnedBitmap part(gdi::CaptureWindow(window->hWnd()));
  EXPECT_TRUE(gdi::SaveBitmapToPng(part.Get(), rt::TestRenderPath("qvadmin-help-other-part.png")));
}

TEST_F(HelpOnDisplay, AfterHelpFromAModalDialogTheKeysGoToTheDialogAgain) {
  x11::WindowManager manager;
  ASSERT_TRUE(manager.Started());
  test::LoadMainWindow();
  bool helpShown = false;
  bool dialogFocused = false;
  std::string typed;
  forms::Responders::Push([&](const forms::ModalRequest& r) {
    auto* dialog = dynamic_cast<frmLogin*>(r.form);
    if (!dialog) return 0;
    EXPECT_TRUE(x11::SettleUntil([&] { return x11::FocusWindow() == dialog->hWnd(); }));
    auto server = dialog->Get<forms::ComboBox>("cboServer");
    server->SetText("");
    dialog->SetFocusTo(*server);
    x11::TapKeySymbol(XK_F1);
    const std::shared_ptr<help::HelpWindow> window = help::HelpWindow::Instance();
    helpShown = x11::SettleUntil([&] { return window->IsLoaded() && x11::FocusWindow() == window->hWnd(); });
    x11::RequestClose(window->hWnd());
    dialogFocused = x11::SettleUntil([&] { return x11::FocusWindow() == dialog->hWnd(); });
    // The keyboard is the dialog's: what is typed lands in its box.
    x11::TypeText("srv");
    x11::Settle();
    typed = server->Text();
    dialog->Unload();
    return 0;
  });
  frmLogin::Default()->Show(forms::vbModal);
  EXPECT_TRUE(helpShown);
  EXPECT_TRUE(dialogFocused);
  EXPECT_EQ(typed, "srv");
  for (const auto& form : forms::Form::Forms()) form->Unload();
  forms::Responders::Clear();
}

}  // namespace
}  // namespace qvadmin
