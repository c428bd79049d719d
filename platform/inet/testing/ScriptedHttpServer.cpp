/*
 * Runs an HTTP or HTTPS server on a loopback port for tests, answering each request with a script
 * of steps looked up by method and path. Listen binds a port the kernel chooses and starts an
 * acceptor thread, which gives each accepted socket its own thread running ServeConnection: TLS
 * handshake when a certificate was given, head read, request recorded, script played. Stop wakes
 * the acceptor through a pipe, and the destructor joins every connection thread. m_mutex guards
 * the scripts, the recorded requests and the thread list. Free functions build scripts, response
 * heads and gzip, zlib or brotli bodies.
 */
#include "inet/testing/ScriptedHttpServer.h"

#include <arpa/inet.h>
#include <brotli/encode.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <signal.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <stdexcept>

namespace inet {

namespace steps {
ScriptStep Bytes(std::string bytes) {
  ScriptStep step;
  step.bytes = std::move(bytes);
  return step;
}
ScriptStep Pattern(size_t count, size_t offset) {
  ScriptStep step;
  step.kind = ScriptStep::Kind::Pattern;
  step.count = count;
  step.offset = offset;
  return step;
}
ScriptStep Pause(int milliseconds) {
  ScriptStep step;
  step.kind = ScriptStep::Kind::Pause;
  step.milliseconds = milliseconds;
  return step;
}
// The step waits until `released` turns true or `milliseconds` pass, whichever comes first.
ScriptStep Hold(std::shared_ptr<const std::atomic<bool>> released, int milliseconds) {
  ScriptStep step;
  step.kind = ScriptStep::Kind::Hold;
  step.released = std::move(released);
  step.milliseconds = milliseconds;
  return step;
}

ScriptStep Close() {
  ScriptStep step;
  step.kind = ScriptStep::Kind::Close;
  return step;
}
}  // namespace steps

std::string PatternBytes(size_t count, size_t offset) {
  std::string bytes(count, '\0');
  for (size_t i = 0; i < count; ++i) {
    const size_t n = offset + i;
    // Byte n is (n + n/256) mod 256, so each 256-byte block starts one value higher than the last:
    // n=255 gives 255, n=256 gives 1. Adding 65536 adds 256 to n/256, so the sequence repeats
    // every 65536 bytes, and `offset` gives the bytes expected at any position of a long body.
    bytes[i] = static_cast<char>((n + n / 256) & 0xFF);
  }
  return bytes;
}

namespace {

const char* ReasonPhrase(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 303:
      return "See Other";
    case 307:
      return "Temporary Redirect";
    case 308:
      return "Permanent Redirect";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 407:
      return "Proxy Authentication Required";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    default:
      // Any status not listed gets the generic phrase "Status".
      return "Status";
  }
}

struct SslFree {
  void operator()(SSL* ssl) const noexcept { SSL_free(ssl); }
};

// The client's end of a connection: its socket, over TLS where the server
// speaks HTTPS.
class Peer {
 public:
  // The Peer does not close its socket; ServeConnection shuts it down and closes it.
  explicit Peer(int socket) : m_socket(socket) {}
  int Socket() const { return m_socket; }
  // Makes the TLS handshake; false when the client refuses it.
  bool Secure(SSL_CTX* context) {
    m_ssl.reset(SSL_new(context));
    if (!m_ssl || SSL_set_fd(m_ssl.get(), m_socket) != 1) return false;
    const bool agreed = SSL_accept(m_ssl.get()) == 1;
    // Empties this thread's OpenSSL error queue, so a refused handshake leaves nothing behind for
    // the thread's later TLS calls.
    ERR_clear_error();
    return agreed;
  }
  ssize_t Receive(char* buffer, size_t size) {
    if (!m_ssl) return ::recv(m_socket, buffer, size, 0);
    // SSL_read's result of 0 or less is taken by ReadHead as the client having closed.
    const int got = SSL_read(m_ssl.get(), buffer, static_cast<int>(size));
    ERR_clear_error();
    return got;
  }
  bool SendAll(const char* data, size_t size) {
    while (size > 0) {
      const ssize_t sent =
          m_ssl ? SSL_write(m_ssl.get(), data, static_cast<int>(size)) : ::send(m_socket, data, size, MSG_NOSIGNAL);
      if (sent <= 0) {
        ERR_clear_error();
        return false;
      }
      data += sent;
      size -= static_cast<size_t>(sent);
    }
    return true;
  }
  // Ends TLS politely before the socket closes.
  void End() {
    if (m_ssl) SSL_shutdown(m_ssl.get());
    ERR_clear_error();
  }

 private:
  int m_socket;
  std::unique_ptr<SSL, SslFree> m_ssl;
};

// Reads the request head (up to the empty line); false when the client
// closes first or sends more than a reasonable head.
bool ReadHead(Peer& peer, std::string& head) {
  char buffer[4096];
  while (head.find("\r\n\r\n") == std::string::npos) {
    // Checked before each read, so a head can reach 65536 bytes plus one buffer before it is
    // refused; bytes after the empty line stay in head and Parse ignores them.
    if (head.size() > 65536) return false;
    const ssize_t got = peer.Receive(buffer, sizeof buffer);
    if (got <= 0) return false;
    head.append(buffer, static_cast<size_t>(got));
  }
  return true;
}

// `count` bytes, given piece by piece by `next` (which fills a piece and
// tells its size), through zlib's deflate with `windowBits` (31: gzip, 15:
// zlib); the input is never held whole.
std::string Compress(size_t count, int windowBits, const std::function<size_t(char*, size_t)>& next) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("test server: no compression");
  }
  std::string out;
  char in[65536];
  char piece[65536];
  int result = Z_OK;
  for (size_t done = 0; result != Z_STREAM_END;) {
    stream.avail_in = static_cast<uInt>(next(in, std::min(sizeof in, count - done)));
    stream.next_in = reinterpret_cast<Bytef*>(in);
    done += stream.avail_in;
    // The last piece is fed with Z_FINISH; with count 0 the first, empty piece already finishes
    // the stream.
    const int flush = done == count ? Z_FINISH : Z_NO_FLUSH;
    do {
      stream.next_out = reinterpret_cast<Bytef*>(piece);
      stream.avail_out = sizeof piece;
      result = deflate(&stream, flush);
      out.append(piece, sizeof piece - stream.avail_out);
    } while (stream.avail_out == 0 && result == Z_OK);
    // Z_BUF_ERROR only means no progress was possible this round; other errors leave the loop and
    // throw below.
    if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) break;
  }
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("test server: compression failed");
  return out;
}

std::string Compress(std::string_view bytes, int windowBits) {
  return Compress(bytes.size(), windowBits, [&bytes](char* piece, size_t size) {
    // The lambda consumes the view from its front, one piece per call.
    bytes.copy(piece, size);
    bytes.remove_prefix(size);
    return size;
  });
}

RecordedRequest Parse(const std::string& head) {
  RecordedRequest request;
  size_t lineStart = 0;
  bool first = true;
  while (true) {
    const size_t end = head.find("\r\n", lineStart);
    // Stops at the first empty line. From "GET /a HTTP/1.1" the method is "GET" and the path "/a";
    // a first line without a space gives its whole text as method and an empty path.
    if (end == std::string::npos || end == lineStart) break;
    const std::string line = head.substr(lineStart, end - lineStart);
    if (first) {
      const size_t a = line.find(' ');
      const size_t b = line.find(' ', a + 1);
      request.method = line.substr(0, a);
      request.path = a == std::string::npos ? "" : line.substr(a + 1, b - a - 1);
      first = false;
    } else {
      request.headerLines.push_back(line);
    }
    lineStart = end + 2;
  }
  return request;
}

}  // namespace

std::string ResponseHead(int status, std::optional<size_t> contentLength,
                         const std::vector<std::string>& extraHeaders) {
  std::string head = "HTTP/1.1 " + std::to_string(status) + " " + ReasonPhrase(status) + "\r\n";
  if (contentLength) head += "Content-Length: " + std::to_string(*contentLength) + "\r\n";
  for (const std::string& line : extraHeaders) head += line + "\r\n";
  // Connection: close is always last, since each connection serves one request and is then closed.
  head += "Connection: close\r\n\r\n";
  return head;
}

Script Response(int status, const std::string& body, const std::vector<std::string>& extraHeaders) {
  return {steps::Bytes(ResponseHead(status, body.size(), extraHeaders) + body)};
}

Script ChunkedResponse(const std::string& body, size_t pieceSize, const std::vector<std::string>& extraHeaders) {
  std::vector<std::string> headers = extraHeaders;
  headers.emplace_back("Transfer-Encoding: chunked");
  Script script{steps::Bytes(ResponseHead(200, std::nullopt, headers))};
  for (size_t at = 0; at < body.size(); at += pieceSize) {
    const std::string piece = body.substr(at, pieceSize);
    char size[32];
    // Chunk sizes are hexadecimal: a 26-byte piece is announced as "1a". Each chunk is its own
    // step, and the zero-size chunk ends the body.
    std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
    script.push_back(steps::Bytes(size + piece + "\r\n"));
  }
  script.push_back(steps::Bytes("0\r\n\r\n"));
  return script;
}

Script MethodNotAllowed() { return Response(405, "", {"Allow: GET"}); }

Script Redirect(int status, const std::string& location) {
  // A redirect carries an empty body with Content-Length 0.
  return {steps::Bytes(ResponseHead(status, 0, {"Location: " + location}))};
}

std::string Gzip(std::string_view bytes) { return Compress(bytes, 31); }

std::string Deflate(std::string_view bytes) { return Compress(bytes, 15); }

std::string Brotli(std::string_view bytes) {
  // Allocates the encoder's worst-case size, then trims to the size it reports back through
  // `size`.
  std::string out(BrotliEncoderMaxCompressedSize(bytes.size()), '\0');
  size_t size = out.size();
  if (!BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
                             reinterpret_cast<const uint8_t*>(bytes.data()), &size,
                             reinterpret_cast<uint8_t*>(out.data()))) {
    throw std::runtime_error("test server: brotli compression failed");
  }
  return out.substr(0, size);
}

std::string GzipOfZeros(size_t count) {
  // Builds the stream without holding `count` zeros, so a large decoded size costs only one 64 KiB
  // input piece at a time.
  return Compress(count, 31, [](char* piece, size_t size) {
    std::memset(piece, 0, size);
    return size;
  });
}

Script ProxyLoginRequired() {
  return Response(407, "<html><body>Proxy login required</body></html>",
                  {"Proxy-Authenticate: Basic realm=\"proxy\"", "Content-Type: text/html"});
}

std::string RecordedRequest::Header(const std::string& name) const {
  // The first line whose name, ignoring case, is followed directly by ':'; "" when none is, the
  // same as an empty value.
  for (const std::string& line : headerLines) {
    if (line.size() > name.size() && line[name.size()] == ':' &&
        strncasecmp(line.c_str(), name.c_str(), name.size()) == 0) {
      const size_t start = line.find_first_not_of(' ', name.size() + 1);
      return start == std::string::npos ? std::string() : line.substr(start);
    }
  }
  return {};
}

struct ContextFree {
  void operator()(SSL_CTX* context) const noexcept { SSL_CTX_free(context); }
};
struct ScriptedHttpServer::Tls {
  std::unique_ptr<SSL_CTX, ContextFree> context;
};

ScriptedHttpServer::ScriptedHttpServer(const TlsIdentity& identity) : m_tls(std::make_unique<Tls>()) {
  m_tls->context.reset(SSL_CTX_new(TLS_server_method()));
  SSL_CTX* context = m_tls->context.get();
  // PEM text is parsed from memory. Both objects are freed on every path (X509_free and
  // EVP_PKEY_free accept null), and a failure throws before any socket is opened.
  const auto read = [](const std::string& pem, auto reader) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), &BIO_free);
    return bio ? reader(bio.get()) : nullptr;
  };
  X509* certificate =
      read(identity.certificatePem, [](BIO* bio) { return PEM_read_bio_X509(bio, nullptr, nullptr, nullptr); });
  EVP_PKEY* key =
      read(identity.keyPem, [](BIO* bio) { return PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr); });
  const bool ok = context && certificate && key && SSL_CTX_use_certificate(context, certificate) == 1 &&
                  SSL_CTX_use_PrivateKey(context, key) == 1;
  X509_free(certificate);
  EVP_PKEY_free(key);
  if (!ok) throw std::runtime_error("test server: the certificate cannot be used");
  Listen();
}

// Plain HTTP: m_tls stays null, so ServeConnection skips the handshake.
ScriptedHttpServer::ScriptedHttpServer() { Listen(); }

void ScriptedHttpServer::Listen() {
  m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (m_listen < 0 || ::pipe2(m_wake, O_CLOEXEC) != 0) throw std::runtime_error("test server: no socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose; getsockname reads the chosen port back into m_port. The pipe
  // m_wake is how Stop interrupts the acceptor's poll.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(m_listen, 64) != 0 ||
      ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("test server: cannot listen on 127.0.0.1");
  }
  m_port = ntohs(address.sin_port);
  // The acceptor starts last, once m_port is known.
  m_acceptor = std::thread([this] { AcceptLoop(); });
}

ScriptedHttpServer::~ScriptedHttpServer() {
  // Stop comes first, so the acceptor adds no thread after the swap. The list is swapped out under
  // the lock and joined outside it, because connection threads take m_mutex to look up scripts and
  // record requests.
  Stop();
  std::vector<std::thread> connections;
  {
    std::lock_guard lock(m_mutex);
    connections.swap(m_connections);
  }
  for (std::thread& t : connections) t.join();
  ::close(m_wake[0]);
  ::close(m_wake[1]);
}

std::string ScriptedHttpServer::ConnectToEntry(const std::string& host, uint16_t port) const {
  // An entry in curl's connect-to form HOST:PORT:HOST:PORT, sending connections for host:port to
  // this server's loopback port.
  return host + ":" + std::to_string(port) + ":127.0.0.1:" + std::to_string(m_port);
}

void ScriptedHttpServer::On(const std::string& method, const std::string& path, Script script) {
  std::lock_guard lock(m_mutex);
  // Replaces any earlier script for the same method and path.
  m_scripts[{method, path}] = std::move(script);
}

void ScriptedHttpServer::Serve(const std::string& path, const std::string& body) {
  // HEAD announces the same Content-Length as the GET but sends no body.
  On("HEAD", path, {steps::Bytes(ResponseHead(200, body.size()))});
  On("GET", path, Response(200, body));
}

void ScriptedHttpServer::Stop() {
  {
    std::lock_guard lock(m_mutex);
    // A second call, as from the destructor after an explicit Stop, does nothing.
    if (m_stopped) return;
    m_stopped = true;
  }
  const char wake = 1;
  // One byte makes the wake pipe readable, which ends AcceptLoop; the write's result is ignored.
  [[maybe_unused]] ssize_t written = ::write(m_wake[1], &wake, 1);
  // Joined before the listening socket is closed, so the acceptor never polls a closed descriptor.
  m_acceptor.join();
  ::close(m_listen);
  m_listen = -1;
}

std::vector<RecordedRequest> ScriptedHttpServer::Requests() const {
  std::lock_guard lock(m_mutex);
  return m_requests;
}

size_t ScriptedHttpServer::CountRequests(const std::string& method, const std::string& path) const {
  std::lock_guard lock(m_mutex);
  size_t count = 0;
  for (const RecordedRequest& r : m_requests) count += r.method == method && r.path == path;
  return count;
}

void ScriptedHttpServer::AcceptLoop() {
  while (true) {
    pollfd fds[2] = {{m_listen, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
    // Poll errors such as an interrupted call are retried. The wake pipe is checked before the
    // listening socket, so Stop ends the loop even with connections pending.
    if (::poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents) return;
    if (!(fds[0].revents & POLLIN)) continue;
    const int connection = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    std::lock_guard lock(m_mutex);
    // Each connection gets its own thread, kept so the destructor can join it.
    m_connections.emplace_back([this, connection] { ServeConnection(connection); });
  }
}

void ScriptedHttpServer::ServeConnection(int socket) {
  // TLS writes through write(2): a client that has gone must fail the
  // write, not end the test's process.
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
  Peer peer(socket);
  std::string head;
  // A refused handshake or an incomplete head skips straight to closing the socket, and nothing is
  // recorded.
  if ((!m_tls || peer.Secure(m_tls->context.get())) && ReadHead(peer, head)) {
    RecordedRequest request = Parse(head);
    Script script;
    {
      std::lock_guard lock(m_mutex);
      auto it = m_scripts.find({request.method, request.path});
      // An unscripted request gets an empty 404. The script is copied and the request recorded
      // before it runs, so On may change scripts meanwhile and tests see the request while a Hold
      // still blocks.
      script = it != m_scripts.end() ? it->second : Response(404, "");
      m_requests.push_back(std::move(request));
    }
    // A script that ends early (a Close, a client gone) cuts the
    // connection; only one that ran to its end closes TLS politely.
    bool whole = true;
    for (const ScriptStep& step : script) {
      bool ok = true;
      switch (step.kind) {
        case ScriptStep::Kind::Bytes:
          ok = peer.SendAll(step.bytes.data(), step.bytes.size());
          break;
        case ScriptStep::Kind::Pattern: {
          // The pattern repeats every 65536 bytes: pieces are cut from two periods.
          static const std::string cycle = PatternBytes(2 * 65536);
          for (size_t at = 0; ok && at < step.count; at += 65536) {
            const size_t size = std::min<size_t>(65536, step.count - at);
            // With offset 70000 the first piece starts 4464 bytes into the cycle and takes 65536
            // bytes, still inside the two periods.
            ok = peer.SendAll(cycle.data() + (step.offset + at) % 65536, size);
          }
          break;
        }
        case ScriptStep::Kind::Pause: {
          // A client that has gone ends the script at once.
          pollfd gone{socket, POLLRDHUP, 0};
          // Only a hang-up or an error ends the poll early; a timeout (0) means the whole pause
          // passed and the script goes on.
          ok = !(::poll(&gone, 1, step.milliseconds) > 0 && (gone.revents & (POLLRDHUP | POLLHUP | POLLERR)));
          break;
        }
        case ScriptStep::Kind::Hold:
          // Looks every 20 ms whether the test lets the answer go; a client
          // that has gone ends the script at once.
          for (int waited = 0; ok && !*step.released && waited < step.milliseconds; waited += 20) {
            pollfd gone{socket, POLLRDHUP, 0};
            ok = !(::poll(&gone, 1, 20) > 0 && (gone.revents & (POLLRDHUP | POLLHUP | POLLERR)));
          }
          break;
        case ScriptStep::Kind::Close:
          // Close ends the script without ending TLS, so the client sees the connection cut.
          ok = false;
          break;
      }
      if (!ok) {
        whole = false;
        break;
      }
    }
    if (whole) peer.End();
  }
  ::shutdown(socket, SHUT_RDWR);
  ::close(socket);
}

}  // namespace inet
