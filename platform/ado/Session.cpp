#include "ado/Session.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "ado/Constants.h"
#include "ado/DateText.h"
#include "ado/ErrorMap.h"
#include "ado/ServerLogin.h"
#include "ado/ServerMessages.h"
#include "ado/ValueText.h"
#include "runtime/Error.h"

namespace ado {

namespace {

struct ResultDeleter {
  void operator()(PGresult* r) const noexcept { PQclear(r); }
};
using ResultPtr = std::unique_ptr<PGresult, ResultDeleter>;

void IgnoreNotice(void*, const char*) {}

// libpq's message on one line: its continuation lines ("\n\t...") joined
// with blanks, the final line break dropped.
std::string TrimmedMessage(const char* text) {
  std::string s;
  for (const char* c = text ? text : ""; *c; ++c) {
    if (*c == '\n' || *c == '\t') {
      if (!s.empty() && s.back() != ' ') s += ' ';
    } else {
      s += *c;
    }
  }
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

bool IsDataChange(const PGresult* r) {
  const char* status = PQcmdStatus(const_cast<PGresult*>(r));
  for (const char* verb : {"INSERT", "UPDATE", "DELETE", "MERGE"}) {
    if (std::strncmp(status, verb, std::strlen(verb)) == 0) return true;
  }
  return false;
}

// A value as the server wrote it, in the one form the layer reads: dates
// in ISO form whatever the session's date style, bytea in hexadecimal
// whatever its bytea_output.
std::string StoredForm(std::string text, uint32_t typeOid, bool dayBeforeMonth) {
  switch (typeOid) {
    case pgtype::Date:
    case pgtype::Timestamp:
    case pgtype::TimestampTz:
      if (auto iso = IsoDateText(text, dayBeforeMonth)) return *iso;
      return text;
    case pgtype::Bytea:
      return HexByteaText(text);
    default:
      return text;
  }
}

void ReadRows(const PGconn* conn, const PGresult* r, QueryResult& out) {
  out.hasRows = true;
  int cols = PQnfields(r);
  for (int c = 0; c < cols; ++c) {
    out.columns.push_back(ColumnInfo{PQfname(r, c), PQftype(r, c), PQfmod(r, c), PQftable(r, c), PQftablecol(r, c)});
  }
  // The date style the server last reported for the session.
  const char* dateStyle = PQparameterStatus(conn, "DateStyle");
  const bool dayBeforeMonth = dateStyle && DayBeforeMonth(dateStyle);
  int rows = PQntuples(r);
  out.rows.reserve(static_cast<size_t>(rows));
  for (int i = 0; i < rows; ++i) {
    RawRow row(static_cast<size_t>(cols));
    for (int c = 0; c < cols; ++c) {
      if (PQgetisnull(r, i, c)) continue;
      row[static_cast<size_t>(c)] =
          StoredForm(std::string(PQgetvalue(r, i, c), static_cast<size_t>(PQgetlength(r, i, c))),
                     out.columns[static_cast<size_t>(c)].typeOid, dayBeforeMonth);
    }
    out.rows.push_back(std::move(row));
  }
}

// Adds one result of a statement to `out`; returns whether it failed.
bool Collect(const PGconn* conn, const PGresult* r, QueryResult& out) {
  switch (PQresultStatus(r)) {
    case PGRES_TUPLES_OK:
      if (!out.hasRows) ReadRows(conn, r, out);
      [[fallthrough]];
    case PGRES_COMMAND_OK:
      if (IsDataChange(r))
        out.affected = (out.affected < 0 ? 0 : out.affected) + std::atoi(PQcmdTuples(const_cast<PGresult*>(r)));
      return false;
    case PGRES_EMPTY_QUERY:
      return false;
    default:
      return true;
  }
}

// Whether the server words its messages in another language than English:
// the severity it sends in its language differs from the one it sends
// untranslated. A message raised by a function of the database's own
// (PL/pgSQL's RAISE) is never translated.
bool SpeaksAnotherLanguage(const PGresult* r) {
  const char* localized = PQresultErrorField(r, PG_DIAG_SEVERITY);
  const char* plain = PQresultErrorField(r, PG_DIAG_SEVERITY_NONLOCALIZED);
  const char* function = PQresultErrorField(r, PG_DIAG_SOURCE_FUNCTION);
  if (function && std::strcmp(function, "exec_stmt_raise") == 0) return false;
  return localized && plain && std::strcmp(localized, plain) != 0;
}

ServerError ServerErrorOf(const PGresult* r, const char* state, const std::string& message) {
  auto field = [r](int code) {
    const char* value = PQresultErrorField(r, code);
    return std::string(value ? value : "");
  };
  return ServerError{state,
                     message,
                     field(PG_DIAG_TABLE_NAME),
                     field(PG_DIAG_COLUMN_NAME),
                     field(PG_DIAG_CONSTRAINT_NAME),
                     field(PG_DIAG_DATATYPE_NAME)};
}

}  // namespace

void Session::ConnDeleter::operator()(pg_conn* conn) const noexcept { PQfinish(conn); }

Session::Session(ConnectParams params) : m_params(std::move(params)), m_conn(Connect(m_params)) {}

Session::~Session() = default;

// The session's settings are left as the server, the database and the
// role set them: a connection pooler refuses startup parameters it does
// not know (such as "options") and keeps no session setting between one
// transaction and the next. What the layer relies on does not depend on
// them: text is UTF-8 (client_encoding, which every pooler passes on), the
// dates the server writes are read in whatever date style the session has
// and written in ISO form, which every date style reads.
Session::ConnPtr Session::Connect(const ConnectParams& p) {
  std::string timeout = std::to_string(p.timeoutSeconds > 0 && p.timeoutSeconds < 2 ? 2 : p.timeoutSeconds);
  // Encryption as libpq's own default ("prefer": SSL wherever the server
  // offers it) unless the administrator sets PGSSLMODE (an empty value
  // leaves the key to libpq's variables); GSSAPI encryption only where
  // PGGSSENCMODE asks for it, since there is no Kerberos login to offer.
  const char* gssencmode = std::getenv("PGGSSENCMODE") ? "" : "disable";
  // The program's name tells the server's administrator whose session it
  // is, unless PGAPPNAME names it otherwise.
  const char* keys[] = {"host",
                        "port",
                        "dbname",
                        "user",
                        "password",
                        "connect_timeout",
                        "client_encoding",
                        "sslmode",
                        "gssencmode",
                        "fallback_application_name",
                        nullptr};
  const char* values[] = {p.host.c_str(),
                          p.port.c_str(),
                          p.dbname.c_str(),
                          p.user.c_str(),
                          p.password.c_str(),
                          timeout.c_str(),
                          "UTF8",
                          "",
                          gssencmode,
                          program_invocation_short_name,
                          nullptr};
  // A connection pooler lets a login in for a database that it has served
  // before and ends the session at its first round trip when it gets no
  // server connection for it (the server no longer has the database, or
  // not yet; its own logins to the server are failing): that round trip is
  // made here. While the pooler says so, at the login or then, the login
  // is tried again, until the time for it is out.
  // (A time of 0 waits for the server without end, and tries once.)
  using Clock = std::chrono::steady_clock;
  const int32_t seconds = std::stoi(timeout);
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(seconds);
  LoginOutcome login;
  ConnPtr conn;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::seconds>(deadline - Clock::now()).count();
    login = OpenServerConnection(keys, values, seconds == 0 ? 0 : static_cast<int32_t>(std::max<int64_t>(left, 1)));
    conn.reset(login.conn);
    if (conn) {
      const ResultPtr probe(PQexec(conn.get(), ""));
      if (PQstatus(conn.get()) == CONNECTION_OK) break;
      login.message = PQerrorMessage(conn.get());
      conn.reset();
    }
    if (!PoolerFoundNoServer(login.message) || Clock::now() >= deadline) break;
    // The pooler tries the server again after a while of its own.
    std::this_thread::sleep_for(std::min<Clock::duration>(deadline - Clock::now(), std::chrono::milliseconds(250)));
  }
  if (!conn) {
    const std::string message = TrimmedMessage(login.message.c_str());
    // A refusal in another language than English is told in the words an
    // English-speaking server uses, from its SQLSTATE.
    if (ConnectFailureOf(message) == ConnectFailure::Other && !login.sqlState.empty()) {
      if (auto english = EnglishLoginRefusal(login.sqlState, p.user, p.dbname)) {
        const std::string described = "connection to server failed: FATAL:  " + *english;
        RaiseAdo(ErrorNumberForConnectFailure(described), described, message);
      }
    }
    RaiseAdo(ErrorNumberForConnectFailure(message), message);
  }
  PQsetNoticeProcessor(conn.get(), IgnoreNotice, nullptr);
  return conn;
}

void Session::Close() noexcept {
  m_conn.reset();
  m_lost = false;
}

bool Session::StillConnected() const {
  // A read that brings data (the server's farewell) does not look for the
  // end of the connection behind it: the next read does.
  for (int read = 0; read < 3 && m_conn && PQstatus(m_conn.get()) == CONNECTION_OK; ++read) {
    if (PQconsumeInput(m_conn.get()) == 0) break;
  }
  return m_conn && PQstatus(m_conn.get()) == CONNECTION_OK;
}

QueryResult Session::Run(const std::function<QueryResult(pg_conn*)>& statement) {
  pg_conn* conn = Live();
  if (PQtransactionStatus(conn) != PQTRANS_IDLE) return statement(conn);
  if (!StillConnected()) {
    // Gone while idle: nothing of the statement has run yet.
    m_conn.reset();
    m_lost = true;
    Reconnect();
    return statement(Live());
  }
  try {
    return statement(conn);
  } catch (const rt::Error&) {
    if (!m_lost || !m_endedByServer) throw;
  }
  Reconnect();
  return statement(Live());
}

pg_conn* Session::Live() const {
  if (m_lost) RaiseAdo(errCannotConnect, kConnectionLost);
  if (!m_conn) RaiseAdo(errObjectClosed, "Operation is not allowed when the object is closed.");
  return m_conn.get();
}

void Session::Reconnect() {
  if (!m_lost) return;
  try {
    m_conn = Connect(m_params);
  } catch (const rt::Error& e) {
    // A server that is back but refuses the login stays a refusal.
    RaiseAdo(e.Number() == errLoginRefused ? errLoginRefused : errCannotConnect,
             std::string(kConnectionLost) + " " + e.Description());
  }
  m_lost = false;
}

std::string Session::DatabaseName() const { return m_conn ? PQdb(m_conn.get()) : ""; }

bool Session::InTransaction() const { return m_conn && PQtransactionStatus(m_conn.get()) != PQTRANS_IDLE; }

void Session::SwitchDatabase(const std::string& dbname) {
  ConnectParams next = m_params;
  next.dbname = dbname;
  ConnPtr conn = Connect(next);
  m_conn = std::move(conn);
  m_params = std::move(next);
}

void Session::Fail(const PGresult* r) {
  PGconn* conn = m_conn.get();
  int32_t number = errCannotConnect;
  std::string message;
  std::string native;
  if (r) {
    const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    const char* primary = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
    number = state ? ErrorNumberForSqlState(state) : errCannotConnect;
    message = primary ? TrimmedMessage(primary) : TrimmedMessage(PQresultErrorMessage(r));
    if (state && SpeaksAnotherLanguage(r)) {
      // Told in English from the SQLSTATE and the names the server sends;
      // its own words go with the error.
      native = message;
      message = EnglishStatementMessage(ServerErrorOf(r, state, message))
                    .value_or("the server refused the statement (SQLSTATE " + std::string(state) + ")");
    }
    if (state) message = DescriptionForServerError(state, message);
  }
  if (message.empty()) message = TrimmedMessage(PQerrorMessage(conn));
  if (PQstatus(conn) != CONNECTION_OK) {
    // The server is gone or ended the session: whatever ran in it was
    // rolled back by the server. The dead connection is let go; the
    // session keeps its login for Reconnect.
    m_conn.reset();
    m_lost = true;
    // Class 57P: the server ended the session (shut down, restarted, told
    // to by an administrator) and kept nothing of the statement.
    m_endedByServer = r && PQresultErrorField(r, PG_DIAG_SQLSTATE) &&
                      std::strncmp(PQresultErrorField(r, PG_DIAG_SQLSTATE), "57P", 3) == 0;
    RaiseAdo(errCannotConnect, std::string(kConnectionLost) + " " + message, native);
  }
  if (PQtransactionStatus(conn) == PQTRANS_INERROR) ResultPtr(PQexec(conn, "ROLLBACK"));
  RaiseAdo(number, message, native);
}

QueryResult Session::ExecBatch(const std::string& sql) {
  return Run([&](PGconn* conn) {
    if (!PQsendQuery(conn, sql.c_str())) Fail(nullptr);
    QueryResult out;
    ResultPtr failure;
    while (ResultPtr r{PQgetResult(conn)}) {
      if (Collect(conn, r.get(), out) && !failure) failure = std::move(r);
    }
    if (failure) Fail(failure.get());
    return out;
  });
}

QueryResult Session::ExecTyped(const std::string& sql, const std::vector<RawValue>& params,
                               const std::vector<uint32_t>& types) {
  std::vector<const char*> values;
  values.reserve(params.size());
  for (const auto& p : params) values.push_back(p ? p->c_str() : nullptr);
  return Run([&](PGconn* conn) {
    ResultPtr r(PQexecParams(conn, sql.c_str(), static_cast<int>(params.size()), types.empty() ? nullptr : types.data(),
                             values.data(), nullptr, nullptr, 0));
    QueryResult out;
    if (!r || Collect(conn, r.get(), out)) Fail(r.get());
    return out;
  });
}

QueryResult Session::ExecParams(const std::string& sql, const std::vector<rt::Variant>& params) {
  // The statement and its values go to the server together, in one round
  // trip: a connection pooler may give each round trip to another server
  // connection. The server infers each parameter's type from the
  // statement; each value is written by its own type in a form that every
  // type it may stand for reads.
  std::vector<RawValue> texts;
  texts.reserve(params.size());
  for (const auto& p : params) texts.push_back(ParameterText(p));
  return ExecTyped(sql, texts, {});
}

}  // namespace ado
