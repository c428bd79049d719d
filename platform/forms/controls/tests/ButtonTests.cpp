// Buttons, check boxes, option groups, group boxes, access keys and F1 on
// a form, played through routed mouse and keys.
#include <gtest/gtest.h>

#include "forms/App.h"
#include "forms/CheckBox.h"
#include "forms/CommandButton.h"
#include "forms/Form.h"
#include "forms/Label.h"
#include "forms/controls/FlatEdit.h"
#include "forms/controls/GroupBox.h"
#include "forms/controls/OptionButton.h"
#include "gdi/FontBackend.h"
#include "tests/PlayUser.h"

namespace forms {
namespace {

// The options fall into two groups by holder: the two optAuth options sit on the form, while the
// two optMode options and chkSaveLogin sit inside the group box fraStep3. The form's HelpContextID
// is 77 and txtUID's is 88, and & marks a caption's access key.
const char* kDialog = R"(Begin Form frmButtons
   ClientWidth = 6000
   ClientHeight = 3600
   HelpContextID = 77
   Begin XtremeSuiteControls.RadioButton optAuth(0)
      Caption = "&Windows Authentication"
      Left = 120
      Top = 120
      Width = 2800
      Height = 255
      Value = True
      TabIndex = 0
   End
   Begin XtremeSuiteControls.RadioButton optAuth(1)
      Caption = "SQL Server &Authentication"
      Left = 120
      Top = 420
      Width = 2800
      Height = 255
      TabIndex = 1
   End
   Begin VB.Label lblUID
      Caption = "&Username:"
      Left = 120
      Top = 780
      Width = 1000
      Height = 255
      TabIndex = 2
   End
   Begin XtremeSuiteControls.FlatEdit txtUID
      Left = 1200
      Top = 780
      Width = 1800
      Height = 300
      TabIndex = 3
      HelpContextID = 88
   End
   Begin XtremeSuiteControls.GroupBox fraStep3
      Caption = "Connection"
      Left = 3120
      Top = 120
      Width = 2700
      Height = 1500
      TabIndex = 4
      Begin XtremeSuiteControls.RadioButton optMode(0)
         Caption = "Fast"
         Left = 120
         Top = 300
         Width = 2000
         Height = 255
         TabIndex = 5
      End
      Begin XtremeSuiteControls.RadioButton optMode(1)
         Caption = "Safe"
         Left = 120
         Top = 600
         Width = 2000
         Height = 255
         TabIndex = 6
      End
      Begin XtremeSuiteControls.CheckBox chkSaveLogin
         Caption = "Log on &automatically"
         Left = 120
         Top = 900
         Width = 2400
         Height = 255
         TabIndex = 7
      End
   End
   Begin XtremeSuiteControls.PushButton cmdLogin
      Caption = "&Login"
      Left = 120
      Top = 2400
      Width = 1200
      Height = 375
      TabIndex = 8
   End
End
)";

// Each test gets a new shown form built from kDialog. Click on optAuth, cmdLogin and lblUID is
// recorded in log, and optAuth entries carry the option's index.
class Buttons : public ::testing::Test {
 protected:
  // Metrics that do not depend on the installed fonts, while the test runs.
  gdi::ScopedFixedMetrics fixedMetrics;

  void SetUp() override {
    form = std::make_shared<Form>("frmButtons");
    form->SetDesignText(kDialog);
    form->OnControlEvent("optAuth", "Click", [this](int16_t i, com::Args&) { log.push_back("optAuth " + std::to_string(i)); });
    form->OnControlEvent("cmdLogin", "Click", [this](int16_t, com::Args&) { log.push_back("cmdLogin"); });
    form->OnControlEvent("lblUID", "Click", [this](int16_t, com::Args&) { log.push_back("lblUID"); });
    form->Show();
  }
  // The help handler is set on Form itself, not on one form, so it is cleared after each test so
  // no later test meets it.
  void TearDown() override {
    form->Unload();
    Form::SetHelpHandler(nullptr);
  }
  template <class T>
  std::shared_ptr<T> Get(const char* name, int16_t index = -1) {
    // The default index of -1 is used for controls named without an index.
    return form->Get<T>(name, index);
  }
  rt::ManualClock clock;
  rt::ScopedClock scopedClock{clock};
  std::shared_ptr<Form> form;
  std::vector<std::string> log;
};

TEST_F(Buttons, OptionGroupsFollowTheirHolders) {
  auto win0 = Get<OptionButton>("optAuth", 0);
  auto sql = Get<OptionButton>("optAuth", 1);
  auto fast = Get<OptionButton>("optMode", 0);
  auto safe = Get<OptionButton>("optMode", 1);
  test::Click(*sql);
  EXPECT_TRUE(sql->Value());
  EXPECT_FALSE(win0->Value());
  // Clicking an option also gives it the focus.
  EXPECT_EQ(form->ActiveControl(), sql);
  EXPECT_EQ(log, (std::vector<std::string>{"optAuth 1"}));
  // The group box's options are a group of their own.
  test::Click(*safe);
  EXPECT_TRUE(safe->Value());
  // safe belongs to fraStep3's group, so sql keeps its value.
  EXPECT_TRUE(sql->Value());
  EXPECT_FALSE(fast->Value());
  // The arrow keys move within the group and set the option.
  form->SetFocusTo(*sql);
  test::Key(win::VK_UP);
  // Up from optAuth(1) reaches optAuth(0) and sets it, the focus moving with it.
  EXPECT_TRUE(win0->Value());
  EXPECT_EQ(form->ActiveControl(), win0);
  // Code sets an option: Click is raised too.
  log.clear();
  sql->SetValue(true);
  // Setting an unset option from code raises the same Click a mouse click does.
  EXPECT_EQ(log, (std::vector<std::string>{"optAuth 1"}));
  // Tab reaches a group only through its set option.
  form->SetFocusTo(*sql);
  test::Key(win::VK_TAB);
  // Tab from sql, TabIndex 1, skips lblUID at 2 and lands on txtUID at 3.
  EXPECT_EQ(form->ActiveControl(), Get<FlatEdit>("txtUID"));
}

TEST_F(Buttons, ButtonsClickOnlyWhenReleasedOnThem) {
  auto login = Get<CommandButton>("cmdLogin");
  auto check = Get<CheckBox>("chkSaveLogin");
  // The press starts at (5, 5) inside the button and the release falls 20 pixels past its right
  // edge, so no Click is raised.
  test::Drag(*login, 5, 5, login->PixelWidth() + 20, 5);
  EXPECT_TRUE(log.empty());
  test::Click(*login);
  EXPECT_EQ(log, (std::vector<std::string>{"cmdLogin"}));
  test::Click(*check);
  EXPECT_EQ(check->Value(), vbChecked);
  form->SetFocusTo(*check);
  // The key and the typed space are both routed, as a real press brings both; together they
  // uncheck the box once.
  test::Key(win::VK_SPACE);
  win::RouteText(" ");
  EXPECT_EQ(check->Value(), vbUnchecked);
}

TEST_F(Buttons, AccessKeysClickButtonsAndLabelsFocusTheirField) {
  // Alt+L matches the L of "&Login" and clicks the button.
  test::Key('L', test::kAlt);
  EXPECT_EQ(log, (std::vector<std::string>{"cmdLogin"}));
  test::Key('U', test::kAlt);
  // Alt+U matches the label's "&Username:"; the label passes the focus to txtUID, the next control
  // in tab order.
  EXPECT_EQ(form->ActiveControl(), Get<FlatEdit>("txtUID"));
  test::Key('A', test::kAlt);  // the first caption marking "a" in tab order
  // optAuth(1), TabIndex 1, and chkSaveLogin, TabIndex 7, both mark a; the option is pressed.
  EXPECT_TRUE(Get<OptionButton>("optAuth", 1)->Value());
  // No caption marks q, so nothing is pressed and false comes back.
  EXPECT_FALSE(form->PressAccessKey(U'q'));
}

TEST_F(Buttons, AControlDisabledWithTheFocusPassesItToTheNextOne) {
  const auto focused = [&] {
    const com::ControlPtr active = form->ActiveControl();
    return active ? active->Name() : std::string();
  };
  auto save = Get<CheckBox>("chkSaveLogin");
  form->SetFocusTo(*save);
  save->SetEnabled(false);
  // chkSaveLogin has TabIndex 7, so the focus passes to cmdLogin at TabIndex 8.
  EXPECT_EQ(focused(), "cmdLogin");
  // Space now presses the button that shows the focus.
  win::RouteText(" ");
  EXPECT_EQ(log, (std::vector<std::string>{"cmdLogin"}));
  // Disabled without the focus, nothing moves.
  save->SetEnabled(true);
  save->SetEnabled(false);
  // Disabling a control that lacks the focus leaves the focus on cmdLogin.
  EXPECT_EQ(focused(), "cmdLogin");
}

TEST_F(Buttons, HidingAHolderHidesWhatItHolds) {
  auto frame = Get<GroupBox>("fraStep3");
  auto check = Get<CheckBox>("chkSaveLogin");
  // The check box is declared inside fraStep3 in the design text, which makes the group box its
  // holder.
  EXPECT_EQ(form->HolderOf(*check), frame.get());
  EXPECT_TRUE(form->IsShown(*check));
  frame->SetVisible(false);
  EXPECT_FALSE(form->IsShown(*check));
  EXPECT_FALSE(win::IsWindowVisible(check->hWnd()));
  // A control under a hidden holder cannot become the active control.
  EXPECT_FALSE(form->SetFocusTo(*check) && form->ActiveControl() == check);
  frame->SetVisible(true);
  EXPECT_TRUE(win::IsWindowVisible(check->hWnd()));
  // Moving the holder moves what it holds.
  const int32_t left = check->Left();
  frame->Move(frame->Left() + 300);
  // The check box's Left grows by the same 300 the holder moved.
  EXPECT_EQ(check->Left(), left + 300);
}

TEST_F(Buttons, F1OpensTheHelpOfTheActiveControlOrTheForm) {
  std::vector<int32_t> contexts;
  // App() is shared by all tests, so HelpFile is cleared again at the end.
  App().HelpFile = "help.chm";
  Form::SetHelpHandler([&](Form& f, const std::string& file, int32_t context) {
    EXPECT_EQ(&f, form.get());
    EXPECT_EQ(file, "help.chm");
    contexts.push_back(context);
  });
  form->SetFocusTo(*Get<FlatEdit>("txtUID"));
  test::Key(win::VK_F1);
  form->SetFocusTo(*Get<CommandButton>("cmdLogin"));
  test::Key(win::VK_F1);
  // txtUID has its own HelpContextID of 88; cmdLogin has none, so F1 there falls back to the
  // form's 77.
  EXPECT_EQ(contexts, (std::vector<int32_t>{88, 77}));
  App().HelpFile.clear();
}

TEST_F(Buttons, WindowlessControlsTakeTheirClicks) {
  test::Click(*Get<Label>("lblUID"));
  // The click on the label's area still raises the label's Click.
  EXPECT_EQ(log, (std::vector<std::string>{"lblUID"}));
}

}  // namespace
}  // namespace forms
