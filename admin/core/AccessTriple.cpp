#include "core/AccessTriple.h"

#include "ado/ConnectionProperties.h"
#include "core/CoreMessage.h"
#include "core/ScrambleKeys.h"
#include "core/Scrambler.h"
#include "core/TextHelpers.h"
#include "runtime/Strings.h"
#include "shell/System.h"

namespace qvadmin {

namespace {

constexpr size_t kMostPortZeros = 32;
// The port a client looks on when the server is named without one.
constexpr const char* kUsualPort = "5432";

bool BreaksWhenScrambled(const std::string& triple) {
  return ScrambleText(triple, kPasswordKey).find_first_of("\r\n") != std::string::npos;
}

}  // namespace

std::string AccessTriple(const std::string& server, const std::string& user, const std::string& password) {
  const std::string rest = "|" + user + "|" + password;
  if (server.empty()) return rest;
  const bool socket = server.front() == '/';
  const size_t comma = server.rfind(',');
  // A spelling with its port names the server as the clients can name it,
  // unless it is a socket folder.
  if (!socket && comma != std::string::npos) return server + rest;
  // A socket folder reaches the server from this computer only: the
  // clients name this computer. A spelling without a port reached the
  // server on the default one, which the clients must be told unless it is
  // the server's usual port.
  const std::string name = socket ? rt::RTrim(CutAtNull(shell::GetComputerNameA())) : server;
  std::string port = comma == std::string::npos ? std::string() : rt::Trim(server.substr(comma + 1));
  if (port.empty() && ado::DefaultServerPort() != kUsualPort) port = ado::DefaultServerPort();
  if (port.empty()) return name + rest;
  // The port may be written with leading zeros (the same port), and is, as
  // far as needed to keep the scrambled line free of line breaks.
  for (size_t zeros = 0; zeros < kMostPortZeros; ++zeros) {
    const std::string triple = name + "," + std::string(zeros, '0') + port + rest;
    if (!BreaksWhenScrambled(triple)) return triple;
  }
  return name + "," + port + rest;
}

bool CheckAccessParts(const std::string& server, const std::string& user, const std::string& password,
                      const std::string& lead, const std::string& title) {
  const std::string triple = AccessTriple(server, user, password);
  const std::string clientsServer = triple.substr(0, triple.size() - user.size() - password.size() - 2);
  const char* part = nullptr;
  std::string advice;
  if (clientsServer.find('|') != std::string::npos) {
    part = "server name";
    advice = "Please log in under another spelling of the server.";
  } else if (user.find('|') != std::string::npos) {
    part = "user name";
    advice = "Please choose a user name without \"|\" for the clients' access (page 'SQL Server Access').";
  } else if (password.find('|') != std::string::npos) {
    part = "password";
    advice = "Please choose a password without \"|\" for the clients' access (page 'SQL Server Access').";
  } else {
    return true;
  }
  ShowCoreMessage(lead + "\r\rThe " + part + " of the clients' access contains \"|\". The access data keep server, " +
                      "user name and password in one line, separated by \"|\": the clients would read them back " +
                      "wrong and could not log in.\r\r" + advice,
                  vbExclamation, title);
  return false;
}

bool CheckAccessLine(const std::string& triple, const std::string& lead, const std::string& title) {
  if (!CheckScramblable(triple, "access data of the clients")) return false;
  if (!BreaksWhenScrambled(triple)) return true;
  TellAccessLineBreak(triple, lead, title);
  return false;
}

void TellAccessLineBreak(const std::string& triple, const std::string& lead, const std::string& title) {
  const std::string user = GetToken(triple, 2, "|");
  const bool windowsAuth = user.empty() || user == kPipeEnd;
  // The scrambled form depends on every character: a change of any of
  // them gives another line. Under Windows authentication the clients
  // have no user or password, only the server as this administration
  // names it.
  const std::string advice =
      windowsAuth ? "Please log in under another spelling of the server, for example its other name or its "
                    "address: the clients reach the server by the name this administration connects to."
                  : "Please change the user name or the password of the clients' access (page 'SQL Server "
                    "Access').";
  ShowCoreMessage(lead + "\r\rScrambled, the access data of the clients would contain a line break, which the "
                         "client configuration file can't hold.\r\r" + advice,
                  vbExclamation, title);
}

}  // namespace qvadmin
