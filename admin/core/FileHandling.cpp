/*
 * Answers whether folders and files exist, makes and deletes folders, writes text files and finds
 * the program's sibling executables. The std::filesystem tests use their error_code overloads, so
 * a path that can't be inspected counts as absent instead of throwing. Folder creation and file
 * saving go through the shell helpers and are then checked or judged by their result. Deletion
 * either moves the folder into the desktop's trash, with a matching .trashinfo record, or removes
 * it recursively.
 */
#include "core/FileHandling.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "forms/App.h"
#include "runtime/Strings.h"
#include "shell/FolderSharing.h"
#include "shell/ProgramNames.h"
#include "shell/StagedFile.h"

namespace qvadmin {

namespace fs = std::filesystem;

bool FolderExists(const std::string& path) {
  std::error_code error;
  return !path.empty() && fs::is_directory(path, error);
}

bool FileExists(const std::string& path) {
  std::error_code error;
  return !path.empty() && fs::is_regular_file(path, error);
}

bool MakePath(const std::string& path) {
  if (path.empty()) return false;
  shell::MakeFolders(path);
  return FolderExists(path);
}

namespace {

// The desktop's trash: the folder of the files and the folder of their
// descriptions.
fs::path TrashFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // XDG_DATA_HOME is used only when it is set and non-empty; otherwise HOME/.local/share/Trash, or
  // /tmp when HOME is unset.
  if (data && *data) return fs::path(data) / "Trash";
  return fs::path(home ? home : "/tmp") / ".local/share/Trash";
}

bool MoveToTrash(const fs::path& folder) {
  const fs::path trash = TrashFolder();
  std::error_code error;
  fs::create_directories(trash / "files", error);
  fs::create_directories(trash / "info", error);
  std::string name = folder.filename().string();
  // Avoids overwriting an earlier trashed item: "Reports" taken gives "Reports.2", then
  // "Reports.3".
  for (int n = 2; fs::exists(trash / "files" / name, error); ++n) {
    name = folder.filename().string() + "." + std::to_string(n);
  }
  char when[32] = {};
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%S", &local);
  // The record holds the absolute original path and the local deletion time.
  std::ofstream info(trash / "info" / (name + ".trashinfo"));
  info << "[Trash Info]\nPath=" << fs::absolute(folder, error).string() << "\nDeletionDate=" << when << "\n";
  info.close();
  // Each error_code call resets `error`, so the result reflects this rename alone.
  fs::rename(folder, trash / "files" / name, error);
  return !error;
}

}  // namespace

bool ShellDelete(const std::string& path, bool toRecycleBin) {
  if (!FolderExists(path)) return false;
  fs::path folder(path);
  // "/data/old/" has an empty filename; its parent_path "/data/old" names the folder itself.
  if (!folder.has_filename()) folder = folder.parent_path();
  if (toRecycleBin) return MoveToTrash(folder);
  std::error_code error;
  fs::remove_all(folder, error);
  return !error && !FolderExists(path);
}

bool WriteTextFile(const std::string& path, const std::string& text) {
  if (path.empty()) return false;
  return shell::SaveFile(path, rt::ToAnsi(text)) == 0;
}

std::string FolderOfPath(const std::string& path) {
  const size_t last = path.find_last_of("/\\");
  // "a/b\\c.txt" gives "a/b\\".
  return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

std::string ProgramFilePath(const std::string& windowsName) {
  return (fs::path(forms::App().Path) / shell::ProgramFileName(windowsName)).string();
}

}  // namespace qvadmin
