#include "core/MasterDatabase.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "ado/ErrorMap.h"
#include "core/CarriedScripts.h"
#include "core/ConnectSQLServer.h"
#include "core/CoreMessage.h"
#include "core/CurrentUser.h"
#include "core/LoginStatus.h"
#include "core/RegistrySettings.h"
#include "core/SessionState.h"
#include "core/SqlScriptRunner.h"
#include "core/UnfinishedMasterDatabase.h"
#include "core/Utf8Locale.h"
#include "forms/App.h"
#include "forms/Constants.h"
#include "main/frmStart.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"
#include "win/MessageQueue.h"

namespace qvadmin {
namespace {

void ShowLoginError(const rt::Error& error) {
  ShowCoreMessage(std::string("Error login to main database: ") + kMasterDatabase + "\r\r" + error.Description(),
                  vbCritical, "Error: " + std::to_string(error.Number()));
}

constexpr const char* kIncompleteTitle = "Incomplete main database";

// The seconds the creation waits for its new database: a connection pooler
// waits PgBouncer's server_login_retry (15 seconds by default) before it
// tries again a database that it was asked for before it existed.
constexpr int32_t kNewDatabaseWaitSeconds = 45;

std::string IncompleteText(const std::vector<std::string>& missing) {
  return std::string("The main database '") + kMasterDatabase +
         "' on this server is incomplete. It lacks: " + rt::Join(missing, ", ") + ".";
}

// Whether the server's catalogue lists the master database; raises when
// the catalogue can't be read.
bool MasterDatabaseExists() {
  ado::Recordset rs =
      MainConnection().Execute("SELECT 1 FROM pg_database WHERE datname = ?", {rt::Variant(kMasterDatabase)});
  return !rs.Eof();
}

// The objects of the master database, by their names and as the
// catalogue spells them: the tables that every build has, the tables that
// only the current build has, and the triggers of DBList (the Memo
// database tables made and dropped with a row, and the guard of DBList.ID,
// a Memo database's number, which names its tables).
struct MasterObject {
  const char* name;
  const char* catalogueName;
};
constexpr MasterObject kEveryBuildTables[] = {
    {"Konfig", "konfig"},   {"Benutzer", "benutzer"},
    {"Gruppen", "gruppen"}, {"Benutzer_Gruppen", "benutzer_gruppen"},
    {"DBList", "dblist"},   {"DBList_Gruppen", "dblist_gruppen"},
};
constexpr MasterObject kCurrentBuildTables[] = {
    {"BMPng", "bmpng"},
    {"DBList_Benutzer_Konfig", "dblist_benutzer_konfig"},
};
constexpr MasterObject kDBListTriggers[] = {
    {"T_DBList_ITrig", "t_dblist_itrig"},
    {"T_DBList_DTrig", "t_dblist_dtrig"},
    {"T_DBList_UTrig", "t_dblist_utrig"},
};

// The names of `objects` that `present` (catalogue names) lacks.
template <size_t N>
void AddMissing(const MasterObject (&objects)[N], const std::vector<std::string>& present,
                std::vector<std::string>& missing) {
  for (const MasterObject& object : objects) {
    if (std::find(present.begin(), present.end(), object.catalogueName) == present.end())
      missing.push_back(object.name);
  }
}

std::vector<std::string> FirstColumn(const std::string& sql) {
  std::vector<std::string> values;
  for (ado::Recordset rs = MainConnection().Execute(sql); !rs.Eof(); rs.MoveNext()) {
    values.push_back(rs.Fields(0).Value().ToString());
  }
  return values;
}

// Runs the creation script with the locale options of a UTF-8 database
// that fits the server (Utf8Locale.h) after its CREATE DATABASE.
bool RunCreationScript(const std::string& localeOptions) {
  const std::shared_ptr<com::Dispatch> holder = CarriedScript("scriptMakeHauptDB");
  std::string text;
  if (!rt::ResumeNext([&] { text = holder->Get("RawText").ToString(); })) {
    rt::Err().Clear();
    return RunSqlScript(*holder, "scriptMakeHauptDB", "");
  }
  ScriptText script(rt::Replace(text, "TEMPLATE template0;", "TEMPLATE template0 " + localeOptions + ";"));
  return RunSqlScript(script, "scriptMakeHauptDB", "");
}

// What the login finds of a master database that it could open.
enum class Found { Usable, Unusable, Unfinished };

// The checks of UsableMasterDatabase; with `offerToCreateAnew`, a master
// database whose creation was cut off (it lacks objects and holds no data)
// is offered to be deleted and created anew where this login may do so,
// and Unfinished comes back when the user agrees.
Found CheckMasterDatabase(bool offerToCreateAnew);

// Creates the master database on the server that cnMain is open on (without
// a catalog) and opens cnMain on it, as InitMasterDatabase tells.
bool CreateMasterDatabase(bool SqlAuth, const std::string& Server, const std::string& User,
                          const std::string& Password) {
  std::optional<std::string> localeOptions;
  std::string defaultEncoding;
  if (!rt::ResumeNext([&] {
        localeOptions = Utf8LocaleOptionsOfServer();
        defaultEncoding = ServerDefaultEncoding();
      })) {
    ShowLoginError(rt::Err().Current());
    rt::Err().Clear();
    CloseMainConnection();
    return false;
  }
  // QVault holds characters that only UTF-8 has (the scrambled access
  // data): it is made in UTF-8 whatever the server's default, or not at all.
  if (!localeOptions) {
    ShowCoreMessage(std::string("The main database '") + kMasterDatabase +
                        "' can't be created on this server: it must be stored in UTF-8, and the server (default "
                        "encoding " +
                        defaultEncoding +
                        ") offers no UTF-8 locale to sort names by (no ICU and no locale such as de_DE.UTF-8).",
                    vbExclamation, "The main database could not be created.");
    CloseMainConnection();
    return false;
  }
  // The scripts switch to the new database: a connection pooler before the
  // server that was asked for it a moment ago, before it existed, waits a
  // while before it tries again (PgBouncer's server_login_retry, 15
  // seconds). The connection waits longer for that than for a server.
  const rt::Error reopenError = OpenMainConnection(false, SqlAuth, Server, User, Password, kNewDatabaseWaitSeconds);
  if (reopenError.Number() != 0) {
    ReportConnectFailure(reopenError, false);
    CloseMainConnection();
    return false;
  }

  // The tables and the first rows are one transaction (begun by the
  // creation script, committed by the first-rows script); when any step
  // fails, the database this run created is dropped again.
  uint8_t step = 0;
  bool created = RunCreationScript(*localeOptions) && RunCarriedScript("scriptUSSettings");
  if (created) {
    step = 1;
    created = RunCarriedScript("scriptInsertTrigger");
  }
  if (created) {
    step = 2;
    created = RunCarriedScript("scriptDeleteTrigger");
  }
  if (!created) {
    // The deletion is asked for only where a database is left, with what
    // holds it.
    const std::string left = DropMasterDatabase();
    const std::string advice =
        !left.empty() ? std::string("Please check the SQL connection and you may delete the database '") +
                            kMasterDatabase + "'\r\r" + left
                      : std::string("Please check the SQL connection. Nothing of it was left on the server.");
    ShowCoreMessage("The main database could not be created.\r\r" + advice, vbExclamation,
                    "Error during step of creation: " + std::to_string(step));
    CloseMainConnection();
    return false;
  }

  step = 3;
  SetLoginStatus("Quorvelle was initialized.");
  // A moment for the status line to show.
  rt::ResumeNext([] { win::DoEvents(); });

  WriteRegValue("AppAdmDir", forms::App().Path, false);

  ShowCoreMessage(
      "Quorvelle-Professional was successfully installed on your system.\r"
      "You can start Quorvelle to create databases now.\r"
      "Further information can be found in our program help (key F1).\r\r"
      "To continue, please click 'OK' now",
      vbInformation | vbOKOnly, "Welcome to Quorvelle Professional!");

  const rt::Error reconnectError = OpenMainConnection(true, SqlAuth, Server, User, Password);
  if (reconnectError.Number() != 0) {
    ShowLoginError(reconnectError);
    CloseMainConnection();
    return false;
  }
  CurrentUserID = EnsureCurrentUser();
  return true;
}

}  // namespace

bool InitMasterDatabase(bool SqlAuth, const std::string& Server, const std::string& User, const std::string& Password) {
  if (!LoginNamed(SqlAuth, User, Password)) return false;
  // Logging in needs no other database than QVault itself: a server may
  // refuse its maintenance database to everyone but its administrators.
  const rt::Error firstError = OpenMainConnection(true, SqlAuth, Server, User, Password);
  if (firstError.Number() == 0) {
    SetLoginStatus("");
    const Found found = CheckMasterDatabase(true);
    if (found == Found::Usable) return true;
    CloseMainConnection();
    if (found == Found::Unusable) return false;
    // A creation that was cut off: deleted and made anew.
    if (!ConnectSQLServer(false, SqlAuth, Server, User, Password)) return false;
    const std::string left = DropMasterDatabase();
    if (!left.empty()) {
      ShowCoreMessage(left, vbExclamation, "The main database could not be deleted.");
      CloseMainConnection();
      return false;
    }
    return CreateMasterDatabase(SqlAuth, Server, User, Password);
  }
  CloseMainConnection();

  // Only a refusal that may mean "no such database" (as an English-speaking
  // server words it, or in words not known here) is a reason to look for
  // QVault from the maintenance database; any other is told as it is.
  // A connection pooler that gets no server connection for it may be
  // asking a server that does not have it.
  const ado::ConnectFailure kind = ado::ConnectFailureOf(firstError.Description());
  if (!ado::PoolerFoundNoServer(firstError.Description()) &&
      (firstError.Number() != ado::errLoginRefused ||
       (kind != ado::ConnectFailure::NoDatabase && kind != ado::ConnectFailure::Other))) {
    ReportConnectFailure(firstError, false);
    return false;
  }
  if (!ConnectSQLServer(false, SqlAuth, Server, User, Password)) return false;
  rt::Err().Clear();

  // Only a master database that the server does not have is created; one
  // that exists but refused the connection is an access problem, and
  // creating it again would only fail.
  bool exists = true;
  if (!rt::ResumeNext([&] { exists = MasterDatabaseExists(); })) {
    ShowLoginError(rt::Err().Current());
    rt::Err().Clear();
    CloseMainConnection();
    return false;
  }
  if (exists) {
    ShowLoginError(firstError);
    CloseMainConnection();
    return false;
  }
  return CreateMasterDatabase(SqlAuth, Server, User, Password);
}

namespace {

Found CheckMasterDatabase(bool offerToCreateAnew) {
  std::string encoding = "UTF8";
  std::string owner;
  bool readable = true;
  rt::ResumeNext([&] {
    ado::Recordset rs = MainConnection().Execute(
        "SELECT pg_encoding_to_char(d.encoding), "
        "coalesce((SELECT pg_get_userbyid(c.relowner) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE n.nspname = 'dbo' AND c.relname = 'konfig'), ''), "
        "coalesce((SELECT has_schema_privilege(n.oid, 'USAGE') FROM pg_namespace n WHERE n.nspname = 'dbo'), true) "
        "FROM pg_database d WHERE d.datname = current_database()");
    encoding = rs.Fields(0).Value().ToString();
    owner = rs.Fields(1).Value().ToString();
    readable = rs.Fields(2).Value().ToBool();
  });
  rt::Err().Clear();
  if (rt::UCase(encoding) != "UTF8") {
    ShowCoreMessage(std::string("The main database '") + kMasterDatabase + "' on this server is stored in " + encoding +
                        ", which can't hold every character that Quorvelle keeps in it (such as the scrambled access "
                        "data).\r\rPlease have the server's administrator convert it to UTF-8: back it up (pg_dump), "
                        "create it anew with ENCODING 'UTF8' TEMPLATE template0, and restore the backup into it.",
                    vbExclamation, "Main database not in UTF-8");
    return Found::Unusable;
  }
  if (!readable) {
    ShowCoreMessage(std::string("This login has no rights on the main database '") + kMasterDatabase +
                        "': its tables belong to '" + owner + "'.\r\rPlease log in as '" + owner +
                        "', or have that login grant this one its rights.",
                    vbExclamation, "No rights on the main database");
    return Found::Unusable;
  }
  // Open is not enough: a creation that was cut off leaves a master
  // database that must never be taken as provisioned. One that can't be
  // read is the start page's to tell (rights are not missing objects).
  std::vector<std::string> missing;
  rt::ResumeNext([&] { missing = MissingMasterObjects(); });
  rt::Err().Clear();
  if (missing.empty()) return Found::Usable;
  // One that holds nothing yet may be made anew by a login that may.
  bool unfinished = false;
  if (offerToCreateAnew) rt::ResumeNext([&] { unfinished = HoldsNoData() && MayCreateAnew(); });
  rt::Err().Clear();
  if (!unfinished) {
    ShowIncompleteMasterDatabase(missing);
    return Found::Unusable;
  }
  const int32_t answer = ShowCoreMessage(
      IncompleteText(missing) + "\r\rIt holds no data yet: its creation was cut off. Delete it now and create it anew?",
      forms::vbYesNo | forms::vbQuestion, kIncompleteTitle);
  return answer == forms::vbYes ? Found::Unfinished : Found::Unusable;
}

}  // namespace

bool UsableMasterDatabase() { return CheckMasterDatabase(false) == Found::Usable; }

bool CompleteMasterDatabase() {
  std::vector<std::string> missing;
  rt::ResumeNext([&] { missing = MissingMasterObjects(); });
  rt::Err().Clear();
  if (missing.empty()) return true;
  ShowIncompleteMasterDatabase(missing);
  return false;
}

std::vector<std::string> MissingMasterObjects() {
  // The catalogue can be read by every login; Konfig only with its right.
  const std::vector<std::string> tables = FirstColumn("SELECT tablename FROM pg_tables WHERE schemaname = 'dbo'");
  std::vector<std::string> missing;
  AddMissing(kEveryBuildTables, tables, missing);
  if (!missing.empty()) return missing;
  ado::Recordset konfig = MainConnection().Execute("SELECT coalesce(max(Build), 0), count(*) FROM dbo.Konfig");
  if (konfig.Fields(1).Value().ToLong() == 0) return {"the configuration row of Konfig"};
  // An older build gets the rest from its conversion; a newer one is
  // refused by the start page.
  if (konfig.Fields(0).Value().ToLong() != kCurrentBuild) return {};
  AddMissing(kCurrentBuildTables, tables, missing);
  AddMissing(kDBListTriggers,
             FirstColumn("SELECT t.tgname FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
                         "JOIN pg_namespace n ON n.oid = c.relnamespace "
                         "WHERE n.nspname = 'dbo' AND c.relname = 'dblist' AND NOT t.tgisinternal"),
             missing);
  return missing;
}

void ShowIncompleteMasterDatabase(const std::vector<std::string>& missing) {
  // A database that lacks objects may still hold the installation's data:
  // only one that holds none may be deleted.
  ShowCoreMessage(IncompleteText(missing) + "\r\rPlease restore the database '" + kMasterDatabase +
                      "' from a backup. A database that holds no data yet may be deleted instead; the next login "
                      "then creates it anew.",
                  vbExclamation, kIncompleteTitle);
}

}  // namespace qvadmin
