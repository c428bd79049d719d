#include "ado/ErrorMap.h"

#include <array>
#include <utility>

#include "ado/Constants.h"
#include "runtime/Error.h"

namespace ado {

namespace {

// Exact codes first, then classes (the first two characters).
constexpr std::array<std::pair<std::string_view, int32_t>, 9> kExactStates{{
    {"40001", errConcurrencyViolation},  // serialization failure: a concurrent change
    {"40P01", errConflictingChange},     // deadlock
    {"55P03", errConflictingChange},     // lock not available
    {"28P01", errLoginRefused},          // invalid password
    {"28000", errLoginRefused},          // invalid authorization
    {"42501", errPermissionDenied},      // insufficient privilege (on a statement)
    {"53300", errCannotConnect},         // too many connections
    {"22021", errCannotConvertValue},    // invalid byte sequence: a text with bytes that are no characters
    {"22P05", errCannotConvertValue},    // a character the database's encoding has not
}};

constexpr std::array<std::pair<std::string_view, int32_t>, 5> kStateClasses{{
    {"23", errIntegrityViolation},  // integrity constraint violation
    {"08", errCannotConnect},       // connection exception
    {"57", errCannotConnect},       // operator intervention (server shut down)
    {"28", errLoginRefused},        // authorization
    {"42", errCommandFailed},       // syntax error or access rule violation
}};

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

int32_t ErrorNumberForSqlState(std::string_view sqlState) {
  for (const auto& [state, number] : kExactStates) {
    if (state == sqlState) return number;
  }
  for (const auto& [prefix, number] : kStateClasses) {
    if (sqlState.substr(0, 2) == prefix) return number;
  }
  return errCommandFailed;
}

std::string DescriptionForServerError(std::string_view sqlState, std::string_view message) {
  // 'cannot insert a non-DEFAULT value into column "id"', 'column "id" can
  // only be updated to DEFAULT'
  auto column = [&] {
    const size_t open = message.find('"');
    const size_t close = open == std::string_view::npos ? open : message.find('"', open + 1);
    return close == std::string_view::npos ? std::string() : std::string(message.substr(open + 1, close - open - 1));
  };
  if (sqlState == "428C9" && Contains(message, "cannot insert a non-DEFAULT value into column")) {
    return "Cannot insert explicit value for identity column '" + column() + "'.";
  }
  if (sqlState == "428C9" && Contains(message, "can only be updated to DEFAULT")) {
    return "Cannot update identity column '" + column() + "'.";
  }
  // 'invalid byte sequence for encoding "UTF8": 0xe9 0x20': said in words.
  if (sqlState == "22021" || sqlState == "22P05") {
    return "A text contains bytes that are no characters, which the database can't store: nothing of the statement "
           "was stored (" +
           std::string(message) + ").";
  }
  return std::string(message);
}

int32_t ErrorNumberForConnectFailure(std::string_view message) {
  // The server answered but is not taking connections: as unreachable.
  if (Contains(message, "too many clients") || Contains(message, "remaining connection slots are reserved") ||
      Contains(message, "is starting up") || Contains(message, "is shutting down") ||
      Contains(message, "in recovery mode")) {
    return errCannotConnect;
  }
  // A FATAL from the server during start-up refuses this login (password,
  // peer, role, database or connect right); libpq asking for a password it
  // was not given is a refusal as well.
  if (Contains(message, "FATAL:") || Contains(message, "no password supplied") ||
      Contains(message, "authentication failed")) {
    return errLoginRefused;
  }
  return errCannotConnect;
}

ConnectFailure ConnectFailureOf(std::string_view message) {
  // The certificate first: libpq's own words, before any server's.
  for (std::string_view part : {"root certificate file", "certificate verify failed", "server certificate for",
                                "could not get server's host name from server certificate", "SSL error: certificate"}) {
    if (Contains(message, part)) return ConnectFailure::Certificate;
  }
  if (Contains(message, "server does not support SSL")) return ConnectFailure::SslUnavailable;
  if (Contains(message, "too many clients") || Contains(message, "remaining connection slots are reserved")) {
    return ConnectFailure::NoSlots;
  }
  if (Contains(message, "password authentication failed") || Contains(message, "peer authentication failed") ||
      Contains(message, "Ident authentication failed") || Contains(message, "no password supplied") ||
      Contains(message, "authentication failed for user")) {
    return ConnectFailure::Authentication;
  }
  if (Contains(message, "permission denied for database")) return ConnectFailure::NoConnectRight;
  if (Contains(message, "FATAL:  role \"") || Contains(message, "FATAL: role \"")) return ConnectFailure::NoRole;
  if (Contains(message, "FATAL:  database \"") || Contains(message, "FATAL: database \"")) {
    return ConnectFailure::NoDatabase;
  }
  if (Contains(message, "no pg_hba.conf entry")) {
    // With SSL preferred, a refusal of the unencrypted try follows that of
    // the encrypted one only when the server did not offer SSL; a line that
    // names "no encryption" alone is a server that wants it.
    return Contains(message, "no encryption") && !Contains(message, "SSL encryption")
               ? ConnectFailure::EncryptionRequired
               : ConnectFailure::NotAllowedFromHere;
  }
  return ConnectFailure::Other;
}

bool PoolerFoundNoServer(std::string_view message) {
  // PgBouncer names the setting that ended the wait.
  return Contains(message, "server login has been failing") || Contains(message, "(server_login_retry)") ||
         Contains(message, "query_wait_timeout");
}

void RaiseAdo(int32_t number, std::string description, std::string native) {
  throw rt::Error(number, std::move(description), "ADODB").WithNativeDescription(std::move(native));
}

}  // namespace ado
