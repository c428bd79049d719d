/*
 * Shows the pages of one help folder in a single help window: the title of a page becomes the
 * caption and its body goes into an HTML view control created by the class name given to
 * SetViewClass. ShowPage loads the form and sets the folder, clearing the history when the folder
 * changes. Display reads a page, falls back to index.html when it cannot be read, pushes the
 * previous page onto the history and enables Back when there is history. FollowLink sends
 * addresses and mail links to the desktop and shows other links as pages of the folder. GoBack
 * pops the history; a missing view leaves the window without page text.
 */
#include "help/HelpWindow.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "forms/DesktopLink.h"
#include "forms/controls/PageView.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

namespace help {

namespace {

// The buttons sit in one row at the top; the view is added below them at kViewTop by Form_Load,
// not by this design.
const char* kDesign = R"FRM(Begin Form frmHelp
   Caption = "Help"
   ClientWidth = 7200
   ClientHeight = 6300
   Begin XtremeSuiteControls.PushButton cmdContents
      Caption = "&Contents"
      Left = 60
      Top = 60
      Width = 1200
      Height = 345
      TabIndex = 0
   End
   Begin XtremeSuiteControls.PushButton cmdBack
      Caption = "&Back"
      Enabled = False
      Left = 1320
      Top = 60
      Width = 1200
      Height = 345
      TabIndex = 1
   End
End
)FRM";

// Allocated once and never deleted, so the name stays valid during exit whatever the order of
// static destruction.
std::string& ViewClass() {
  static auto* progId = new std::string();
  return *progId;
}
// Below the button row, whose bottom is at 60 + 345 = 405.
constexpr int32_t kViewTop = 465;

// An unreadable file and an empty file both give an empty string, and Display treats both as
// unreadable.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The text between the first <tag...> and </tag>, without regard to case.
std::string Between(const std::string& html, const std::string& tag) {
  // The search runs on a lowercase copy, while the text is cut from the original. For example,
  // Between("<TITLE>Help</Title>", "title") gives "Help".
  const std::string lower = rt::LCase(html);
  size_t open = lower.find("<" + tag);
  if (open == std::string::npos) return {};
  open = lower.find('>', open);
  const size_t close = lower.find("</" + tag, open);
  // An opening tag without '>' or without a closing tag gives an empty string, so Display falls
  // back to "Help" or to the whole HTML.
  if (open == std::string::npos || close == std::string::npos) return {};
  return html.substr(open + 1, close - open - 1);
}

}  // namespace

// Contents always shows index.html of the current folder.
HelpWindow::HelpWindow() : Form("frmHelp") {
  SetDesignText(kDesign);
  OnControlEvent("cmdContents", "Click", [this](int16_t, com::Args&) { Display("index.html"); });
  OnControlEvent("cmdBack", "Click", [this](int16_t, com::Args&) { GoBack(); });
}

void HelpWindow::SetViewClass(std::string progId) { ViewClass() = std::move(progId); }

std::shared_ptr<HelpWindow> HelpWindow::Instance() {
  // Made on first use and never destroyed, like ViewClass.
  static auto* window = new std::shared_ptr<HelpWindow>(std::make_shared<HelpWindow>());
  return *window;
}

// Each load starts with no history and creates a new view. AddControl throws rt::Error for a class
// the program does not know.
void HelpWindow::Form_Load() {
  m_history.clear();
  m_view = nullptr;
  try {
    if (!ViewClass().empty()) m_view = AddControl(ViewClass(), "htmView");
  } catch (const rt::Error&) {
    m_view = nullptr;  // no such view in this program: the window stays empty
  }
  if (!m_view) return;
  m_view->SetVisible(true);
  m_view->SetTabIndex(2);
  forms::PreparePageView(*m_view);
  m_view->Events().Connect("HyperlinkClick", [this](com::Args& args) {
    if (args.size() >= 2) FollowLink(args[1].ToString());
  });
  Form_Resize();
}

void HelpWindow::Form_Resize() {
  // The height is clamped to zero when the window is shorter than kViewTop.
  if (m_view) m_view->Move(0, kViewTop, ScaleWidth(), std::max(0, ScaleHeight() - kViewTop));
}

void HelpWindow::ShowPage(const std::string& folder, const std::string& page) {
  Load();
  // Back never leads into another folder.
  if (folder != m_folder) m_history.clear();
  m_folder = folder;
  Display(page);
}

void HelpWindow::Display(const std::string& page) {
  std::string html = ReadFile((std::filesystem::path(m_folder) / page).string());
  std::string shown = page;
  if (html.empty()) {
    // A page that cannot be read gives the contents.
    shown = "index.html";
    html = ReadFile((std::filesystem::path(m_folder) / shown).string());
  }
  // From login.html to users.html, the history becomes [login.html]. Showing the same page again,
  // or falling back to index.html while it is shown, pushes nothing.
  if (!m_page.empty() && shown != m_page) m_history.push_back(m_page);
  m_page = shown;
  const std::string title = rt::Trim(Between(html, "title"));
  SetCaption(title.empty() ? "Help" : title);
  const std::string body = Between(html, "body");
  // Without a body element the whole file is shown.
  if (m_view) m_view->Let("Text", body.empty() ? html : body);
  Control("cmdBack")->SetEnabled(!m_history.empty());
}

std::string HelpWindow::ShownText() const { return m_view ? m_view->Get("Text").ToString() : std::string(); }

// Clearing m_page stops Display from pushing the page being left, so going back from users.html to
// login.html leaves the history empty.
void HelpWindow::GoBack() {
  if (m_history.empty()) return;
  const std::string page = m_history.back();
  m_history.pop_back();
  m_page.clear();
  Display(page);
}

void HelpWindow::FollowLink(const std::string& href) {
  if (href.find("://") != std::string::npos || forms::IsMailLink(href)) {
    forms::OpenLinkOnDesktop(href);
    return;
  }
  const size_t hash = href.find('#');
  const std::string page = href.substr(0, hash);
  // Only the file name is kept, so "sub/users.html" shows users.html of this folder. For "#name"
  // the page part is empty and the shown page stays.
  if (!page.empty()) Display(std::filesystem::path(page).filename().string());
  // A name within the page (this one, or the one just shown) is scrolled to.
  if (hash != std::string::npos && m_view && m_view->HasMember("JumpToName")) {
    // Views without a JumpToName member just show the page; the part after "#" is ignored.
    rt::ResumeNext([&] { m_view->Call("JumpToName", {href.substr(hash + 1)}); });
  }
}

}  // namespace help
