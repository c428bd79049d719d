// The focus mark in a real window under a window manager, played with the
// keyboard through XTest: each key that moves the focus moves its mark on
// the screen too (the caret of an edit box, the dotted frame of a check box
// and of a button, the default button's frame), and the control that lost
// the focus shows none any more.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "forms/Form.h"
#include "forms/controls/FlatEdit.h"
#include "gdi/FontBackend.h"
#include "gdi/Twips.h"
#include "win/Window.h"
#include "win/testing/X11Testing.h"
#include "x11/RealWindowChecks.h"

namespace {

namespace x11 = win::x11test;

const char* kMarksDialog = R"FRM(Begin Form frmMarks
   Caption = "Marks"
   BorderStyle = 3
   Left = 1500
   Top = 1500
   ClientWidth = 5400
   ClientHeight = 1800
   Font = Font("Tahoma", 8.25)
   Begin XtremeSuiteControls.FlatEdit txtName
      Text = "Anna"
      Left = 120
      Top = 120
      Width = 2400
      Height = 315
      TabIndex = 0
   End
   Begin XtremeSuiteControls.CheckBox chkActive
      Caption = "Account is activated"
      Left = 2640
      Top = 150
      Width = 2640
      Height = 255
      TabIndex = 1
   End
   Begin XtremeSuiteControls.PushButton cmdSave
      Caption = "&Save"
      Default = -1
      Left = 2640
      Top = 1200
      Width = 1200
      Height = 375
      TabIndex = 2
   End
   Begin XtremeSuiteControls.PushButton cmdCancel
      Caption = "Cancel"
      Left = 3960
      Top = 1200
      Width = 1200
      Height = 375
      TabIndex = 3
   End
End
)FRM";

class FocusMark : public ::testing::Test {
 protected:
  void SetUp() override {
    gdi::UsePangoMetrics();
    form = std::make_shared<forms::Form>("frmMarks");
    form->SetDesignText(kMarksDialog);
    form->Show();
  }
  void TearDown() override { form->Unload(); }

  std::string Focused() const {
    const com::ControlPtr active = form->ActiveControl();
    return active ? active->Name() : std::string();
  }
  // What the screen shows of a control.
  std::vector<uint32_t> Shown(const std::string& name) const {
    const com::ControlPtr c = form->Control(name);
    const win::POINT origin = x11::ServerOrigin(form->hWnd());
    const int left = origin.x + gdi::TwipsToPixelsX(c->Left());
    const int top = origin.y + gdi::TwipsToPixelsY(c->Top());
    return x11::ScreenPixels(win::RECT{left, top, left + c->PixelWidth(), top + c->PixelHeight()});
  }
  std::map<std::string, std::vector<uint32_t>> ShownAll() const {
    std::map<std::string, std::vector<uint32_t>> all;
    for (const char* name : {"txtName", "chkActive", "cmdSave", "cmdCancel"}) all[name] = Shown(name);
    return all;
  }

  std::shared_ptr<forms::Form> form;
};

TEST_F(FocusMark, EveryKeyThatMovesTheFocusMovesItsMarkOnTheScreen) {
  x11::WindowManager manager;
  ASSERT_TRUE(manager.Started());
  ASSERT_TRUE(x11::SettleUntil([&] { return x11::FocusWindow() == form->hWnd(); }));
  ASSERT_EQ(Focused(), "txtName");
  struct Step {
    const char* key;
    unsigned long keysym;
    bool shift;
    const char* to;
    // Controls whose picture changes with the step besides the two whose
    // focus changed: the default button while another button has the focus.
    std::vector<std::string> alsoChanged;
  };
  const Step steps[] = {
      {"Tab", XK_Tab, false, "chkActive", {}},
      {"Tab", XK_Tab, false, "cmdSave", {}},
      {"Tab", XK_Tab, false, "cmdCancel", {"cmdSave"}},
      {"Tab round to the box", XK_Tab, false, "txtName", {"cmdSave"}},
      {"Shift+Tab round to the last button", XK_Tab, true, "cmdCancel", {"cmdSave"}},
      {"Shift+Tab", XK_Tab, true, "cmdSave", {}},
      {"Shift+Tab", XK_Tab, true, "chkActive", {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.key + std::string(" to ") + step.to);
    const std::string from = Focused();
    const auto before = ShownAll();
    if (step.shift)
      x11::TapKeyWith(XK_Shift_L, step.keysym);
    else
      x11::TapKeySymbol(step.keysym);
    x11::Settle();
    ASSERT_EQ(Focused(), step.to);
    // The screen shows what the form draws now, mark included.
    EXPECT_LE(forms::test::CompareShownWithRender(*form, "forms-real-focus-mark"), 2);
    std::vector<std::string> changed = step.alsoChanged;
    changed.push_back(from);
    changed.push_back(step.to);
    for (const auto& [name, pixels] : before) {
      const bool expected = std::find(changed.begin(), changed.end(), name) != changed.end();
      EXPECT_EQ(Shown(name) != pixels, expected) << name << (expected ? " shows no change" : " changed");
    }
  }
}

TEST_F(FocusMark, CtrlZUndoesTypingAndALongValueShowsItsStart) {
  x11::WindowManager manager;
  ASSERT_TRUE(manager.Started());
  ASSERT_TRUE(x11::SettleUntil([&] { return x11::FocusWindow() == form->hWnd(); }));
  auto name = form->Get<forms::FlatEdit>("txtName");
  x11::TapKeySymbol(XK_End);
  x11::TypeText(" Berg");
  x11::Settle();
  ASSERT_EQ(name->Text(), "Anna Berg");
  x11::TapKeyWith(XK_Control_L, XK_z);
  x11::Settle();
  EXPECT_EQ(name->Text(), "Anna");
  x11::TapKeyWith(XK_Control_L, XK_z);
  x11::Settle();
  EXPECT_EQ(name->Text(), "Anna Berg");
  // A value longer than the box, set by code, shows its beginning.
  name->SetText("Langer Gruppenname Langer Gruppenname Langer Gruppenname");
  x11::Settle();
  EXPECT_LE(forms::test::CompareShownWithRender(*form, "forms-real-long-value"), 2);
  ASSERT_TRUE(x11::ClickAndSettle(form->hWnd(),
                                  win::POINT{gdi::TwipsToPixelsX(name->Left()) + 5, forms::test::CentreOf(*name).y}))
      << "the click never reached the program";
  EXPECT_EQ(name->SelStart(), 0) << "the click at the box's left edge lands inside the text";
}

}  // namespace
