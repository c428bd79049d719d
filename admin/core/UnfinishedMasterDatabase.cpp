/*
 * Decides whether the master database holds data beyond what its creation makes, whether this
 * login may create it anew, and deletes it. Every query runs on the shared connection cnMain
 * through MasterRows and CountOf. DropMasterDatabase moves cnMain off the master database first,
 * then drops it with FORCE. When the drop is refused, it names the sessions still on it through
 * Holders. Errors in dropping and in listing sessions are absorbed and cleared rather than raised.
 */
#include "core/UnfinishedMasterDatabase.h"

#include "ado/Connection.h"
#include "core/CurrentUser.h"
#include "core/SessionState.h"
#include "runtime/Error.h"

namespace qvadmin {
namespace {

ado::Recordset MasterRows(const std::string& sql, const std::vector<rt::Variant>& parameters = {}) {
  return MainConnection().Execute(sql, parameters);
}

// Reads the first column of the first row as a whole number, so the query must yield a row, as
// count(*) always does.
int32_t CountOf(const std::string& sql, const std::vector<rt::Variant>& parameters = {}) {
  return MasterRows(sql, parameters).Fields(0).Value().ToLong();
}

// This works from any database cnMain is on, since pg_database lists every database of the server.
bool DatabaseOnServer() {
  return CountOf("SELECT count(*) FROM pg_database WHERE datname = ?", {rt::Variant(kMasterDatabase)}) > 0;
}

// The sessions on the master database but this one, as the administrator
// knows them: "'login' from address (program)".
std::string Holders() {
  std::string holders;
  // Errors here are absorbed and cleared: the list only adds detail to a refusal message, and an
  // empty result drops the "in use by" sentence.
  rt::ResumeNext([&] {
    for (ado::Recordset rs = MasterRows(
             "SELECT coalesce(usename::text, ''), coalesce(host(client_addr), ''), coalesce(application_name, '') "
             "FROM pg_stat_activity WHERE datname = ? AND pid <> pg_backend_pid() ORDER BY backend_start",
             {rt::Variant(kMasterDatabase)});
         !rs.Eof(); rs.MoveNext()) {
      const std::string login = rs.Fields(0).Value().ToString();
      const std::string address = rs.Fields(1).Value().ToString();
      const std::string program = rs.Fields(2).Value().ToString();
      // Rows ('admin', '', 'psql') and ('', '', '') give "'admin' (psql), a session".
      holders += std::string(holders.empty() ? "" : ", ") + (login.empty() ? "a session" : "'" + login + "'") +
                 (address.empty() ? "" : " from " + address) + (program.empty() ? "" : " (" + program + ")");
    }
  });
  rt::Err().Clear();
  return holders;
}

}  // namespace

// Returns false at the first sign of data: a table outside the master database's own, then surplus
// rows in three of its tables.
bool HoldsNoData() {
  // Another table than the master database's own holds data of some kind.
  if (CountOf("SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
              "WHERE c.relkind IN ('r', 'p') AND n.nspname !~ '^pg_' AND n.nspname <> 'information_schema' "
              "AND NOT (n.nspname = 'dbo' AND c.relname IN ('konfig', 'benutzer', 'gruppen', 'benutzer_gruppen', "
              "'dblist', 'dblist_gruppen', 'bmpng', 'dblist_benutzer_konfig'))") > 0) {
    return false;
  }
  // The first rows are the default user and group; anything more is data.
  const struct {
    const char* table;
    const char* rows;
  } tables[] = {{"dbo.dblist", "SELECT count(*) FROM dbo.DBList"},
                {"dbo.benutzer", "SELECT count(*) FROM dbo.Benutzer WHERE ID <> CAST(? AS uuid)"},
                {"dbo.gruppen", "SELECT count(*) FROM dbo.Gruppen WHERE ID <> CAST(? AS uuid)"}};
  for (const auto& table : tables) {
    // to_regclass yields NULL for a table that does not exist, so a creation cut off before that
    // table skips it instead of raising.
    if (CountOf("SELECT count(*) FROM (SELECT to_regclass(?) AS t) r WHERE t IS NOT NULL",
                {rt::Variant(table.table)}) == 0) {
      continue;
    }
    const std::string rows = table.rows;
    // Only the user and group queries hold a placeholder, both bound to kDefaultUserID; any DBList
    // row at all counts as data.
    if (CountOf(rows, rows.find('?') == std::string::npos
                          ? std::vector<rt::Variant>{}
                          : std::vector<rt::Variant>{rt::Variant(kDefaultUserID)}) > 0) {
      return false;
    }
  }
  return true;
}

// True for a superuser; otherwise the login needs CREATEDB and membership in the role owning the
// current database.
bool MayCreateAnew() {
  return MasterRows(
             "SELECT r.rolsuper OR (r.rolcreatedb AND pg_has_role(current_user, d.datdba, 'MEMBER')) "
             "FROM pg_roles r, pg_database d WHERE r.rolname = current_user AND d.datname = current_database()")
      .Fields(0)
      .Value()
      .ToBool();
}

std::string DropMasterDatabase() {
  ado::Connection& cn = MainConnection();
  std::string refused;
  rt::ResumeNext([&] {
    // DROP DATABASE cannot run inside a transaction block, so an open one is rolled back first.
    if (cn.InTransaction()) cn.RollbackTrans();
    // A session cannot drop the database it is connected to, so cnMain leaves it first.
    cn.Execute("USE master", nullptr, ado::adCmdText | ado::adExecuteNoRecords);
    // Already gone: refused stays empty and "" is returned.
    if (!DatabaseOnServer()) return;
    try {
      // The sessions left on it end with it, where this login may end them.
      cn.Execute(std::string("DROP DATABASE \"") + kMasterDatabase + "\" WITH (FORCE)", nullptr,
                 ado::adCmdText | ado::adExecuteNoRecords);
    } catch (const rt::Error& e) {
      refused = e.Description();
    }
  });
  // Failures absorbed by ResumeNext, such as the switch or the existence check, are reported
  // through Err instead.
  if (refused.empty() && rt::Err().Number() != 0) refused = rt::Err().Description();
  rt::Err().Clear();
  if (refused.empty()) return {};
  // Asked only after a refusal, from cnMain, which is now off the master database.
  const std::string holders = Holders();
  return std::string("The main database '") + kMasterDatabase + "' could not be deleted: " + refused +
         (holders.empty() ? std::string(".")
                          : ".\r\rIt is in use by " + holders +
                                ". Please have these sessions ended (a connection pooler before the server keeps its "
                                "connections open until its administrator closes them), then log in again.");
}

}  // namespace qvadmin
