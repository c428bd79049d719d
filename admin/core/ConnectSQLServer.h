// Opening the shared connection cnMain on a SQL Server instance.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/Error.h"

namespace qvadmin {

// (Re)opens cnMain on `Server` with SQL Server authentication (`User`,
// `Password`) when `SqlAuth`, else with Windows authentication; on the
// master database QVault when `UseMasterDB`, else without a catalog. Tells
// the user why a connection failed (and, without the master database, puts
// a short reason into the login dialog's status line). True when open.
bool ConnectSQLServer(bool UseMasterDB, bool SqlAuth, const std::string& Server, const std::string& User,
                      const std::string& Password);

// False, after telling the user, when SQL Server authentication is chosen
// without a user name or password.
bool LoginNamed(bool SqlAuth, const std::string& User, const std::string& Password);

// Tells the user why the connection failed with `error` (on the master
// database when `UseMasterDB`, else on the server's maintenance database,
// when the login dialog's status line gets a short reason too): a failed
// authentication points at the login and password; another refusal the
// server gives (no right, no free connection, no encryption, a certificate
// not trusted, ...) is told in a sentence of its own, with the server's
// words in the details.
void ReportConnectFailure(const rt::Error& error, bool UseMasterDB);

// The seconds a connection waits for the server.
inline constexpr int32_t kConnectionTimeout = 8;

// Sets the login properties of cnMain as both ConnectSQLServer and the
// provisioning use them and opens it, waiting at most `timeoutSeconds` for
// the server (also when the connection switches to another database),
// showing nothing; returns the error met (number 0 when the connection is
// open).
rt::Error OpenMainConnection(bool UseMasterDB, bool SqlAuth, const std::string& Server, const std::string& User,
                             const std::string& Password, int32_t timeoutSeconds = kConnectionTimeout);

}  // namespace qvadmin
