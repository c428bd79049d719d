// Writes the reserved Windows accounts of the account import as users:
// each with the default user's settings and a row in Benutzer_Gruppen for
// every assigned group, all of them in one transaction, so that an import
// that fails or is cancelled leaves nothing behind. The accounts go in
// batches (one statement each) so that the caller can show the progress
// and let the user cancel between two of them; an account whose login
// exists already (the login index ignores case) is passed over.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace qvadmin {

struct ImportedAccount {
  std::string login;
  std::string fullname;
};

class AccountWriter {
 public:
  // Accounts written by one statement.
  static constexpr size_t kBatch = 1000;

  // `accounts` in the order they are written; `groups` the identifiers of
  // the assigned groups.
  AccountWriter(std::vector<ImportedAccount> accounts, std::vector<std::string> groups);

  // Runs the import: `check` first, inside the transaction (it may raise);
  // then `between` before the first batch and after each one with the
  // number of accounts done: false cancels the import, which is rolled
  // back. True when it was committed. An error is passed on after the
  // rollback, with FailedAt() naming the account the server refused.
  bool Run(const std::function<void()>& check, const std::function<bool(size_t done)>& between);

  // After a committed run: whether account i was written (false: its login
  // existed).
  const std::vector<bool>& Written() const { return m_written; }
  // After an error: the position of the account the server refused (the
  // first of the batch that failed when the server cannot be asked again).
  size_t FailedAt() const { return m_failedAt; }

 private:
  // Writes accounts [first, last) and marks the written ones.
  void WriteBatch(size_t first, size_t last);
  // The first account of [first, last) that the server refuses on its own,
  // each try rolled back.
  size_t FindRefused(size_t first, size_t last);

  std::vector<ImportedAccount> m_accounts;
  std::vector<std::string> m_groups;
  std::vector<std::string> m_ids;
  std::vector<bool> m_written;
  size_t m_failedAt = 0;
};

// A PostgreSQL array literal of the texts ({"a","b"}), for one parameter.
std::string ArrayLiteral(const std::vector<std::string>& texts);

}  // namespace qvadmin
