/*
 * Imports accounts as users inside one transaction that Run opens. WriteBatch sends one statement
 * for each slice of at most kBatch accounts and marks the positions the server answers in
 * m_written. When a batch raises, Run rolls everything back, and FindRefused narrows the failed
 * batch down to one account using trial transactions of its own. The identifiers are made once, so
 * every batch and every retry uses the same ones.
 */
#include "users/AccountWriter.h"

#include <algorithm>

#include "core/CreateGUID.h"
#include "core/CurrentUser.h"
#include "core/SessionState.h"
#include "runtime/Error.h"
#include "users/ViewHelpers.h"

namespace qvadmin {

namespace {

// The fields an imported user takes over from the default user: all but
// ID, WinUsr, Fullname, BInf, Aktiv, Created and LastDataKey.
constexpr const char* kDefaultUserFields =
    "Setting, ViewMode, TextWrap, PageSize, PageSizeCode, PageSizeGrd, TableGrid, SuchOption, PLT, CanInsDB, CanDelDB, "
    "Admin";

// One batch: the accounts (identifier, login, full name) in their order,
// the default user's settings, the groups; answers the positions (from 1)
// of the accounts written.
std::string BatchStatement() {
  // The five placeholders take, in order, the identifiers, logins and names (paired by position
  // through unnest), the default user's ID and the groups. An account whose login conflicts is not
  // in `added`, so it gets no group links and no position in the answer; n counts from 1 within
  // the batch.
  return std::string(
             "WITH accounts AS (SELECT * FROM unnest(?::uuid[], ?::text[], ?::text[]) WITH ORDINALITY "
             "AS a(NewID, Login, Name, n)), "
             "added AS (INSERT INTO dbo.Benutzer (ID, WinUsr, Fullname, BInf, Aktiv, ") +
         kDefaultUserFields + ") SELECT a.NewID, a.Login, a.Name, NULL, true, " + kDefaultUserFields +
         " FROM accounts a CROSS JOIN dbo.Benutzer d WHERE d.ID=? ORDER BY a.n ON CONFLICT (WinUsr) DO NOTHING "
         "RETURNING ID), "
         "links AS (INSERT INTO dbo.Benutzer_Gruppen (UserID, GrpID) SELECT added.ID, g.GrpID FROM added "
         "CROSS JOIN unnest(?::uuid[]) AS g(GrpID)) "
         "SELECT a.n FROM added JOIN accounts a ON a.NewID=added.ID";
}

}  // namespace

// Every element is quoted and each quote or backslash escaped, so a"b and c become {"a\"b","c"}
// and a text such as NULL stays a text; an empty vector gives {}, an empty array.
std::string ArrayLiteral(const std::vector<std::string>& texts) {
  std::string out = "{";
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i) out += ',';
    out += '"';
    for (char c : texts[i]) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    out += '"';
  }
  return out + "}";
}

AccountWriter::AccountWriter(std::vector<ImportedAccount> accounts, std::vector<std::string> groups)
    : m_accounts(std::move(accounts)), m_groups(std::move(groups)) {
  m_ids.reserve(m_accounts.size());
  // m_ids[i] belongs to m_accounts[i] for the life of the writer.
  for (size_t i = 0; i < m_accounts.size(); ++i) m_ids.push_back(CreateGUID());
}

void AccountWriter::WriteBatch(size_t first, size_t last) {
  std::vector<std::string> ids(m_ids.begin() + first, m_ids.begin() + last);
  std::vector<std::string> logins, names;
  for (size_t i = first; i < last; ++i) {
    logins.push_back(m_accounts[i].login);
    names.push_back(m_accounts[i].fullname);
  }
  ado::Recordset rs =
      MainConnection().Execute(BatchStatement(), {rt::Variant(ArrayLiteral(ids)), rt::Variant(ArrayLiteral(logins)),
                                                  rt::Variant(ArrayLiteral(names)), rt::Variant(kDefaultUserID),
                                                  rt::Variant(ArrayLiteral(m_groups))});
  // The answer n is a position within the batch: in the batch starting at 1000, n = 3 marks
  // account 1002.
  for (; !rs.Eof(); rs.MoveNext()) m_written[first + static_cast<size_t>(rs(0).Value().ToLong()) - 1] = true;
}

// Runs after Run's rollback, so each try is a transaction of its own. Example: [1000, 2000) tries
// [1000, 1500); if that is refused the range becomes [1000, 1500), else [1500, 2000) without a try
// of its own, until one account is left.
size_t AccountWriter::FindRefused(size_t first, size_t last) {
  ado::Connection& cn = MainConnection();
  // Halves the range while its first half alone is refused, else goes on
  // with its second half.
  while (last - first > 1) {
    const size_t middle = first + (last - first) / 2;
    bool refused = false;
    rt::OnErrorGoTo(
        [&] {
          cn.BeginTrans();
          WriteBatch(first, middle);
          cn.RollbackTrans();
        },
        [&](const rt::Error&) { refused = true; });
    rt::Err().Clear();
    // When WriteBatch raised, the rollback in the try was skipped and the trial transaction is
    // still open.
    if (cn.InTransaction()) rt::ResumeNext([&] { cn.RollbackTrans(); });
    // A lost connection cannot be asked again, so the start of the current range is answered.
    if (cn.Lost()) return first;
    if (refused)
      last = middle;
    else
      first = middle;
  }
  return first;
}

bool AccountWriter::Run(const std::function<void()>& check, const std::function<bool(size_t)>& between) {
  ado::Connection& cn = MainConnection();
  m_written.assign(m_accounts.size(), false);
  m_failedAt = 0;
  size_t first = 0;
  bool writing = false;
  try {
    cn.BeginTrans();
    check();
    for (;;) {
      // between gets 0 first and the total after the last batch: 2500 accounts give 0, 1000, 2000
      // and 2500, and the last call can still cancel before the commit.
      if (!between(first)) {
        cn.RollbackTrans();
        m_written.assign(m_accounts.size(), false);
        return false;
      }
      if (first == m_accounts.size()) break;
      const size_t last = std::min(m_accounts.size(), first + kBatch);
      // Tells a statement's refusal apart from an error raised by check, between or the commit;
      // only a refused statement is searched.
      writing = true;
      WriteBatch(first, last);
      writing = false;
      first = last;
    }
    cn.CommitTrans();
    return true;
  } catch (...) {
    // Taken before the rollback so that a failing rollback, passed over by ResumeNext, does not
    // replace it; m_written is cleared because nothing written remains.
    const rt::Error error = rt::CurrentExceptionAsError();
    if (cn.InTransaction()) rt::ResumeNext([&] { cn.RollbackTrans(); });
    m_written.assign(m_accounts.size(), false);
    m_failedAt = first;
    if (writing && !cn.Lost()) {
      m_failedAt = FindRefused(first, std::min(m_accounts.size(), first + kBatch));
    }
    throw error;
  }
}

}  // namespace qvadmin
