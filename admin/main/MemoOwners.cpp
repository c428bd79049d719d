#include "main/MemoOwners.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "ado/Connection.h"
#include "core/CarriedScripts.h"
#include "core/CoreMessage.h"
#include "core/SessionState.h"
#include "core/ShowMsgEx.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

namespace qvadmin {
namespace {

// The owner of DBList, by its role's number.
constexpr const char* kOwner = "(SELECT relowner FROM pg_class WHERE oid = 'dbo.dblist'::regclass)";

// A Memo database table that belongs to another login than the owner.
struct ForeignTable {
  int32_t number = 0;
  std::string table;  // its name as the catalogue spells it ("memos3_texte")
  std::string owner;
};

struct OwnerState {
  std::string owner;            // the owner of DBList
  bool mayActAsOwner = false;   // this login is the owner or a member of its role
  bool triggersCurrent = true;  // the triggers make and drop the tables with the owner's rights
  std::vector<ForeignTable> foreign;
  std::map<int32_t, std::string> titles;  // the titles of the Memo databases among them
};

ado::Recordset CatalogueRows(const std::string& sql) { return MainConnection().Execute(sql); }

void RunStatement(const std::string& sql) {
  MainConnection().Execute(sql, nullptr, ado::adCmdText | ado::adExecuteNoRecords);
}

std::string QuotedName(const std::string& name) { return "\"" + rt::Replace(name, "\"", "\"\"") + "\""; }

OwnerState ReadState() {
  OwnerState state;
  ado::Recordset rs =
      CatalogueRows(std::string("SELECT pg_get_userbyid(") + kOwner + "), pg_has_role(current_user, " + kOwner +
                    ", 'MEMBER'), (SELECT count(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                    "WHERE n.nspname = 'dbo' AND p.proname IN ('t_dblist_itrig', 't_dblist_dtrig') "
                    "AND p.prosecdef AND p.proowner = " +
                    kOwner + ") = 2");
  state.owner = rs.Fields(0).Value().ToString();
  state.mayActAsOwner = rs.Fields(1).Value().ToBool();
  state.triggersCurrent = rs.Fields(2).Value().ToBool();
  rs.Close();
  for (ado::Recordset t =
           CatalogueRows(std::string("SELECT substring(c.relname from '^memos([0-9]+)')::integer, c.relname, "
                                     "pg_get_userbyid(c.relowner) FROM pg_class c "
                                     "JOIN pg_namespace n ON n.oid = c.relnamespace "
                                     "WHERE n.nspname = 'dbo' AND c.relkind = 'r' "
                                     "AND c.relname ~ '^memos[0-9]+(_[a-z]+)?$' AND c.relowner <> ") +
                         kOwner + " ORDER BY 1, 2");
       !t.Eof(); t.MoveNext()) {
    state.foreign.push_back(
        {t.Fields(0).Value().ToLong(), t.Fields(1).Value().ToString(), t.Fields(2).Value().ToString()});
  }
  if (!state.foreign.empty()) {
    for (ado::Recordset t = CatalogueRows("SELECT ID, Bez FROM dbo.DBList ORDER BY ID"); !t.Eof(); t.MoveNext()) {
      state.titles[t.Fields(0).Value().ToLong()] = t.Fields(1).Value().ToString();
    }
  }
  return state;
}

// Renews the triggers of DBList (they end on the maintenance database:
// the connection goes back to the master database). True when they ran.
bool RenewTriggers() {
  const bool renewed = RunCarriedScript("scriptDeleteTrigger") && RunCarriedScript("scriptInsertTrigger");
  rt::ResumeNext([] { RunStatement(std::string("USE ") + kMasterDatabase); });
  rt::Err().Clear();
  return renewed;
}

// Gives the tables of one Memo database to `owner`, all or none; "" when
// that was done, else the server's reason.
std::string GiveToOwner(const std::vector<const ForeignTable*>& tables, const std::string& owner) {
  ado::Connection& cn = MainConnection();
  std::string refused;
  const bool given = rt::ResumeNext([&] {
    cn.BeginTrans();
    // A client that works in the database holds its tables: waited for a
    // while, then tried again at the next login.
    RunStatement("SET LOCAL lock_timeout = '10s'");
    for (const ForeignTable* table : tables) {
      RunStatement("ALTER TABLE dbo." + QuotedName(table->table) + " OWNER TO " + QuotedName(owner));
    }
    cn.CommitTrans();
  });
  if (!given) {
    const rt::Error& error = rt::Err().Current();
    refused = error.NativeDescription().empty() ? error.Description()
                                                : error.Description() + " (" + error.NativeDescription() + ")";
    rt::ResumeNext([&] {
      if (cn.InTransaction()) cn.RollbackTrans();
    });
  }
  rt::Err().Clear();
  return refused.empty() && !given ? "Error" : refused;
}

void TellTriggersNotRenewed(const std::string& owner) {
  ShowCoreMessage("Every Memo database must belong to '" + owner + "', the owner of the main database '" +
                      kMasterDatabase +
                      "', whose login the clients use. The triggers of the main database that make the Memo "
                      "databases do not yet see to that, and this login may not renew them.\r\r"
                      "Please log in once as '" +
                      owner + "' (or with a login of its role): QVAdmin then renews them.",
                  vbExclamation, "Memo databases and their owner");
}

}  // namespace

void CheckMemoDatabaseOwners() {
  OwnerState state;
  // A catalogue that can't be read says nothing here; the start page tells
  // what this login may not read.
  if (!rt::ResumeNext([&] { state = ReadState(); })) {
    rt::Err().Clear();
    return;
  }
  if (!state.triggersCurrent) {
    if (!state.mayActAsOwner) {
      TellTriggersNotRenewed(state.owner);
    } else if (!RenewTriggers()) {
      return;  // the script runner has told why
    }
  }
  std::map<int32_t, std::vector<const ForeignTable*>> byDatabase;
  for (const ForeignTable& table : state.foreign) byDatabase[table.number].push_back(&table);
  std::vector<ClosedMemoDatabase> closed;
  for (const auto& [number, tables] : byDatabase) {
    const std::string refused = GiveToOwner(tables, state.owner);
    if (refused.empty()) continue;
    const auto title = state.titles.find(number);
    closed.push_back(
        {number, title == state.titles.end() ? std::string("?") : title->second, tables.front()->owner, refused});
  }
  if (!closed.empty()) TellClosedMemoDatabases(state.owner, closed);
}

void TellClosedMemoDatabases(const std::string& owner, const std::vector<ClosedMemoDatabase>& closed) {
  std::string list;
  std::set<std::string> owners;
  std::string details = "<b><u>The server's reasons:</u></b>";
  for (const ClosedMemoDatabase& database : closed) {
    owners.insert(database.owner);
    list += "\r    - '" + database.title + "' (number " + std::to_string(database.number) + "), owned by '" +
            database.owner + "'";
    details += "<br>" + std::to_string(database.number) + ": " + database.reason;
  }
  std::string logins;
  for (const std::string& login : owners) logins += std::string(logins.empty() ? "" : " or ") + "'" + login + "'";
  ShowMsgEx("These Memo databases belong to another login than '" + owner + "', the owner of the main database '" +
                kMasterDatabase +
                "', whose login the clients use, so that the clients and the other administrators may not open "
                "them:\r" +
                list + "\r\rQVAdmin gives them to '" + owner +
                "' when a login that may do so connects: please log in once as " + logins +
                " (or as an administrator of the server).",
            vbExclamation, "Memo databases closed to the clients", "", 0, 0, details);
}

}  // namespace qvadmin
