// The one place where the server's failures become the layer's error
// numbers: SQLSTATE codes of failed statements and the messages of failed
// connection attempts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ado {

// The description of a lost connection (the server's reason follows it).
inline constexpr const char* kConnectionLost = "The connection to the server was lost.";

// The error number for a failed statement's SQLSTATE (five characters).
int32_t ErrorNumberForSqlState(std::string_view sqlState);

// The description of a failed statement: the server's message, except
// where it speaks of its own means rather than of what was refused (an
// explicit value or a change for an identity column), which is told as the
// original server tells it, and a text with bytes that are no characters,
// which is told in words (the server's message after them).
std::string DescriptionForServerError(std::string_view sqlState, std::string_view message);

// The error number for a connection attempt that failed with `message`
// (libpq's text): refusals by the server are login errors, everything else
// means the server could not be reached.
int32_t ErrorNumberForConnectFailure(std::string_view message);

// Why the server or libpq refused a connection, read from libpq's text
// (the server's messages as an English-speaking server words them; a
// server that speaks another language gives Other for its refusals).
enum class ConnectFailure {
  Other,               // none of the below
  Authentication,      // password, peer or ident authentication failed, or no password given
  NoRole,              // the server has no role of that name
  NoDatabase,          // the database named does not exist
  NoConnectRight,      // the role lacks CONNECT on the database
  NoSlots,             // all connection slots are in use
  EncryptionRequired,  // the server takes this login only encrypted (hostssl)
  NotAllowedFromHere,  // no pg_hba.conf line lets this login in from here
  SslUnavailable,      // SSL is required (PGSSLMODE) and the server offers none
  Certificate,         // the server's certificate could not be checked or is not trusted
};
ConnectFailure ConnectFailureOf(std::string_view message);

// Whether `message` is a connection pooler's word that it got no server
// connection for the session: its logins to the server fail (a database it
// served before and the server no longer has, or one not made yet), or the
// session's wait for a server connection ran out. PgBouncer says so after
// it let the login in, at the session's first statement, or at the login.
bool PoolerFoundNoServer(std::string_view message);

// Raises an rt::Error with the number, the description and the layer as
// its source; `native` holds the server's own words where the description
// tells them in English.
[[noreturn]] void RaiseAdo(int32_t number, std::string description, std::string native = {});

}  // namespace ado
