// Renders of the views and dialogs filled from the test database, as PNG
// files in the build folder, to look at.
#include <gtest/gtest.h>

#include "UsersTestSupport.h"
#include "core/AppStyle.h"
#include "core/DockedViews.h"
#include "forms/CheckBox.h"
#include "forms/TextFit.h"
#include "forms/containers/TabControl.h"
#include "forms/containers/TabPage.h"
#include "forms/controls/ComboBox.h"
#include "forms/controls/OptionButton.h"
#include "runtime/testing/TestRenders.h"
#include "users/AccountDirectory.h"
#include "users/frmAddWinUsr.h"
#include "users/frmDBEdit.h"
#include "users/frmDBPflege.h"
#include "users/frmGrpEdit.h"
#include "users/frmUser.h"
#include "users/frmUserEdit.h"
#include "users/wizNewDB.h"

namespace qvadmin {
namespace {

using test::PngPath;

class Renders : public test::UsersTest {};

TEST_F(Renders, ViewsAndDialogsFilledFromTheDatabase) {
  const std::string group = test::AddGroupRow("Editors");
  for (const std::string& name : test::AwkwardNames())
    test::Join(test::AddUserRow("x" + name, name, true, 15201381), group);
  test::Exec(
      "INSERT INTO DBList (Bez, MInf, Privat) VALUES ('Handbook', 'Company handbook', false), ('Support', NULL, "
      "false)");

  auto users = frmUser::Default();
  ShowDockedForm(users);
  EXPECT_TRUE(users->RenderToPng(PngPath("frmUser")));

  OnDialog<frmUserEdit>([](frmUserEdit& dialog) {
    EXPECT_TRUE(dialog.RenderToPng(PngPath("frmUserEdit-general")));
    dialog.Get<forms::TabControl>("tabEdit")->SetSelectedItem(1);
    EXPECT_TRUE(dialog.RenderToPng(PngPath("frmUserEdit-groups")));
    dialog.Unload();
  });
  users->Eigenschaften();

  OnDialog<frmGrpEdit>([](frmGrpEdit& dialog) {
    EXPECT_TRUE(dialog.RenderToPng(PngPath("frmGrpEdit-general")));
    dialog.Get<forms::TabControl>("tabEdit")->SetSelectedItem(1);
    EXPECT_TRUE(dialog.RenderToPng(PngPath("frmGrpEdit-users")));
    dialog.Unload();
  });
  frmGrpEdit::Default()->Init(group);

  auto databases = frmDBPflege::Default();
  ShowDockedForm(databases);
  EXPECT_TRUE(databases->RenderToPng(PngPath("frmDBPflege")));

  OnDialog<frmDBEdit>([](frmDBEdit& dialog) {
    EXPECT_TRUE(dialog.RenderToPng(PngPath("frmDBEdit-general")));
    dialog.Get<forms::TabControl>("tabEdit")->SetSelectedItem(1);
    EXPECT_TRUE(dialog.RenderToPng(PngPath("frmDBEdit-groups")));
    dialog.Unload();
  });
  databases->Eigenschaften();

  OnDialog<wizNewDB>([](wizNewDB& wizard) {
    for (int page = 1; page <= 4; ++page) {
      EXPECT_TRUE(wizard.RenderToPng(PngPath("wizNewDB-" + std::to_string(page))));
      // Every line of the pages' texts shows whole (the frames reach a
      // pixel past the edges on purpose, to hide their borders there).
      for (const forms::TextMisfit& misfit : forms::FindTextMisfits(wizard)) {
        if (misfit.control.starts_with("lbl")) ADD_FAILURE() << "page " << page << ": " << misfit.Describe();
      }
      if (page < 4) test::ClickOn(wizard, "cmdWiz", 2);
    }
    wizard.Unload();
  });
  databases->AddDB();

  // The import with two accounts of a domain reserved: the account lists,
  // the details of the one selected and the groups they will join.
  SetAccountDirectory(std::make_shared<test::FixtureDirectory>());
  auto import = frmAddWinUsr::Default();
  import->Load();
  import->Get<forms::ComboBox>("cboDomains")->SetListIndex(1);
  auto& accounts = *import->Get<forms::ReportControl>("rctUsr", 0);
  accounts.SetRowSelected(1, true);
  accounts.SetRowSelected(3, true);
  import->Control("cmdMove", 0)->SetEnabled(true);
  test::ClickOn(*import, "cmdMove", 0);
  test::SelectRowByKeys(accounts, 0);
  EXPECT_TRUE(import->RenderToPng(PngPath("frmAddWinUsr")));
  import->Get<forms::TabControl>("tabInf", 0)->SetSelectedItem(1);
  import->Get<forms::TabControl>("tabInf", 1)->SetSelectedItem(2);
  EXPECT_TRUE(import->RenderToPng(PngPath("frmAddWinUsr-details")));
  SetAccountDirectory(nullptr);
}

// With more groups than the list shows, the list of available groups
// scrolls: its header ends with its last column, at the list's edge.
TEST_F(Renders, TheUserDialogWithMoreGroupsThanItsListShows) {
  for (int i = 1; i <= 30; ++i) test::AddGroupRow("Group " + std::to_string(i));
  OnDialog<frmUserEdit>([&](frmUserEdit& dialog) {
    dialog.Get<forms::TabControl>("tabEdit")->SetSelectedItem(1);
    EXPECT_TRUE(dialog.RenderToPng(PngPath("frmUserEdit-many-groups")));
    dialog.Unload();
  });
  frmUser::Default()->Load();
  frmUser::Default()->Call("AddUser");
}

// In the "Classic" scheme the pages are darker than the dialogs' grey: the
// check boxes and option buttons on them take the page's colour instead of
// showing lighter bands.
TEST_F(Renders, ClassicSchemeChecksAndOptionsTakeThePagesColour) {
  ApplyStyle(nullptr, 1);
  const auto onPage = [](forms::Form& dialog, const std::string& name) {
    EXPECT_TRUE(dialog.RenderToPng(PngPath(name + "-classic")));
    int checked = 0;
    for (const com::ControlPtr& control : dialog.Controls()) {
      if (!std::dynamic_pointer_cast<forms::CheckBox>(control) &&
          !std::dynamic_pointer_cast<forms::OptionButton>(control))
        continue;
      auto* page = dynamic_cast<forms::TabPage*>(dialog.HolderOf(*control));
      if (!page) continue;
      ++checked;
      EXPECT_EQ(std::dynamic_pointer_cast<forms::StandardControl>(control)->BackColor(), page->BackColor())
          << name << ": " << control->Name();
    }
    EXPECT_GT(checked, 0) << name;
    dialog.Unload();
  };
  OnDialog<frmUserEdit>([&](frmUserEdit& dialog) { onPage(dialog, "frmUserEdit"); });
  frmUser::Default()->Load();
  frmUser::Default()->Call("AddUser");
  OnDialog<frmDBEdit>([&](frmDBEdit& dialog) { onPage(dialog, "frmDBEdit"); });
  frmDBEdit::Default()->Init(
      test::Scalar("INSERT INTO DBList (Bez, Privat) VALUES ('Classic', false) RETURNING ID").ToLong());
  ApplyStyle(nullptr, kSystemScheme);
}

}  // namespace
}  // namespace qvadmin
