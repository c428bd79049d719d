#include "core/ConnectSQLServer.h"

#include <cstdlib>

#include "ado/ConnectionProperties.h"
#include "ado/ErrorMap.h"
#include "core/CoreMessage.h"
#include "core/LoginStatus.h"
#include "core/SessionState.h"
#include "core/ShowMsgEx.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

namespace qvadmin {

namespace {

void SetPropertiesAndOpen(bool UseMasterDB, bool SqlAuth, const std::string& Server, const std::string& User,
                          const std::string& Password, int32_t timeoutSeconds) {
  ado::Connection& cn = MainConnection();
  if (cn.State() == ado::adStateOpen) cn.Close();
  cn.SetConnectionTimeout(timeoutSeconds);
  cn.SetProvider("SQLOLEDB.1");
  cn.SetProperty("Data Source", Server);
  // The properties stay on the connection object between calls; those that
  // this login does not use are cleared, so that a connection without the
  // master database or with the other authentication does not inherit
  // them from the one before.
  cn.SetProperty("Initial Catalog", UseMasterDB ? kMasterDatabase : "");
  if (SqlAuth) {
    cn.SetProperty("Integrated Security", "");
    cn.SetProperty("User ID", User);
    cn.SetProperty("Password", Password);
  } else {
    cn.SetProperty("User ID", "");
    cn.SetProperty("Password", "");
    cn.SetProperty("Integrated Security", "SSPI");
  }
  cn.SetProperty("Persist Security Info", false);
  cn.Open();
}

}  // namespace

rt::Error OpenMainConnection(bool UseMasterDB, bool SqlAuth, const std::string& Server, const std::string& User,
                             const std::string& Password, int32_t timeoutSeconds) {
  rt::Err().Clear();
  rt::ResumeNext([&] { SetPropertiesAndOpen(UseMasterDB, SqlAuth, Server, User, Password, timeoutSeconds); });
  rt::Error error = rt::Err().Current();
  rt::Err().Clear();
  return error;
}

namespace {

// The first name in double quotes after `after` in the server's text
// ('permission denied for database "postgres"'), "" when there is none.
std::string QuotedAfter(const std::string& text, const std::string& after) {
  const size_t at = text.find(after + "\"");
  if (at == std::string::npos) return "";
  const size_t begin = at + after.size() + 1;
  const size_t end = text.find('"', begin);
  return end == std::string::npos ? "" : text.substr(begin, end - begin);
}

std::string CertificateText(const std::string& description) {
  const std::string start = "The server's certificate could not be verified, so no encrypted connection was made: ";
  if (description.find("root certificate file") != std::string::npos) {
    return start + "there is no root certificate to check it against (PGSSLROOTCERT, or ~/.postgresql/root.crt).";
  }
  if (description.find("server certificate for") != std::string::npos ||
      description.find("host name") != std::string::npos) {
    return start + "it is made out for another server name.";
  }
  return start + "it is not signed by a certificate authority that this computer trusts, or it has expired.";
}

// The sentence for a connection that the server (or libpq, for its
// certificate) refused for another reason than a failed authentication;
// "" when the refusal is not known.
std::string RefusalText(ado::ConnectFailure kind, const std::string& description, const std::string& database) {
  using ado::ConnectFailure;
  switch (kind) {
    case ConnectFailure::NoRole:
      return "The server has no login named '" + QuotedAfter(description, "role ") +
             "'.\rPlease ask the server's administrator to create it, or log in with another one.";
    case ConnectFailure::NoConnectRight: {
      const std::string db = QuotedAfter(description, "database ");
      std::string text = "This login has no right to connect (CONNECT) to the database '" + db +
                         "'.\rPlease ask the server's administrator to grant it.";
      if (db != kMasterDatabase) {
        text += "\rThat database is needed only to create the main database '" + std::string(kMasterDatabase) +
                "', which this server does not have yet.";
      }
      return text;
    }
    case ConnectFailure::NoDatabase:
      return "The server has no database '" + database + "'.";
    case ConnectFailure::NoSlots:
      return "The server takes no further connections: all of its connection slots are in use.\r"
             "Please try again later, or ask the server's administrator to allow more connections.";
    case ConnectFailure::EncryptionRequired:
      return std::string("The server takes this login only over an encrypted connection (SSL), ") +
             (rt::LCase(rt::Trim(std::getenv("PGSSLMODE") ? std::getenv("PGSSLMODE") : "")) == "disable"
                  ? "and encryption is switched off here (PGSSLMODE=disable)."
                  : "but it offers no encryption itself.\rPlease ask the server's administrator to switch SSL on.");
    case ConnectFailure::NotAllowedFromHere:
      return "The server does not let this login in from this computer to the database '" + database +
             "' (its pg_hba.conf has no line for it).\rPlease ask the server's administrator to allow it.";
    case ConnectFailure::SslUnavailable:
      return "An encrypted connection (SSL) is required here (PGSSLMODE), but the server offers none.";
    case ConnectFailure::Certificate:
      return CertificateText(description);
    case ConnectFailure::Authentication:
    case ConnectFailure::Other:
      break;
  }
  return "";
}

// The error's words for the details: the description, and the server's
// own words where the description tells them in English.
std::string ServerWords(const rt::Error& error) {
  return error.NativeDescription().empty()
             ? error.Description()
             : error.Description() + "\r\rThe server's own words: " + error.NativeDescription();
}

}  // namespace

bool LoginNamed(bool SqlAuth, const std::string& User, const std::string& Password) {
  if (SqlAuth && rt::Trim(User).empty() && rt::Trim(Password).empty()) {
    ShowCoreMessage("The Server authentication\rrequires a user name.", vbExclamation, "The server login failed!");
    return false;
  }
  return true;
}

void ReportConnectFailure(const rt::Error& error, bool UseMasterDB) {
  auto status = [&](const char* text) {
    if (!UseMasterDB) SetLoginStatus(text);
  };
  const ado::ConnectFailure kind = ado::ConnectFailureOf(error.Description());
  const std::string refusal =
      RefusalText(kind, error.Description(), UseMasterDB ? kMasterDatabase : ado::ServerDatabaseName("master"));
  if (!refusal.empty()) {
    // Only a failed authentication points at the login and password; the
    // server's own words stay in the details.
    status("<Connection refused!>");
    ShowMsgEx(refusal, vbCritical, "No Connection", "", 0, 0, ServerWords(error));
    return;
  }
  switch (error.Number()) {
    case ado::errCannotConnect:
      status("<No PostgreSQL server found!>");
      ShowMsgEx(error.Description() + "\r\rPlease check the connection to the PostgreSQL server.", vbCritical,
                "Error: " + std::to_string(error.Number()), "", 0, 0,
                error.NativeDescription().empty() ? "" : ServerWords(error));
      return;
    case ado::errLoginRefused:
      status("<Wrong Access Data!>");
      // The server's reason stands in the text too, where it can be read
      // whole (a window manager cuts a long title).
      ShowMsgEx("Please check your login and password!\r\r" + error.Description(), vbCritical,
                "No Connection - " + error.Description(), "", 0, 0,
                error.NativeDescription().empty() ? "" : ServerWords(error));
      return;
    default:
      status("<No SQL Server or wrong access data!>");
      ShowCoreMessage(
          "Please check the following points:\r\r"
          "    - Is the PostgreSQL server active?\r"
          "    - Is the user name correct?\r"
          "    - Is the password correct?",
          vbCritical, "Can not connect to SQL Server!");
      return;
  }
}

bool ConnectSQLServer(bool UseMasterDB, bool SqlAuth, const std::string& Server, const std::string& User,
                      const std::string& Password) {
  if (!LoginNamed(SqlAuth, User, Password)) return false;
  const rt::Error error = OpenMainConnection(UseMasterDB, SqlAuth, Server, User, Password);
  if (error.Number() == 0) {
    if (!UseMasterDB) SetLoginStatus("");
    return true;
  }
  ReportConnectFailure(error, UseMasterDB);
  return false;
}

}  // namespace qvadmin
