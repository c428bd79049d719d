// The colour schemes on the lists and tab controls of the forms, and the
// icons of tab controls from the main window's image list.
#include <gtest/gtest.h>

#include "../../core/tests/CoreTestSupport.h"
#include "core/AppStyle.h"
#include "core/RegistrySettings.h"
#include "forms/CheckBox.h"
#include "forms/containers/TabControl.h"
#include "forms/controls/OptionButton.h"
#include "forms/lists/ListBox.h"
#include "gdi/FontBackend.h"
#include "main/frmMDI.h"
#include "main/tests/FakeMsg.h"
#include "main/tests/MainWindowLoad.h"

namespace qvadmin {
namespace {

// The check box sets no BackColor, so it takes its page's colour. The option button has its own
// BackColor &HE2FFFF, which the last test expects to stay 0xE2FFFF under every scheme.
const char* kDialog = R"(Begin Form frmDialog
   ClientWidth = 4800
   ClientHeight = 3600
   Begin VB.ListBox lstItems
      Left = 120
      Top = 120
      Width = 1800
      Height = 1200
   End
   Begin XtremeSuiteControls.TabControl tabEdit
      Left = 2040
      Top = 120
      Width = 2600
      Height = 3000
      Begin XtremeSuiteControls.TabControlPage page(0)
         Caption = "General"
         Begin XtremeSuiteControls.CheckBox chkAktiv
            Caption = "Account is activated"
            Left = 120
            Top = 600
            Width = 2000
            Height = 255
         End
         Begin XtremeSuiteControls.RadioButton optOnPanel
            Caption = "On a pale panel"
            BackColor = &HE2FFFF
            Left = 120
            Top = 900
            Width = 2000
            Height = 255
         End
      End
      Begin XtremeSuiteControls.TabControlPage page(1)
         Caption = "Assigned Users"
      End
   End
End
)";

class Styles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The main window is loaded first because RegisterTabs takes the tab icons from its image list
    // by key.
    test::LoadMainWindow();
    dialog = std::make_shared<forms::Form>("frmDialog");
    dialog->SetDesignText(kDialog);
    dialog->Load();
    tabs = dialog->Get<forms::TabControl>("tabEdit");
  }
  void TearDown() override {
    // The system scheme is put back before the forms are unloaded, so the next test starts without
    // a scheme left over from this one.
    ApplyStyle(nullptr, kSystemScheme);
    dialog->Unload();
    frmMDI::Default()->Unload();
  }
  // Fixed font metrics and a fake message box stay in place for the whole test, and
  // FakeMsg::Last() exposes the calls that were recorded.
  gdi::ScopedFixedMetrics metrics;
  test::ScopedFakeMsg fakeMsg;
  std::shared_ptr<forms::Form> dialog;
  std::shared_ptr<forms::TabControl> tabs;
};

TEST_F(Styles, RegisterTabsTakesTheIconsByKeyAndSelectsTheFirstPage) {
  // A second page and a non-default colour are set first, so the asserts show that RegisterTabs
  // resets both: the selection goes to 0 and the background to 0x8000000F.
  tabs->SetSelectedItem(1);
  tabs->SetBackColor(0x00FF00);
  // Keys are separated by "|", and each key adds one icon in order, so "UserGrp|UserCard" gives
  // icons 0 and 1.
  RegisterTabs(*tabs, "UserGrp|UserCard");
  EXPECT_EQ(tabs->SelectedItem(), 0);
  EXPECT_EQ(tabs->BackColor(), 0x8000000Fu);
  ASSERT_EQ(tabs->Icons().Count(), 2);
  // The icons are compared by their PNG data, because the test checks the picture's content rather
  // than the pointer.
  EXPECT_EQ(tabs->Icons().Icon(0)->PngData(), frmMDI::Default()->ListPicture("UserGrp")->PngData());
  EXPECT_EQ(tabs->Icons().Icon(1)->PngData(), frmMDI::Default()->ListPicture("UserCard")->PngData());
  // No keys: no icons, the page still chosen.
  tabs->Icons().RemoveAll();
  tabs->SetSelectedItem(1);
  RegisterTabs(*tabs, "");
  EXPECT_EQ(tabs->Icons().Count(), 0);
  EXPECT_EQ(tabs->SelectedItem(), 0);
  // An empty key string adds no icon and records no message call.
  EXPECT_TRUE(test::FakeMsg::Last()->calls.empty());
}

TEST_F(Styles, RegisterTabsReportsAnUnknownKey) {
  RegisterTabs(*tabs, "UserGrp|NoSuchPicture");
  ASSERT_EQ(test::FakeMsg::Last()->calls.size(), 1u);
  // A key missing from the image list shows exactly one message, and its argument 6 contains the
  // quoted text "Tabregist error".
  EXPECT_NE(test::FakeMsg::Last()->calls[0][6].ToString().find("\"Tabregist error\""), std::string::npos);
}

TEST_F(Styles, ASchemeColoursTheListsAndTabsOfEveryForm) {
  auto list = dialog->Get<forms::ListBox>("lstItems");
  for (uint8_t scheme : {1, 2, 3, 0}) {
    // Passing nullptr restyles every loaded form with the given scheme and makes it the current
    // one.
    ApplyStyle(nullptr, scheme);
    EXPECT_EQ(CurrentScheme(), scheme);
    EXPECT_EQ(list->BackColor(), SchemeColours(scheme).listBack) << int(scheme);
    EXPECT_EQ(tabs->BackColor(), SchemeColours(scheme).tabBack) << int(scheme);
  }
  // A form styles itself with the current scheme; the number passed is not used.
  ApplyStyle(nullptr, 2);
  list->SetBackColor(0x123456);
  // Given a form, ApplyStyle uses the current scheme (2), not the 0 passed, so the list's 0x123456
  // is overwritten.
  ApplyStyle(dialog.get(), 0);
  EXPECT_EQ(list->BackColor(), SchemeColours(2).listBack);
  // This checks that schemes 2 and 3 really differ, so the comparisons per scheme can tell them
  // apart.
  EXPECT_NE(SchemeColours(2).tabBack, SchemeColours(3).tabBack);
}

// Check boxes and option buttons that show their page's colour follow it
// from scheme to scheme; one with a colour of its own keeps it.
TEST_F(Styles, ChecksAndOptionsOnAPageFollowItsColourUnlessTheyHaveTheirOwn) {
  auto check = dialog->Get<forms::CheckBox>("chkAktiv");
  auto option = dialog->Get<forms::OptionButton>("optOnPanel");
  for (uint8_t scheme : {1, 2, 0, 3}) {
    ApplyStyle(nullptr, scheme);
    EXPECT_EQ(check->BackColor(), SchemeColours(scheme).tabBack) << int(scheme);
    EXPECT_EQ(option->BackColor(), 0xE2FFFFu) << int(scheme);
  }
}

}  // namespace
}  // namespace qvadmin
