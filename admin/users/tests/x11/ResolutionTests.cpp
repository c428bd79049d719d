// The import of Windows users at the display's resolution (run at 96 and
// at 192 dots per inch): every label holds its text, "Domain / Workgroup:"
// among them, and the progress line of a running import. Rendered to
// frmAddWinUsr-<dpi>dpi.png and frmAddWinUsr-importing-<dpi>dpi.png to be
// looked at.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "UsersTestSupport.h"
#include "forms/Label.h"
#include "forms/TextFit.h"
#include "forms/controls/ComboBox.h"
#include "gdi/FontBackend.h"
#include "gdi/Twips.h"
#include "users/AccountDirectory.h"
#include "users/frmAddWinUsr.h"

namespace qvadmin {
namespace {

class Resolution : public test::UsersTest {
 protected:
  void SetUp() override {
    gdi::UsePangoMetrics();
    test::UsersTest::SetUp();
  }
};

TEST_F(Resolution, TheImportOfWindowsUsersHoldsItsLabels) {
  QV_REQUIRE_SERVER();
  SetAccountDirectory(std::make_shared<test::FixtureDirectory>());
  auto import = frmAddWinUsr::Default();
  import->Load();
  import->Get<forms::ComboBox>("cboDomains")->SetListIndex(1);
  EXPECT_TRUE(import->RenderToPng(test::PngPath("frmAddWinUsr-" + std::to_string(gdi::ScreenDpi()) + "dpi")));
  for (const forms::TextMisfit& misfit : forms::FindTextMisfits(*import)) {
    if (misfit.control.starts_with("lbl")) ADD_FAILURE() << misfit.Describe();
  }
  // The progress line of an import of five-digit counts, as it runs.
  import->Get<forms::Label>("lblProgress")->SetCaption("Importing users: 20,000 of 20,004");
  import->Control("lblProgress")->SetVisible(true);
  import->Control("prgImport")->SetVisible(true);
  import->Control("prgImport")->Call("Reset");
  import->Control("prgImport")->Call("UpdateTo", {rt::Variant(int32_t{95})});
  EXPECT_TRUE(import->RenderToPng(test::PngPath("frmAddWinUsr-importing-" + std::to_string(gdi::ScreenDpi()) + "dpi")));
  for (const forms::TextMisfit& misfit : forms::FindTextMisfits(*import)) {
    if (misfit.control == "lblProgress") ADD_FAILURE() << misfit.Describe();
  }
  import->Unload();
  SetAccountDirectory(nullptr);
}

}  // namespace
}  // namespace qvadmin
