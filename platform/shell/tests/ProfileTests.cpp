/*
 * Tests the INI-style profile functions. Reads match section and key names without regard to case,
 * turn Windows-1252 bytes into UTF-8 and fall back to a default; writes turn UTF-8 back into
 * Windows-1252, rewrite every line with CR LF and keep the rest of the file. The fixture gives
 * each test one file in its own temporary folder, written and read back as raw bytes, so the tests
 * can compare exact bytes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/Strings.h"
#include "runtime/testing/TemporaryFolder.h"
#include "shell/Profile.h"

using namespace shell;

namespace {

class ProfileFile : public ::testing::Test {
 protected:
  void SetUp() override { m_file = m_folder.Path("look.ini"); }
  // Binary mode keeps CR and LF exactly as given, so a test can mix line endings on input and
  // check the CR LF that writes produce.
  void WriteRaw(const std::string& bytes) { std::ofstream(m_file, std::ios::binary) << bytes; }
  std::string ReadRaw() const {
    std::ifstream in(m_file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The 1024-byte limit is far larger than any test value, and the default "none" shows when a key
  // or section is not found.
  std::string Read(std::string_view section, std::string_view key, std::string_view def = "none") {
    std::string out;
    GetPrivateProfileStringA(section, key, def, out, 1024, m_file);
    return out;
  }
  const rt::TemporaryFolder m_folder{"qv-profile-"};
  std::string m_file;
};

TEST_F(ProfileFile, ReadsSectionsAndKeysWithoutRegardToCaseIn1252) {
  // The content mixes CRLF and LF lines, a comment, a quoted value with a space inside the quotes,
  // a value with trailing letters and a Windows-1252 byte (F6) in the last section.
  WriteRaw(
      "; comment\r\n[STRING]\r\nstrOk = \"OK \"\r\nstrNo=&Nein\r\n\r\n[Space]\nspVup=165\nbad=12abc\n[empty]\r\n"
      "strYes=L\xf6schen\r\n");
  // The quotes are stripped but the space inside them is kept.
  EXPECT_EQ(Read("string", "STROK"), "OK ");
  EXPECT_EQ(Read("String", "strNo"), "&Nein");
  EXPECT_EQ(Read("empty", "strYes"), "L\xc3\xb6schen");  // Windows-1252 o-umlaut
  // Trailing spaces of the default are trimmed, so "def  " comes back as "def".
  EXPECT_EQ(Read("STRING", "missing", "def  "), "def");
  EXPECT_EQ(Read("nosection", "strOk"), "none");
  EXPECT_EQ(GetPrivateProfileIntA("space", "spvup", 7, m_file), 165);
  // Only the leading digits count: "12abc" reads as 12 rather than the default 7.
  EXPECT_EQ(GetPrivateProfileIntA("space", "bad", 7, m_file), 12);
  EXPECT_EQ(GetPrivateProfileIntA("space", "gone", 7, m_file), 7);
  std::string out;
  // A size of 3 leaves room for two characters and the terminator, so "&Nein" gives "&N" and the
  // count 2.
  EXPECT_EQ(GetPrivateProfileStringA("STRING", "strNo", "", out, 3, m_file), 2u);  // the buffer's size limits it
  EXPECT_EQ(out, "&N");
  EXPECT_EQ(Read("STRING", "strOk", "x"), "OK ");
  // A file that does not exist behaves like a missing key and gives the default.
  EXPECT_EQ(GetPrivateProfileIntA("a", "b", 9, (m_folder.Folder() / "missing.ini").string()), 9);
}

TEST_F(ProfileFile, WritesKeepTheRestOfTheFileAndUseCrLf) {
  WriteRaw("; look\n[STRING]\nstrOk=OK\n\n[SIZE]\nButtonsWidth=1200\n");
  // The key matches strOk without regard to case, and the line is rewritten with the name as
  // passed, "STROK".
  EXPECT_TRUE(WritePrivateProfileStringA("string", "STROK", "Okay", m_file));
  // The UTF-8 e-acute (C3 A9) is stored as the single Windows-1252 byte E9.
  EXPECT_TRUE(WritePrivateProfileStringA("STRING", "strNo", "N\xc3\xa9in", m_file));
  // A new section is appended at the end, after a blank line.
  EXPECT_TRUE(WritePrivateProfileStringA("COMMON", "DelaySec", "3", m_file));
  EXPECT_EQ(ReadRaw(),
            "; look\r\n[STRING]\r\nSTROK=Okay\r\nstrNo=N\xe9in\r\n\r\n[SIZE]\r\nButtonsWidth=1200\r\n\r\n"
            "[COMMON]\r\nDelaySec=3\r\n");
  EXPECT_EQ(Read("String", "strno"), "N\xc3\xa9in");

  // Removing a key, then a section.
  EXPECT_TRUE(WritePrivateProfileStringA("STRING", "strNo", std::nullopt, m_file));
  // A missing key name removes the whole SIZE section along with the blank line that went with it.
  EXPECT_TRUE(WritePrivateProfileStringA("size", std::nullopt, std::nullopt, m_file));
  EXPECT_EQ(ReadRaw(), "; look\r\n[STRING]\r\nSTROK=Okay\r\n\r\n[COMMON]\r\nDelaySec=3\r\n");
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.Folder()), {}), 1);
}

TEST_F(ProfileFile, CreatesANewFileAndFailsWithoutItsFolder) {
  EXPECT_TRUE(WritePrivateProfileStringA("COMMON", "FormTop", "0", m_file));
  EXPECT_EQ(ReadRaw(), "[COMMON]\r\nFormTop=0\r\n");
  // A write into a folder that does not exist fails rather than creating the folder.
  EXPECT_FALSE(WritePrivateProfileStringA("COMMON", "FormTop", "0", (m_folder.Folder() / "no" / "x.ini").string()));
}

}  // namespace
