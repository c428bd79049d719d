// The Windows account import at a big company's size: a master database of
// 50,000 users in 2,000 groups with 200,000 memberships, and a user
// database of this computer that holds 20,000 accounts more (run-import
// gives the program such a user database of its own). Times, through the
// program's own code, the load of the domain's accounts, their move into
// the reserved list and the import, beside psql writing the same rows in
// one transaction. Run on the private server as run-import does it:
// tools/bench/users/run-import
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Timing.h"
#include "ado/Connection.h"
#include "ado/testing/TestServer.h"
#include "core/CreateGUID.h"
#include "core/CurrentUser.h"
#include "core/MasterDatabase.h"
#include "core/RegistrySettings.h"
#include "core/SessionState.h"
#include "forms/Responder.h"
#include "forms/controls/ComboBox.h"
#include "forms/lists/ReportControl.h"
#include "main/frmMDI.h"
#include "runtime/testing/TemporaryFolder.h"
#include "users/AccountDirectory.h"
#include "users/FreshMasterDatabase.h"
#include "users/ViewHelpers.h"
#include "users/frmAddWinUsr.h"

using namespace qvadmin;

namespace {

// Each measurement is the median of this many rounds.
constexpr int kRounds = 3;
// With fewer accounts in the domain than this, the run stops and points to run-import.
constexpr size_t kLeastAccounts = 20000;

// Runs a statement that returns no rows, so no recordset is built.
void Exec(const std::string& sql) { MainConnection().Execute(sql, nullptr, ado::adCmdText | ado::adExecuteNoRecords); }

// Reads the first field of the first row, so it suits single-value queries such as count(*).
int32_t Count(const std::string& sql) {
  ado::Recordset rs = MainConnection().Execute(sql);
  return rs.Fields(0).Value().ToLong();
}

// QV_PSQL takes precedence, then the installed psql 15 binary if it exists, else a bare "psql"
// that the shell looks up on PATH.
std::string PsqlProgram() {
  if (const char* given = std::getenv("QV_PSQL")) return given;
  const char* installed = "/usr/lib/postgresql/15/bin/psql";
  return std::filesystem::exists(installed) ? installed : "psql";
}

// A text as an SQL literal.
std::string Literal(const std::string& text) {
  // Each quote is doubled, so O'Brien becomes 'O''Brien'.
  std::string out = "'";
  for (char c : text) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

// The rows the import writes, as one psql transaction: each account with
// the default user's settings and its groups.
void WritePsqlImport(const std::filesystem::path& file, const std::vector<DirectoryAccount>& accounts) {
  // The settings columns that every imported row copies from the default user's row.
  constexpr const char* fields =
      "Setting, ViewMode, TextWrap, PageSize, PageSizeCode, PageSizeGrd, TableGrid, SuchOption, PLT, CanInsDB, "
      "CanDelDB, Admin";
  std::ofstream out(file);
  // The temp table is dropped at COMMIT, so each run of the file starts without it; all accounts
  // go into it in one multi-row VALUES.
  out << "SET search_path = dbo, public;\nBEGIN;\nCREATE TEMP TABLE imported (ID uuid, WinUsr text, Fullname text) "
         "ON COMMIT DROP;\nINSERT INTO imported VALUES\n";
  for (size_t i = 0; i < accounts.size(); ++i) {
    // Only the first row has no leading comma, and every account gets a new GUID each time the
    // file is written.
    out << (i ? ",\n" : "") << "(" << Literal(CreateGUID()) << "," << Literal(accounts[i].name) << ","
        << Literal(accounts[i].fullname) << ")";
  }
  // The cross join with the one default-user row gives each account its settings; ON CONFLICT
  // (WinUsr) DO NOTHING skips names that already exist, and RETURNING yields only the new IDs, so
  // only added users join the default user's groups.
  out << ";\nWITH added AS (INSERT INTO Benutzer (ID, WinUsr, Fullname, BInf, Aktiv, " << fields
      << ") SELECT i.ID, i.WinUsr, i.Fullname, NULL, true, " << fields
      << " FROM imported i CROSS JOIN (SELECT * FROM Benutzer WHERE ID='" << kDefaultUserID
      << "') d ON CONFLICT (WinUsr) DO NOTHING RETURNING ID)\n"
         "INSERT INTO Benutzer_Gruppen (UserID, GrpID) SELECT added.ID, g.GrpID FROM added CROSS JOIN "
         "(SELECT GrpID FROM Benutzer_Gruppen WHERE UserID='"
      << kDefaultUserID << "') g;\nCOMMIT;\n";
}

void RunPsql(const std::filesystem::path& file) {
  // -X skips the psqlrc and ON_ERROR_STOP makes psql exit nonzero on the first error; the password
  // comes from PGPASSWORD, set in main.
  const std::string command = "'" + PsqlProgram() + "' -X -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p " +
                              std::getenv("QV_PG_PORT") + " -U '" + ado::TestServer::User() + "' -d QVault -f '" +
                              file.string() + "' >/dev/null";
  // A failed psql ends the whole benchmark with exit code 1.
  if (std::system(command.c_str()) != 0) {
    std::fprintf(stderr, "psql failed: %s\n", command.c_str());
    std::exit(1);
  }
}

void Row(const char* what, double ms) { std::printf("%-44s %9.1f ms\n", what, ms); }

}  // namespace

int main() {
  if (!ado::TestServer::Available()) {
    std::fprintf(stderr, "%s\n", ado::TestServer::SkipReason());
    return 1;
  }
  const rt::TemporaryFolder made("qvimportbench-");
  const std::filesystem::path folder = made.Folder();
  ::setenv("QV_REGISTRY_DIR", (folder / "registry").c_str(), 1);
  ::setenv("PGPASSWORD", ado::TestServer::Password().c_str(), 1);
  // Runs after QV_REGISTRY_DIR is set, so settings come from the new, empty folder.
  LoadSettings();
  const std::string domain = Directory().Domains().front();
  const std::vector<DirectoryAccount> accounts = Directory().Users(domain);
  if (accounts.size() < kLeastAccounts) {
    std::fprintf(stderr,
                 "the user database of this computer holds %zu accounts: run tools/bench/users/run-import, which "
                 "gives the benchmark one of 20,000 accounts more\n",
                 accounts.size());
    return 1;
  }
  // Every modal question is answered with 1.
  forms::ScopedResponders answers([](const forms::ModalRequest&) { return 1; });
  if (!MakeFreshMasterDatabase()) return 1;

  std::printf("filling: 50,000 users in 2,000 groups with 200,000 memberships ...\n");
  Exec("INSERT INTO Gruppen (Bez, GInf) SELECT 'Group ' || g, 'Group number ' || g FROM generate_series(1,2000) g");
  // Every tenth member (u = 10, 20, …) is inactive.
  Exec(
      "INSERT INTO Benutzer (WinUsr, Fullname, PLT, Aktiv) SELECT 'member' || lpad(u::text, 5, '0'), 'Member ' || u, "
      "0, u % 10 <> 0 FROM generate_series(1,50000) u");
  // Each member joins four groups 500 positions apart in Bez order, so 50,000 × 4 = 200,000
  // memberships; for example n = 1 joins positions 2, 502, 1002 and 1502.
  Exec(
      "INSERT INTO Benutzer_Gruppen (UserID, GrpID) SELECT b.ID, g.ID FROM (SELECT ID, row_number() OVER (ORDER BY "
      "WinUsr) AS n FROM Benutzer WHERE WinUsr LIKE 'member%') b JOIN (SELECT ID, row_number() OVER (ORDER BY Bez) "
      "AS n FROM Gruppen) g ON g.n IN ((b.n % 2000) + 1, ((b.n + 500) % 2000) + 1, ((b.n + 1000) % 2000) + 1, "
      "((b.n + 1500) % 2000) + 1)");
  // Every imported user joins the default user's three groups.
  Exec("INSERT INTO Benutzer_Gruppen (UserID, GrpID) SELECT '" + std::string(kDefaultUserID) +
       "', ID FROM Gruppen WHERE Bez IN ('Group 1', 'Group 2', 'Group 3')");
  // A snapshot of the IDs before any import, so removeImported deletes only the users added in a
  // round.
  Exec("CREATE TABLE bench_before AS SELECT ID FROM Benutzer");
  const int32_t users = Count("SELECT count(*) FROM Benutzer");
  const std::string removeImported = "DELETE FROM Benutzer WHERE ID NOT IN (SELECT ID FROM bench_before)";

  frmMDI::Default()->Show();
  std::vector<double> load, reserve, importTimes, psql;
  int32_t imported = 0;
  // Each round times the dialog's import, removes its users, then times psql writing the same
  // accounts and checks that both added the same number.
  for (int round = 0; round < kRounds; ++round) {
    auto dialog = frmAddWinUsr::Default();
    dialog->Load();
    auto domains = dialog->Get<forms::ComboBox>("cboDomains");
    // Setting the domain's text is what loads its accounts into the list.
    load.push_back(bench::Milliseconds([&] { domains->SetText(domain); }));
    auto& available = *dialog->Get<forms::ReportControl>("rctUsr", 0);
    reserve.push_back(bench::Milliseconds([&] {
      int16_t ctrlA = 1;
      // Key code 1 is Ctrl+A, which selects every listed account before cmdMove moves them to the
      // reserved list.
      available.KeyPress(ctrlA);
      dialog->Control("cmdMove", 0)->Call("Click");
    }));
    importTimes.push_back(bench::Milliseconds([&] { dialog->ImportUsers(); }));
    // Only names not yet in Benutzer are added, so this can be smaller than accounts.size().
    imported = Count("SELECT count(*) FROM Benutzer") - users;
    dialog->Unload();
    Exec(removeImported);

    const auto input = folder / "import.sql";
    // Rewritten each round so that every round's rows carry new GUIDs.
    WritePsqlImport(input, accounts);
    psql.push_back(bench::Milliseconds([&] { RunPsql(input); }));
    // A different count means the two paths wrote different rows, so their times can't be
    // compared.
    if (Count("SELECT count(*) FROM Benutzer") - users != imported) {
      std::fprintf(stderr, "psql wrote %d users, the import %d\n", Count("SELECT count(*) FROM Benutzer") - users,
                   imported);
      return 1;
    }
    Exec(removeImported);
  }
  std::printf("%zu accounts in the domain, %d imported (the others exist), median of %d rounds:\n", accounts.size(),
              imported, kRounds);
  Row("load the domain's accounts", bench::Median(load));
  Row("reserve them all (Ctrl+A, >>)", bench::Median(reserve));
  Row("import (Import Reserved Users...)", bench::Median(importTimes));
  Row("psql: the same rows in one transaction", bench::Median(psql));
  // Above 1, the program's import is slower than psql.
  std::printf("%-44s %9.1f\n", "  ratio import / psql", bench::Median(importTimes) / bench::Median(psql));
  frmMDI::Default()->Unload();
  return 0;
}
