// The error reporter: user texts, the maintenance report, and what it
// shows through the message helper.
#include <gtest/gtest.h>
#include <unistd.h>

#include "ado/Connection.h"
#include "ado/testing/TestServer.h"
#include "core/ErrorReport.h"
#include "core/ProgramVersion.h"
#include "gdi/FontBackend.h"
#include "main/frmMDI.h"
#include "main/tests/FakeMsg.h"
#include "main/tests/MainWindowLoad.h"
#include "runtime/Error.h"

namespace qvadmin {
namespace {

// The fixed opening of every details text; the expectations below compare whole details strings
// against it.
const std::string kHeading = "<b><u>Reporting system for maintenance purposes:</u></b><br><br>";
// Every details text ends with ", v" and the program's version.
const std::string kVersion = std::string(", v") + kProgramVersion;

TEST(ErrorReportText, FixedTextsOfKnownDatabaseErrors) {
  struct Case {
    int32_t number;
    std::string prompt;
  };
  // Two numbers share this prompt; for them the error's own words go to the details instead.
  const std::string seeDetails = "Processing errors, for more information please see 'Details'";
  const Case cases[] = {
      {static_cast<int32_t>(0x80040E23), "The data record was deleted in the meantime!"},
      {static_cast<int32_t>(0x80004005), seeDetails},
      {static_cast<int32_t>(0x80040E14), seeDetails},
      {static_cast<int32_t>(0x80040E21),
       "Quorvelle has stopped the process because another user and\r\nyou are trying to modify the same data at the "
       "same time.\r\nPlease close the editing window and open it again to check the\r\nchanges of the other user."},
      {static_cast<int32_t>(0x80040E38),
       "The data were changed/saved concurrently by a user.\r\nYou must cancel your entry to update the data."},
      {3705,
       "The data could not be updated successfully, due to previous failing action.\r\nPlease close the editing "
       "window and try it again."},
      {40009,
       "No current row. There may be some MUST-field s) that are not filled out. Check your last entry and make sure "
       "to fill empty fields with data."},
      {5, "Microsoft SQL says: Quorvelle and Quorvelle failed"},
  };
  // Every case passes the same description, so only the number picks the prompt. A number without
  // a fixed text (5 here) keeps the description as the prompt, with both "Microsoft Jet" shown as
  // "Quorvelle".
  for (const Case& c : cases) {
    const ErrorReportText r = MakeErrorReport(c.number, "Microsoft SQL says: Microsoft Jet and Microsoft Jet failed", 0,
                                              "Save User");
    EXPECT_EQ(r.prompt, c.prompt) << c.number;
  }
}

// A right on a table that the server refused the login is told in a
// sentence; the server's words stay in the details.
TEST(ErrorReportText, ARefusedRightOnATableIsToldInASentence) {
  struct Case {
    std::string description;
    std::string subject;
  };
  // Each known table name maps to a subject in words; any other table is quoted by its own name.
  const Case cases[] = {
      {"permission denied for table benutzer", "users"},
      {"permission denied for table gruppen", "user groups"},
      {"permission denied for table dblist", "Memo databases"},
      {"permission denied for table konfig", "the configuration"},
      {"permission denied for table other", "the table \"other\""},
  };
  for (const Case& c : cases) {
    // All table cases use one number, so only the description picks the sentence.
    const ErrorReportText r = MakeErrorReport(static_cast<int32_t>(0x80040E09), c.description, 0, "Save User");
    EXPECT_EQ(r.prompt, "This login may not change " + c.subject +
                            ": the server refused it the rights for that.\r\nPlease log in with a login that has them.");
    // The details open with the server's own text followed by two breaks.
    EXPECT_NE(r.details.find(c.description + "<br><br>"), std::string::npos) << r.details;
  }
  // Another refusal keeps its own words.
  EXPECT_EQ(MakeErrorReport(static_cast<int32_t>(0x80040E09), "permission denied for schema dbo", 0, "x").prompt,
            "permission denied for schema dbo");
}

// Refusals while saving that a user can act on are told in words that
// match what the server really says, with the server's own text in the
// details; nothing of the refused change is kept. A character a LATIN1
// database lacks, a statement that runs into its time limit, a session
// that may only read.
TEST(ErrorReportText, RefusalsOfARealServerAreToldInWordsAndKeepNothing) {
  // Without a reachable test server the test is skipped rather than failed.
  if (!ado::TestServer::Available()) GTEST_SKIP() << ado::TestServer::SkipReason();
  // The process id in the name keeps parallel runs from sharing a database.
  const std::string latin1 = "qvlatin1_" + std::to_string(::getpid());
  ado::Connection admin;
  ado::TestServer::OpenWithPassword(admin);
  // A new database with another encoding must be copied from template0; the C locale fits any
  // encoding.
  admin.Execute("CREATE DATABASE \"" + latin1 + "\" ENCODING 'LATIN1' TEMPLATE template0 LOCALE 'C'");
  const struct {
    const char* setting;
    std::string value;
    std::string start;
  } cases[] = {
      {"", "a\xc5\xbd", "The database can't store a character of what was entered"},
      {"SET statement_timeout = 1", "a", "The server stopped the saving because it took too long"},
      {"SET default_transaction_read_only = on", "a", "This login may only read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    ado::Connection cn;
    ado::TestServer::OpenWithPassword(cn, latin1);
    cn.Execute("CREATE TABLE IF NOT EXISTS saved (v text)");
    // An empty setting means the session keeps its defaults, as in the LATIN1 case.
    if (*c.setting) cn.Execute(c.setting);
    try {
      // pg_sleep(0.1) makes the insert outlast the 1 ms limit of the timeout case; the value is
      // bound as a parameter, so its bytes reach the server as entered.
      cn.Execute("INSERT INTO saved SELECT ? FROM pg_sleep(0.1)", {rt::Variant(c.value)}, nullptr,
                 ado::adCmdText | ado::adExecuteNoRecords);
      ADD_FAILURE() << "the server took it";
    } catch (const rt::Error& e) {
      const ErrorReportText r = MakeErrorReport(e.Number(), e.Description(), 0, "Save");
      // rfind from position 0 is a prefix test: the prompt must start with the case's words.
      EXPECT_EQ(r.prompt.rfind(c.start, 0), 0u) << r.prompt << " / " << e.Description();
      EXPECT_NE(r.prompt.find("Nothing was saved."), std::string::npos) << r.prompt;
      EXPECT_NE(r.details.find(e.Description() + "<br><br>"), std::string::npos) << r.details;
    }
    // A fresh connection counts the rows, so a change left open in cn cannot hide; every case must
    // leave zero rows.
    ado::Connection check;
    ado::TestServer::OpenWithPassword(check, latin1);
    EXPECT_EQ(check.Execute("SELECT count(*) FROM saved").Fields(0).Value().ToLong(), 0);
  }
  // FORCE drops the database even if a session is still attached to it.
  admin.Execute("DROP DATABASE \"" + latin1 + "\" WITH (FORCE)");
}

TEST(ErrorReportText, ReportFormatWithAndWithoutLine) {
  EXPECT_EQ(MakeErrorReport(91, "Object variable not set", 0, "Save User").details,
            kHeading + "Error 91, Procedure: \"Save User\"." + kVersion);
  EXPECT_EQ(MakeErrorReport(91, "Object variable not set", 120, "Save User").details,
            kHeading + "Error 91, Line: 120, Procedure: \"Save User\"." + kVersion);
  // The optional extra text is put verbatim before the heading.
  EXPECT_EQ(MakeErrorReport(438, "x", 0, "Menu Selection", std::string("Extra<br>")).details,
            "Extra<br>" + kHeading + "Error 438, Procedure: \"Menu Selection\"." + kVersion);
}

TEST(ErrorReportText, DetailsTextCarriesTheErrorsOwnDescription) {
  const ErrorReportText r =
      MakeErrorReport(static_cast<int32_t>(0x80040E14), "Invalid column name 'Nme'.", 0, "Save Group");
  // The number is printed as a signed 32-bit value: 0x80040E14 cast to int32_t is -2147217900.
  EXPECT_EQ(r.details, kHeading + "Invalid column name 'Nme'.<br><br>Error -2147217900, Procedure: \"Save Group\"." +
                           kVersion);
  // Other fixed texts explain themselves: no description in the details.
  EXPECT_EQ(MakeErrorReport(3705, "closed", 0, "L").details.find("closed"), std::string::npos);
}

TEST(ErrorReportText, InvalidRtfFile) {
  // Only with the seventh argument set to the number and the procedure "Load rtf" does the fixed
  // invalid-file text replace the description. Without it, or under another procedure name, the
  // description stays.
  EXPECT_EQ(MakeErrorReport(321, "Invalid file format", 0, "Load rtf", std::nullopt, 321).prompt,
            "File can not be opened. Invalid file!");
  EXPECT_EQ(MakeErrorReport(321, "Invalid file format", 0, "Load rtf").prompt, "Invalid file format");
  EXPECT_EQ(MakeErrorReport(321, "Invalid file format", 0, "Load RTF file", std::nullopt, 321).prompt,
            "Invalid file format");
}

TEST(ErrorReport, ShowsTheCurrentErrorWithTheErrorIcon) {
  gdi::ScopedFixedMetrics metrics;
  test::ScopedFakeMsg fake;
  // Loading the main window creates the fake message helper that Last returns.
  auto main = test::LoadMainWindow(false);
  test::FakeMsg* msg = test::FakeMsg::Last();
  ASSERT_NE(msg, nullptr);
  rt::OnErrorGoTo([] { throw rt::Error(3705, "closed", "ADODB", 42); },
                  [](const rt::Error&) { ErrorReport("Save Database"); });
  // One error gives exactly one message.
  ASSERT_EQ(msg->calls.size(), 1u);
  const com::Args& a = msg->calls[0];
  // The prompt shown equals the text made directly from the same number, description and line.
  EXPECT_EQ(a[0].ToString(), MakeErrorReport(3705, "closed", 42, "Save Database").prompt);
  EXPECT_EQ(a[1].ToLong(), 16);
  EXPECT_EQ(a[5].ToLong(), 16);
  EXPECT_EQ(a[6].ToString(), kHeading + "Error 3705, Line: 42, Procedure: \"Save Database\"." + kVersion);
  EXPECT_EQ(com::AsObject<com::StdPicture>(a[8]), main->ImagePicture("MsgError"));
  // Unloaded so the main window does not outlive the test.
  main->Unload();
}

}  // namespace
}  // namespace qvadmin
