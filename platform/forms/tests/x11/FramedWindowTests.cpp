// Pop-ups and dialogs of a form in a window manager's frame, under window
// managers that hold the window at an offset of their own and tell it of
// its place in their own ways (weston: its place in the frame, and
// nothing when the frame moves; xfwm4: its place on the screen): a drop-down
// list opens right below its box and a dialog centred on its owner, where
// the server shows them, also after the frame moved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "forms/Form.h"
#include "forms/Popup.h"
#include "forms/controls/ComboBox.h"
#include "gdi/FontBackend.h"
#include "gdi/Twips.h"
#include "win/Window.h"
#include "win/testing/FramingWindowManager.h"
#include "win/testing/X11Testing.h"
#include "x11/RealWindowChecks.h"

namespace {

namespace x11 = win::x11test;

const char* kOwner = R"FRM(Begin Form frmOwner
   Caption = "Owner"
   BorderStyle = 3
   StartUpPosition = 0
   Left = 1500
   Top = 1500
   ClientWidth = 4800
   ClientHeight = 3000
   Font = Font("Tahoma", 8.25)
   Begin XtremeSuiteControls.ComboBox cboDomains
      Style = 2
      Left = 600
      Top = 600
      Width = 2400
      Height = 315
      TabIndex = 0
   End
End
)FRM";

const char* kDialog = R"FRM(Begin Form frmDialog
   Caption = "Dialog"
   BorderStyle = 3
   StartUpPosition = 1
   ClientWidth = 3000
   ClientHeight = 1500
End
)FRM";

struct Manager {
  const char* name;
  x11::FramingWindowManager::Style style;
};

class FramedWindow : public ::testing::TestWithParam<Manager> {
 protected:
  void SetUp() override { gdi::UsePangoMetrics(); }
  void TearDown() override {
    for (const auto& f : forms::Form::Forms()) f->Unload();
  }

  // The layer has the form where the server shows it.
  static bool Follows(const forms::Form& form) {
    win::RECT rect;
    win::GetWindowRect(form.hWnd(), &rect);
    const win::POINT shown = x11::ServerOrigin(form.hWnd());
    return rect.left == shown.x && rect.top == shown.y;
  }

  // Drops the list down with a click and returns where the server shows
  // it, against where the box's bottom left corner is on the screen.
  static void ExpectListBelowTheBox(forms::Form& form, forms::ComboBox& combo) {
    ASSERT_TRUE(x11::ClickAndWait(form.hWnd(), forms::test::CentreOf(combo), [&] { return combo.DroppedDown(); }));
    const win::HWND list = forms::Popup::OpenPopups().back()->hWnd();
    ASSERT_TRUE(x11::SettleUntil([&] { return x11::IsShown(list); }));
    const win::POINT shownForm = x11::ServerOrigin(form.hWnd());
    const win::POINT expected{shownForm.x + gdi::TwipsToPixelsX(combo.Left()),
                              shownForm.y + gdi::TwipsToPixelsY(combo.Top() + combo.Height())};
    const win::POINT shown = x11::ServerOrigin(list);
    EXPECT_EQ(shown.x, expected.x);
    EXPECT_EQ(shown.y, expected.y);
    combo.CloseUp();
    x11::Settle();
  }

  static void ExpectDialogCentredOn(forms::Form& owner) {
    auto dialog = std::make_shared<forms::Form>("frmDialog");
    dialog->SetDesignText(kDialog);
    dialog->Show(forms::vbModeless, &owner);
    ASSERT_TRUE(x11::SettleUntil([&] { return x11::IsShown(dialog->hWnd()) && Follows(*dialog); }));
    const win::RECT a = x11::ServerRect(dialog->hWnd());
    const win::RECT b = x11::ServerRect(owner.hWnd());
    EXPECT_LE(std::abs((a.left + a.right) - (b.left + b.right)), 4) << a.left << " in " << b.left << "-" << b.right;
    EXPECT_LE(std::abs((a.top + a.bottom) - (b.top + b.bottom)), 4) << a.top << " in " << b.top << "-" << b.bottom;
    dialog->Unload();
    x11::Settle();
  }
};

TEST_P(FramedWindow, ListsAndDialogsOpenWhereTheServerShowsTheirOwnerAlsoAfterTheFrameMoved) {
  x11::FramingWindowManager manager(GetParam().style);
  ASSERT_TRUE(manager.Started());
  auto form = std::make_shared<forms::Form>("frmOwner");
  form->SetDesignText(kOwner);
  form->Load();
  auto combo = form->Get<forms::ComboBox>("cboDomains");
  for (const char* d : {"WORKGROUP", "SALES", "HEADQUARTERS"}) combo->AddItem(d);
  form->Show();
  ASSERT_TRUE(x11::SettleUntil([&] { return x11::IsShown(form->hWnd()) && Follows(*form); }))
      << "the layer has the form at " << gdi::TwipsToPixelsX(form->Left()) << "," << gdi::TwipsToPixelsY(form->Top())
      << ", the server at " << x11::ServerOrigin(form->hWnd()).x << "," << x11::ServerOrigin(form->hWnd()).y;
  ExpectListBelowTheBox(*form, *combo);
  ExpectDialogCentredOn(*form);

  // The user drags the frame elsewhere.
  manager.MoveFrame(form->hWnd(), win::POINT{610, 430});
  ASSERT_TRUE(x11::SettleUntil([&] {
    const win::POINT shown = x11::ServerOrigin(form->hWnd());
    return shown.x == 610 && shown.y == 430 && Follows(*form);
  })) << "the layer has the form at "
      << gdi::TwipsToPixelsX(form->Left()) << "," << gdi::TwipsToPixelsY(form->Top());
  ExpectListBelowTheBox(*form, *combo);
  ExpectDialogCentredOn(*form);
}

INSTANTIATE_TEST_SUITE_P(Managers, FramedWindow,
                         ::testing::Values(Manager{"weston",
                                                   {win::RECT{38, 59, 38, 38}, x11::FramingWindowManager::Notice::Frame,
                                                    win::POINT{181, 219}, false}},
                                           Manager{"xfwm4",
                                                   {win::RECT{5, 29, 5, 5}, x11::FramingWindowManager::Notice::Screen,
                                                    std::nullopt, true}}),
                         [](const ::testing::TestParamInfo<Manager>& info) { return std::string(info.param.name); });

}  // namespace
