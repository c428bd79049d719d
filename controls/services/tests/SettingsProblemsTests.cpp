/*
 * Tests how cRegSettings reports problems with its settings file and folder through notices from
 * TakeSettingsNotice, whose argument picks English over German. Each test works inside a
 * ScopedRegistryFolder and builds the path of HKEY_CURRENT_USER.reg there. It then damages that
 * file, puts a directory in its place, or changes the folder's owner or write permission. A notice
 * is handed out once, so taking it again gives empty text, and a problem that repeats is told only
 * at the first setting it stops. SettingsFolderRefusal gives the refusal text without any setting
 * being touched.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cRegSettings.h"
#include "registry/tests/ScopedRegistryFolder.h"
#include "runtime/testing/OtherUser.h"
#include "services/SettingsProblems.h"

namespace kvctl2 {
namespace {

TEST(SettingsProblems, EachProblemIsToldInTheProgramsLanguage) {
  ScopedRegistryFolder folder;
  const std::string file = (folder.Path() / "HKEY_CURRENT_USER.reg").string();
  cRegSettings settings;
  EXPECT_TRUE(settings.SetSetting("", "Kept", "yes"));
  // A setting that is saved leaves no notice behind.
  EXPECT_EQ(TakeSettingsNotice(true).text, "");

  // A setting whose key lies beyond the limits is not saved, and told.
  std::string deep = "k";
  // 599 more levels make 600 in all, past the limit of 512 levels that the expected text names.
  for (int level = 1; level < 600; ++level) deep += "\\k";
  EXPECT_FALSE(settings.SetSetting(deep, "v", "x"));
  SettingsNotice notice = TakeSettingsNotice(false);
  EXPECT_EQ(notice.title, "Einstellungsdatei");
  // rfind at position 0 checks that the text begins with these words, here the key path up to its
  // first levels.
  EXPECT_EQ(notice.text.rfind("Eine Einstellung konnte nicht gespeichert werden:\rHKEY_CURRENT_USER\\Software\\Kelvaro"
                              "\\KvApp\\k\\k",
                              0),
            0u)
      << notice.text;
  EXPECT_NE(notice.text.find("..."), std::string::npos) << "a long path is named by its ends";
  EXPECT_NE(notice.text.find("(der Schlüssel überschreitet die Grenzen von 255 Zeichen je Name und 512 Ebenen)"),
            std::string::npos)
      << notice.text;

  // A damaged file: where, what was kept, where the damaged file lies.
  {
    // Appending a line that is not a setting damages the file after the settings already written,
    // so the next read finds the damage at the line where the garbage stands.
    std::ofstream out(file, std::ios::app);
    out << "garbage\n";
  }
  // The value written before the damage is still read back.
  EXPECT_EQ(settings.GetSetting("", "Kept").ToString(), "yes");
  notice = TakeSettingsNotice(false);
  const std::string told = "Die Einstellungsdatei\r" + file +
                           "\rwar beschädigt (Zeile 7).\r\rDie Einstellungen vor der "
                           "beschädigten Stelle wurden übernommen. Die beschädigte Datei wurde aufbewahrt als:\r" +
                           file + ".broken-";
  // Only the start is compared, because the name of the kept copy continues after ".broken-".
  EXPECT_EQ(notice.text.substr(0, told.size()), told);
  EXPECT_EQ(TakeSettingsNotice(true).text, "");
}

// A file damaged before its first setting: nothing was kept, and the
// notice says so in either language.
TEST(SettingsProblems, DamageBeforeTheFirstSettingSaysThatNoneWasKept) {
  struct Case {
    const char* content;
    bool english;
    const char* told;
  };
  // The second case starts with a header line, which alone still counts as no setting before the
  // damage.
  for (const Case& c :
       {Case{"garbage\n", false, "Vor der beschädigten Stelle stand keine Einstellung; es wurde keine übernommen."},
        Case{"QVREG 2\ngarbage\n", false,
             "Vor der beschädigten Stelle stand keine Einstellung; es wurde keine übernommen."},
        Case{"garbage\n", true, "No setting stood before the damage; none was kept."}}) {
    SCOPED_TRACE(c.content);
    ScopedRegistryFolder folder;
    const std::string file = (folder.Path() / "HKEY_CURRENT_USER.reg").string();
    std::ofstream(file) << c.content;
    cRegSettings settings;
    // Nothing was kept, so the default passed in comes back.
    EXPECT_EQ(settings.GetSetting("", "Kept", "none").ToString(), "none");
    const std::string text = TakeSettingsNotice(c.english).text;
    EXPECT_NE(text.find(c.told), std::string::npos) << text;
    EXPECT_EQ(text.find(c.english ? "were kept" : "wurden übernommen"), std::string::npos) << text;
  }
}

// A folder where the settings file should be: every setting fails for the
// one reason, which is told once, in German words only.
TEST(SettingsProblems, AFileThatCannotBeUsedIsToldOnceNotAtEverySetting) {
  ScopedRegistryFolder folder;
  const std::string file = (folder.Path() / "HKEY_CURRENT_USER.reg").string();
  // A directory at the file's path makes every read and write of the file fail for the same
  // reason.
  std::filesystem::create_directory(file);
  cRegSettings settings;
  std::vector<std::string> told;
  for (const char* value : {"SQLAdm_CS", "SQLAdm_CU", "SQLAdm_CP", "SQLAdm_AL", "NetUsr"}) {
    EXPECT_FALSE(settings.SetSetting("", value, "x"));
    const SettingsNotice notice = TakeSettingsNotice(false);
    // Empty notices are dropped, so told holds only what was said at some setting.
    if (!notice.text.empty()) told.push_back(notice.text);
  }
  EXPECT_EQ(told, (std::vector<std::string>{
                      "Die Einstellungsdatei\r" + file +
                      "\rkann nicht verwendet werden: sie kann nicht gelesen werden (Ist ein Verzeichnis).\r\rBis dies "
                      "behoben ist, können Einstellungen weder gelesen noch gespeichert werden."}));
}

// A settings folder that is not the user's own is refused with the folder
// named, before the programs start (SettingsFolderRefusal) and at a
// setting (once): a folder others may write into, and one of another user.
TEST(SettingsProblems, AFolderThatIsNotTheUsersOwnIsNamedAndRefused) {
  const rt::OtherUser other;
  struct Case {
    bool otherOwner;
    const char* english;
    const char* german;
  };
  for (const Case& c : {Case{false, "can be written by other users.", "kann von anderen Benutzern beschrieben werden."},
                        Case{true, "belongs to another user.", "gehört einem anderen Benutzer."}}) {
    SCOPED_TRACE(c.english);
    // Handing the folder to another user needs rt::OtherUser to be available; without it, that
    // case is skipped.
    if (c.otherOwner && !other.Available()) continue;
    ScopedRegistryFolder folder;
    const std::string path = folder.Path().string();
    // The fresh folder is the user's own and not writable by others, so nothing is refused yet.
    EXPECT_EQ(SettingsFolderRefusal(true), "");
    if (c.otherOwner) {
      other.GiveTo(path);
    } else {
      std::filesystem::permissions(path, std::filesystem::perms::others_write, std::filesystem::perm_options::add);
    }
    EXPECT_EQ(SettingsFolderRefusal(true).rfind("The settings folder\r" + path + "\r" + c.english, 0), 0u)
        << SettingsFolderRefusal(true);
    EXPECT_EQ(SettingsFolderRefusal(false).rfind("Der Einstellungsordner\r" + path + "\r" + c.german, 0), 0u)
        << SettingsFolderRefusal(false);
    cRegSettings settings;
    EXPECT_FALSE(settings.SetSetting("", "SQLAdm_CU", "sa"));
    // The first refused setting carries the refusal as its notice. The next refused setting adds
    // nothing, and the settings file is never created.
    EXPECT_EQ(TakeSettingsNotice(true).text, SettingsFolderRefusal(true));
    EXPECT_FALSE(settings.SetSetting("", "SQLAdm_CS", "srv"));
    EXPECT_EQ(TakeSettingsNotice(true).text, "");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "HKEY_CURRENT_USER.reg"));
  }
}

}  // namespace
}  // namespace kvctl2
