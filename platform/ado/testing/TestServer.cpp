/*
 * Reads the private test server's description from the environment on every call, so no value is
 * cached and an unset variable reads as "". OpenWithPassword is the common way in, and
 * DropDatabase opens its own connection on the maintenance database with it.
 */
#include "ado/testing/TestServer.h"

#include <cstdlib>

#include "ado/Connection.h"

namespace ado {

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

}  // namespace

// Only the port decides; the other variables may still be empty.
bool TestServer::Available() { return !Env("QV_PG_PORT").empty(); }

std::string TestServer::TcpDataSource() {
  std::string host = Env("QV_PG_HOST");
  return (host.empty() ? "127.0.0.1" : host) + "," + Env("QV_PG_PORT");
}

std::string TestServer::SocketDataSource() { return Env("QV_PG_SOCKET_DIR") + "," + Env("QV_PG_PORT"); }

std::string TestServer::User() { return Env("QV_PG_USER"); }
std::string TestServer::Password() { return Env("QV_PG_PASSWORD"); }
std::string TestServer::OsUser() { return Env("QV_PG_OSUSER"); }

void TestServer::OpenWithPassword(Connection& connection, const std::string& database) {
  connection.SetProperty("Data Source", TcpDataSource());
  connection.SetProperty("User ID", User());
  connection.SetProperty("Password", Password());
  if (!database.empty()) connection.SetProperty("Initial Catalog", database);
  connection.Open();
}

void TestServer::DropDatabase(const std::string& name) {
  Connection cn;
  OpenWithPassword(cn);
  // IF EXISTS makes an absent name no error, and FORCE ends the sessions still on the database,
  // which would otherwise block the drop.
  cn.Execute("DROP DATABASE IF EXISTS \"" + name + "\" WITH (FORCE)", nullptr, adCmdText | adExecuteNoRecords);
}

void TestServer::OpenWithPeer(Connection& connection, const std::string& database) {
  connection.SetProperty("Data Source", SocketDataSource());
  // "SSPI" asks for the operating system's login in place of a user and password; with the socket
  // folder as the source, the server's peer authentication decides.
  connection.SetProperty("Integrated Security", "SSPI");
  if (!database.empty()) connection.SetProperty("Initial Catalog", database);
  connection.Open();
}

}  // namespace ado
