#include "ado/ServerLogin.h"

#include <libpq-fe.h>
#include <poll.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <sstream>

namespace ado {

namespace {

bool IsStateChar(char c) { return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'Z'); }

// Whether `line` is the place in the server's sources that a verbose
// message ends with ("LOCATION:  auth_failed, auth.c:323", its label in
// libpq's language).
bool IsSourceLocation(const std::string& line) {
  size_t end = line.size();
  while (end > 0 && std::isdigit(static_cast<unsigned char>(line[end - 1]))) --end;
  return end < line.size() && end >= 3 && line.compare(end - 3, 3, ".c:") == 0;
}

// libpq's verbose text of a refusal as its default verbosity words it:
// the SQLSTATE after the severity ("FATAL:  28P01: ...") taken out into
// `state`, the line with the server's source location dropped.
std::string PlainMessage(const std::string& verbose, std::string& state) {
  std::string text = verbose;
  for (size_t at = text.find(":  "); at != std::string::npos; at = text.find(":  ", at + 1)) {
    const size_t code = at + 3;
    if (code + 7 > text.size() || text[code + 5] != ':' || text[code + 6] != ' ') continue;
    bool isState = true;
    for (size_t i = code; i < code + 5; ++i) isState = isState && IsStateChar(text[i]);
    if (!isState) continue;
    if (state.empty()) state = text.substr(code, 5);
    text.erase(code, 7);
  }
  std::istringstream lines(text);
  std::string plain;
  for (std::string line; std::getline(lines, line);) {
    if (!IsSourceLocation(line)) plain += line + "\n";
  }
  return plain;
}

}  // namespace

LoginOutcome OpenServerConnection(const char* const* keys, const char* const* values, int32_t timeoutSeconds) {
  LoginOutcome outcome;
  PGconn* conn = PQconnectStartParams(keys, values, 0);
  if (!conn) {
    outcome.message = "out of memory";
    return outcome;
  }
  // The verbose form carries the SQLSTATE of the server's refusal.
  PQsetErrorVerbosity(conn, PQERRORS_VERBOSE);
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
  PostgresPollingStatusType status = PQstatus(conn) == CONNECTION_BAD ? PGRES_POLLING_FAILED : PGRES_POLLING_WRITING;
  bool timedOut = false;
  while (status != PGRES_POLLING_OK && status != PGRES_POLLING_FAILED) {
    int waitMs = -1;
    if (timeoutSeconds > 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) {
        timedOut = true;
        break;
      }
      waitMs = static_cast<int>(left);
    }
    pollfd socket{PQsocket(conn), static_cast<short>(status == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
    const int ready = ::poll(&socket, 1, waitMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) continue;  // the deadline is looked at above
    status = PQconnectPoll(conn);
  }
  if (status == PGRES_POLLING_OK) {
    PQsetErrorVerbosity(conn, PQERRORS_DEFAULT);
    outcome.conn = conn;
    return outcome;
  }
  outcome.message = timedOut ? std::string("timeout expired") : PlainMessage(PQerrorMessage(conn), outcome.sqlState);
  PQfinish(conn);
  return outcome;
}

}  // namespace ado
