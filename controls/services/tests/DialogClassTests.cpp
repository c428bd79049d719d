// The library's dialog classes: the chosen folder or file, "" when the
// user cancelled, error 18 instead when CancelError is set.
#include <gtest/gtest.h>

#include <filesystem>

#include "forms/Form.h"
#include "forms/dialogs/DialogAnswers.h"
#include "gdi/FontBackend.h"
#include "runtime/ErrorNumberOf.h"
#include "runtime/testing/TemporaryFolder.h"
#include "services/BrowseFolderDLG.h"
#include "services/OpenSaveDLG.h"

namespace fs = std::filesystem;

namespace kvctl2 {
namespace {

// Each test gets a fresh temporary folder with a "res" subfolder inside it.
class DialogClasses : public ::testing::Test {
 protected:
  // Metrics that do not depend on the installed fonts, while the test runs.
  gdi::ScopedFixedMetrics fixedMetrics;

  void SetUp() override {
    folder = made.Folder();
    fs::create_directories(folder / "res");
  }
  void TearDown() override { forms::Responders::Clear(); }
  const rt::TemporaryFolder made{"qv-dlg-"};
  fs::path folder;
};

TEST_F(DialogClasses, BrowseFolderReturnsTheChoiceOrNothing) {
  BrowseFolderDLG dialog;
  // The pushed responder supplies the user's answer to the dialog that the following call opens.
  forms::Responders::Push(forms::ChooseFolder((folder / "res").string()));
  EXPECT_EQ(dialog.BrowseFolder("Please select the directory:", folder.string()), (folder / "res").string());
  forms::Responders::Push(forms::CancelFileDialog());
  EXPECT_EQ(dialog.BrowseFolder("Please select the directory:", folder.string()), "");
  dialog.SetCancelError(true);
  forms::Responders::Push(forms::CancelFileDialog());
  // With CancelError set, a cancel raises errDialogCancelled instead of returning "".
  EXPECT_EQ(rt::ErrorNumberOf([&] { dialog.BrowseFolder("", folder.string()); }), errDialogCancelled);
}

TEST_F(DialogClasses, ShowSaveReturnsThePathOrNothing) {
  OpenSaveDLG dialog;
  dialog.DialogTitle = "Save Client Configuration File";
  dialog.Filter = "*.cfg";
  dialog.FileName = "QVClient.cfg";
  dialog.InitDir = folder.string();
  forms::Responders::Push(forms::SaveFileAs("QVClient.cfg"));
  // The answer names only the file; the result is joined with InitDir, and FileName is rewritten
  // to the full path.
  EXPECT_EQ(dialog.ShowSave(), (folder / "QVClient.cfg").string());
  EXPECT_EQ(dialog.FileName, (folder / "QVClient.cfg").string());
  forms::Responders::Push(forms::CancelFileDialog());
  EXPECT_EQ(dialog.ShowSave(), "");
  // OpenSaveDLG exposes CancelError as a field, whereas BrowseFolderDLG uses SetCancelError.
  dialog.CancelError = true;
  forms::Responders::Push(forms::CancelFileDialog());
  EXPECT_EQ(rt::ErrorNumberOf([&] { dialog.ShowSave(); }), errDialogCancelled);
}

}  // namespace
}  // namespace kvctl2
