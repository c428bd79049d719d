// Removing a folder as it was found: what stands under its name since then
// (another folder, a link) is left alone, and links inside are removed,
// never followed.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/FolderRemoval.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

// Each test gets its own mkdtemp folder holding an empty "archive" and a file under
// "elsewhere/kept" that must survive every removal.
class FolderRemovalTest : public ::testing::Test {
 protected:
  FolderRemovalTest() {
    // mkdtemp rewrites the XXXXXX in place, so the pattern is copied into a writable,
    // NUL-terminated buffer; if creation fails, the constructor throws and the test fails.
    std::string pattern = (fs::temp_directory_path() / "qvremoval-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) throw std::runtime_error("cannot make a temporary folder");
    root = name.data();
    fs::create_directories(root / "archive");
    fs::create_directories(root / "elsewhere/kept");
    std::ofstream(root / "elsewhere/kept/document.pdf") << "not to be deleted";
  }
  // The error_code overload keeps cleanup from throwing out of the destructor.
  ~FolderRemovalTest() override {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  fs::path Archive() const { return root / "archive"; }
  // A folder of documents in the archive, with a sub-folder.
  fs::path Documents(const std::string& name) const {
    const fs::path folder = Archive() / name;
    fs::create_directories(folder / "attachments");
    std::ofstream(folder / "memo.rtf") << "memo";
    std::ofstream(folder / "attachments/scan.png") << "scan";
    return folder;
  }
  // Links made by the tests point at this file or its folder, so its presence shows that no
  // removal went through them.
  bool ElsewhereKept() const { return fs::exists(root / "elsewhere/kept/document.pdf"); }

  fs::path root;
};

TEST_F(FolderRemovalTest, RemovesTheFolderFoundWithEverythingInItAndFollowsNoLinkInside) {
  const fs::path folder = Documents("00042");
  // One link to a folder, deeper down, and one to a file, directly inside: both must vanish as
  // links without touching their targets.
  fs::create_directory_symlink(root / "elsewhere/kept", folder / "attachments/linked-folder");
  fs::create_symlink(root / "elsewhere/kept/document.pdf", folder / "linked-file");
  // The parent and the folder are both identified before the removal, which is then given the
  // parent's path, the parent's identity, the name and the folder's identity.
  const auto archiveId = IdentifyFolder(Archive().string(), true);
  const auto id = IdentifyFolder(folder.string(), false);
  ASSERT_TRUE(archiveId && id);
  int error = -1;
  EXPECT_EQ(RemoveIdentifiedFolder(Archive().string(), *archiveId, "00042", *id, error), FolderRemoval::Removed);
  EXPECT_EQ(error, 0);
  // symlink_status makes a link left at the name count as existing too, not only a folder.
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder)));
  EXPECT_TRUE(ElsewhereKept());
}

// Each change since the folder was found leaves everything as it is.
TEST_F(FolderRemovalTest, WhatChangedSinceTheFolderWasFoundIsLeftAlone) {
  // A case pairs a change made between identifying and removing with the parent folder the removal
  // is asked to look in.
  struct Case {
    const char* what;
    std::function<void(const fs::path& folder)> change;
    const char* parent;  // the parent the removal is asked for
  };
  const Case cases[] = {
      {"made a link to another folder",
       [&](const fs::path& folder) {
         fs::rename(folder, root / "moved");
         fs::create_directory_symlink(root / "elsewhere/kept", folder);
       },
       "archive"},
      {"replaced by another folder of the name",
       [&](const fs::path& folder) {
         fs::rename(folder, root / "moved");
         fs::create_directory(folder);
         std::ofstream(folder / "new.rtf") << "new";
       },
       "archive"},
      {"gone", [&](const fs::path& folder) { fs::rename(folder, root / "moved"); }, "archive"},
      {"another archive folder asked for, with a folder of that name",
       [&](const fs::path&) { fs::create_directories(root / "elsewhere/00042"); }, "elsewhere"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Whatever a case left behind (the moved folder, its replacement, a folder under elsewhere) is
    // cleared, so each case starts from the same tree.
    fs::remove_all(Archive() / "00042");
    fs::remove_all(root / "moved");
    fs::remove_all(root / "elsewhere/00042");
    const fs::path folder = Documents("00042");
    const auto archiveId = IdentifyFolder(Archive().string(), true);
    const auto id = IdentifyFolder(folder.string(), false);
    ASSERT_TRUE(archiveId && id);
    // The change comes after both identities were taken, so the removal works from identities that
    // no longer match the tree.
    c.change(folder);
    int error = -1;
    EXPECT_EQ(RemoveIdentifiedFolder((root / c.parent).string(), *archiveId, "00042", *id, error),
              FolderRemoval::Changed);
    EXPECT_TRUE(ElsewhereKept());
    // Where the original was moved aside, its memo must still be there, so the moved folder was
    // not emptied.
    EXPECT_EQ(fs::exists(root / "moved/memo.rtf"), fs::exists(root / "moved"));
    // The original documents survive in one place or the other.
    EXPECT_TRUE(fs::exists(Archive() / "00042/memo.rtf") || fs::exists(root / "moved/memo.rtf"));
    // Only the last case makes this folder, and it must still be a folder afterwards.
    if (fs::exists(root / "elsewhere/00042")) {
      EXPECT_TRUE(fs::is_directory(root / "elsewhere/00042"));
    }
  }
}

TEST_F(FolderRemovalTest, ANameThatLeavesTheParentIsNoFolderOfIt) {
  const auto archiveId = IdentifyFolder(Archive().string(), true);
  const auto elsewhere = IdentifyFolder((root / "elsewhere").string(), false);
  ASSERT_TRUE(archiveId && elsewhere);
  int error = -1;
  // Each name leads out of the archive or names the archive itself, and is given with the identity
  // of elsewhere; each is answered Changed.
  for (const char* name : {"../elsewhere", "..", ".", ""}) {
    EXPECT_EQ(RemoveIdentifiedFolder(Archive().string(), *archiveId, name, *elsewhere, error), FolderRemoval::Changed)
        << name;
  }
  EXPECT_TRUE(ElsewhereKept());
  // Identifying a plain file as a parent gives an empty result.
  EXPECT_FALSE(IdentifyFolder((root / "elsewhere/kept/document.pdf").string(), true));
}

}  // namespace
}  // namespace shell
