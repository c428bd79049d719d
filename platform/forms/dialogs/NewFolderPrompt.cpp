/*
 * Asks for a new folder's name in a small modal form whose field starts as "New Folder". OK stores
 * the trimmed text and unloads, and Cancel unloads with the result left empty. AskNewFolderName
 * returns that result once the modal Show ends, so an empty string means cancelled or blank.
 */
#include "forms/dialogs/NewFolderPrompt.h"

#include "forms/controls/FlatEdit.h"
#include "runtime/Strings.h"

namespace forms {

namespace {

const char* kNewFolderDesign = R"FRM(Begin Form frmNewFolder
   Caption = "Make New Folder"
   BorderStyle = 3
   StartUpPosition = 1
   ClientWidth = 4200
   ClientHeight = 1500
   Begin VB.Label lblName
      Caption = "&Name of the new folder:"
      Left = 180
      Top = 180
      Width = 3840
      Height = 255
      TabIndex = 0
   End
   Begin XtremeSuiteControls.FlatEdit txtName
      Text = "New Folder"
      Left = 180
      Top = 480
      Width = 3840
      Height = 315
      TabIndex = 1
   End
   Begin XtremeSuiteControls.PushButton cmdOK
      Caption = "OK"
      Default = True
      Left = 1500
      Top = 960
      Width = 1200
      Height = 375
      TabIndex = 2
   End
   Begin XtremeSuiteControls.PushButton cmdCancel
      Caption = "Cancel"
      Cancel = True
      Left = 2820
      Top = 960
      Width = 1200
      Height = 375
      TabIndex = 3
   End
End
)FRM";

}  // namespace

NewFolderPrompt::NewFolderPrompt() : Form("frmNewFolder") {
  SetDesignText(kNewFolderDesign);
  // The raw field text is passed on and trimmed in Answer.
  OnControlEvent("cmdOK", "Click", [this](int16_t, com::Args&) { Answer(Get<FlatEdit>("txtName")->Text()); });
  OnControlEvent("cmdCancel", "Click", [this](int16_t, com::Args&) { Unload(); });
}

// Spaces-only input trims to empty, which callers treat the same as Cancel.
void NewFolderPrompt::Answer(const std::string& name) {
  m_result = rt::Trim(name);
  Unload();
}

// Show is modal, so the result is read only after the prompt has closed.
std::string AskNewFolderName(Form* owner) {
  auto prompt = std::make_shared<NewFolderPrompt>();
  prompt->Show(vbModal, owner);
  return prompt->Result();
}

}  // namespace forms
