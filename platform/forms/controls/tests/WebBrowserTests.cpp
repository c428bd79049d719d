/*
 * Drives a WebBrowser whose page view is a recording user control, checking that Navigate only
 * queues work, the events raised once the queue runs, which address ends up as the location, and
 * what text the view is handed. Pages come from a temporary folder or a scripted local HTTP
 * server, covering error documents, compressed bodies and declared character sets. Mouse input is
 * routed to the browser's inner page window to check what reaches the view. A standalone test
 * checks how links resolve against their document's address.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "com/ControlFactory.h"
#include "com/UserControl.h"
#include "forms/Form.h"
#include "forms/controls/WebBrowser.h"
#include "inet/testing/ScriptedHttpServer.h"
#include "runtime/testing/TemporaryFolder.h"
#include "win/Input.h"
#include "win/InputRouting.h"
#include "win/MessageQueue.h"
#include "win/Window.h"

namespace forms {
namespace {

// A page view: keeps the source it is given and the mouse messages that
// reach its window.
class TestPageView : public com::UserControl {
 public:
  // The tests read the text member to see what source the browser gave the view.
  TestPageView() {
    DeclareEvents({"HyperlinkClick"});
    DefineProperty(
        "Text", [this] { return rt::Variant(text); }, [this](const rt::Variant& v) { text = v.ToString(); });
  }
  std::string ClassName() const override { return "TestPageView"; }
  // Records each message from WM_MOUSEMOVE through WM_MOUSEWHEEL, then hands it to the base, so
  // recording changes no behaviour.
  bool HandleMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam, win::LRESULT& result) override {
    if (msg >= win::WM_MOUSEMOVE && msg <= win::WM_MOUSEWHEEL) mouse.push_back(msg);
    return com::UserControl::HandleMessage(msg, wParam, lParam, result);
  }
  std::string text;
  std::vector<uint32_t> mouse;
};
// The design text's PageView property names "Test.PageView", so the browser gets this class.
com::ControlRegistration<TestPageView> registeredTestPageView{"Test.PageView"};

class WebBrowserTest : public ::testing::Test {
 protected:
  WebBrowserTest() {
    form->SetDesignText(
        "Begin Form frmBrowse\n ClientWidth = 6000\n ClientHeight = 4500\n"
        " Begin SHDocVwCtl.WebBrowser brw\n  Left = 0\n  Top = 0\n  Width = 6000\n  Height = 4500\n"
        "  PageView = \"Test.PageView\"\n End\nEnd\n");
    form->Show();
    browser = form->Get<WebBrowser>("brw");
    // BeforeNavigate2 and NavigateComplete2 log their second argument, the address. With cancel
    // set, BeforeNavigate2 sets argument 6 to true, which stops the navigation.
    browser->Events().ConnectAll([this](std::string_view name, com::Args& args) {
      std::string line(name);
      if (name == "BeforeNavigate2" || name == "NavigateComplete2") line += " " + args.at(1).ToString();
      events.push_back(line);
      if (name == "BeforeNavigate2" && cancel) args.at(6) = true;
    });
  }
  ~WebBrowserTest() override { form->Unload(); }
  // The cast holds because the design text makes the view a TestPageView.
  TestPageView& View() { return static_cast<TestPageView&>(*browser->View()); }
  // The log is cleared first so it holds only this navigation; DoEvents is needed because Navigate
  // itself raises nothing.
  void Load(const std::string& address) {
    events.clear();
    browser->Navigate(address);
    win::DoEvents();
  }

  std::shared_ptr<Form> form = std::make_shared<Form>("frmBrowse");
  std::shared_ptr<WebBrowser> browser;
  std::vector<std::string> events;
  bool cancel = false;
  // Must stay declared before folder, because members initialise in declaration order and folder
  // reads made.Path().
  const rt::TemporaryFolder made{"qvbrowser-test-"};
  std::string folder = made.Path();
  inet::ScriptedHttpServer server;
};

TEST_F(WebBrowserTest, NavigationRunsLaterAndRaisesItsEventsInOrder) {
  const std::string page = folder + "/start";
  std::ofstream(page) << "<HTML><BODY>Hallo Gr\xFC\xDF"
                         "e</BODY></HTML>";
  browser->Navigate(page);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(browser->Busy());
  win::DoEvents();
  EXPECT_EQ(events, (std::vector<std::string>{"BeforeNavigate2 " + page, "CommandStateChange",
                                              "NavigateComplete2 file://" + page, "DownloadComplete"}));
  EXPECT_EQ(browser->LocationURL(), "file://" + page);
  // A page without a character set is read as Windows-1252.
  EXPECT_EQ(View().text, "<HTML><BODY>Hallo Grüße</BODY></HTML>");
  // Adds the attribute to the BODY tag of the document HTML and returns true; on about:blank it
  // returns false.
  EXPECT_TRUE(browser->SetBodyAttribute("Scroll", "auto"));
  EXPECT_EQ(browser->DocumentHTML(), "<HTML><BODY Scroll=\"auto\">Hallo Grüße</BODY></HTML>");

  // A cancelled navigation logs only BeforeNavigate2 and keeps the old location.
  cancel = true;
  Load("about:blank");
  EXPECT_EQ(events, std::vector<std::string>{"BeforeNavigate2 about:blank"});
  EXPECT_EQ(browser->LocationURL(), "file://" + page);
  cancel = false;
  Load("about:blank");
  EXPECT_EQ(browser->LocationURL(), "about:blank");
  EXPECT_FALSE(browser->SetBodyAttribute("Scroll", "auto"));
}

TEST_F(WebBrowserTest, WebPagesAndTheErrorDocument) {
  server.Serve("/pages/ok.htm", "<P>served</P>");
  server.On("GET", "/pages/gone.htm", inet::Response(404, "<P>the server's own text</P>"));
  const std::string base = "127.0.0.1:" + std::to_string(server.Port()) + "/pages/";
  struct Case {
    std::string address, location, shows;
  };
  for (const Case& c : {Case{base + "ok.htm", "http://" + base + "ok.htm", "<P>served</P>"},
                        Case{"HTTP://" + base + "ok.htm", "HTTP://" + base + "ok.htm", "<P>served</P>"},
                        Case{base + "gone.htm", "http://" + base + "gone.htm", "(HTTP 404)"},
                        Case{folder + "/missing", "file://" + folder + "/missing", "The file cannot be found."}}) {
    SCOPED_TRACE(c.address);
    Load(c.address);
    EXPECT_EQ(browser->LocationURL(), c.location);
    EXPECT_NE(View().text.find(c.shows), std::string::npos) << View().text;
    // Error documents carry "ErrorPageTemplate"; expected texts starting with '<' are the served
    // pages, which must not.
    EXPECT_EQ(View().text.find("ErrorPageTemplate") != std::string::npos, c.shows.front() != '<');
    EXPECT_EQ(events.back(), "DownloadComplete");
  }
  // With the server stopped, the same address gives the "Server not found" document.
  server.Stop();
  Load(base + "ok.htm");
  EXPECT_NE(View().text.find("Server not found"), std::string::npos);
}

// Pages that a server compresses without being asked (Apache's
// force-gzip, nginx's gzip_static always) show as the browser shows them.
TEST_F(WebBrowserTest, APageCompressedWithoutBeingAskedShowsDecoded) {
  const std::string page =
      "<HTML><BODY><P>Neue Version: Gr\xC3\xBC\xC3\x9F"
      "e</P></BODY></HTML>";
  server.On(
      "GET", "/gzip.htm",
      inet::Response(200, inet::Gzip(page), {"Content-Type: text/html; charset=utf-8", "Content-Encoding: gzip"}));
  server.On("GET", "/deflate.htm",
            inet::ChunkedResponse(inet::Deflate(page), 50, {"Content-Type: text/html", "Content-Encoding: deflate"}));
  const std::string base = "http://127.0.0.1:" + std::to_string(server.Port());
  for (const char* path : {"/gzip.htm", "/deflate.htm"}) {
    SCOPED_TRACE(path);
    Load(base + path);
    EXPECT_NE(View().text.find("<P>Neue Version: Grüße</P>"), std::string::npos) << View().text;
    // The request asked for no encoding, so decoding depends only on the response headers.
    EXPECT_EQ(server.Requests().back().Header("Accept-Encoding"), "");
  }
}

TEST_F(WebBrowserTest, APageIsReadInTheCharacterSetItDeclares) {
  server.On("GET", "/latin1.htm",
            inet::Response(200,
                           "<P>Gr\xFC\xDF"
                           "e</P>",
                           {"Content-Type: text/html; charset=ISO-8859-1"}));
  server.On("GET", "/utf8.htm", inet::Response(200, "<P>\xC3\xBC \x93q\x94</P>", {"Content-Type: text/html"}));
  std::ofstream(folder + "/meta.htm") << "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=iso-8859-15\">"
                                         "<P>\xA4 5</P>";
  const std::string base = "http://127.0.0.1:" + std::to_string(server.Port());
  struct Case {
    std::string address, shows;
  };
  // Header charset, undeclared UTF-8 with stray bytes, and a META in a local file, in that order.
  for (const Case& c : {Case{base + "/latin1.htm", "<P>Grüße</P>"}, Case{base + "/utf8.htm", "<P>ü “q”</P>"},
                        Case{folder + "/meta.htm", "<P>€ 5</P>"}}) {
    Load(c.address);
    EXPECT_NE(View().text.find(c.shows), std::string::npos) << c.address << ": " << View().text;
  }
}

TEST_F(WebBrowserTest, TheMouseReachesThePageWindowFirstAndThenTheView) {
  Load("about:blank");
  win::RECT r;
  win::GetWindowRect(browser->hWnd(), &r);
  const win::POINT inside{r.left + 40, r.top + 30};
  // A point inside the browser lands on its inner page window, not the browser's own.
  EXPECT_EQ(win::GetClassNameA(win::WindowFromPoint(inside)), kWebBrowserPageClass);
  win::RouteMouseMove(inside);
  win::RouteMouseButton(inside, win::MouseButton::Left, true);
  win::RouteMouseButton(inside, win::MouseButton::Left, false);
  EXPECT_EQ(View().mouse, (std::vector<uint32_t>{win::WM_MOUSEMOVE, win::WM_LBUTTONDOWN, win::WM_LBUTTONUP}));
}

// A page view that leaves the wheel to its parent (as a window does by
// default) hands it up to the browser: the browser must not send it down
// again, or the two would pass it to and fro until the stack is gone.
TEST_F(WebBrowserTest, TheWheelReachesTheViewOnceAndNeverComesBack) {
  Load("about:blank");
  win::RECT r;
  win::GetWindowRect(browser->hWnd(), &r);
  const win::POINT inside{r.left + 40, r.top + 30};
  // The move is cleared from the log, so only wheel messages are counted.
  win::RouteMouseMove(inside);
  View().mouse.clear();
  win::RouteMouseWheel(inside, -2 * win::WHEEL_DELTA);
  EXPECT_EQ(View().mouse, (std::vector<uint32_t>{win::WM_MOUSEWHEEL}));
}

TEST(WebAddressTest, LinksResolveAgainstTheirDocument) {
  struct Case {
    const char* base;
    const char* link;
    const char* resolved;
  };
  // Relative links replace the last path segment, root-relative ones keep the host, a file base
  // yields a plain path, and other schemes stay as given.
  for (const Case& c :
       {Case{"http://h/v4/pages/a.htm", "b.htm", "http://h/v4/pages/b.htm"},
        Case{"http://h/v4/pages/a.htm", "/x/c.htm", "http://h/x/c.htm"},
        Case{"file:///prog/res/updwelcome", "updkontakt", "/prog/res/updkontakt"},
        Case{"http://h/a.htm", "mailto:x@y", "mailto:x@y"}, Case{"http://h/a.htm", "https://o/p", "https://o/p"}}) {
    EXPECT_EQ(ResolveWebAddress(c.base, c.link), c.resolved) << c.base << " + " << c.link;
  }
}

}  // namespace
}  // namespace forms
