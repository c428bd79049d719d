// Opening a connection to the server within a time limit. The server's
// refusal comes with its SQLSTATE (which no language of the server's
// messages changes), so that a refusal in another language than English
// can still be told for what it is.
#pragma once

#include <cstdint>
#include <string>

struct pg_conn;

namespace ado {

struct LoginOutcome {
  pg_conn* conn = nullptr;  // the open connection; nullptr when it failed (the caller owns it)
  std::string message;      // libpq's text of the failure, on one line as it words it
  std::string sqlState;     // the server's SQLSTATE of a refusal; "" when the server did not refuse
};

// Connects with libpq's `keys` and `values` (nullptr-terminated), waiting
// at most `timeoutSeconds` for the whole login (0: no limit).
LoginOutcome OpenServerConnection(const char* const* keys, const char* const* values, int32_t timeoutSeconds);

}  // namespace ado
