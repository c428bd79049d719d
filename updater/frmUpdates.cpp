/*
 * The window of the online update assistant. The constructor binds control events to handlers.
 * Form_Load creates an UpdateAssistant that does the checking and downloading and calls back into
 * this window's status, list, progress, browser, link and button methods. Menu clicks navigate the
 * browser and disable the clicked link. Link(0)'s Tag remembers which link was clicked, so that
 * link is enabled again when its page completes. Most control calls run inside rt::ResumeNext, so
 * a failing control does not stop the sequence. Closing the window moves m_assistant out, and
 * every handler checks for it before use.
 */
#include "frmUpdates.h"

#include "Global.h"
#include "StatusLines.h"
#include "core/FormHelpers.h"
#include "forms/CommandButton.h"
#include "forms/Constants.h"
#include "forms/ControlPainter.h"
#include "forms/Label.h"
#include "forms/MsgBox.h"
#include "forms/Screen.h"
#include "forms/controls/WebBrowser.h"
#include "forms/lists/ListBox.h"
#include "msgbox/Msg.h"
#include "msgbox/MsgIcons.h"
#include "runtime/DataFolder.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"
#include "shell/FileOperation.h"
#include "win/MessageQueue.h"
#include "win/Metrics.h"
#include "win/Window.h"

namespace verscout {

namespace {

// Dispatch ids of the library's controls, called late-bound.
constexpr com::DispId kLinkCaption = 0x68030007;
// These late-bound ids reach the links, the header frame, the progress bar and the message control
// through LetById and CallById.
constexpr com::DispId kLinkEnabled = 0x68030009;
constexpr com::DispId kFrameCaption = 0x6803000F;
constexpr com::DispId kFrameCaptionHeight = 0x68030012;
constexpr com::DispId kProgressUpdateTo = 0x6003000B;
constexpr com::DispId kProgressReset = 0x60030004;
constexpr com::DispId kMsgBoxEx = 0x60030085;

// Where the page ends (twips) when the status label and list show below it.
constexpr int32_t kPageAboveStatusBottom = 3240;
// The links of the menu, hovAktion(0) to hovAktion(6).
constexpr int16_t kLinkCount = 7;

// The title of a message about a failed file operation.
std::string CopyErrorTitle(int32_t number) {
  // Number 5 gives "Copy error #5 at update." in English and "Kopierfehler 5 bei Update." in
  // German.
  const std::string text = std::to_string(number);
  return IsEnglish ? "Copy error #" + text + " at update." : "Kopierfehler " + text + " bei Update.";
}

// What a failed file operation says, in the assistant's language.
std::string FileFailureText(const shell::FileFailure& failure) {
  // English uses the operation's own text. German maps five known reasons and gives any other
  // reason a general sentence. The path, when known, is put in quotes before the reason.
  if (IsEnglish) return failure.text;
  const char* reason = "Der Dateisystem-Vorgang ist fehlgeschlagen.";
  switch (failure.reason) {
    case shell::ERROR_FILE_NOT_FOUND:
      reason = "Die Datei oder der Ordner wurde nicht gefunden.";
      break;
    case shell::ERROR_ACCESS_DENIED:
      reason = "Zugriff verweigert.";
      break;
    case shell::ERROR_DISK_FULL:
      reason = "Auf dem Datenträger ist nicht genügend Speicherplatz.";
      break;
    case shell::ERROR_ALREADY_EXISTS:
      reason = "Eine Datei oder ein Ordner mit diesem Namen existiert bereits.";
      break;
    case shell::DE_DESTSUBTREE:
      reason = "Der Zielordner ist ein Unterordner des Quellordners.";
      break;
    default:
      break;
  }
  return failure.path.empty() ? std::string(reason) : "'" + failure.path + "': " + reason;
}

// A question of a file operation, in the assistant's language.
std::string FileQuestionText(const shell::FileQuestion& question) {
  if (IsEnglish) return question.text;
  // The count is used only by the two kinds that name several items. A kind not handled by the
  // switch falls back to the operation's text.
  const std::string count = std::to_string(question.count);
  switch (question.kind) {
    case shell::FileQuestionKind::Replace:
      return "Möchten Sie die Datei '" + question.path + "' ersetzen?";
    case shell::FileQuestionKind::Delete:
      return "Möchten Sie '" + question.path + "' endgültig löschen?";
    case shell::FileQuestionKind::DeleteItems:
      return "Möchten Sie diese " + count + " Elemente endgültig löschen?";
    case shell::FileQuestionKind::Trash:
      return "Möchten Sie '" + question.path + "' in den Papierkorb verschieben?";
    case shell::FileQuestionKind::TrashItems:
      return "Möchten Sie diese " + count + " Elemente in den Papierkorb verschieben?";
  }
  return question.text;
}

// The result of the question box's "Yes to all" button.
constexpr int32_t kYesToAll = 100;

// Asks a question of a file operation in a box above the window, with
// every answer the operation takes: Yes, Yes to all, No and Cancel
// (Escape and the close box too).
shell::FileAnswer AskFileQuestion(const shell::FileQuestion& question) {
  // The last argument passed below makes Cancel the answer for Escape and the close box.
  const std::vector<forms::MsgBoxChoice> choices{{forms::vbYes, Text("&Yes", "&Ja")},
                                                 {kYesToAll, Text("Yes to &all", "Ja, &alle")},
                                                 {forms::vbNo, Text("&No", "&Nein")},
                                                 {forms::vbCancel, Text("Cancel", "Abbrechen")}};
  switch (AskAboveWindow([&] {
    return forms::MsgBoxChoose(FileQuestionText(question), forms::vbQuestion, AssistantTitle(), choices,
                               forms::vbCancel);
  })) {
    case forms::vbYes:
      return shell::FileAnswer::Yes;
    case kYesToAll:
      return shell::FileAnswer::YesToAll;
    case forms::vbNo:
      return shell::FileAnswer::No;
    // Cancel and any result not mapped above both stop the operation.
    default:
      return shell::FileAnswer::Cancel;
  }
}

// A property put with one argument. CallById makes a method call and returns its value.
void LetById(const com::ControlPtr& control, com::DispId id, rt::Variant value) {
  com::Args args{std::move(value)};
  control->Invoke(id, com::CallKind::PropertyLet, args);
}

rt::Variant CallById(const com::ControlPtr& control, com::DispId id, com::Args args = {}) {
  return control->Invoke(id, com::CallKind::Method, args);
}

// The texts an error page of the browser holds.
constexpr const char* kErrorPageMarks[] = {"ErrorPageTemplate", "Server not found", "Server nicht gefunden",
                                           "Webseite kann nicht angezeigt werden", "cannot display the webpage"};

}  // namespace

std::string UpdatesDesignFile() { return rt::DataFile("verscout/frmUpdates.frm"); }

// Event handlers that take an index receive the control-array index; only hovAktion uses it.
frmUpdates::frmUpdates() : Form("frmUpdates") {
  SetDesignFile(UpdatesDesignFile());
  OnControlEvent("hovAktion", "Click", [this](int16_t index, com::Args&) { hovAktion_Click(index); });
  OnControlEvent("cmdDoUpdate", "Click", [this](int16_t, com::Args&) { cmdDoUpdate_Click(); });
  OnControlEvent("cmdClose", "Click", [this](int16_t, com::Args&) { cmdClose_Click(); });
  OnControlEvent("fraHead", "MouseMove", [this](int16_t, com::Args& args) {
    // Argument 0 of MouseMove is the mouse button.
    fraHead_MouseMove(com::OptionalArg(args, 0).ToInteger());
  });
  // Each browser event first lets the page scroll as it needs.
  OnControlEvent("brw", "BeforeNavigate2", [this](int16_t, com::Args&) { SetBodyScroll(); });
  OnControlEvent("brw", "CommandStateChange", [this](int16_t, com::Args&) { SetBodyScroll(); });
  OnControlEvent("brw", "DownloadComplete", [this](int16_t, com::Args&) {
    SetBodyScroll();
    brw_DownloadComplete();
  });
  OnControlEvent("brw", "NavigateComplete2", [this](int16_t, com::Args& args) {
    SetBodyScroll();
    // Argument 1 of NavigateComplete2 is the URL.
    brw_NavigateComplete2(com::OptionalArg(args, 1).ToString());
  });
}

frmUpdates::~frmUpdates() = default;

std::shared_ptr<frmUpdates> frmUpdates::Default() {
  // A function-local static: created on the first call and shared by every caller afterwards.
  static const std::shared_ptr<frmUpdates> form = std::make_shared<frmUpdates>();
  return form;
}

std::shared_ptr<forms::WebBrowser> frmUpdates::brw() const { return Get<forms::WebBrowser>("brw"); }

void frmUpdates::UpdateSuche() {
  // Loading first runs Form_Load, which creates the assistant. The local copy keeps the assistant
  // alive if the window closes during the search.
  if (!IsLoaded()) Load();
  if (const std::shared_ptr<UpdateAssistant> assistant = m_assistant) assistant->UpdateSuche();
}

void frmUpdates::Form_Load() {
  // Created first, because the steps below read CurrentPage and call Load on it.
  m_assistant = std::make_shared<UpdateAssistant>(*this);
  // Large fonts: a taller header.
  rt::ResumeNext([&] {
    // Fewer than 15 twips per pixel means a higher screen resolution than 96 dpi (1440 / 96 = 15),
    // so the header caption gets 12 units of height.
    if (forms::Screen::TwipsPerPixelY() < 15) LetById(Control("fraHead"), kFrameCaptionHeight, int16_t{12});
  });
  SetCaptions();
  Layout();
  rt::ResumeNext([&] { brw()->Navigate(PagePrefix + m_assistant->CurrentPage); });
  // Every message box shows the icon its style names.
  rt::ResumeNext([&] { kvctl2::UseStandardMsgIcons(*Get<kvctl2::Msg>("msg")); });
  // Addresses, mouse hook, download object, log, local version.
  if (!m_assistant->Load()) return;
  rt::ResumeNext([&] {
    Control("picFileAnim")->Move(90, 60);
    m_animation = std::make_unique<cAnimControl>();
    m_animation->Filename(ProgramFolder() + "/res/livupd");
    m_animation->AutoPlay(true);
    m_animation->Transparent(true);
    m_animation->Owner(Control("picFileAnim"));
  });
  // Clears an error left behind by the ResumeNext steps, so the caller does not see it.
  rt::Err().Clear();
}

void frmUpdates::SetCaptions() {
  // Only the English run changes captions and swaps in the English logo; otherwise the design's
  // captions stay.
  if (!IsEnglish) return;
  rt::ResumeNext([&] {
    Control("picLogoUS")->Move(Control("picLogo")->Left(), Control("picLogo")->Top());
    Control("picLogoUS")->SetVisible(true);
    Control("picLogo")->SetVisible(false);
  });
  rt::ResumeNext([&] { LetById(Control("fraHead"), kFrameCaption, "Online Update Assistant     "); });
  rt::ResumeNext([&] { Get<forms::Label>("lblInfo", 10)->SetCaption("Help"); });
  const char* links[] = {"Welcome", "News & Information", "Available Updates", "FAQs",
                         "Information", "Support", "Update History"};
  // The order of the captions follows hovAktion(0) to hovAktion(6).
  for (int i = 0; i < 7; ++i) rt::ResumeNext([&] { LetById(Link(i), kLinkCaption, links[i]); });
  rt::ResumeNext([&] {
    Get<forms::Label>("lblStatus")->SetCaption("Please wait...");
    Get<forms::Label>("lblDatei")->SetCaption("Please wait...");
    Get<forms::Label>("lblTotal_OLD")->SetCaption("Update in Progress...");
    Get<forms::CommandButton>("cmdDoUpdate")->SetCaption("&Update now");
    Get<forms::CommandButton>("cmdClose")->SetCaption("Clo&se");
  });
}

void frmUpdates::Layout() {
  rt::ResumeNext([&] {
    const int32_t tppY = forms::Screen::TwipsPerPixelY();
    const com::ControlPtr head = Control("fraHead");
    const com::ControlPtr inf = Control("panInf");
    // Width is the header's right edge plus the frame's border; height is panInf's bottom plus the
    // non-client height, less one pixel. The window is then centred on the screen.
    const int32_t width = head->Left() + head->Width() + (Width() - ScaleWidth());
    const int32_t height = inf->Top() + inf->Height() + (Height() - ScaleHeight()) - tppY;
    Move((forms::Screen::Width() - width) / 2, (forms::Screen::Height() - height) / 2, width, height);
  });
  PlaceBrowser(true);
}

void frmUpdates::PlaceBrowser(bool whole) {
  rt::ResumeNext([&] {
    const int32_t tppX = forms::Screen::TwipsPerPixelX();
    const int32_t tppY = forms::Screen::TwipsPerPixelY();
    const com::ControlPtr inf = Control("panInf");
    const int32_t top = inf->Top() - 2 * tppY;
    // With whole set, the browser reaches 2 px below panBottom's top. Otherwise it stops at
    // kPageAboveStatusBottom, leaving room for the status label and list.
    const int32_t bottom = whole ? Control("panBottom")->Top() + 2 * tppY : kPageAboveStatusBottom;
    // The browser starts 3 px inside panInf's right side and fills the rest of the window's width.
    brw()->Move(inf->Width() - 3 * tppX, top, Width() - inf->Width() + 3 * tppX, bottom - top);
  });
}

void frmUpdates::Form_KeyDown(int16_t& KeyCode, int16_t Shift) {
  // The keys that move a page reach the browser's page, which has the
  // focus after a link. Enter on a link of the menu follows it, as a
  // click does.
  if (KeyCode != forms::vbKeyReturn || Shift != 0) return;
  const com::ControlPtr active = ActiveControl();
  // When no control is active, the loop does not run and the key passes on.
  for (int16_t index = 0; active && index < kLinkCount; ++index) {
    if (active != Link(index)) continue;
    // The key is consumed on any menu link, even a disabled one.
    KeyCode = 0;
    if (active->Enabled()) hovAktion_Click(index);
    return;
  }
}

void frmUpdates::Form_QueryUnload(int16_t& /*Cancel*/, int16_t /*UnloadMode*/) {
  // The routines still on the stack keep the working part alive; they see
  // that the window is closing and unwind.
  const std::shared_ptr<UpdateAssistant> assistant = std::move(m_assistant);
  m_animation.reset();
  if (assistant) assistant->QueryUnload();
}

void frmUpdates::fraHead_MouseMove(int16_t Button) { qvadmin::DragForm(*this, Button); }

bool frmUpdates::FileOperation(int32_t Mode, const std::string& Source, const std::string& Dest, bool Abfrage,
                               bool Sichtbar) {
  bool done = false;
  rt::OnErrorGoTo(
      [&] {
        shell::SHFILEOPSTRUCTA operation;
        operation.hwnd = win::ToInt(hWnd());
        operation.wFunc = static_cast<uint32_t>(Mode);
        // Two NULs end the list of names, as SHFileOperation expects for pFrom and pTo.
        operation.pFrom = Source + std::string(2, '\0');
        operation.pTo = Dest + std::string(2, '\0');
        operation.fFlags = shell::FOF_ALLOWUNDO;
        // With Abfrage false the shell asks nothing; with Sichtbar false it shows no progress.
        if (!Abfrage) operation.fFlags |= shell::FOF_NOCONFIRMATION;
        if (!Sichtbar) operation.fFlags |= shell::FOF_SILENT;
        operation.confirm = [](const shell::FileQuestion& question) { return AskFileQuestion(question); };
        // The shell's own error box: the operation has no FOF_NOERRORUI.
        operation.report = [this](const shell::FileFailure& failure) {
          ShowMsgEx(FileFailureText(failure), forms::vbCritical | forms::vbSystemModal, CopyErrorTitle(failure.reason));
        };
        // True only when the operation returns 0. An error raised along the way leaves the result
        // false and shows its number in the title.
        done = shell::SHFileOperationA(operation) == 0;
      },
      [&](const rt::Error& error) {
        ShowMsgEx(error.Description(), forms::vbCritical | forms::vbSystemModal, CopyErrorTitle(error.Number()));
        done = false;
      });
  rt::Err().Clear();
  return done;
}

void frmUpdates::cmdDoUpdate_Click() {
  // The copy keeps the assistant alive through the click, even if the window closes meanwhile.
  const std::shared_ptr<UpdateAssistant> assistant = m_assistant;
  if (!assistant) return;
  // No check while the download runs (EnableCheckLink).
  if (!assistant->IsBusy()) rt::ResumeNext([&] { LetById(Link(2), kLinkEnabled, false); });
  assistant->cmdDoUpdate_Click();
}

void frmUpdates::cmdClose_Click() {
  if (const std::shared_ptr<UpdateAssistant> assistant = m_assistant) assistant->cmdClose_Click();
}

void frmUpdates::hovAktion_Click(int16_t Index) {
  // A check never starts on the busy download object; its link stays
  // disabled meanwhile (EnableCheckLink), so no click gets here then.
  if (Index == 2 && m_assistant && m_assistant->IsBusy()) return;
  rt::ResumeNext([&] {
    SetHourglass(true);
    LetById(Link(Index), kLinkEnabled, false);
    // While a check runs, the Tag is "2", and brw_NavigateComplete2 then leaves link 2 disabled.
    Link(0)->SetTag(std::to_string(Index));
  });
  const std::string page = PagePrefix;
  // With no assistant, the server address is empty, so server pages resolve to bare file names.
  const std::string server = m_assistant ? m_assistant->PageURL : std::string();
  rt::ResumeNext([&] {
    switch (Index) {
      case 0:
        Navigate(page + (m_assistant ? m_assistant->CurrentPage : std::string("updwelcome")));
        EnableCheckLink();
        break;
      case 1:
        ShowFileAnimation(true);
        Navigate(server + "idxNews.htm");
        EnableCheckLink();
        break;
      case 2:
        ShowBrowser(false);
        Navigate("about:blank");
        ShowFileAnimation(true);
        // The status list turns grey (0x808080) and is emptied before the search fills it.
        SetStatusListColor(0x808080);
        ShowDoUpdate(false);
        ClearStatusList();
        UpdateSuche();
        break;
      case 3:
        // The questions and answers are a page of the server, as the news
        // and the history are.
        ShowFileAnimation(true);
        Navigate(server + "idxFAQ.htm");
        EnableCheckLink();
        break;
      // The local pages of links 4 and 5 do not re-enable the check link.
      case 4:
        Navigate(page + "updbeachten");
        break;
      case 5:
        Navigate(page + "updkontakt");
        break;
      case 6:
        Navigate(server + "idxHistory.htm");
        EnableCheckLink();
        break;
      default:
        break;
    }
  });
  // The check keeps the browser hidden. A window that closed during the navigation is left as it
  // is.
  if (Index == 2 || !IsLoaded()) return;
  rt::ResumeNext([&] {
    ShowBrowser(true);
    SetFocusTo(*Control("brw"));
  });
  rt::Err().Clear();
}

void frmUpdates::SetBodyScroll() {
  // Setting the body's scroll attribute to "auto" shows a scroll bar only when the page needs one.
  rt::ResumeNext([&] { brw()->SetBodyAttribute("Scroll", "auto"); });
}

void frmUpdates::brw_DownloadComplete() {
  rt::ResumeNext([&] {
    // During a check, the browser is hidden on about:blank, so the animation and hourglass stay
    // on.
    if (Control("brw")->Visible() && brw()->LocationURL() != "about:blank") {
      ShowFileAnimation(false);
      SetHourglass(false);
    }
  });
}

void frmUpdates::EnableCheckLink() {
  // While a check or a download runs, another page may be looked at, but
  // no new check starts: the one running shows its result when it ends.
  if (m_assistant && m_assistant->IsBusy()) return;
  EnableLink(2);
}

void frmUpdates::EnableTaggedLink() {
  // Enables the menu link whose index Link(0)'s Tag holds.
  rt::ResumeNext([&] { EnableLink(static_cast<int>(Val(Link(0)->Tag()))); });
}

void frmUpdates::brw_NavigateComplete2(const std::string& URL) {
  if (!IsLoaded()) return;
  const std::shared_ptr<forms::WebBrowser> browser = brw();
  bool errorPage = false;
  for (const char* mark : kErrorPageMarks) {
    // A page holding any one of the marks, in English or German, counts as an error page.
    if (browser->DocumentHTML().find(mark) != std::string::npos) errorPage = true;
  }
  // The local error page is preferred. Without it, the window hides, explains the error and
  // unloads.
  if (errorPage && FileExists(PagePrefix + "updGetErr")) {
    Navigate(PagePrefix + "updGetErr");
    EnableTaggedLink();
  } else if (errorPage) {
    rt::ResumeNext([&] { SetVisible(false); });
    ShowMsgEx(Text("The Online Update Wizard can not locate the lead page.",
                   "Der Online-Update-Assistent findet keine Leitseite."),
              forms::vbCritical | forms::vbSystemModal, Text("Exception error!", "Ausnahmefehler!"));
    Unload();
    return;
  } else if (rt::LCase(rt::Right(URL, 13)) == "updateyes.htm" && !IsSilent) {
    // Pending messages may close the window meanwhile, so IsLoaded is checked again.
    win::DoEvents();
    if (!IsLoaded()) return;
    rt::ResumeNext([&] {
      ShowBrowser(true);
      ShowDoUpdate(true);
      SetFocusTo(*Control("cmdDoUpdate"));
    });
  } else if (Link(0)->Tag() != "2") {
    EnableTaggedLink();
  }
  // The animation and hourglass stop after any loaded page except about:blank.
  if (IsLoaded() && browser->LocationURL() != "about:blank") {
    ShowFileAnimation(false);
    SetHourglass(false);
  }
  rt::Err().Clear();
}

// UpdateWindow over the controls.

void frmUpdates::SetStatusText(const std::string& text) { Get<forms::Label>("lblStatus")->SetCaption(text); }
void frmUpdates::SetStatusColor(uint32_t color) { Get<forms::Label>("lblStatus")->SetForeColor(color); }
void frmUpdates::SetStatusBold(bool bold) { Get<forms::Label>("lblStatus")->Font()->SetBold(bold); }
void frmUpdates::SetStatusTop(int32_t top) { Control("lblStatus")->SetTop(top); }

void frmUpdates::AddStatusLine(const std::string& text) {
  const auto list = Get<forms::ListBox>("lstStat");
  // The room of an item's text: inside the sunken border, the padding of
  // the item and the vertical bar (counted always, so that lines do not
  // change when the bar appears).
  const int room = list->PixelWidth() - 4 - 5 - win::GetSystemMetrics(win::SM_CXVSCROLL);
  const com::StdFontPtr font = list->Font();
  const int32_t first = list->ListCount();
  // Each row's width is measured with the list's own font.
  for (const std::string& row : SplitToWidth(text, room, [&](std::string_view shown) {
         return static_cast<int>(forms::painter::MeasureText(shown, font, 0, false).cx);
       })) {
    list->AddItem(row);
  }
  // The whole line is selected, every row of it.
  list->SetListIndexRows(first, list->ListCount() - 1);
  list->Invalidate();
  // Paints at once, so the line shows even while a long step keeps messages from being handled.
  win::UpdateWindow(hWnd());
}

void frmUpdates::ClearStatusList() { Control("lstStat")->Call("Clear"); }
void frmUpdates::SetStatusListColor(uint32_t color) {
  Control("lstStat")->Let("ForeColor", static_cast<int32_t>(color));
}
void frmUpdates::MoveStatusList(int32_t left, int32_t top, int32_t width, int32_t height) {
  Control("lstStat")->Move(left, top, width, height);
}
void frmUpdates::ShowProgressBar(bool visible) { Control("PBar")->SetVisible(visible); }
void frmUpdates::ProgressUpdateTo(int32_t percent) { CallById(Control("PBar"), kProgressUpdateTo, {percent}); }
void frmUpdates::ProgressReset() { CallById(Control("PBar"), kProgressReset); }
void frmUpdates::ShowFileLabel(bool visible) { Control("lblDatei")->SetVisible(visible); }
void frmUpdates::SetFileLabel(const std::string& text) { Get<forms::Label>("lblDatei")->SetCaption(text); }
void frmUpdates::Navigate(const std::string& address) { brw()->Navigate(address); }

void frmUpdates::ShowBrowser(bool visible) {
  if (visible) PlaceBrowser(true);
  Control("brw")->SetVisible(visible);
}

void frmUpdates::ShowPageAboveStatus() {
  PlaceBrowser(false);
  SetStatusTop(kPageAboveStatusBottom + 60);
  // The status label sits 60 twips below the page and the list in a fixed rectangle below that;
  // the progress bar and file label are hidden.
  MoveStatusList(4080, kPageAboveStatusBottom + 540, 4965, 1740);
  ShowProgressBar(false);
  ShowFileLabel(false);
  Control("brw")->SetVisible(true);
}
void frmUpdates::ShowFileAnimation(bool visible) { Control("picFileAnim")->SetVisible(visible); }
void frmUpdates::EnableLink(int index) { LetById(Link(index), kLinkEnabled, true); }
void frmUpdates::EnableDoUpdate(bool enabled) { Control("cmdDoUpdate")->SetEnabled(enabled); }
void frmUpdates::ShowDoUpdate(bool visible) { Control("cmdDoUpdate")->SetVisible(visible); }
void frmUpdates::EnableClose(bool enabled) { Control("cmdClose")->SetEnabled(enabled); }

// The platform has no sound.
void frmUpdates::Beep() {}

int32_t frmUpdates::MsgBoxEx(const std::string& prompt, int32_t buttons, const std::string& title) {
  // Prompt, buttons, Title, HelpFile, Context, exOptions, Details, and no
  // picture as Icon.
  return CallById(Control("msg"), kMsgBoxEx, {prompt, buttons, title, "", 0, 0, "", false, com::Nothing()})
      .ToLong();
}

bool frmUpdates::SetTopMost(int16_t topMost, bool activate) {
  // -1 places the window above other windows, 0 takes that away, and any other value moves it to
  // the top of the normal order.
  const win::HWND after = topMost == -1 ? win::HWND_TOPMOST : topMost == 0 ? win::HWND_NOTOPMOST : win::HWND_TOP;
  uint32_t flags = win::SWP_NOMOVE | win::SWP_NOSIZE;
  if (!activate) flags |= win::SWP_NOACTIVATE;
  // Position and size stay as they are. The result is true when SetWindowPos succeeds.
  return win::SetWindowPos(hWnd(), after, 0, 0, 0, 0, flags) != 0;
}

// Unloading is left entirely to the base form.
void frmUpdates::Unload() { forms::Form::Unload(); }

}  // namespace verscout
