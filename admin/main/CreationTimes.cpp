/*
 * Gives the Created columns of Benutzer and DBList a UTC default where the current default does
 * not mention 'UTC', and turns stored UTC creation times into local ones.
 */
#include "main/CreationTimes.h"

#include "ado/Connection.h"
#include "core/SessionState.h"
#include "runtime/Date.h"
#include "runtime/Error.h"

namespace qvadmin {

namespace {

// The default of both columns: the server's time in UTC.
constexpr const char* kUtcDefault = "(now() AT TIME ZONE 'UTC')";

}  // namespace

void CheckCreationTimeDefaults() {
  for (const char* table : {"Benutzer", "DBList"}) {
    // Each table runs in its own ResumeNext, so a login that may not alter one table still gets
    // the other one checked. A count of 0 means nothing to change, and this includes a missing
    // table, which to_regclass turns into null.
    rt::ResumeNext([&] {
      ado::Connection& cn = MainConnection();
      ado::Recordset rs = cn.Execute(
          "SELECT count(*) FROM pg_attrdef d JOIN pg_attribute a ON a.attrelid = d.adrelid AND a.attnum = d.adnum "
          "WHERE d.adrelid = to_regclass(?) AND a.attname = 'created' "
          "AND pg_get_expr(d.adbin, d.adrelid) NOT LIKE '%''UTC''%'",
          {rt::Variant(std::string("dbo.") + table)});
      if (rs.Fields(0).Value().ToLong() == 0) return;
      rs.Close();
      cn.Execute(std::string("ALTER TABLE dbo.") + table + " ALTER COLUMN Created SET DEFAULT " + kUtcDefault, nullptr,
                 ado::adCmdText | ado::adExecuteNoRecords);
    });
  }
  rt::Err().Clear();
}

rt::Variant LocalCreationTime(const rt::Variant& stored) {
  if (stored.IsNull() || stored.IsEmpty()) return stored;
  return rt::Variant(rt::LocalFromUtc(stored.ToDate()));
}

}  // namespace qvadmin
