// Logging in to a server set up as administrators set theirs up: default
// encoding LATIN1 (locale C), TCP logins only over SSL, an administrator
// login that is no superuser, the maintenance database closed to the
// public, few connection slots.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include "CoreTestSupport.h"
#include "ado/testing/AdministeredServer.h"
#include "core/ErrorReport.h"
#include "core/MasterDatabase.h"
#include "core/RegistrySettings.h"
#include "forms/App.h"
#include "runtime/ErrorNumberOf.h"
#include "runtime/testing/ScopedEnv.h"

namespace qvadmin {
namespace {

class AdministeredServerLogin : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!ado::TestServer::Available()) return;
    server = std::make_unique<ado::AdministeredServer>(
        ado::AdministeredServer::Setup{"--encoding=LATIN1 --locale=C", true, "max_connections = 8", {}});
  }
  static void TearDownTestSuite() { server.reset(); }
  void SetUp() override {
    QV_REQUIRE_SERVER();
    ASSERT_TRUE(server->Running()) << server->Problem();
    test::UsePrivateRegistry();
    LoadSettings();
    forms::App().Path = "/opt/quorvelle/admin";
    test::ResetSession();
  }
  void TearDown() override {
    if (cnMain) cnMain->Close();
    if (!server || !server->Running()) return;
    server->AsSuperuser("DROP DATABASE IF EXISTS \"QVault\" WITH (FORCE)");
    server->AsSuperuser("GRANT CONNECT ON DATABASE postgres TO PUBLIC");
  }

  static bool Login(const std::string& user = ado::AdministeredServer::kAdmin, const std::string& password = {}) {
    return InitMasterDatabase(true, server->TcpDataSource(), user,
                              password.empty() ? server->AdminPassword() : password);
  }
  static std::string Scalar(const std::string& sql) { return cnMain->Execute(sql).Fields(0).Value().ToString(); }
  static bool MasterDatabaseOnServer() {
    ado::Connection cn;
    server->OpenAsAdmin(cn);
    return !cn.Execute("SELECT 1 FROM pg_database WHERE datname = 'QVault'").Eof();
  }

  static std::unique_ptr<ado::AdministeredServer> server;
};

std::unique_ptr<ado::AdministeredServer> AdministeredServerLogin::server;

// The master database is UTF-8 on a LATIN1 server and sorts names as a
// reader expects: the characters of the scrambled access data (here "Ž"
// and "•", which LATIN1 lacks) are kept, umlauts sort beside their letter.
TEST_F(AdministeredServerLogin, TheMasterDatabaseIsUtf8WhateverTheServersDefault) {
  test::Captured captured;
  ASSERT_TRUE(Login());
  EXPECT_EQ(Scalar("SELECT pg_encoding_to_char(encoding) FROM pg_database WHERE datname = 'QVault'"), "UTF8");
  EXPECT_EQ(Scalar("SELECT ssl::text FROM pg_stat_ssl WHERE pid = pg_backend_pid()"), "true");
  cnMain->Execute("UPDATE Konfig SET WinAuth = ?", {rt::Variant("a\xc5\xbd\xe2\x80\xa2z")}, nullptr,
                  ado::adCmdText | ado::adExecuteNoRecords);
  EXPECT_EQ(Scalar("SELECT WinAuth FROM Konfig"), "a\xc5\xbd\xe2\x80\xa2z");
  EXPECT_EQ(Scalar("SELECT string_agg(n, ' ' ORDER BY n) FROM (VALUES ('Zander'), ('\xc3\x84pfel'), ('apfel'), "
                   "('\xc3\x96l'), ('ober')) v(n)"),
            "apfel \xc3\x84pfel ober \xc3\x96l Zander");
  ASSERT_EQ(captured.Messages().size(), 1u);
  EXPECT_EQ(captured.Messages()[0].title, "Welcome to Quorvelle Professional!");
}

// With CONNECT on the maintenance database taken from the public, the
// owner of the master database still logs in: only the creation needs the
// maintenance database, and without it the right and the database are
// named and nothing is made.
TEST_F(AdministeredServerLogin, AHardenedServerNeedsTheMaintenanceDatabaseOnlyToCreate) {
  server->AsSuperuser("REVOKE CONNECT ON DATABASE postgres FROM PUBLIC");
  {
    test::Captured captured;
    EXPECT_FALSE(Login());
    ASSERT_EQ(captured.Messages().size(), 1u);
    EXPECT_EQ(captured.Messages()[0].title, "No Connection");
    const std::string& prompt = captured.Messages()[0].prompt;
    EXPECT_EQ(prompt.rfind("This login has no right to connect (CONNECT) to the database 'postgres'.\r"
                           "Please ask the server's administrator to grant it.\r"
                           "That database is needed only to create the main database 'QVault', which this server "
                           "does not have yet.\r\r",
                           0),
              0u)
        << prompt;
    // The server's words follow, in the details.
    EXPECT_NE(prompt.find("permission denied for database \"postgres\""), std::string::npos) << prompt;
    EXPECT_EQ(captured.Status(), std::vector<std::string>{"<Connection refused!>"});
    EXPECT_NE(cnMain->State(), ado::adStateOpen);
  }
  server->AsSuperuser("GRANT CONNECT ON DATABASE postgres TO " + std::string(ado::AdministeredServer::kAdmin));
  {
    test::Captured captured;
    ASSERT_TRUE(Login());
  }
  cnMain->Close();
  server->AsSuperuser("REVOKE CONNECT ON DATABASE postgres FROM " + std::string(ado::AdministeredServer::kAdmin));
  test::ResetSession();
  test::Captured captured;
  ASSERT_TRUE(Login());
  EXPECT_TRUE(captured.Messages().empty()) << captured.Messages()[0].prompt;
  EXPECT_EQ(cnMain->DefaultDatabase(), "QVault");
}

// A master database that an older setup made in the server's LATIN1 is told
// at login with what to do, and not used.
TEST_F(AdministeredServerLogin, AMasterDatabaseInAnotherEncodingIsToldWithWhatToDo) {
  server->AsSuperuser(std::string("CREATE DATABASE \"QVault\" OWNER ") + ado::AdministeredServer::kAdmin);
  test::Captured captured;
  EXPECT_FALSE(Login());
  ASSERT_EQ(captured.Messages().size(), 1u);
  EXPECT_EQ(captured.Messages()[0].title, "Main database not in UTF-8");
  EXPECT_EQ(captured.Messages()[0].prompt.rfind("The main database 'QVault' on this server is stored in LATIN1, ", 0),
            0u)
      << captured.Messages()[0].prompt;
  EXPECT_NE(captured.Messages()[0].prompt.find("ENCODING 'UTF8' TEMPLATE template0"), std::string::npos);
  EXPECT_NE(cnMain->State(), ado::adStateOpen);
}

// All connection slots in use: said so, not blamed on the password.
TEST_F(AdministeredServerLogin, ABusyServerIsToldAsBusy) {
  std::vector<std::unique_ptr<ado::Connection>> held;
  // max_connections 8, of which 3 are kept for superusers.
  for (int i = 0; i < 5; ++i) {
    held.push_back(std::make_unique<ado::Connection>());
    server->OpenAsAdmin(*held.back());
  }
  test::Captured captured;
  EXPECT_FALSE(Login());
  held.clear();
  ASSERT_EQ(captured.Messages().size(), 1u);
  EXPECT_EQ(captured.Messages()[0].title, "No Connection");
  EXPECT_EQ(captured.Messages()[0].prompt.rfind("The server takes no further connections: all of its connection "
                                                "slots are in use.",
                                                0),
            0u)
      << captured.Messages()[0].prompt;
  EXPECT_FALSE(MasterDatabaseOnServer());
}

// Only a failed authentication points at the login and password; the
// administrator's SSL settings and a certificate that can't be checked
// get sentences of their own.
TEST_F(AdministeredServerLogin, EachRefusalIsToldForWhatItIs) {
  const struct {
    const char* sslMode;
    const char* rootCertificate;
    std::string password;
    std::string status;
    std::string start;
  } cases[] = {
      {"prefer", "", "wrong", "<Wrong Access Data!>", "Please check your login and password!\r\r"},
      {"disable", "", "", "<Connection refused!>",
       "The server takes this login only over an encrypted connection (SSL), and encryption is switched off here "
       "(PGSSLMODE=disable)."},
      {"verify-full", "/nonexistent/root.crt", "", "<Connection refused!>",
       "The server's certificate could not be verified, so no encrypted connection was made: there is no root "
       "certificate to check it against"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sslMode);
    rt::ScopedEnv mode("PGSSLMODE", c.sslMode);
    rt::ScopedEnv root("PGSSLROOTCERT", c.rootCertificate);
    test::Captured captured;
    EXPECT_FALSE(Login(ado::AdministeredServer::kAdmin, c.password));
    EXPECT_EQ(captured.Status(), std::vector<std::string>{c.status});
    ASSERT_EQ(captured.Messages().size(), 1u);
    EXPECT_EQ(captured.Messages()[0].prompt.rfind(c.start, 0), 0u) << captured.Messages()[0].prompt;
    EXPECT_NE(cnMain->State(), ado::adStateOpen);
  }
  EXPECT_FALSE(MasterDatabaseOnServer());
}

// Windows authentication for an operating-system user that the server has
// no role for: said so, with the name, not blamed on a password.
TEST_F(AdministeredServerLogin, AnOperatingSystemUserWithoutARoleIsToldSo) {
  const std::string osUser = ado::TestServer::OsUser();
  server->AsSuperuser("DROP ROLE \"" + osUser + "\"");
  test::Captured captured;
  const bool result = InitMasterDatabase(false, server->SocketDataSource(), "", "");
  server->AsSuperuser("CREATE ROLE \"" + osUser + "\" SUPERUSER LOGIN");
  EXPECT_FALSE(result);
  EXPECT_EQ(captured.Status(), std::vector<std::string>{"<Connection refused!>"});
  ASSERT_EQ(captured.Messages().size(), 1u);
  EXPECT_EQ(captured.Messages()[0].prompt.rfind("The server has no login named '" + osUser + "'.", 0), 0u)
      << captured.Messages()[0].prompt;
}

}  // namespace
}  // namespace qvadmin

namespace qvadmin {
namespace {

// A server that speaks German (lc_messages): its refusals and errors are
// told in English words, from their SQLSTATE, with its own words in the
// details.
class GermanServer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!ado::TestServer::Available()) return;
    const std::string locales = ado::AdministeredServer::CompiledLocales("de_DE.UTF-8");
    if (locales.empty()) return;
    server = std::make_unique<ado::AdministeredServer>(
        ado::AdministeredServer::Setup{{}, false, "lc_messages = 'de_DE.UTF-8'", "LOCPATH=" + locales});
  }
  static void TearDownTestSuite() { server.reset(); }
  void SetUp() override {
    QV_REQUIRE_SERVER();
    ASSERT_TRUE(server) << "the German locale could not be compiled (localedef, package locales)";
    ASSERT_TRUE(server->Running()) << server->Problem();
    test::UsePrivateRegistry();
    LoadSettings();
    forms::App().Path = "/opt/quorvelle/admin";
    test::ResetSession();
  }
  void TearDown() override {
    if (cnMain) cnMain->Close();
    if (!server || !server->Running()) return;
    server->AsSuperuser("DROP DATABASE IF EXISTS \"QVault\" WITH (FORCE)");
    server->AsSuperuser("GRANT CONNECT ON DATABASE postgres TO PUBLIC");
  }
  static bool Login(const std::string& user, const std::string& password) {
    return InitMasterDatabase(true, server->TcpDataSource(), user, password);
  }
  static std::unique_ptr<ado::AdministeredServer> server;
};

std::unique_ptr<ado::AdministeredServer> GermanServer::server;

TEST_F(GermanServer, RefusedLoginsAreToldInEnglishWithTheServersWordsInTheDetails) {
  const std::string admin = ado::AdministeredServer::kAdmin;
  const struct {
    const char* what;
    std::string user, password;
    const char* revoke;  // of the maintenance database, before the login
    std::string status;
    std::string start;   // of the prompt
    const char* german;  // in the details
  } cases[] = {
      {"wrong password", admin, "wrong", "", "<Wrong Access Data!>",
       "Please check your login and password!\r\rconnection to server failed: FATAL:  password authentication failed "
       "for user \"" +
           admin + "\"",
       "Passwort-Authentifizierung f\xc3\xbcr Benutzer"},
      {"no right to connect", admin, server ? server->AdminPassword() : "", "postgres", "<Connection refused!>",
       "This login has no right to connect (CONNECT) to the database 'postgres'.",
       "keine Berechtigung f\xc3\xbcr Datenbank"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (*c.revoke) server->AsSuperuser(std::string("REVOKE CONNECT ON DATABASE ") + c.revoke + " FROM PUBLIC");
    test::Captured captured;
    EXPECT_FALSE(Login(c.user, c.password));
    EXPECT_EQ(captured.Status(), std::vector<std::string>{c.status});
    ASSERT_EQ(captured.Messages().size(), 1u);
    const std::string& prompt = captured.Messages()[0].prompt;
    EXPECT_EQ(prompt.rfind(c.start, 0), 0u) << prompt;
    const size_t own = prompt.find("The server's own words: ");
    ASSERT_NE(own, std::string::npos) << prompt;
    EXPECT_NE(prompt.find(c.german, own), std::string::npos) << prompt;
    server->AsSuperuser("GRANT CONNECT ON DATABASE postgres TO PUBLIC");
  }
}

// A refused change and a duplicate login, as the program's error report and
// its callers read them.
TEST_F(GermanServer, ErrorsOfStatementsAreToldInEnglishWithTheServersWordsInTheDetails) {
  {
    test::Captured welcome;
    ASSERT_TRUE(Login(ado::AdministeredServer::kAdmin, server->AdminPassword()));
  }
  const std::string reader = "qvcore_reader_" + std::to_string(::getpid());
  server->AsSuperuser("CREATE ROLE " + reader + " LOGIN PASSWORD 'reader'");
  server->AsSuperuser(
      "GRANT USAGE ON SCHEMA dbo TO " + reader + "; GRANT SELECT ON ALL TABLES IN SCHEMA dbo TO " + reader, "QVault");
  const auto failure = [](ado::Connection& cn, const std::string& sql) {
    try {
      cn.Execute(sql, nullptr, ado::adCmdText | ado::adExecuteNoRecords);
    } catch (const rt::Error& e) {
      return e;
    }
    return rt::Error();
  };
  const rt::Error duplicate = failure(*cnMain, "INSERT INTO dbo.Benutzer (WinUsr, PLT) VALUES ('!default', 0)");
  EXPECT_EQ(duplicate.Description(), "duplicate key value violates unique constraint \"iwinusr\"");
  EXPECT_NE(duplicate.NativeDescription().find("doppelter Schl\xc3\xbcsselwert"), std::string::npos)
      << duplicate.NativeDescription();

  ado::Connection readOnly;
  readOnly.SetProperty("Data Source", server->TcpDataSource());
  readOnly.SetProperty("User ID", reader);
  readOnly.SetProperty("Password", "reader");
  readOnly.SetProperty("Initial Catalog", "QVault");
  readOnly.Open();
  const rt::Error denied = failure(readOnly, "UPDATE dbo.Benutzer SET BInf = 'x'");
  const ErrorReportText report = MakeErrorReport(denied, "Save User");
  EXPECT_EQ(report.prompt.rfind("This login may not change users: the server refused it the rights for that.", 0), 0u)
      << report.prompt;
  EXPECT_NE(report.details.find("The server's own words: keine Berechtigung f\xc3\xbcr Tabelle benutzer"),
            std::string::npos)
      << report.details;
  readOnly.Close();
  server->AsSuperuser("DROP OWNED BY " + reader, "QVault");
  server->AsSuperuser("DROP ROLE " + reader);
}

}  // namespace
}  // namespace qvadmin

namespace qvadmin {
namespace {

// A server whose locale is Turkish, where "I" in lower case is the dotless
// "ı": logins compare without regard to case as on the original server,
// "IRMAK" and "irmak" are one login.
TEST(TurkishServer, LoginsThatDifferOnlyInCaseAreOneLogin) {
  QV_REQUIRE_SERVER();
  const std::string locales = ado::AdministeredServer::CompiledLocales("tr_TR.UTF-8");
  ASSERT_FALSE(locales.empty()) << "the Turkish locale could not be compiled (localedef, package locales)";
  ado::AdministeredServer server(
      ado::AdministeredServer::Setup{"--encoding=UTF8 --locale=tr_TR.UTF-8", false, {}, "LOCPATH=" + locales});
  ASSERT_TRUE(server.Running()) << server.Problem();
  test::UsePrivateRegistry();
  LoadSettings();
  forms::App().Path = "/opt/quorvelle/admin";
  test::ResetSession();
  {
    test::Captured welcome;
    ASSERT_TRUE(
        InitMasterDatabase(true, server.TcpDataSource(), ado::AdministeredServer::kAdmin, server.AdminPassword()));
  }
  EXPECT_EQ(cnMain->Execute("SELECT datcollate FROM pg_database WHERE datname = 'QVault'")(0).Value().ToString(),
            "tr_TR.UTF-8");
  cnMain->Execute("INSERT INTO dbo.Benutzer (WinUsr, PLT) VALUES ('IRMAK', 0)", nullptr,
                  ado::adCmdText | ado::adExecuteNoRecords);
  EXPECT_EQ(rt::ErrorNumberOf([&] {
              cnMain->Execute("INSERT INTO dbo.Benutzer (WinUsr, PLT) VALUES ('irmak', 0)", nullptr,
                              ado::adCmdText | ado::adExecuteNoRecords);
            }),
            ado::errIntegrityViolation);
  cnMain->Close();
}

}  // namespace
}  // namespace qvadmin
