// The message window in a real window on a private X server, answered as a
// user would: with the mouse and the keyboard through XTest.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <functional>

#include "forms/App.h"
#include "forms/Clipboard.h"
#include "forms/PictureBox.h"
#include "forms/controls/FlatEdit.h"
#include "forms/tests/x11/RealWindowChecks.h"
#include "gdi/Bitmaps.h"
#include "gdi/FontBackend.h"
#include "gdi/Twips.h"
#include "gdi/WindowSurface.h"
#include "html/KVXHTML.h"
#include "msgbox/MsgIcons.h"
#include "msgbox/MsgProperties.h"
#include "msgbox/MsgState.h"
#include "tests/MsgTestHost.h"
#include "win/Input.h"
#include "win/Menu.h"
#include "win/Window.h"
#include "win/testing/X11Testing.h"

namespace kvctl2 {
namespace {

namespace x11 = win::x11test;

class MsgBoxWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    gdi::UsePangoMetrics();
    host = std::make_shared<test::HostForm>();
    host->Show();
    msg = host->msg();
    UseStandardMsgIcons(*msg);
    auto& p = msg->Props();
    p.strOk = "OK";
    p.strCancel = "Cancel";
    p.strYes = "&Yes";
    p.strNo = "&No";
    forms::App().Title = "QVAdmin";
  }
  void TearDown() override {
    forms::Responders::Clear();
    for (const auto& f : forms::Form::Forms()) {
      MessageState().Result = 1;
      f->Unload();
    }
  }
  // Shows a modal message; `act` plays the user once the window is shown.
  int32_t Show(const std::string& prompt, int32_t buttons, std::function<void(frmMsgBoxIe&)> act) {
    test::Answer([act](frmMsgBoxIe& window) {
      EXPECT_TRUE(x11::SettleUntil([&] { return x11::FocusWindow() == window.hWnd(); }));
      act(window);
    });
    return msg->MsgBoxEx(prompt, buttons, "Quorvelle");
  }

  std::shared_ptr<test::HostForm> host;
  std::shared_ptr<Msg> msg;
};

TEST_F(MsgBoxWindow, ShowsItsRenderAndReturnsTheButtonClicked) {
  const int32_t result = Show("Do you want to save the changes to the user \"Administrator\"?",
                              forms::vbYesNoCancel + forms::vbQuestion, [this](frmMsgBoxIe& window) {
                                const int difference =
                                    forms::test::CompareShownWithRender(window, "msgbox-real-window");
                                EXPECT_GE(difference, 0) << "the window shows nothing, or another size";
                                EXPECT_LE(difference, 2);
                                // The box stays above its owner, which takes no input meanwhile.
                                EXPECT_EQ(win::GetWindow(window.hWnd(), win::GW_OWNER), host->hWnd());
                                EXPECT_FALSE(win::IsWindowEnabled(host->hWnd()));
                                x11::Click(window.hWnd(), forms::test::CentreOf(*window.cmdSys(1)));
                              });
  EXPECT_EQ(result, forms::vbNo);
  EXPECT_TRUE(win::IsWindowEnabled(host->hWnd()));
}

TEST_F(MsgBoxWindow, KeysAnswerTheBox) {
  // Tab moves to the second button, Space presses it.
  EXPECT_EQ(Show("Delete the group?", forms::vbOKCancel, [](frmMsgBoxIe&) { x11::TypeText("\t "); }), forms::vbCancel);
  // Enter presses the default button.
  EXPECT_EQ(
      Show("Delete the group?", forms::vbOKCancel + forms::vbDefaultButton2, [](frmMsgBoxIe&) { x11::TypeText("\r"); }),
      forms::vbCancel);
  // Escape gives the box's escape result.
  EXPECT_EQ(Show("Connected.", forms::vbOKOnly, [](frmMsgBoxIe&) { x11::TypeText("\x1b"); }), forms::vbOK);
}

TEST_F(MsgBoxWindow, TheFocusMarkFollowsEveryKeyAmongTheButtons) {
  x11::WindowManager manager;
  ASSERT_TRUE(manager.Started());
  // Yes, No and Cancel, the mark on No; the keys move it, the screen shows
  // where, and Enter presses the button that shows it.
  const int32_t result =
      Show("Confirmation for deletion is required.", forms::vbYesNoCancel + forms::vbDefaultButton2,
           [](frmMsgBoxIe& window) {
             const auto focused = [&] {
               for (int16_t i = 0; i <= 2; ++i) {
                 if (window.ActiveControl() == window.cmdSys(i)) return static_cast<int>(i);
               }
               return -1;
             };
             ASSERT_EQ(focused(), 1);
             struct Step {
               const char* key;
               unsigned long keysym;
               bool shift;
               int to;  // the button with the focus afterwards
             };
             // Tab follows the tab order (the default button first), the arrows
             // the row of buttons.
             const Step steps[] = {
                 {"Tab", XK_Tab, false, 0},     {"Tab", XK_Tab, false, 2},     {"Shift+Tab", XK_Tab, true, 0},
                 {"Right", XK_Right, false, 1}, {"Right", XK_Right, false, 2}, {"Down", XK_Down, false, 0},
                 {"Up", XK_Up, false, 2},       {"Left", XK_Left, false, 1},   {"Left", XK_Left, false, 0},
             };
             for (const Step& step : steps) {
               SCOPED_TRACE(step.key);
               if (step.shift)
                 x11::TapKeyWith(XK_Shift_L, step.keysym);
               else
                 x11::TapKeySymbol(step.keysym);
               x11::Settle();
               EXPECT_EQ(focused(), step.to);
               EXPECT_LE(forms::test::CompareShownWithRender(window, "msgbox-focus-mark"), 2);
             }
             x11::TypeText("\r");
           });
  EXPECT_EQ(result, forms::vbYes);
}

// A modal dialog of the program, as the login dialog: two boxes to type
// into and a button with an access key.
const char* kDialogDesign = R"(Begin Form frmDialog
   Caption = "Login"
   BorderStyle = 3
   Left = 3000
   Top = 2000
   ClientWidth = 4200
   ClientHeight = 1800
   Font = Font("Tahoma", 8.25)
   Begin VB.TextBox txtUser
      Left = 120
      Top = 120
      Width = 3960
      Height = 315
      TabIndex = 0
   End
   Begin XtremeSuiteControls.FlatEdit txtPassword
      Left = 120
      Top = 600
      Width = 3960
      Height = 315
      TabIndex = 1
   End
   Begin VB.CommandButton cmdLogin
      Caption = "&Login"
      Left = 2880
      Top = 1200
      Width = 1200
      Height = 360
      TabIndex = 2
   End
End
)";

TEST_F(MsgBoxWindow, ABoxRaisedInADialogIsModalToItAndGivesTheFocusBack) {
  x11::WindowManager manager;
  ASSERT_TRUE(manager.Started());
  auto dialog = std::make_shared<forms::Form>("frmDialog");
  dialog->SetDesignText(kDialogDesign);
  int logins = 0;
  dialog->OnControlEvent("cmdLogin", "Click", [&](int16_t, com::Args&) { ++logins; });
  std::string typed;
  forms::Responders::Push([&](const forms::ModalRequest&) {
    EXPECT_TRUE(x11::SettleUntil([&] { return x11::FocusWindow() == dialog->hWnd(); }));
    auto password = dialog->Get<forms::FlatEdit>("txtPassword");
    x11::TypeText("\tab");
    x11::Settle();
    const int32_t result = Show("Login failed.", forms::vbOKOnly, [&](frmMsgBoxIe& window) {
      // The box belongs to the dialog; neither the dialog nor the main
      // window beneath takes keys while it is up.
      EXPECT_EQ(win::GetWindow(window.hWnd(), win::GW_OWNER), dialog->hWnd());
      EXPECT_FALSE(win::IsWindowEnabled(dialog->hWnd()));
      x11::TapKeyWith(XK_Alt_L, XK_l);
      x11::TypeText("x");
      x11::Settle();
      EXPECT_EQ(logins, 0);
      EXPECT_EQ(password->Text(), "ab");
      x11::TypeText("\r");
    });
    EXPECT_EQ(result, forms::vbOK);
    // The focus is back in the box it was in, its caret where it was:
    // typing goes on there and replaces nothing.
    EXPECT_TRUE(x11::SettleUntil([&] { return x11::FocusWindow() == dialog->hWnd(); }));
    EXPECT_EQ(forms::Form::ActiveForm(), dialog.get());
    x11::TypeText("cd");
    x11::Settle();
    typed = password->Text();
    dialog->Unload();
    return 0;
  });
  dialog->Show(forms::vbModal, host.get());
  EXPECT_EQ(typed, "abcd");
}

TEST_F(MsgBoxWindow, EveryBoxTakesEnterEscapeAndTab) {
  x11::WindowManager manager;
  ASSERT_TRUE(manager.Started());
  struct Case {
    const char* what;
    int32_t buttons;
    bool details;  // an error report: details and an icon of its own
    const char* keys;
    int32_t expected;
  };
  const Case cases[] = {
      {"an error report, Enter", forms::vbCritical, true, "\r", forms::vbOK},
      {"an error report, Escape", forms::vbCritical, true, "\x1b", forms::vbOK},
      {"an error report, Tab to Details and back, Enter", forms::vbCritical, true, "\t\t\r", forms::vbOK},
      {"OK and Cancel, Escape", forms::vbOKCancel, true, "\x1b", forms::vbCancel},
      {"OK and Cancel, Tab, Enter", forms::vbOKCancel, false, "\t\r", forms::vbCancel},
      {"Yes and No, Tab, Enter", forms::vbYesNo + forms::vbQuestion, false, "\t\r", forms::vbNo},
  };
  for (const Case& c : cases) {
    test::Answer([&](frmMsgBoxIe& window) {
      EXPECT_TRUE(x11::SettleUntil([&] { return x11::FocusWindow() == window.hWnd(); })) << c.what;
      x11::TypeText(c.keys);
      if (!x11::SettleUntil([&] { return !window.IsLoaded(); })) {
        ADD_FAILURE() << c.what << ": the box is still open";
        MessageState().Result = 0;
        window.Unload();
      }
    });
    const std::string details = c.details ? "<b>Reporting system for maintenance purposes:</b><br><br>Error 3704" : "";
    EXPECT_EQ(msg->MsgBoxEx("Operation is not allowed when the object is closed.", c.buttons, "QVAdmin", "", 0, 0,
                            details, false, c.details ? msg->Props().pictures[kSlotCritical] : nullptr),
              c.expected)
        << c.what;
  }
}

TEST_F(MsgBoxWindow, CloseRequestOfABoxWithoutCloseDoesNothing) {
  const int32_t result = Show("Keep the archive?", forms::vbYesNo, [](frmMsgBoxIe& window) {
    EXPECT_FALSE(win::OffersClose(window.hWnd()));
    // Its frame, where one is drawn, shows the close button disabled.
    window.RenderToPng(forms::test::BuildPath("msgbox-without-close.png"));
    x11::RequestClose(window.hWnd());
    x11::TypeText("\x1b");
    x11::Settle();
    EXPECT_TRUE(window.Visible());
    x11::Click(window.hWnd(), forms::test::CentreOf(*window.cmdSys(0)));
  });
  EXPECT_EQ(result, forms::vbYes);
}

// An error report as a user copies it: Ctrl+C puts the whole message on
// the clipboard for another program; in the opened details the mouse
// selects a line (shown in the selection colours: msgbox-details-selected.png),
// which another program's middle click would paste and Ctrl+C copies.
TEST_F(MsgBoxWindow, CtrlCCopiesTheMessageAndTheDetailsTextIsSelectedAndCopied) {
  const std::string details = "<b>Reporting system for maintenance purposes:</b><br>Error 3704 in Speichern";
  std::optional<std::string> whole, primary, selected;
  test::Answer([&](frmMsgBoxIe& window) {
    EXPECT_TRUE(x11::SettleUntil([&] { return x11::FocusWindow() == window.hWnd(); }));
    x11::TapKeyWith(XK_Control_L, XK_c);
    x11::Settle();
    whole = x11::OtherClientReadsClipboard();
    x11::Click(window.hWnd(), forms::test::CentreOf(*window.cmdDetail()));
    auto pane = std::dynamic_pointer_cast<KVXHTML>(window.txtDetail());
    ASSERT_TRUE(pane);
    ASSERT_TRUE(x11::SettleUntil([&] { return pane->Visible() && pane->Page().DisplayList(); }));
    // Across the line "Error 3704 in Speichern", from its first word on.
    html::PageDisplayList::Item first{};
    for (const auto& item : pane->Page().DisplayList()->Items()) {
      if (item.Text == "Error") first = item;
    }
    ASSERT_FALSE(first.Text.empty());
    const auto inWindow = [&](int64_t x, int64_t y) {
      win::POINT p{static_cast<int>(x), static_cast<int>(y)};
      win::ClientToScreen(pane->ViewPort()->hWnd(), &p);
      win::ScreenToClient(window.hWnd(), &p);
      return p;
    };
    const int64_t middle = (first.Box.Top + first.Box.Bottom) / 2;
    x11::MovePointerAndWait(window.hWnd(), inWindow(first.Box.Left, middle));
    x11::PressButton(1, true);
    x11::MovePointerAndWait(window.hWnd(), inWindow(first.Box.Left + 100, middle));
    x11::MovePointerAndWait(window.hWnd(), inWindow(first.Box.Left + 400, middle));
    x11::PressButton(1, false);
    EXPECT_TRUE(x11::SettleUntil([&] { return pane->SelectedText() == "Error 3704 in Speichern"; }))
        << pane->SelectedText();
    gdi::OwnedBitmap shown(gdi::CaptureWindow(window.hWnd()));
    gdi::SaveBitmapToPng(shown.Get(), forms::test::BuildPath("msgbox-details-selected.png"));
    primary = x11::OtherClientReadsClipboard("PRIMARY");
    x11::TapKeyWith(XK_Control_L, XK_c);
    x11::Settle();
    selected = x11::OtherClientReadsClipboard();
    x11::Click(window.hWnd(), forms::test::CentreOf(*window.cmdSys(0)));
  });
  msg->MsgBoxEx("Operation is not allowed when the object is closed.", forms::vbCritical, "QVAdmin", "", 0, 0, details,
                false, msg->Props().pictures[kSlotCritical]);
  EXPECT_EQ(whole,
            "---------------------------\r\nQVAdmin\r\n---------------------------\r\n"
            "Operation is not allowed when the object is closed.\r\n---------------------------\r\n"
            "Reporting system for maintenance purposes:\r\nError 3704 in Speichern\r\n"
            "---------------------------\r\nOK   \r\n---------------------------\r\n");
  EXPECT_EQ(primary, "Error 3704 in Speichern");
  EXPECT_EQ(selected, "Error 3704 in Speichern");
}

}  // namespace
}  // namespace kvctl2
