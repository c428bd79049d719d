/*
 * Shows a modal folder picker whose tree holds the home folder and the file system root, each
 * filled one level at a time as the user expands it. Each node's tag is its full path. A child
 * with an empty tag is a placeholder that only gives its parent a plus box, and FillChildren
 * replaces it with the real subfolders. NodeOf walks from the longest matching root down through
 * the tags, filling levels as it goes, which lets SelectFolder reveal any path. The path field,
 * not the tree selection, is what OK checks and stores as the result, and SHBrowseForFolder reads
 * that result after the modal Show returns.
 */
#include "forms/dialogs/FolderDialog.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "forms/Label.h"
#include "forms/MsgBox.h"
#include "forms/controls/FlatEdit.h"
#include "forms/dialogs/NewFolderPrompt.h"
#include "forms/lists/TreeView.h"
#include "runtime/Strings.h"

namespace fs = std::filesystem;

namespace forms {

namespace {

// The layout in form design text, applied by SetDesignText in the constructor; the control names
// here are the ones the event handlers and Get calls look up.
const char* kBrowseFolderDesign = R"FRM(Begin Form frmBrowseFolder
   Caption = "Browse for Folder"
   BorderStyle = 3
   StartUpPosition = 1
   ClientWidth = 5400
   ClientHeight = 5400
   Begin VB.Label lblPrompt
      WordWrap = True
      Left = 180
      Top = 120
      Width = 5040
      Height = 480
      TabIndex = 0
   End
   Begin SSActiveTreeView.SSTree treFolders
      Left = 180
      Top = 660
      Width = 5040
      Height = 3420
      TabIndex = 1
   End
   Begin VB.Label lblFolder
      Caption = "F&older:"
      Left = 180
      Top = 4290
      Width = 720
      Height = 255
      TabIndex = 2
   End
   Begin XtremeSuiteControls.FlatEdit txtFolder
      Left = 900
      Top = 4230
      Width = 4320
      Height = 315
      TabIndex = 3
   End
   Begin XtremeSuiteControls.PushButton cmdNewFolder
      Caption = "&Make New Folder"
      Left = 180
      Top = 4800
      Width = 1800
      Height = 375
      TabIndex = 4
   End
   Begin XtremeSuiteControls.PushButton cmdOK
      Caption = "OK"
      Default = True
      Left = 2700
      Top = 4800
      Width = 1200
      Height = 375
      TabIndex = 5
   End
   Begin XtremeSuiteControls.PushButton cmdCancel
      Caption = "Cancel"
      Cancel = True
      Left = 4020
      Top = 4800
      Width = 1200
      Height = 375
      TabIndex = 6
   End
End
)FRM";

// Empty when HOME is unset or empty, which makes Form_Load skip the home root and start at "/".
std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  return home && *home ? fs::path(home).lexically_normal().string() : std::string();
}

// A path without its trailing separators ("/" stays).
std::string Clean(const std::string& path) {
  // lexically_normal turns "a/./b/../c/" into "a/c/", and the loop then drops the trailing slash,
  // giving "a/c".
  std::string p = fs::path(path).lexically_normal().string();
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

}  // namespace

// The error_code overload reports failures instead of throwing, so an unreadable path counts as no
// folder.
bool IsFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

// Only copies the settings and wires events; the file system is first read in Form_Load.
FolderDialog::FolderDialog(const BROWSEINFO& info) : Form("frmBrowseFolder"), m_info(info) {
  SetDesignText(kBrowseFolderDesign);
  // Subfolders are listed only when a node is expanded, not in advance.
  OnControlEvent("treFolders", "Expand", [this](int16_t, com::Args& a) {
    if (auto node = com::AsObject<TreeNode>(a[0])) Expanded(*node);
  });
  OnControlEvent("treFolders", "NodeClick", [this](int16_t, com::Args& a) {
    // The clicked node's tag, its full path, becomes the path field's text, which is what OK and
    // MakeFolder use.
    if (auto node = com::AsObject<TreeNode>(a[0])) Get<FlatEdit>("txtFolder")->SetText(node->Tag());
  });
  OnControlEvent("cmdOK", "Click", [this](int16_t, com::Args&) { PressOK(); });
  OnControlEvent("cmdCancel", "Click", [this](int16_t, com::Args&) { PressCancel(); });
  OnControlEvent("cmdNewFolder", "Click", [this](int16_t, com::Args&) {
    // An empty answer, from Cancel or a blank name, makes no folder.
    const std::string name = AskNewFolderName(this);
    if (!name.empty()) MakeFolder(name);
  });
}

void FolderDialog::Form_Load() {
  Get<Label>("lblPrompt")->SetCaption(m_info.title);
  Control("cmdNewFolder")->SetVisible(m_info.newFolderButton);
  auto tree = Get<TreeView>("treFolders");
  // The home folder first, then the whole file system.
  const std::string home = HomeFolder();
  // The home root exists only when HOME names an existing folder; like the file system root, it
  // gets one placeholder child so it shows a plus box.
  if (IsFolder(home)) {
    auto node = tree->Add({}, tvwLast, "", fs::path(home).filename().string());
    node->SetTag(home);
    tree->Add(node->Index(), tvwChild, "", "");
  }
  auto root = tree->Add({}, tvwLast, "", "File System");
  root->SetTag("/");
  tree->Add(root->Index(), tvwChild, "", "");
  // A missing initial folder falls back to its nearest existing ancestor: "/a/b/gone" becomes
  // "/a/b" when that exists. A relative path runs out to an empty parent, which selects "/".
  std::string start = m_info.initialFolder.empty() ? home : Clean(m_info.initialFolder);
  while (!start.empty() && !IsFolder(start)) start = fs::path(start).parent_path().string();
  SelectFolder(start.empty() ? "/" : start);
}

// The user may type here, so this can name a folder the tree never showed.
std::string FolderDialog::SelectedFolder() const { return rt::Trim(Get<FlatEdit>("txtFolder")->Text()); }

// A node that still has real children once its placeholders are gone is left as it is, so
// expanding it again adds no duplicates.
void FolderDialog::FillChildren(TreeNode& node) {
  auto tree = Get<TreeView>("treFolders");
  // The placeholder that gave the node its plus box goes first.
  while (!node.Children().empty() && node.Children().front()->Tag().empty()) {
    tree->Remove(node.Children().front()->Index());
  }
  if (!node.Children().empty()) return;
  std::vector<std::string> names;
  std::error_code ec;
  // skip_permission_denied and the error_code overloads end the listing quietly at an unreadable
  // folder, keeping whatever names were gathered.
  for (fs::directory_iterator it(node.Tag(), fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code dirError;
    // Names starting with a dot are left out, and an entry whose kind cannot be read counts as no
    // folder.
    if (!name.empty() && name[0] != '.' && it->is_directory(dirError)) names.push_back(name);
  }
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return rt::StrComp(a, b, rt::CompareMethod::Text) < 0; });
  for (const auto& name : names) {
    auto child = tree->Add(node.Index(), tvwChild, "", name);
    child->SetTag((fs::path(node.Tag()) / name).string());
    // Every new child gets a placeholder, even one without subfolders; its plus box goes only once
    // it is expanded.
    tree->Add(child->Index(), tvwChild, "", "");
  }
}

void FolderDialog::Expanded(TreeNode& node) { FillChildren(node); }

// Returns the node whose tag equals the cleaned path, filling each level on the way and, with
// open, expanding it. Returns null when no root holds the path, or when a level has no child for
// the next folder (hidden or unreadable).
TreeNode* FolderDialog::NodeOf(const std::string& path, bool open) {
  auto tree = Get<TreeView>("treFolders");
  const std::string target = Clean(path);
  // The root holding the path: the home folder when it lies inside it.
  TreeNode* node = nullptr;
  for (TreeNode* root : tree->Roots()) {
    const std::string& top = root->Tag();
    // The "/" suffix stops "/home/ux" from matching a root "/home/u". For "/home/u/docs" both "/"
    // and "/home/u" hold the path, and the longer tag wins.
    const bool inside = target == top || (top == "/" ? target.rfind('/', 0) == 0 : target.rfind(top + "/", 0) == 0);
    if (inside && (!node || top.size() > node->Tag().size())) node = root;
  }
  while (node && node->Tag() != target) {
    FillChildren(*node);
    if (open && !node->Expanded()) node->SetExpanded(true);
    TreeNode* next = nullptr;
    for (TreeNode* child : node->Children()) {
      const std::string& p = child->Tag();
      if (!p.empty() && (target == p || target.rfind(p + "/", 0) == 0)) next = child;
    }
    // No matching child leaves next null, which ends the walk with null.
    node = next;
  }
  return node;
}

// The path field gets the path even when NodeOf finds no node, so a folder the tree cannot reach
// can still be chosen.
void FolderDialog::SelectFolder(const std::string& path) {
  auto tree = Get<TreeView>("treFolders");
  if (TreeNode* node = NodeOf(path, true)) tree->SetSelectedItem(node);
  Get<FlatEdit>("txtFolder")->SetText(Clean(path));
}

bool FolderDialog::MakeFolder(const std::string& name) {
  const std::string folder = (fs::path(SelectedFolder()) / name).string();
  std::error_code ec;
  // A slash in the name, an existing entry, or a failed create all give the same message and make
  // no change.
  if (name.find('/') != std::string::npos || fs::exists(folder, ec) || !fs::create_directory(folder, ec)) {
    MsgBox("The folder \"" + name + "\" could not be made in \"" + SelectedFolder() + "\".", vbExclamation,
           Caption());
    return false;
  }
  // The parent shows its new child.
  if (TreeNode* parent = NodeOf(SelectedFolder(), true)) {
    // All children go first, because FillChildren leaves a node with real children untouched and
    // the new folder would not appear.
    auto tree = Get<TreeView>("treFolders");
    while (!parent->Children().empty()) tree->Remove(parent->Children().front()->Index());
    FillChildren(*parent);
    parent->SetExpanded(true);
  }
  SelectFolder(folder);
  return true;
}

// A path field naming no existing folder keeps the dialog open; otherwise the result is stored
// cleaned.
void FolderDialog::PressOK() {
  const std::string folder = SelectedFolder();
  if (!IsFolder(folder)) {
    MsgBox("The folder \"" + folder + "\" does not exist.", vbExclamation, Caption());
    return;
  }
  m_result = Clean(folder);
  Unload();
}

void FolderDialog::PressCancel() {
  m_result.clear();
  Unload();
}

// Show is modal, so Result is read after the user has closed the dialog.
std::string SHBrowseForFolder(const BROWSEINFO& info) {
  auto dialog = std::make_shared<FolderDialog>(info);
  dialog->Show(vbModal, info.owner);
  return dialog->Result();
}

}  // namespace forms
