#include "inet/CurlTransfer.h"

#include <curl/curl.h>
#include <openssl/x509_vfy.h>
#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>

#include "inet/ConnectTo.h"
#include "inet/ContentDecoder.h"
#include "inet/EnvironmentProxy.h"
#include "inet/Waiting.h"
#include "inet/WinInet.h"

namespace inet {

namespace {

// How far curl may read ahead of the reader before it is paused.
constexpr size_t kReadAhead = size_t{1} << 20;
// curl's receive buffer: large reads keep the number of system calls low.
constexpr long kReceiveBuffer = 256 * 1024;
constexpr long kConnectTimeoutSeconds = 60;
// The longest single wait on the connection: the wait hook is called, and
// a read's deadline is seen, at least this often.
constexpr int kPollMs = kWaitHookIntervalMs;
// A read that has some bytes but not its whole count returns them once it
// has waited this long for more (long enough for a busy machine to fill
// it from a fast line).
constexpr auto kPartialReadWait = std::chrono::milliseconds(500);
// Redirects followed in a row before the chain counts as a loop.
constexpr int kMaxRedirects = 10;

using Clock = std::chrono::steady_clock;

struct EasyCleanup {
  void operator()(CURL* easy) const noexcept { curl_easy_cleanup(easy); }
};
struct MultiCleanup {
  void operator()(CURLM* multi) const noexcept { curl_multi_cleanup(multi); }
};
struct ListCleanup {
  void operator()(curl_slist* list) const noexcept { curl_slist_free_all(list); }
};
using ListPtr = std::unique_ptr<curl_slist, ListCleanup>;
struct UrlCleanup {
  void operator()(CURLU* url) const noexcept { curl_url_cleanup(url); }
};
struct CurlTextFree {
  void operator()(char* text) const noexcept { curl_free(text); }
};

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

ListPtr MakeList(const std::vector<std::string>& items) {
  curl_slist* list = nullptr;
  for (const std::string& item : items) {
    curl_slist* grown = curl_slist_append(list, item.c_str());
    if (!grown) break;
    list = grown;
  }
  return ListPtr(list);
}

// The layer's reason for what curl reports; `viaProxy` when the transfer
// went through a proxy, which is then the host that could not be reached.
uint32_t ReasonOf(CURLcode code, bool viaProxy) {
  switch (code) {
    case CURLE_OK:
      return ERROR_SUCCESS;
    case CURLE_COULDNT_RESOLVE_HOST:
      return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_RESOLVE_PROXY:
      return ERROR_INTERNET_PROXY_UNREACHABLE;
    case CURLE_COULDNT_CONNECT:
      return viaProxy ? ERROR_INTERNET_PROXY_UNREACHABLE : ERROR_INTERNET_CANNOT_CONNECT;
    case CURLE_OPERATION_TIMEDOUT:
      return ERROR_INTERNET_TIMEOUT;
    case CURLE_UNSUPPORTED_PROTOCOL:
      return ERROR_INTERNET_UNRECOGNIZED_SCHEME;
    case CURLE_URL_MALFORMAT:
      return ERROR_INTERNET_INVALID_URL;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
      return ERROR_INTERNET_CONNECTION_RESET;
    case CURLE_WEIRD_SERVER_REPLY:
      return ERROR_HTTP_INVALID_SERVER_RESPONSE;
    case CURLE_TOO_MANY_REDIRECTS:
      return ERROR_HTTP_REDIRECT_FAILED;
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
      return ERROR_INTERNET_SEC_CERT_ERRORS;
    case CURLE_SSL_CONNECT_ERROR:
      return ERROR_INTERNET_SECURE_FAILURE;
    case CURLE_PROXY:
      return ERROR_INTERNET_PROXY_REFUSED;
    default:
      return ERROR_INTERNET_TRANSFER_FAILED;
  }
}

// The layer's reason for a server certificate that was not accepted, from
// what the check of its chain found.
uint32_t CertificateReason(long verifyResult) {
  switch (verifyResult) {
    case X509_V_ERR_CERT_HAS_EXPIRED:
    case X509_V_ERR_CERT_NOT_YET_VALID:
      return ERROR_INTERNET_SEC_CERT_DATE_INVALID;
    case X509_V_OK:
    case X509_V_ERR_UNSPECIFIED:
      // The chain was good (curl leaves its mark of "not checked yet"):
      // the certificate names another host.
      return ERROR_INTERNET_SEC_CERT_CN_INVALID;
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_CERT_UNTRUSTED:
      return ERROR_INTERNET_INVALID_CA;
    default:
      return ERROR_INTERNET_SEC_CERT_ERRORS;
  }
}

// The reason phrase of the statuses a proxy answers a tunnel with.
const char* ProxyPhrase(long status) {
  switch (status) {
    case 403:
      return "Forbidden";
    case 407:
      return "Proxy Authentication Required";
    case 502:
      return "Bad Gateway";
    case 503:
      return "Service Unavailable";
    case 504:
      return "Gateway Timeout";
    default:
      return "";
  }
}

// `location` (absolute, or relative to `base`) as an absolute address; ""
// when it is none.
std::string Resolve(const std::string& base, const std::string& location) {
  std::unique_ptr<CURLU, UrlCleanup> url(curl_url());
  if (!url || curl_url_set(url.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK ||
      curl_url_set(url.get(), CURLUPART_URL, location.c_str(), 0) != CURLUE_OK) {
    return {};
  }
  char* text = nullptr;
  if (curl_url_get(url.get(), CURLUPART_URL, &text, 0) != CURLUE_OK) return {};
  const std::unique_ptr<char, CurlTextFree> owned(text);
  return text;
}

// The value of the header `name` among a response's lines (the status
// line first); false when it has none.
bool FindHeader(const std::vector<std::string>& lines, std::string_view name, std::string& value) {
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.size() > name.size() && line[name.size()] == ':' &&
        strncasecmp(line.data(), name.data(), name.size()) == 0) {
      const size_t start = line.find_first_not_of(" \t", name.size() + 1);
      value = start == std::string::npos ? std::string() : line.substr(start);
      return true;
    }
  }
  return false;
}

// The certificate authorities to trust, where the environment names them
// as curl's own tool and OpenSSL's programs read it: CURL_CA_BUNDLE, else
// SSL_CERT_FILE and SSL_CERT_DIR; the system's store otherwise.
void TrustFromEnvironment(CURL* easy) {
  const auto value = [](const char* name) {
    const char* text = std::getenv(name);
    return text && *text ? text : nullptr;
  };
  const char* file = value("CURL_CA_BUNDLE");
  const char* folder = nullptr;
  if (!file) {
    file = value("SSL_CERT_FILE");
    folder = value("SSL_CERT_DIR");
  }
  if (file) {
    curl_easy_setopt(easy, CURLOPT_CAINFO, file);
    curl_easy_setopt(easy, CURLOPT_PROXY_CAINFO, file);
  }
  if (folder) {
    curl_easy_setopt(easy, CURLOPT_CAPATH, folder);
    curl_easy_setopt(easy, CURLOPT_PROXY_CAPATH, folder);
  }
}

// The body received and not yet read, in a ring of bytes that grows only
// when a delivery does not fit, so reading never moves the rest.
class ByteRing {
 public:
  size_t Size() const { return m_size; }
  void Push(const char* data, size_t count) {
    if (count == 0) return;
    if (m_size + count > m_data.size()) Grow(std::max(m_data.size() * 2, m_size + count));
    const size_t tail = (m_head + m_size) % m_data.size();
    const size_t first = std::min(count, m_data.size() - tail);
    std::memcpy(m_data.data() + tail, data, first);
    std::memcpy(m_data.data(), data + first, count - first);
    m_size += count;
  }
  size_t Pop(char* out, size_t count) {
    count = std::min(count, m_size);
    if (count == 0) return 0;
    const size_t first = std::min(count, m_data.size() - m_head);
    std::memcpy(out, m_data.data() + m_head, first);
    std::memcpy(out + first, m_data.data(), count - first);
    m_head = m_size == count ? 0 : (m_head + count) % m_data.size();
    m_size -= count;
    return count;
  }

 private:
  void Grow(size_t capacity) {
    std::vector<char> grown(capacity);
    const size_t size = m_size;
    Pop(grown.data(), size);
    m_data.swap(grown);
    m_head = 0;
    m_size = size;
  }

  std::vector<char> m_data;
  size_t m_head = 0;
  size_t m_size = 0;
};

// The bytes of a transfer against the time the layer waited for them:
// tells when they stay below the floor over a stretch of its length.
class FloorWatch {
 public:
  explicit FloorWatch(SpeedFloor floor) : m_floor(floor) {}
  void Received(size_t bytes) { m_bytes += bytes; }
  // Adds a span of waiting; false once the bytes of the last stretch of
  // the floor's length stay below it.
  bool Waited(Clock::duration span) {
    m_waitedUs += std::chrono::duration_cast<std::chrono::microseconds>(span).count();
    if (m_floor.seconds == 0 || m_floor.bytesPerSecond == 0) return true;
    if (m_waitedUs - m_samples.back().waitedUs >= kSampleUs) m_samples.push_back({m_waitedUs, m_bytes});
    const int64_t stretchUs = int64_t{m_floor.seconds} * 1000000;
    // The stretch begins at the newest sample that lies at least its length back.
    while (m_samples.size() > 1 && m_waitedUs - m_samples[1].waitedUs >= stretchUs) m_samples.pop_front();
    const Sample& start = m_samples.front();
    const int64_t elapsedUs = m_waitedUs - start.waitedUs;
    if (elapsedUs < stretchUs) return true;
    return (m_bytes - start.bytes) * 1000000 >= uint64_t{m_floor.bytesPerSecond} * static_cast<uint64_t>(elapsedUs);
  }

 private:
  static constexpr int64_t kSampleUs = 250000;
  struct Sample {
    int64_t waitedUs;
    uint64_t bytes;
  };
  SpeedFloor m_floor;
  uint64_t m_bytes = 0;
  int64_t m_waitedUs = 0;
  std::deque<Sample> m_samples{Sample{0, 0}};
};

}  // namespace

struct CurlTransfer::Impl {
  TransferRequest request;
  // The hop being answered: its address, method and body.
  std::string url;
  std::string method;
  std::string body;
  std::string proxy;  // the proxy setting of the hop, "" for none
  char errorWords[CURL_ERROR_SIZE] = {};
  // Declared before the handles that use them, so they outlive them.
  ListPtr headerList;
  ListPtr connectTo;
  std::unique_ptr<CURLM, MultiCleanup> multi;
  std::unique_ptr<CURL, EasyCleanup> easy;

  ByteRing buffer;    // the body received and not yet read
  size_t wanted = 0;  // the reader's current request
  bool paused = false;
  bool done = false;
  bool headDone = false;
  CURLcode result = CURLE_OK;
  // The layer's reason when it gave the transfer up itself (too slow,
  // abandoned by the wait hook); 0 otherwise.
  uint32_t givenUp = ERROR_SUCCESS;
  FloorWatch floor{CurrentSpeedFloor()};

  int32_t status = 0;
  std::vector<std::string> headerLines;  // of the response being received
  size_t headBytes = 0;                  // of the response being received
  bool headTooLarge = false;
  // The proxy refused the tunnel: its status stands for the answer.
  bool tunnelRefused = false;
  // Undoes the body's content coding as it is read (null for none); the
  // received bytes not yet decoded wait in `coded` from `codedAt`.
  std::unique_ptr<ContentDecoder> decoder;
  bool decoderChosen = false;
  bool decodedEnd = false;
  std::string coded;
  size_t codedAt = 0;

  ~Impl() { Detach(); }

  void Detach() {
    if (multi && easy) curl_multi_remove_handle(multi.get(), easy.get());
  }

  size_t Available() const { return buffer.Size(); }

  bool HasHeader(std::string_view name) const {
    std::string ignored;
    return FindHeader(headerLines, name, ignored);
  }

  bool IsRedirect() const {
    return (status == 301 || status == 302 || status == 303 || status == 307 || status == 308) && HasHeader("Location");
  }

  // The content coding that the reader gets undone: the answer's, where
  // the request asks for decoding; "" for none.
  std::string Coding() const {
    std::string coding;
    if (!request.decode || !FindHeader(headerLines, "Content-Encoding", coding) ||
        strcasecmp(coding.c_str(), "identity") == 0) {
      return {};
    }
    return coding;
  }

  // Whether the proxy answered itself instead of passing the server's
  // answer on: a refused tunnel, or an answer it marks as its own error.
  bool ProxysOwn() const {
    if (proxy.empty()) return false;
    if (tunnelRefused) return true;
    std::string value;
    return FindHeader(headerLines, "X-Squid-Error", value) ||
           (FindHeader(headerLines, "Proxy-Status", value) && value.find("error=") != std::string::npos);
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<Impl*>(user);
    const size_t length = size * count;
    if (length >= 5 && std::memcmp(data, "HTTP/", 5) == 0) self->headBytes = 0;
    self->headBytes += length;
    if (self->headBytes > kMaxResponseHead) {
      self->headTooLarge = true;
      return 0;  // curl breaks the transfer off
    }
    std::string line(data, length);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    self->floor.Received(length);
    if (line.starts_with("HTTP/")) {
      self->headerLines.clear();
      self->headerLines.push_back(line);
      const size_t blank = line.find(' ');
      self->status = blank == std::string::npos ? 0 : std::atoi(line.c_str() + blank + 1);
    } else if (line.empty()) {
      // An interim answer (100 Continue) is followed by the real one.
      if (self->status >= 200) self->headDone = true;
    } else {
      self->headerLines.push_back(std::move(line));
    }
    return length;
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<Impl*>(user);
    if (self->Available() >= std::max(kReadAhead, self->wanted)) {
      self->paused = true;
      return CURL_WRITEFUNC_PAUSE;
    }
    self->buffer.Push(data, size * count);
    self->floor.Received(size * count);
    self->headDone = true;
    return size * count;
  }

  // The proxy of the hop's address: the session's, the environment's, or
  // none.
  std::string ProxyOfHop() const {
    if (request.noProxy) return {};
    if (!request.proxy.empty()) return request.proxy;
    return EnvironmentProxy(url);
  }

  void Configure() {
    CURL* e = easy.get();
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    if (!request.agent.empty()) curl_easy_setopt(e, CURLOPT_USERAGENT, request.agent.c_str());
    if (method == "HEAD") {
      curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else if (method == "POST") {
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
      curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, body.c_str());
    } else if (method != "GET") {
      curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    headerList = MakeList(request.headers);
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headerList.get());
    // The proxy is always set here, for this hop's address: curl itself
    // would read only the lower-case variable of the environment, and the
    // proxy of the first address for every redirect.
    proxy = ProxyOfHop();
    curl_easy_setopt(e, CURLOPT_PROXY, proxy.c_str());
    curl_easy_setopt(e, CURLOPT_NOPROXY, request.proxy.empty() ? "" : request.proxyBypass.c_str());
    // The proxy's answer to the tunnel's CONNECT is not the server's answer.
    curl_easy_setopt(e, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    // Through a proxy the connection goes to the proxy: the mapping of
    // server addresses is for direct connections.
    connectTo.reset();
    if (proxy.empty()) connectTo = MakeList(CurrentConnectTo());
    curl_easy_setopt(e, CURLOPT_CONNECT_TO, connectTo.get());
    TrustFromEnvironment(e);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorWords);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(e, CURLOPT_BUFFERSIZE, kReceiveBuffer);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
  }

  void GiveUp(uint32_t reason) {
    givenUp = reason;
    done = true;
  }

  // The layer's reason for what curl reported of the hop.
  uint32_t Reason() const {
    if (result == CURLE_PEER_FAILED_VERIFICATION) {
      long verifyResult = X509_V_OK;
      curl_easy_getinfo(easy.get(), CURLINFO_SSL_VERIFYRESULT, &verifyResult);
      return CertificateReason(verifyResult);
    }
    return ReasonOf(result, !proxy.empty());
  }

  // Sends the hop's request and waits for its answer's head.
  uint32_t StartHop() {
    Detach();
    easy.reset(curl_easy_init());
    if (!easy) return ERROR_INTERNET_INTERNAL_ERROR;
    status = 0;
    headerLines.clear();
    headBytes = 0;
    headTooLarge = false;
    headDone = false;
    done = false;
    paused = false;
    tunnelRefused = false;
    decoder.reset();
    decoderChosen = false;
    decodedEnd = false;
    coded.clear();
    codedAt = 0;
    result = CURLE_OK;
    errorWords[0] = '\0';
    buffer = ByteRing();
    Configure();
    if (curl_multi_add_handle(multi.get(), easy.get()) != CURLM_OK) return ERROR_INTERNET_INTERNAL_ERROR;
    DriveUntil([this] { return headDone; });
    if (!headDone && givenUp != ERROR_SUCCESS) return givenUp;
    // curl itself refuses a single header line far beyond our limit before
    // it reaches us, as if out of memory.
    if (headTooLarge || (!headDone && result == CURLE_OUT_OF_MEMORY)) return ERROR_HTTP_HEADERS_TOO_LARGE;
    long tunnelStatus = 0;
    curl_easy_getinfo(easy.get(), CURLINFO_HTTP_CONNECTCODE, &tunnelStatus);
    if (!headDone && result != CURLE_OK && !proxy.empty() && tunnelStatus >= 300) {
      // The proxy refused the tunnel: its answer is the one there is.
      status = static_cast<int32_t>(tunnelStatus);
      headerLines = {"HTTP/1.1 " + std::to_string(tunnelStatus) + " " + ProxyPhrase(tunnelStatus)};
      tunnelRefused = true;
      headDone = true;
      result = CURLE_OK;
      return ERROR_SUCCESS;
    }
    if (status == 0 || (!headDone && result != CURLE_OK)) {
      return result == CURLE_OK ? ERROR_HTTP_INVALID_SERVER_RESPONSE : Reason();
    }
    return ERROR_SUCCESS;
  }

  // Lets curl work until `enough` holds or the transfer ends; waits on the
  // connection only when curl made no progress that satisfies it. While it
  // waits it calls the wait hook and watches the speed floor.
  template <class Enough>
  void DriveUntil(Enough enough) {
    Clock::time_point mark = Clock::now();
    Clock::time_point lastHook = mark;
    while (!enough() && !done) {
      if (paused && Available() < std::max(kReadAhead, wanted)) {
        paused = false;
        curl_easy_pause(easy.get(), CURLPAUSE_CONT);
      }
      int running = 0;
      curl_multi_perform(multi.get(), &running);
      int queued = 0;
      while (CURLMsg* message = curl_multi_info_read(multi.get(), &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy.get()) {
          done = true;
          result = message->data.result;
        }
      }
      if (enough() || done || paused) continue;
      Clock::time_point now = Clock::now();
      if (!floor.Waited(now - mark)) {
        GiveUp(ERROR_INTERNET_TRANSFER_TOO_SLOW);
        break;
      }
      if (HasWaitHook() && now - lastHook >= std::chrono::milliseconds(kWaitHookIntervalMs)) {
        if (!CallWaitHook()) {
          GiveUp(ERROR_INTERNET_OPERATION_CANCELLED);
          break;
        }
        // The hook's time is the program's, not the transfer's.
        now = lastHook = Clock::now();
      }
      mark = now;
      curl_multi_poll(multi.get(), nullptr, 0, kPollMs, nullptr);
    }
  }
};

CurlTransfer::CurlTransfer(TransferRequest request) : m_impl(std::make_unique<Impl>()) {
  m_impl->request = std::move(request);
}

CurlTransfer::~CurlTransfer() = default;

uint32_t CurlTransfer::Start() {
  GlobalInit();
  Impl& t = *m_impl;
  t.multi.reset(curl_multi_init());
  if (!t.multi) return ERROR_INTERNET_INTERNAL_ERROR;
  t.url = t.request.url;
  t.method = t.request.method;
  t.body = t.request.body;
  for (int redirects = 0;; ++redirects) {
    const uint32_t reason = t.StartHop();
    if (reason != ERROR_SUCCESS || !t.request.followRedirects || !t.IsRedirect() || t.ProxysOwn()) return reason;
    std::string location;
    FindHeader(t.headerLines, "Location", location);
    std::string next = Resolve(t.url, location);
    // A redirect to no address is the answer itself.
    if (next.empty()) return ERROR_SUCCESS;
    if (redirects == kMaxRedirects) return ERROR_HTTP_REDIRECT_FAILED;
    // As browsers do: after 303 the next hop is a GET, after 301 and 302
    // a POST becomes one too; 307 and 308 keep the request.
    if ((t.status == 303 && t.method != "HEAD") || ((t.status == 301 || t.status == 302) && t.method == "POST")) {
      t.method = "GET";
      t.body.clear();
    }
    t.url = std::move(next);
  }
}

uint32_t CurlTransfer::Failure() const { return m_impl->givenUp; }

FailureDetail CurlTransfer::Detail() const {
  const Impl& t = *m_impl;
  FailureDetail detail;
  detail.address = t.url;
  if (!t.proxy.empty()) detail.proxy = ProxyName(t.proxy);
  detail.words = t.errorWords[0] ? t.errorWords : (t.result != CURLE_OK ? curl_easy_strerror(t.result) : "");
  return detail;
}

AnswerOrigin CurlTransfer::Origin() const {
  const Impl& t = *m_impl;
  AnswerOrigin origin;
  if (!t.proxy.empty()) origin.proxy = ProxyName(t.proxy);
  origin.fromProxy = t.ProxysOwn();
  return origin;
}

int32_t CurlTransfer::Status() const { return m_impl->status; }

const std::vector<std::string>& CurlTransfer::HeaderLines() const { return m_impl->headerLines; }

uint32_t CurlTransfer::Read(char* buffer, uint32_t count) {
  Impl& t = *m_impl;
  if (!t.easy) return 0;
  if (!t.decoderChosen) {
    t.decoderChosen = true;
    const std::string coding = t.Coding();
    if (!coding.empty()) {
      t.decoder = ContentDecoder::For(coding);
      // A coding the layer cannot undo: the body is not what the reader asked for.
      if (!t.decoder) t.givenUp = ERROR_HTTP_DECODING_FAILED;
    }
  }
  if (t.decoder) return ReadDecoded(buffer, count);
  return t.givenUp == ERROR_HTTP_DECODING_FAILED ? 0 : ReadRaw(buffer, count);
}

uint32_t CurlTransfer::ReadRaw(char* buffer, uint32_t count) {
  Impl& t = *m_impl;
  t.wanted = count;
  const Clock::time_point deadline = Clock::now() + kPartialReadWait;
  t.DriveUntil(
      [&t, count, deadline] { return t.Available() >= count || (t.Available() > 0 && Clock::now() >= deadline); });
  const size_t n = t.buffer.Pop(buffer, count);
  // A body without a length (in chunks) cannot be judged by its length:
  // its failure is the reader's to see.
  if (n == 0 && count > 0 && t.done && t.result != CURLE_OK && t.givenUp == ERROR_SUCCESS &&
      !t.HasHeader("Content-Length")) {
    t.givenUp = t.Reason();
  }
  return static_cast<uint32_t>(n);
}

uint32_t CurlTransfer::ReadDecoded(char* buffer, uint32_t count) {
  Impl& t = *m_impl;
  // The coded bytes are taken in pieces of this size; the decoded ones
  // only as far as the reader has room.
  constexpr size_t kCodedPiece = 64 * 1024;
  t.wanted = kCodedPiece;
  const Clock::time_point deadline = Clock::now() + kPartialReadWait;
  size_t produced = 0;
  while (produced < count && !t.decodedEnd && t.givenUp == ERROR_SUCCESS) {
    if (t.codedAt == t.coded.size()) {
      t.coded.resize(kCodedPiece);
      t.coded.resize(t.buffer.Pop(t.coded.data(), kCodedPiece));
      t.codedAt = 0;
    }
    size_t consumed = 0;
    size_t written = 0;
    const ContentDecoder::Step step = t.decoder->Decode(std::string_view(t.coded).substr(t.codedAt), buffer + produced,
                                                        count - produced, consumed, written);
    t.codedAt += consumed;
    produced += written;
    if (step == ContentDecoder::Step::Broken) {
      t.givenUp = ERROR_HTTP_DECODING_FAILED;
      break;
    }
    if (step == ContentDecoder::Step::Ended) {
      t.decodedEnd = true;
      break;
    }
    if (consumed > 0 || written > 0) continue;
    if (t.codedAt < t.coded.size()) {
      // Input and room, and still no progress: no stream of its coding.
      t.givenUp = ERROR_HTTP_DECODING_FAILED;
      break;
    }
    if (produced > 0 && Clock::now() >= deadline) break;
    if (t.done && t.Available() == 0) {
      // The transfer ended before the coded stream did.
      t.givenUp = t.result != CURLE_OK ? t.Reason() : ERROR_HTTP_DECODING_FAILED;
      break;
    }
    t.DriveUntil([&t, produced, deadline] { return t.Available() > 0 || (produced > 0 && Clock::now() >= deadline); });
  }
  // What was decoded before a failure is the reader's; the failure comes
  // with the next read.
  return static_cast<uint32_t>(produced);
}

}  // namespace inet
