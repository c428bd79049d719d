#include "inet/testing/TestProxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "inet/testing/ScriptedHttpServer.h"

namespace inet {

namespace {

// send may take only part of the buffer, hence the loop; MSG_NOSIGNAL makes a closed peer return
// an error instead of raising SIGPIPE.
bool SendAll(int socket, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(sent));
  }
  return true;
}

// Three input bytes become four digits, with '=' padding: "a:b" (0x61 0x3A 0x62) forms group
// 0x613A62 and gives "YTpi", and a lone "a" gives "YQ==".
std::string Base64(std::string_view bytes) {
  static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t group = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (i + 1 < bytes.size()) group |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    if (i + 2 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 2]);
    out += digits[(group >> 18) & 63];
    out += digits[(group >> 12) & 63];
    out += i + 1 < bytes.size() ? digits[(group >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? digits[group & 63] : '=';
  }
  return out;
}

// recv may return fewer bytes than asked; a peer close (0) or an error before `count` bytes arrive
// gives false.
bool ReadExactly(int socket, unsigned char* bytes, size_t count) {
  while (count > 0) {
    const ssize_t got = ::recv(socket, bytes, count, 0);
    if (got <= 0) return false;
    bytes += got;
    count -= static_cast<size_t>(got);
  }
  return true;
}

// The request head up to its empty line, and whatever came after it.
bool ReadHead(int socket, std::string& head, std::string& rest) {
  char buffer[4096];
  size_t end = std::string::npos;
  while ((end = head.find("\r\n\r\n")) == std::string::npos) {
    // Gives up once more than 65536 bytes have arrived without the empty line.
    if (head.size() > 65536) return false;
    const ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
    if (got <= 0) return false;
    head.append(buffer, static_cast<size_t>(got));
  }
  // A recv can carry body bytes past the head; they go to `rest` so they are forwarded, not lost.
  // "GET / HTTP/1.1\r\n\r\nxyz" leaves "xyz".
  rest = head.substr(end + 4);
  head.resize(end + 4);
  return true;
}

std::string HeaderValue(const std::string& head, std::string_view name) {
  // Starts after the request line and takes one header line per pass; the name matches
  // case-insensitively only when a colon follows directly, so "Host" does not match "Hostname:".
  // Leading spaces are dropped, the first match wins and a missing header gives an empty string.
  for (size_t at = head.find("\r\n"); at != std::string::npos && at + 2 < head.size();) {
    const size_t start = at + 2;
    const size_t end = head.find("\r\n", start);
    const std::string line = head.substr(start, end - start);
    if (line.size() > name.size() && line[name.size()] == ':' &&
        strncasecmp(line.c_str(), name.data(), name.size()) == 0) {
      const size_t value = line.find_first_not_of(' ', name.size() + 1);
      return value == std::string::npos ? std::string() : line.substr(value);
    }
    at = end;
  }
  return {};
}

// A socket connected to address:port; -1 when that fails.
int ConnectTo(const std::string& address, uint16_t port) {
  // IPv4 only: inet_pton fails on host names, so connectTo entries must give numeric addresses.
  const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_port = htons(port);
  if (socket < 0 || ::inet_pton(AF_INET, address.c_str(), &target.sin_addr) != 1 ||
      ::connect(socket, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0) {
    if (socket >= 0) ::close(socket);
    return -1;
  }
  return socket;
}

// A proxy's own answer, with a small page.
std::string OwnAnswer(int status, const std::vector<std::string>& headers, const std::string& words) {
  // The 407, 403 and 502 answers all use this, so each carries an HTML page whose byte count
  // ResponseHead receives.
  const std::string page = "<html><body><h1>" + words + "</h1><p>test proxy</p></body></html>";
  std::vector<std::string> all = headers;
  all.push_back("Content-Type: text/html");
  return ResponseHead(status, page.size(), all) + page;
}

}  // namespace

TestProxy::TestProxy(std::vector<std::string> connectTo) : m_connectTo(std::move(connectTo)) {
  m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (m_listen < 0 || ::pipe2(m_wake, O_CLOEXEC) != 0) throw std::runtime_error("test proxy: no socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(m_listen, 64) != 0 ||
      ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("test proxy: cannot listen on 127.0.0.1");
  }
  // The port was left zero, so the system chose a free one; getsockname reads it back.
  m_port = ntohs(address.sin_port);
  // The thread starts last, once m_listen and m_wake exist, since AcceptLoop polls both.
  m_acceptor = std::thread([this] { AcceptLoop(); });
}

TestProxy::~TestProxy() {
  // The wake pipe, once written, stays readable: it ends the accepting and
  // every relay.
  const char wake = 1;
  [[maybe_unused]] ssize_t written = ::write(m_wake[1], &wake, 1);
  // The acceptor is joined first, so no client thread can be added while the list is swapped out.
  m_acceptor.join();
  std::vector<std::thread> connections;
  {
    std::lock_guard lock(m_mutex);
    connections.swap(m_connections);
  }
  for (std::thread& t : connections) t.join();
  ::close(m_listen);
  ::close(m_wake[0]);
  ::close(m_wake[1]);
}

std::string TestProxy::Name() const { return "127.0.0.1:" + std::to_string(m_port); }

void TestProxy::RequireLogin(const std::string& user, const std::string& password) {
  std::lock_guard lock(m_mutex);
  // Stored as the exact header value Serve compares: user "a", password "b" gives "Basic YTpi".
  m_login = "Basic " + Base64(user + ":" + password);
}

void TestProxy::Refuse(const std::string& host) {
  std::lock_guard lock(m_mutex);
  m_refused.insert(host);
}

std::vector<std::string> TestProxy::Requests() const {
  std::lock_guard lock(m_mutex);
  // A copy, so the caller can read it while connection threads keep appending.
  return m_requests;
}

void TestProxy::AcceptLoop() {
  while (true) {
    pollfd fds[2] = {{m_listen, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
    // A failed poll is retried; the wake pipe is checked before new clients, so shutdown wins when
    // both are ready.
    if (::poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents) return;
    if (!(fds[0].revents & POLLIN)) continue;
    const int client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    std::lock_guard lock(m_mutex);
    // The thread closes the client socket once Serve returns; threads are joined only in the
    // destructor.
    m_connections.emplace_back([this, client] {
      Serve(client);
      ::close(client);
    });
  }
}

bool TestProxy::Target(const std::string& host, const std::string& port, std::string& address,
                       uint16_t& targetPort) const {
  const std::string prefix = host + ":" + port + ":";
  for (const std::string& entry : m_connectTo) {
    if (entry.rfind(prefix, 0) != 0) continue;
    const std::string rest = entry.substr(prefix.size());
    const size_t colon = rest.rfind(':');
    if (colon == std::string::npos) return false;
    address = rest.substr(0, colon);
    targetPort = static_cast<uint16_t>(std::stoi(rest.substr(colon + 1)));
    return true;
  }
  return false;
}

// Records the request even when the host is refused, so refused attempts show in Requests();
// returns whether the host may be reached.
bool TestProxy::Note(const std::string& request, const std::string& host) {
  std::lock_guard lock(m_mutex);
  m_requests.push_back(request);
  return m_refused.count(host) == 0;
}

void TestProxy::ServeSocks(int client) {
  // Greeting: version, the methods the client offers; none with a login.
  unsigned char greeting[2 + 255];
  // The second byte counts the offered methods, at most 255, which fits `greeting`. The reply
  // picks method 0 (no authentication) whatever was offered.
  if (!ReadExactly(client, greeting, 2) || !ReadExactly(client, greeting + 2, greeting[1])) return;
  if (!SendAll(client, std::string("\x05\x00", 2))) return;
  // Request: version, command (1: connect), reserved, address type.
  unsigned char request[4];
  if (!ReadExactly(client, request, 4) || request[1] != 1) return;
  std::string host;
  // Type 3 is a length-prefixed host name and 1 an IPv4 address; any other type ends the
  // connection without a reply.
  if (request[3] == 3) {
    unsigned char length = 0;
    if (!ReadExactly(client, &length, 1)) return;
    host.resize(length);
    if (!ReadExactly(client, reinterpret_cast<unsigned char*>(host.data()), length)) return;
  } else if (request[3] == 1) {
    unsigned char address[4];
    if (!ReadExactly(client, address, 4)) return;
    host = std::to_string(address[0]) + "." + std::to_string(address[1]) + "." + std::to_string(address[2]) + "." +
           std::to_string(address[3]);
  } else {
    return;
  }
  unsigned char portBytes[2];
  if (!ReadExactly(client, portBytes, 2)) return;
  // Big-endian: bytes 0x01 0xBB give "443".
  const std::string port = std::to_string(portBytes[0] << 8 | portBytes[1]);
  const auto reply = [client](char code) {
    // Version 5, the status code, a reserved zero, then type 1 with a zero IPv4 address and port.
    return SendAll(client, std::string("\x05", 1) + code + std::string("\x00\x01\x00\x00\x00\x00\x00\x00", 8));
  };
  if (!Note("SOCKS " + host + ":" + port, host)) {
    reply('\x02');  // not allowed by the rules
    return;
  }
  std::string address;
  uint16_t targetPort = 0;
  const int server = Target(host, port, address, targetPort) ? ConnectTo(address, targetPort) : -1;
  if (server < 0) {
    reply('\x04');  // host unreachable
    return;
  }
  if (reply('\x00')) Relay(client, server);
  ::close(server);
}

void TestProxy::Serve(int client) {
  unsigned char first = 0;
  // A SOCKS5 client opens with version byte 5, an HTTP request with a method letter; MSG_PEEK
  // leaves the byte for whichever parser follows.
  if (::recv(client, &first, 1, MSG_PEEK) == 1 && first == 5) {
    ServeSocks(client);
    return;
  }
  std::string head;
  std::string early;  // bytes that came after the head
  if (!ReadHead(client, head, early)) return;
  const std::string firstLine = head.substr(0, head.find("\r\n"));
  const size_t a = firstLine.find(' ');
  const size_t b = firstLine.find(' ', a + 1);
  if (a == std::string::npos || b == std::string::npos) return;
  const std::string method = firstLine.substr(0, a);
  const std::string target = firstLine.substr(a + 1, b - a - 1);
  std::string login;
  bool refused = false;
  std::string host;
  std::string port;
  std::string path;
  if (method == "CONNECT") {
    // "example.test:8443" splits at the last colon; a target without one keeps it whole as host,
    // on port 443.
    const size_t colon = target.rfind(':');
    host = target.substr(0, colon);
    port = colon == std::string::npos ? "443" : target.substr(colon + 1);
  } else {
    // "http://host[:port]/path"
    std::string_view rest = target;
    if (const size_t scheme = rest.find("://"); scheme != std::string_view::npos) rest.remove_prefix(scheme + 3);
    const size_t slash = rest.find('/');
    const std::string authority(rest.substr(0, slash));
    path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
    const size_t colon = authority.rfind(':');
    host = authority.substr(0, colon);
    port = colon == std::string::npos ? "80" : authority.substr(colon + 1);
  }
  // Noted before the login check, so requests answered with 407 also appear in Requests().
  refused = !Note(method + " " + target, host);
  {
    std::lock_guard lock(m_mutex);
    login = m_login;
  }
  // Login is checked before refusal, so a refused host without credentials gets 407, not 403.
  if (!login.empty() && HeaderValue(head, "Proxy-Authorization") != login) {
    SendAll(client, OwnAnswer(407, {"Proxy-Authenticate: Basic realm=\"test proxy\""}, "Proxy login required"));
    return;
  }
  if (refused) {
    SendAll(client, OwnAnswer(403, {"Proxy-Status: testproxy; error=http_request_denied"}, "Access denied"));
    return;
  }
  std::string address;
  uint16_t targetPort = 0;
  // Only hosts with a connectTo entry are reached; any other gets 502 instead of a real
  // connection.
  const int server = Target(host, port, address, targetPort) ? ConnectTo(address, targetPort) : -1;
  if (server < 0) {
    SendAll(client, OwnAnswer(502, {"Proxy-Status: testproxy; error=destination_unavailable"}, "Bad Gateway"));
    return;
  }
  bool ok = true;
  if (method == "CONNECT") {
    ok = SendAll(client, "HTTP/1.1 200 Connection established\r\n\r\n");
  } else {
    // The request as the server expects it: its path alone, without what
    // was meant for the proxy.
    std::string forwarded = method + " " + path + firstLine.substr(b) + "\r\n";
    // Header lines starting with "Proxy-" are dropped. The blank line ending the head is copied as
    // an empty line, so the forwarded head ends with CRLF CRLF, and the loop stops when `at`
    // reaches head.size().
    for (size_t at = head.find("\r\n") + 2; at < head.size();) {
      const size_t end = head.find("\r\n", at);
      const std::string line = head.substr(at, end - at);
      if (strncasecmp(line.c_str(), "Proxy-", 6) != 0) forwarded += line + "\r\n";
      at = end + 2;
    }
    // Body bytes read along with the head follow it, so none are lost.
    ok = SendAll(server, forwarded + early);
  }
  if (ok) Relay(client, server);
  ::close(server);
}

void TestProxy::Relay(int client, int server) const {
  char buffer[16384];
  while (true) {
    // The wake pipe is polled with both sockets so shutdown ends a relay even while neither side
    // sends.
    pollfd fds[3] = {{client, POLLIN, 0}, {server, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
    if (::poll(fds, 3, -1) < 0) continue;
    if (fds[2].revents) return;
    for (int i = 0; i < 2; ++i) {
      // POLLHUP and POLLERR also lead to a recv whose 0 or -1 ends the relay, so the first side to
      // close ends both directions.
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t got = ::recv(fds[i].fd, buffer, sizeof buffer, 0);
      if (got <= 0 || !SendAll(fds[1 - i].fd, std::string_view(buffer, static_cast<size_t>(got)))) return;
    }
  }
}

}  // namespace inet
