// A small HTTP proxy of the tests' own, as companies put one between a
// program and its servers. It listens on 127.0.0.1 on a port of its own,
// tunnels CONNECT requests ("CONNECT host:443": "200 Connection
// established", then the bytes both ways) and forwards plain ones ("GET
// http://host/path"), each to where one of its connect-to entries
// ("host:port:address:port", as ScriptedHttpServer::ConnectToEntry makes
// them) sends the target; a target without an entry gets "502 Bad
// Gateway". Like a company's proxy it can ask for a login (407 with its
// challenge, to every request without that login) and refuse hosts (403
// with a page of its own, marked as its own error in "Proxy-Status").
// It speaks SOCKS5 too (without a login), to a client whose first byte
// says so: a refused host is told "not allowed by the rules".
// Every connection is served on a thread of its own; the proxy ends the
// connections still open when it goes.
#pragma once

#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace inet {

class TestProxy {
 public:
  explicit TestProxy(std::vector<std::string> connectTo);
  ~TestProxy();
  TestProxy(const TestProxy&) = delete;
  TestProxy& operator=(const TestProxy&) = delete;

  uint16_t Port() const { return m_port; }
  // "127.0.0.1:port", as the internet layer names a proxy.
  std::string Name() const;

  // From now on every request must bring this login (Basic).
  void RequireLogin(const std::string& user, const std::string& password);
  // Requests for `host` are refused with 403.
  void Refuse(const std::string& host);

  // The requests' first lines without their version, in the order they
  // came: "CONNECT host:443", "GET http://host/path"; "SOCKS host:port"
  // for a SOCKS5 connection.
  std::vector<std::string> Requests() const;

 private:
  void AcceptLoop();
  void Serve(int client);
  void ServeSocks(int client);
  // Notes a request; false when its host is refused.
  bool Note(const std::string& request, const std::string& host);
  // The address and port the entries send `host`:`port` to; false for none.
  bool Target(const std::string& host, const std::string& port, std::string& address, uint16_t& targetPort) const;
  // Passes bytes both ways until one side closes or the proxy goes.
  void Relay(int client, int server) const;

  std::vector<std::string> m_connectTo;
  int m_listen = -1;
  int m_wake[2] = {-1, -1};
  uint16_t m_port = 0;
  mutable std::mutex m_mutex;
  std::string m_login;  // "Basic ..." that requests must bring; "" for none
  std::set<std::string> m_refused;
  std::vector<std::string> m_requests;
  std::vector<std::thread> m_connections;
  std::thread m_acceptor;
};

}  // namespace inet
