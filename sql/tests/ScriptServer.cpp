/*
 * Connects the SQL tests to a PostgreSQL server named by the QV_PG_* environment variables, runs
 * the project's SQL scripts from the source tree, and reads results back as strings. ServerTest
 * skips without a server, drops the QVault database before and after each test, and points the
 * program's main connection at the server without a catalog. OpenQVault holds a separate
 * connection to QVault that TearDown releases before the drop. QVaultTest builds a fresh master
 * database from the creation scripts first.
 */
#include "ScriptServer.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ado/testing/TestServer.h"
#include "core/SessionState.h"
#include "core/SqlScriptRunner.h"

namespace sqltest {
namespace {

// An unset variable gives an empty string, so ServerConfigured can test for emptiness.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The host and port go into one "host,port" Data Source.
void SetLogin(ado::Connection& cn, const std::string& database) {
  cn.SetConnectionTimeout(8);
  cn.SetProperty("Data Source", Env("QV_PG_HOST") + "," + Env("QV_PG_PORT"));
  cn.SetProperty("User ID", Env("QV_PG_USER"));
  cn.SetProperty("Password", Env("QV_PG_PASSWORD"));
  // Without a database the server's own: a catalog that a test before left
  // on the program's shared connection is cleared.
  cn.SetProperty("Initial Catalog", database);
}

}  // namespace

// Only the port is checked; the other login variables may still be empty.
bool ServerConfigured() { return !Env("QV_PG_PORT").empty(); }

// Reads in binary mode so the script reaches the runner byte for byte; a missing file throws
// instead of running an empty script.
std::string ScriptFile(const std::string& relativePath) {
  std::ifstream in(std::string(QV_SOURCE_DIR) + "/sql/" + relativePath, std::ios::binary);
  if (!in) throw std::runtime_error("missing script " + relativePath);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool RunScriptFile(const std::string& relativePath, const std::string& dbListId) {
  qvadmin::ScriptText holder(ScriptFile(relativePath));
  return qvadmin::RunSqlScript(holder, relativePath, dbListId);
}

std::unique_ptr<ado::Connection> Connect(const std::string& database) {
  auto cn = std::make_unique<ado::Connection>();
  SetLogin(*cn, database);
  cn->Open();
  return cn;
}

void DropQVault() { ado::TestServer::DropDatabase("QVault"); }

// Every value of the first field comes back as text, with SQL NULL given as "NULL", so tests
// compare plain strings.
std::vector<std::string> Column(ado::Connection& db, const std::string& sql) {
  std::vector<std::string> values;
  for (ado::Recordset rs = db.Execute(sql); !rs.Eof(); rs.MoveNext()) {
    rt::Variant v = rs.Fields(0).Value();
    values.push_back(v.IsNull() ? "NULL" : v.ToString());
  }
  return values;
}

// An empty result gives "<no row>", so a missing row fails an equality check instead of matching
// an empty value.
std::string Scalar(ado::Connection& db, const std::string& sql) {
  std::vector<std::string> values = Column(db, sql);
  return values.empty() ? "<no row>" : values.front();
}

// Runs without a recordset and returns the number of rows the server reports as affected.
int32_t Exec(ado::Connection& db, const std::string& sql) {
  int32_t affected = 0;
  db.Execute(sql, &affected, ado::adExecuteNoRecords);
  return affected;
}

// QVault is dropped first, so a test never starts on a database a failed test left behind.
void ServerTest::SetUp() {
  if (!ServerConfigured()) GTEST_SKIP() << "no database server (QV_PG_PORT unset)";
  DropQVault();
  ado::Connection& cn = qvadmin::MainConnection();
  cn.Close();
  SetLogin(cn, {});
  cn.Open();
}

// Both connections are closed before the drop, so neither is left open on QVault while it is
// dropped.
void ServerTest::TearDown() {
  if (!ServerConfigured()) return;
  m_db.reset();
  qvadmin::MainConnection().Close();
  DropQVault();
}

// A second call replaces, and so closes, the connection the test opened before.
ado::Connection& ServerTest::OpenQVault() {
  m_db = Connect("QVault");
  return *m_db;
}

// The creation scripts run in this order before the test opens its own QVault connection; a
// skipped base setup skips them all.
void QVaultTest::SetUp() {
  ServerTest::SetUp();
  if (IsSkipped()) return;
  ASSERT_TRUE(RunScriptFile("scriptMakeHauptDB.sql"));
  ASSERT_TRUE(RunScriptFile("scriptUSSettings.sql"));
  ASSERT_TRUE(RunScriptFile("scriptInsertTrigger.sql"));
  ASSERT_TRUE(RunScriptFile("scriptDeleteTrigger.sql"));
  OpenQVault();
}

}  // namespace sqltest
