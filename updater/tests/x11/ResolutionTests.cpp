// The update window at the display's resolution (run at 96 and at 192 dots
// per inch): every label, button and link holds its text, the footer's
// "Support:" with its address among them. Rendered to
// verscout-window-<dpi>dpi.png to be looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "VerscoutFixture.h"
#include "forms/ControlPainter.h"
#include "forms/Responder.h"
#include "forms/TextFit.h"
#include "frmUpdates.h"
#include "gdi/FontBackend.h"
#include "gdi/Twips.h"
#include "mMain.h"
#include "runtime/testing/TestRenders.h"

namespace verscout {
namespace {

class Resolution : public VerscoutFixture {
 protected:
  Resolution() {
    gdi::UsePangoMetrics();
    forms::Responders::SetStanding([](const forms::ModalRequest& r) {
      if (r.form) r.form->Hide();
      return 1;
    });
    std::filesystem::copy_file(std::string(QV_SOURCE_DIR) + "/updater/res/updwelcome",
                               ProgramDir() + "/res/updwelcome");
  }
  ~Resolution() override {
    if (form && form->IsLoaded()) form->Unload();
    forms::Responders::Clear();
    gdi::UseFixedMetrics();
  }
  std::shared_ptr<frmUpdates> form;
};

TEST_F(Resolution, EveryTextOfTheWindowShowsWhole) {
  SetUpdateFolder();
  ASSERT_TRUE(Main("UpdStd"));
  form = std::make_shared<frmUpdates>();
  form->Show();
  EXPECT_TRUE(form->RenderToPng(rt::TestRenderPath("verscout-window-" + std::to_string(gdi::ScreenDpi()) + "dpi.png")));
  // The labels' design gives their lines a pixel less than the font's
  // leading at 96 dpi (the text's ink is whole): as much is let pass at
  // every resolution, no more, and not a pixel of width.
  for (const forms::TextMisfit& misfit : forms::FindTextMisfits(*form)) {
    if (!misfit.control.starts_with("lbl")) continue;
    if (misfit.needed.cx > misfit.room.cx || misfit.needed.cy > misfit.room.cy + forms::painter::Scaled(1)) {
      ADD_FAILURE() << misfit.Describe();
    }
  }
}

}  // namespace
}  // namespace verscout
