/*
 * Shows a modal Save As form that browses one folder at a time, listing its subfolders and the
 * files that match the chosen type's patterns. The constructor parses the filter into types.
 * Form_Load picks the start folder and calls OpenFolder, which rebuilds the folder chain and calls
 * Refill to rebuild the list; m_folder is the state every handler works from. PressSave resolves
 * the typed name, adds the default extension and asks before overwriting. Only then does it write
 * lpstrFile and nFilterIndex into m_ofn and set the flag that GetSaveFileNameA reports.
 */
#include "forms/dialogs/SaveFileDialog.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "forms/MsgBox.h"
#include "forms/controls/ComboBox.h"
#include "forms/controls/FlatEdit.h"
#include "forms/dialogs/DialogIcons.h"
#include "forms/dialogs/FolderDialog.h"
#include "forms/lists/ReportControl.h"
#include "runtime/Date.h"
#include "runtime/Strings.h"

namespace fs = std::filesystem;

namespace forms {

namespace {

const char* kSaveFileDesign = R"FRM(Begin Form frmSaveFile
   Caption = "Save As"
   BorderStyle = 3
   StartUpPosition = 1
   ClientWidth = 7200
   ClientHeight = 4740
   Begin VB.Label lblSaveIn
      Caption = "Save &in:"
      Left = 180
      Top = 195
      Width = 900
      Height = 255
      TabIndex = 0
   End
   Begin XtremeSuiteControls.ComboBox cboFolder
      Style = 2
      Left = 1140
      Top = 150
      Width = 4500
      Height = 315
      TabIndex = 1
   End
   Begin XtremeSuiteControls.PushButton cmdUp
      Caption = "&Up One Level"
      Left = 5760
      Top = 135
      Width = 1260
      Height = 345
      TabIndex = 2
   End
   Begin XtremeReportControl.ReportControl rctFiles
      Left = 180
      Top = 600
      Width = 6840
      Height = 2940
      TabIndex = 3
   End
   Begin VB.Label lblFileName
      Caption = "File &name:"
      Left = 180
      Top = 3750
      Width = 1140
      Height = 255
      TabIndex = 4
   End
   Begin XtremeSuiteControls.FlatEdit txtFileName
      Left = 1380
      Top = 3690
      Width = 4380
      Height = 315
      TabIndex = 5
   End
   Begin VB.Label lblType
      Caption = "Save as &type:"
      Left = 180
      Top = 4230
      Width = 1140
      Height = 255
      TabIndex = 6
   End
   Begin XtremeSuiteControls.ComboBox cboType
      Style = 2
      Left = 1380
      Top = 4170
      Width = 4380
      Height = 315
      TabIndex = 7
   End
   Begin XtremeSuiteControls.PushButton cmdSave
      Caption = "&Save"
      Default = True
      Left = 5880
      Top = 3660
      Width = 1140
      Height = 375
      TabIndex = 8
   End
   Begin XtremeSuiteControls.PushButton cmdCancel
      Caption = "Cancel"
      Cancel = True
      Left = 5880
      Top = 4140
      Width = 1140
      Height = 375
      TabIndex = 9
   End
End
)FRM";

// These keys are also how ListedNames and ListClicked tell folder rows from file rows.
constexpr int32_t kFolderIcon = 1;
constexpr int32_t kFileIcon = 2;

// Whether a name matches a pattern of "*" and "?", without regard to case.
bool Matches(std::string_view name, std::string_view pattern) {
  const std::string n = rt::LCase(name);
  const std::string p = rt::LCase(pattern);
  // Both strings are lowercased first. star remembers the last '*' and mark how much of the name
  // it has absorbed; on a mismatch the star takes one more character. Example: with "report.txt"
  // and "*.txt", mark grows until i reaches the '.' at 6, then ".txt" matches to the end.
  size_t i = 0, j = 0, star = std::string::npos, mark = 0;
  while (i < n.size()) {
    if (j < p.size() && (p[j] == '?' || p[j] == n[i])) {
      ++i;
      ++j;
    } else if (j < p.size() && p[j] == '*') {
      star = j++;
      mark = i;
    } else if (star != std::string::npos) {
      j = star + 1;
      i = ++mark;
    } else {
      return false;
    }
  }
  while (j < p.size() && p[j] == '*') ++j;
  // Trailing stars match nothing, so "a*" matches "a".
  return j == p.size();
}

// Rounds up to whole kilobytes of 1024: 1024 bytes give "1 KB" and 1025 give "2 KB".
std::string SizeText(uintmax_t bytes) {
  if (bytes < 1024) return std::to_string(bytes) + " bytes";
  return std::to_string((bytes + 1023) / 1024) + " KB";
}

}  // namespace

SaveFileDialog::SaveFileDialog(OPENFILENAME& ofn) : Form("frmSaveFile"), m_ofn(ofn) {
  SetDesignText(kSaveFileDesign);
  // File types from the filter: pairs of description and pattern, or
  // patterns alone.
  const auto parts = rt::Split(ofn.lpstrFilter, "|");
  // An even count of at least two is read as pairs: "Text|*.txt;*.log|All|*" gives two types, the
  // first with patterns "*.txt" and "*.log". Any other count makes each part its own type,
  // described by its pattern.
  const bool pairs = parts.size() >= 2 && parts.size() % 2 == 0;
  for (size_t i = 0; i < parts.size(); i += pairs ? 2 : 1) {
    // An empty description drops its type, together with its pattern when the parts are pairs.
    if (parts[i].empty()) continue;
    const std::string pattern = pairs ? parts[i + 1] : parts[i];
    m_types.push_back(FileType{parts[i], rt::Split(pattern, ";")});
  }
  // With no usable type, one matching every name keeps m_types[0] valid for Refill.
  if (m_types.empty()) m_types.push_back(FileType{"All Files (*.*)", {"*"}});
  OnControlEvent("cboFolder", "Click", [this](int16_t, com::Args&) {
    // Choosing a folder above the shown one opens it.
    if (const std::string chosen = Get<ComboBox>("cboFolder")->Text(); !chosen.empty() && chosen != m_folder) {
      OpenFolder(chosen);
    }
  });
  OnControlEvent("cboType", "Click", [this](int16_t, com::Args&) { Refill(); });
  OnControlEvent("cmdUp", "Click", [this](int16_t, com::Args&) {
    // The parent of "/" is "/", so Up at the root reopens the root.
    OpenFolder(fs::path(m_folder).parent_path().string());
  });
  // A selection only copies a file's name; a double click opens a folder or saves a file.
  OnControlEvent("rctFiles", "SelectionChanged", [this](int16_t, com::Args&) { ListClicked(false); });
  OnControlEvent("rctFiles", "RowDblClick", [this](int16_t, com::Args&) { ListClicked(true); });
  OnControlEvent("cmdSave", "Click", [this](int16_t, com::Args&) { PressSave(); });
  OnControlEvent("cmdCancel", "Click", [this](int16_t, com::Args&) { PressCancel(); });
}

void SaveFileDialog::Form_Load() {
  if (!m_ofn.lpstrTitle.empty()) SetCaption(m_ofn.lpstrTitle);
  auto list = Get<ReportControl>("rctFiles");
  list->Icons().Add(kFolderIcon, FolderIcon());
  list->Icons().Add(kFileIcon, DocumentIcon());
  list->AddColumn(0, "Name", 300, true);
  list->AddColumn(1, "Size", 80, false);
  list->AddColumn(2, "Modified", 110, false);
  list->SetMultipleSelection(false);
  list->SetNoItemsText("This folder is empty.");
  auto types = Get<ComboBox>("cboType");
  for (const auto& type : m_types) types->AddItem(type.description);
  // nFilterIndex counts from 1. It is clamped, so 0 picks the first type and an index past the
  // list picks the last.
  types->SetListIndex(std::clamp<int32_t>(m_ofn.nFilterIndex - 1, 0, static_cast<int32_t>(m_types.size()) - 1));
  // The folder: the initial one, else the proposed file's, else home.
  const fs::path proposed(m_ofn.lpstrFile);
  std::string folder = m_ofn.lpstrInitialDir;
  // Each fallback runs only when the previous choice is no existing folder; the proposed file's
  // folder is used only for an absolute path.
  if (!IsFolder(folder) && proposed.is_absolute()) folder = proposed.parent_path().string();
  if (!IsFolder(folder) && std::getenv("HOME")) folder = std::getenv("HOME");
  if (!IsFolder(folder)) folder = "/";
  // Only the file name part goes in the field; its folder was used above.
  Get<FlatEdit>("txtFileName")->SetText(proposed.filename().string());
  OpenFolder(folder);
  // The user starts at the file name, selected whole.
  SetFocusTo(*Get<FlatEdit>("txtFileName"));
}

// A folder that does not exist is ignored, leaving the dialog as it was.
void SaveFileDialog::OpenFolder(const std::string& folder) {
  if (!IsFolder(folder)) return;
  std::string clean = fs::path(folder).lexically_normal().string();
  while (clean.size() > 1 && clean.back() == '/') clean.pop_back();
  m_folder = clean;
  // The folder and the folders above it, to go back to.
  auto chain = Get<ComboBox>("cboFolder");
  chain->Clear();
  std::vector<std::string> folders;
  // Built root first: "/a/b" gives "/", "/a", "/a/b". The loop stops when parent_path returns the
  // path itself.
  for (fs::path p(m_folder);; p = p.parent_path()) {
    folders.insert(folders.begin(), p.string());
    if (p == p.parent_path()) break;
  }
  for (const auto& f : folders) chain->AddItem(f);
  // The last entry is the open folder itself.
  chain->SetListIndex(chain->ListCount() - 1);
  Refill();
}

// Folders are listed whatever the type, and files only when one of the chosen type's patterns
// matches; names starting with a dot are left out.
void SaveFileDialog::Refill() {
  auto list = Get<ReportControl>("rctFiles");
  list->DeleteAllRecords();
  std::vector<fs::directory_entry> folders, files;
  // A ListIndex of -1, with nothing chosen, is read as the first type.
  const int32_t typeIndex = std::max(0, Get<ComboBox>("cboType")->ListIndex());
  const auto& patterns = m_types[static_cast<size_t>(typeIndex)].patterns;
  std::error_code ec;
  // An unreadable folder ends the listing with what was found, without throwing.
  for (fs::directory_iterator it(m_folder, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    std::error_code kindError;
    if (it->is_directory(kindError)) {
      folders.push_back(*it);
    } else if (std::any_of(patterns.begin(), patterns.end(), [&](const auto& p) { return Matches(name, p); })) {
      files.push_back(*it);
    }
  }
  auto byName = [](const fs::directory_entry& a, const fs::directory_entry& b) {
    return rt::StrComp(a.path().filename().string(), b.path().filename().string(), rt::CompareMethod::Text) < 0;
  };
  std::sort(folders.begin(), folders.end(), byName);
  std::sort(files.begin(), files.end(), byName);
  // Folders come before files, with blank size and date cells so every row fills the three
  // columns.
  for (const auto& folder : folders) {
    auto record = list->AddRecord();
    record->AddItem(folder.path().filename().string()).SetIcon(kFolderIcon);
    record->AddItem("");
    record->AddItem("");
  }
  for (const auto& file : files) {
    auto record = list->AddRecord();
    record->AddItem(file.path().filename().string()).SetIcon(kFileIcon);
    std::error_code sizeError;
    record->AddItem(SizeText(file.file_size(sizeError)));
    std::error_code timeError;
    const auto written = file.last_write_time(timeError);
    // Seconds since 1970, divided by 86400, give fractional days: 43200 s lands on day 25569.5,
    // noon on the first day of 1970.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::file_clock::to_sys(written).time_since_epoch());
    // The day number counts from 30 December 1899, 25569 days before 1970.
    record->AddItem(rt::DateValue{25569.0 + static_cast<double>(seconds.count()) / 86400.0});
  }
  // Records added above appear in the list only after Populate.
  list->Populate();
}

// Row captions in list order, each folder with a trailing "/"; the icon key tells folders from
// files.
std::vector<std::string> SaveFileDialog::ListedNames() const {
  auto list = Get<ReportControl>("rctFiles");
  std::vector<std::string> names;
  for (int32_t row = 0; row < list->RowCount(); ++row) {
    const auto& item = list->RowRecord(row)->Item(0);
    names.push_back(item.Caption() + (item.Icon() == kFolderIcon ? "/" : ""));
  }
  return names;
}

// A folder row opens only on a double click. A file row puts its name in the field, and a double
// click also saves at once.
void SaveFileDialog::ListClicked(bool open) {
  auto list = Get<ReportControl>("rctFiles");
  if (list->SelectedRows().empty()) return;
  const auto& item = list->RowRecord(list->SelectedRows().front())->Item(0);
  const std::string path = (fs::path(m_folder) / item.Caption()).string();
  if (item.Icon() == kFolderIcon) {
    if (open) OpenFolder(path);
    return;
  }
  SetFileName(item.Caption());
  if (open) PressSave();
}

void SaveFileDialog::SetFileName(const std::string& name) { Get<FlatEdit>("txtFileName")->SetText(name); }

void SaveFileDialog::SetFileType(int32_t index) { Get<ComboBox>("cboType")->SetListIndex(index); }

void SaveFileDialog::PressSave() {
  const std::string name = rt::Trim(Get<FlatEdit>("txtFileName")->Text());
  if (name.empty()) return;
  // An absolute name is used as it is, and any other name is joined to m_folder.
  fs::path path = fs::path(name).is_absolute() ? fs::path(name) : fs::path(m_folder) / name;
  // A name that is a folder opens it and clears the field instead of saving.
  if (IsFolder(path.string())) {
    OpenFolder(path.string());
    SetFileName("");
    return;
  }
  // The default extension is added only when the name has none: "report" with "txt" becomes
  // "report.txt", and "report.doc" stays as it is.
  if (!path.has_extension() && !m_ofn.lpstrDefExt.empty()) path += "." + m_ofn.lpstrDefExt;
  // Checked because the typed name may contain folders of its own.
  if (!IsFolder(path.parent_path().string())) {
    MsgBox("The folder \"" + path.parent_path().string() + "\" does not exist.", vbExclamation, Caption());
    return;
  }
  std::error_code ec;
  // Without OFN_OVERWRITEPROMPT an existing file is replaced silently; answering No keeps the
  // dialog open.
  if ((m_ofn.Flags & OFN_OVERWRITEPROMPT) && fs::exists(path, ec)) {
    if (MsgBox(path.filename().string() + " already exists.\r\nDo you want to replace it?", vbYesNo + vbExclamation,
               Caption()) != vbYes) {
      return;
    }
  }
  // m_ofn is written only after every check has passed; a cancelled dialog leaves it untouched.
  m_ofn.lpstrFile = path.string();
  // Turned back into the 1-based index that Form_Load read.
  m_ofn.nFilterIndex = std::max(0, Get<ComboBox>("cboType")->ListIndex()) + 1;
  m_saved = true;
  Unload();
}

void SaveFileDialog::PressCancel() {
  m_saved = false;
  Unload();
}

// TRUE only when PressSave got as far as storing the path.
win::BOOL GetSaveFileNameA(OPENFILENAME& ofn) {
  auto dialog = std::make_shared<SaveFileDialog>(ofn);
  dialog->Show(vbModal, ofn.owner);
  return dialog->Saved() ? win::TRUE : win::FALSE;
}

}  // namespace forms
