// The primary selection between programs, played through XTest: text
// selected in an edit box is what another program's middle click would
// paste (PRIMARY), the clipboard untouched; another program's selection
// goes in where the middle button is pressed in the box.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <memory>

#include "forms/ControlPainter.h"
#include "forms/Form.h"
#include "forms/controls/FlatEdit.h"
#include "gdi/FontBackend.h"
#include "win/testing/X11Testing.h"
#include "x11/RealWindowChecks.h"

namespace {

namespace x11 = win::x11test;

const char* kEditForm = R"FRM(Begin Form frmEdit
   Caption = "Edit"
   BorderStyle = 3
   Left = 1500
   Top = 1500
   ClientWidth = 4800
   ClientHeight = 900
   Font = Font("Tahoma", 8.25)
   Begin XtremeSuiteControls.FlatEdit txtName
      Left = 120
      Top = 120
      Width = 4500
      Height = 315
      TabIndex = 0
   End
End
)FRM";

TEST(PrimarySelection, WhatIsSelectedIsOfferedAndAMiddleClickPastesAnotherProgramsSelection) {
  gdi::UsePangoMetrics();
  auto form = std::make_shared<forms::Form>("frmEdit");
  form->SetDesignText(kEditForm);
  form->Show();
  auto name = form->Get<forms::FlatEdit>("txtName");
  ASSERT_TRUE(x11::SettleUntil([&] { return x11::FocusWindow() == form->hWnd(); }));
  x11::TypeText("alpha beta");
  x11::TapKeyWith(XK_Shift_L, XK_Home);
  ASSERT_TRUE(x11::SettleUntil([&] { return name->SelLength() == 10; }));
  EXPECT_EQ(x11::OtherClientReadsClipboard("PRIMARY"), "alpha beta");
  EXPECT_EQ(x11::OtherClientReadsClipboard(), std::nullopt);

  {
    x11::OtherClipboardOwner other("Omega ", "PRIMARY");
    // The middle button on the field's left edge, before "alpha".
    const win::POINT start = forms::test::CentreOf(*name);
    const win::POINT at{start.x - gdi::TwipsToPixelsX(name->Width()) / 2 + 5, start.y};
    x11::MovePointer(form->hWnd(), at);
    x11::PressButton(2, true);
    x11::PressButton(2, false);
    EXPECT_TRUE(x11::SettleUntil([&] { return name->Text() == "Omega alpha beta"; })) << name->Text();
  }
  EXPECT_EQ(x11::OtherClientReadsClipboard(), std::nullopt);
  form->Unload();
}

}  // namespace
