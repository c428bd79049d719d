// The configuration view's check of the document archive: each Memo
// database keeps its documents in the archive's sub-folder named by its
// number with five digits; a folder whose database no longer exists is
// old and can be removed. The removal acts on what the administrator saw:
// the folders of the list, in the archive folder where they were found,
// each only while it is still the folder that was found (not moved,
// replaced or made a link since) and its database still does not exist.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/FileHandling.h"
#include "core/SessionState.h"
#include "core/ShowMsgEx.h"
#include "forms/Constants.h"
#include "forms/lists/ReportControl.h"
#include "main/frmKonfig.h"
#include "runtime/Error.h"
#include "runtime/SystemReason.h"

namespace qvadmin {

namespace {

namespace fs = std::filesystem;

constexpr const char* kActive = "Active";
constexpr const char* kOld = "*Old*";
constexpr const char* kTitle = "Orphaned archive folders";
constexpr int32_t kPanelHeight = 1500;
constexpr int32_t kPanelHeightWithList = 3000;
constexpr int32_t kPathNotFound = 76;

// A Memo database's folder: five digits.
bool IsDatabaseFolder(const std::string& name) {
  return name.size() == 5 && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string FolderName(int32_t id) {
  char name[16];
  std::snprintf(name, sizeof name, "%05d", id);
  return name;
}

// The folder names of the Memo databases that exist.
std::set<std::string> DatabaseFolders() {
  std::set<std::string> names;
  for (ado::Recordset rs = MainConnection().Execute("SELECT ID FROM dbo.DBList"); !rs.Eof(); rs.MoveNext()) {
    names.insert(FolderName(rs.Fields(0).Value().ToLong()));
  }
  return names;
}

// The archive's database folders in order of their names.
std::vector<std::string> ArchiveFolders(const std::string& root) {
  std::vector<std::string> names;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(root, error)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_directory(error) && !entry.is_symlink(error) && IsDatabaseFolder(name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

void frmKonfig::ForgetArchiveList() {
  m_listedArchive.reset();
  rt::ResumeNext([this] { Get<forms::ReportControl>("rctWaise")->DeleteAllRecords(); });
  rt::Err().Clear();
  ShowArchiveList(false);
}

void frmKonfig::ShowArchiveList(bool show) {
  Control("hovCheckWaiseOrdner")->SetVisible(!show);
  Control("rctWaise")->SetVisible(show);
  Control("cmdWaiseKill")->SetVisible(show);
  Control("pnlInf", 4)->SetHeight(show ? kPanelHeightWithList : kPanelHeight);
}

void frmKonfig::CheckArchiveFolders() {
  if (ArchivePath.empty() || !FolderExists(ArchivePath)) {
    ShowMsgEx(
        "No document archive is configured, or its folder does not exist.\r\r"
        "Enter the local archive path and save the configuration first.",
        forms::vbInformation, kTitle);
    return;
  }
  rt::OnErrorGoTo(
      [this] {
        SetHourglass(true);
        ForgetArchiveList();
        const std::set<std::string> databases = DatabaseFolders();
        const std::optional<shell::FolderIdentity> rootId = shell::IdentifyFolder(ArchivePath, true);
        if (!rootId)
          rt::Raise(kPathNotFound, "CheckArchiveFolders", "The archive folder " + ArchivePath + " was not found.");
        ListedArchive listed{ArchivePath, *rootId, {}};
        auto list = Get<forms::ReportControl>("rctWaise");
        int32_t old = 0;
        for (const std::string& name : ArchiveFolders(ArchivePath)) {
          const std::optional<shell::FolderIdentity> id =
              shell::IdentifyFolder((fs::path(ArchivePath) / name).string(), false);
          if (!id) continue;
          listed.folders[name] = *id;
          auto record = list->AddRecord();
          record->AddItem(name);
          const bool active = databases.count(name) > 0;
          record->AddItem(active ? kActive : kOld);
          old += active ? 0 : 1;
        }
        list->Populate();
        m_listedArchive = std::move(listed);
        ShowArchiveList(true);
        Control("cmdWaiseKill")->SetEnabled(old > 0);
        SetHourglass(false);
      },
      [](const rt::Error& error) {
        SetHourglass(false);
        ShowMsgEx("The archive folders could not be checked.\r\r" + error.Description(), forms::vbExclamation, kTitle);
      });
}

void frmKonfig::RemoveOldArchiveFolders() {
  // The list belongs to the archive folder where it was found: when the
  // session's archive is another one now, it is out of date.
  if (!m_listedArchive) return;
  if (m_listedArchive->root != ArchivePath) {
    ForgetArchiveList();
    ShowMsgEx(
        "The archive path has changed since the archive folders were checked: nothing was removed.\r\r"
        "Please check the archive folders again.",
        forms::vbExclamation, kTitle);
    return;
  }
  const ListedArchive listed = *m_listedArchive;
  auto list = Get<forms::ReportControl>("rctWaise");
  std::vector<std::string> old;
  for (int32_t i = 0; i < list->RecordCount(); ++i) {
    const std::string name = list->Record(i)->Item(0).Value().ToString();
    if (list->Record(i)->Item(1).Value().ToString() == kOld && listed.folders.count(name) > 0) old.push_back(name);
  }
  if (old.empty()) return;
  const std::string count = std::to_string(old.size());
  if (ShowMsgEx("Remove " + count + (old.size() == 1 ? " archive folder" : " archive folders") + " of\r" + listed.root +
                    "\rwhose Memo database no longer exists?\r\rThe documents in " + (old.size() == 1 ? "it" : "them") +
                    " are deleted.",
                forms::vbYesNo | forms::vbQuestion | 256, kDeleteConfirmationTitle) != forms::vbYes) {
    return;
  }
  std::vector<std::string> failed;
  std::vector<std::string> changed;
  rt::OnErrorGoTo(
      [&] {
        SetHourglass(true);
        // Asked again now: a database made meanwhile keeps its folder.
        const std::set<std::string> databases = DatabaseFolders();
        for (const std::string& name : old) {
          if (databases.count(name) > 0 || !IsDatabaseFolder(name)) continue;
          int error = 0;
          switch (shell::RemoveIdentifiedFolder(listed.root, listed.rootId, name, listed.folders.at(name), error)) {
            case shell::FolderRemoval::Removed:
              break;
            case shell::FolderRemoval::Changed:
              changed.push_back(name);
              break;
            case shell::FolderRemoval::Failed:
              failed.push_back(name + " (" + rt::SystemReason(error, true) + ")");
              break;
          }
        }
        SetHourglass(false);
      },
      [](const rt::Error&) { SetHourglass(false); });
  auto lines = [](const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += "\r    " + name;
    return text;
  };
  if (!changed.empty()) {
    ShowMsgEx(
        "These archive folders were left as they are: since the check they were moved, replaced or made a "
        "link, or the archive folder itself was:" +
            lines(changed) + "\r\rPlease check the archive folders again.",
        forms::vbExclamation, kTitle);
  }
  if (!failed.empty()) {
    ShowMsgEx(
        "These archive folders could not be removed:" + lines(failed) + "\r\rPlease check your writing permissions.",
        forms::vbExclamation, kTitle);
  }
  CheckArchiveFolders();
}

}  // namespace qvadmin
