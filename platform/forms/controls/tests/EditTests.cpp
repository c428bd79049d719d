// The edit box and the text editing it shares with the combo box, played
// through routed keys and mouse input.
#include <gtest/gtest.h>

#include <functional>

#include "forms/Clipboard.h"
#include "forms/ControlPainter.h"
#include "forms/Form.h"
#include "forms/controls/FlatEdit.h"
#include "gdi/FontBackend.h"
#include "runtime/ErrorNumberOf.h"
#include "tests/PlayUser.h"
#include "win/Clipboard.h"

namespace forms {
namespace {

using test::Key;
using test::Type;

const char* kEdits = R"(Begin Form frmEdits
   ClientWidth = 4000
   ClientHeight = 1500
   Begin XtremeSuiteControls.FlatEdit txtName
      Left = 120
      Top = 120
      Width = 3000
      Height = 300
      TabIndex = 0
   End
   Begin XtremeSuiteControls.FlatEdit txtPWD
      Left = 120
      Top = 600
      Width = 3000
      Height = 300
      PasswordChar = "*"
      MaxLength = 8
      TabIndex = 1
   End
End
)";

class Edits : public ::testing::Test {
 protected:
  // Metrics that do not depend on the installed fonts, while the test runs.
  gdi::ScopedFixedMetrics fixedMetrics;

  void SetUp() override {
    form = std::make_shared<Form>("frmEdits");
    form->SetDesignText(kEdits);
    form->Show();
    name = form->Get<FlatEdit>("txtName");
    pwd = form->Get<FlatEdit>("txtPWD");
    name->Events().Connect("Change", [this](com::Args&) { ++changes; });
    Clipboard::Clear();
  }
  void TearDown() override {
    form->Unload();
    Clipboard::Clear();
  }
  rt::ManualClock clock;
  rt::ScopedClock scopedClock{clock};
  std::shared_ptr<Form> form;
  std::shared_ptr<FlatEdit> name, pwd;
  int changes = 0;
};

TEST_F(Edits, TypingSelectingAndTheClipboard) {
  ASSERT_EQ(form->ActiveControl(), name);
  Type("Hello wörld");
  EXPECT_EQ(name->Text(), "Hello wörld");
  EXPECT_EQ(changes, 11);  // one Change a character
  EXPECT_EQ(name->SelStart(), 11);

  // Ctrl+Shift+Left selects the last word; typing replaces it.
  Key(win::VK_LEFT, test::kCtrl | test::kShift);
  EXPECT_EQ(name->SelStart(), 6);
  EXPECT_EQ(name->SelLength(), 5);
  EXPECT_EQ(name->SelText(), "wörld");
  Type("\x03");  // Ctrl+C
  EXPECT_EQ(Clipboard::GetText(), "wörld");
  Type("you");
  EXPECT_EQ(name->Text(), "Hello you");

  // Home, Shift+End, Ctrl+X empties the field; Ctrl+V brings it back twice.
  Key(win::VK_HOME);
  Key(win::VK_END, test::kShift);
  Type("\x18");
  EXPECT_EQ(name->Text(), "");
  EXPECT_EQ(Clipboard::GetText(), "Hello you");
  Type("\x16\x16");
  EXPECT_EQ(name->Text(), "Hello youHello you");

  // Backspace and Delete around the caret; SelStart and SelLength by code.
  name->SetSelStart(5);
  name->SetSelLength(4);
  Key(win::VK_DELETE);
  EXPECT_EQ(name->Text(), "HelloHello you");
  Type("\b");
  EXPECT_EQ(name->Text(), "HellHello you");
  EXPECT_EQ(rt::ErrorNumberOf([&] { name->SetSelStart(-1); }), 380);
  // Characters beyond the ANSI code page are typed as they are.
  name->SetText("");
  Type("€ Жук");
  EXPECT_EQ(name->Text(), "€ Жук");
}

TEST_F(Edits, PasswordFieldMasksLimitsAndCopiesNothing) {
  Key(win::VK_TAB);
  ASSERT_EQ(form->ActiveControl(), pwd);
  Type("secret1234");
  EXPECT_EQ(pwd->Text(), "secret12");  // MaxLength 8
  Clipboard::SetText("kept");
  Key(win::VK_HOME, test::kShift);
  Type("\x03\x18");
  EXPECT_EQ(Clipboard::GetText(), "kept");
  EXPECT_EQ(pwd->Text(), "secret12");
  // A key handler that sets the key to 0 swallows it.
  pwd->Events().Connect("KeyPress", [](com::Args& args) { args[0] = int16_t{0}; });
  Type("x");
  EXPECT_EQ(pwd->Text(), "secret12");
}

TEST_F(Edits, TheMousePlacesTheCaretAndSelects) {
  name->SetText("alpha beta gamma");
  // Fixed metrics: 7 pixels a character at the default font; the text
  // starts 4 pixels into the field.
  const int charWidth = painter::CharOffsets("a", name->Font()).back();
  const int left = 4;
  test::Click(*name, left + 6 * charWidth + 1, 10);
  EXPECT_EQ(name->SelStart(), 6);
  EXPECT_EQ(name->SelLength(), 0);
  test::DoubleClick(*name, left + 12 * charWidth, 10);
  EXPECT_EQ(name->SelText(), "gamma");
  test::Drag(*name, left, 10, left + 5 * charWidth, 10);
  EXPECT_EQ(name->SelText(), "alpha");
}

// What the user selects is offered as the primary selection, a password
// field's never; a middle click pastes the primary selection's first line
// where it is pressed, as one change that Ctrl+Z takes back, and a locked
// field takes nothing. The clipboard stays as it was throughout.
TEST_F(Edits, SelectingOffersThePrimarySelectionAndAMiddleClickPastesIt) {
  win::SetPrimarySelection(std::nullopt);
  name->SetText("alpha beta gamma");
  const int charWidth = painter::CharOffsets("a", name->Font()).back();
  const int left = 4;
  test::DoubleClick(*name, left + 12 * charWidth, 10);
  EXPECT_EQ(win::GetPrimarySelection(), "gamma");
  test::Drag(*name, left, 10, left + 5 * charWidth, 10);
  EXPECT_EQ(win::GetPrimarySelection(), "alpha");
  Key(win::VK_END, test::kShift);
  EXPECT_EQ(win::GetPrimarySelection(), "alpha beta gamma");
  Key(win::VK_TAB);
  ASSERT_EQ(form->ActiveControl(), pwd);
  Type("secret");
  Key(win::VK_HOME, test::kShift);
  EXPECT_EQ(win::GetPrimarySelection(), "alpha beta gamma");

  // Another program's selection, pressed in between "alpha" and " beta".
  win::SetPrimarySelection("Omega\nsecond line");
  const int before = changes;
  test::ClickAt(test::ScreenPoint(*name, left + 5 * charWidth + 1, 10), win::MouseButton::Middle);
  EXPECT_EQ(name->Text(), "alphaOmega beta gamma");
  EXPECT_EQ(name->SelStart(), 10);
  EXPECT_EQ(changes, before + 1);
  EXPECT_EQ(form->ActiveControl(), name);
  Type("\x1a");  // Ctrl+Z
  EXPECT_EQ(name->Text(), "alpha beta gamma");
  name->SetLocked(true);
  test::ClickAt(test::ScreenPoint(*name, left + 1, 10), win::MouseButton::Middle);
  EXPECT_EQ(name->Text(), "alpha beta gamma");
  EXPECT_FALSE(Clipboard::HasText());
}

TEST_F(Edits, TabbingInSelectsEverythingAndLockedRefusesEdits) {
  name->SetText("abc");
  Key(win::VK_TAB);
  Key(win::VK_TAB, test::kShift);
  EXPECT_EQ(name->SelLength(), 3);
  name->SetLocked(true);
  Type("x\b");
  Key(win::VK_DELETE);
  EXPECT_EQ(name->Text(), "abc");
}

TEST_F(Edits, TheFocusComingBackKeepsTheCaretWhereItWas) {
  name->SetText("Anna Berg");
  Key(win::VK_END);
  Key(win::VK_LEFT);
  Key(win::VK_TAB);
  ASSERT_EQ(form->ActiveControl(), pwd);
  // As after a message box: the focus is given back, not tabbed in.
  form->SetFocusTo(*name);
  EXPECT_EQ(name->SelStart(), 8);
  EXPECT_EQ(name->SelLength(), 0);
  Type("r");
  EXPECT_EQ(name->Text(), "Anna Berrg");
}

TEST_F(Edits, ALongValueShowsItsStartWhenSet) {
  // Fixed metrics: 7 pixels a character; the field shows about 28.
  const std::string value = "Langer Gruppenname Langer Gruppenname Langer Gruppenname";
  for (bool focused : {true, false}) {
    SCOPED_TRACE(focused ? "in the focused box" : "in a box without the focus");
    auto box = focused ? name : pwd;
    box->SetPasswordChar("");
    box->SetMaxLength(0);
    box->SetText(value);
    EXPECT_EQ(box->SelStart(), 0);
    EXPECT_EQ(box->SelLength(), 0);
    // The first character shows at the box's left edge: a click there
    // lands before it.
    test::Click(*box, 5, 10);
    EXPECT_EQ(box->SelStart(), 0);
  }
}

TEST_F(Edits, CtrlZUndoesTheLastChangeAndASecondOneRedoesIt) {
  struct Case {
    const char* what;
    std::function<void()> change;
    const char* changed;
  };
  const auto toEnd = [] { Key(win::VK_END); };
  const Case cases[] = {
      {"a run of typing",
       [&] {
         toEnd();
         Type(" Berg");
       },
       "Anna Berg"},
      {"typing over the selection",
       [] {
         Type(
             "\x01"
             "Bert");
       },
       "Bert"},
      {"Backspace",
       [&] {
         toEnd();
         Type("\b");
       },
       "Ann"},
      {"Delete",
       [] {
         Key(win::VK_HOME);
         Key(win::VK_DELETE);
       },
       "nna"},
      {"Ctrl+X",
       [] {
         Key(win::VK_HOME);
         Key(win::VK_RIGHT, test::kShift);
         Type("\x18");
       },
       "nna"},
      {"Ctrl+V",
       [&] {
         Clipboard::SetText("-Maria");
         toEnd();
         Type("\x16");
       },
       "Anna-Maria"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    name->SetText("Anna");
    c.change();
    ASSERT_EQ(name->Text(), c.changed);
    const int before = changes;
    Type("\x1a");
    EXPECT_EQ(name->Text(), "Anna");
    EXPECT_EQ(changes, before + 1);
    Type("\x1a");
    EXPECT_EQ(name->Text(), c.changed);
  }
  // A value set by code is not undone, nor is there anything to undo in a
  // box nobody typed into.
  name->SetText("Anna");
  toEnd();
  Type("x");
  name->SetText("Bert");
  Type("\x1a");
  EXPECT_EQ(name->Text(), "Bert");
  // A locked box undoes nothing either.
  toEnd();
  Type("x");
  name->SetLocked(true);
  Type("\x1a");
  EXPECT_EQ(name->Text(), "Bertx");
}

}  // namespace
}  // namespace forms
