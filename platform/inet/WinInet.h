// The internet layer: HTTP through handles in the shape programs expect of
// the platform's internet library. An internet handle (InternetOpenA) holds
// the agent name and the proxy choice; a connection handle
// (InternetConnectA) a server and port; a request handle (HttpOpenRequestA)
// a verb and path, sent with HttpSendRequestA; a URL handle
// (InternetOpenUrlA) a GET of a whole address. Requests and URL handles
// answer status and headers through HttpQueryInfoA and their body through
// InternetReadFile, which returns the part that has arrived.
//
// Nothing is cached; redirects are followed (at most ten in a row), each
// hop through the proxy of its own address; chunked bodies arrive decoded,
// and with INTERNET_OPTION_HTTP_DECODING bodies in a content coding too; a
// response head beyond kMaxResponseHead is refused; with
// INTERNET_OPEN_TYPE_PRECONFIG the proxy comes from the environment
// (EnvironmentProxy). Through a proxy's tunnel (an https address) the
// answer is the server's; a tunnel the proxy refuses is answered by the
// proxy's status (407, 403, ...), without headers or body, as a plain
// proxy answers in the server's place (AnswerOriginOf tells which). https
// servers are trusted by the system's certificate store, or by the
// authorities that CURL_CA_BUNDLE, else SSL_CERT_FILE and SSL_CERT_DIR
// name, as curl's own tool reads them. Calls block on the calling
// thread, calling its wait hook while they wait, and a transfer below the
// speed floor is given up (inet/Waiting.h); closing a handle closes the
// handles made from it. A failing call returns a null handle or FALSE and
// leaves its reason in GetLastError.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace inet {

// A handle: a small positive integer, 0 = none. Never reused while open.
enum class HINTERNET : int32_t {};
inline constexpr HINTERNET kNoHandle = HINTERNET{0};
constexpr int32_t ToInt(HINTERNET h) noexcept { return static_cast<int32_t>(h); }

using BOOL = int32_t;
inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

// Access types of InternetOpenA.
inline constexpr uint32_t INTERNET_OPEN_TYPE_PRECONFIG = 0;  // as the environment says
inline constexpr uint32_t INTERNET_OPEN_TYPE_DIRECT = 1;     // never through a proxy
inline constexpr uint32_t INTERNET_OPEN_TYPE_PROXY = 3;      // through the named proxy

inline constexpr uint16_t INTERNET_DEFAULT_HTTP_PORT = 80;
inline constexpr uint32_t INTERNET_SERVICE_HTTP = 3;

// Request flags. RELOAD asks every cache on the way for a fresh copy.
inline constexpr uint32_t INTERNET_FLAG_RELOAD = 0x80000000u;
inline constexpr uint32_t INTERNET_FLAG_NO_CACHE_WRITE = 0x04000000u;
inline constexpr uint32_t INTERNET_FLAG_NO_AUTO_REDIRECT = 0x00200000u;

// Options of InternetSetOptionA. HTTP_DECODING (a BOOL): a body that the
// server sends in a content coding nobody asked for (gzip, x-gzip,
// deflate, br) arrives decoded, as a browser shows it; the request still
// asks for none. It is decoded as it is read, never further ahead than the
// reader's buffer. The headers stay as the server sent them, so
// Content-Length then counts the coded bytes: the body ends where its
// coded stream ends; one that breaks off fails its read with the reason,
// one in another coding, or not in its coding, with
// ERROR_HTTP_DECODING_FAILED.
inline constexpr uint32_t INTERNET_OPTION_HTTP_DECODING = 65;

// Information levels of HttpQueryInfoA. With HTTP_QUERY_FLAG_NUMBER the
// answer is a 32-bit number instead of text.
inline constexpr uint32_t HTTP_QUERY_CONTENT_LENGTH = 5;
inline constexpr uint32_t HTTP_QUERY_STATUS_CODE = 19;
inline constexpr uint32_t HTTP_QUERY_STATUS_TEXT = 20;
inline constexpr uint32_t HTTP_QUERY_RAW_HEADERS = 21;       // lines ended by NUL, a second NUL at the end
inline constexpr uint32_t HTTP_QUERY_RAW_HEADERS_CRLF = 22;  // lines ended by CR LF, an empty line at the end
inline constexpr uint32_t HTTP_QUERY_FLAG_NUMBER = 0x20000000u;

// Reasons of GetLastError.
inline constexpr uint32_t ERROR_SUCCESS = 0;
inline constexpr uint32_t ERROR_INVALID_HANDLE = 6;
inline constexpr uint32_t ERROR_INVALID_PARAMETER = 87;
inline constexpr uint32_t ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr uint32_t ERROR_INTERNET_TIMEOUT = 12002;
inline constexpr uint32_t ERROR_INTERNET_INTERNAL_ERROR = 12004;
inline constexpr uint32_t ERROR_INTERNET_INVALID_URL = 12005;
inline constexpr uint32_t ERROR_INTERNET_INVALID_OPTION = 12009;
inline constexpr uint32_t ERROR_INTERNET_UNRECOGNIZED_SCHEME = 12006;
inline constexpr uint32_t ERROR_INTERNET_NAME_NOT_RESOLVED = 12007;
inline constexpr uint32_t ERROR_INTERNET_OPERATION_CANCELLED = 12017;  // abandoned through the wait hook
inline constexpr uint32_t ERROR_INTERNET_INCORRECT_HANDLE_TYPE = 12018;
inline constexpr uint32_t ERROR_INTERNET_CANNOT_CONNECT = 12029;
inline constexpr uint32_t ERROR_INTERNET_CONNECTION_RESET = 12031;
inline constexpr uint32_t ERROR_HTTP_HEADER_NOT_FOUND = 12150;
inline constexpr uint32_t ERROR_HTTP_INVALID_SERVER_RESPONSE = 12152;
inline constexpr uint32_t ERROR_HTTP_INVALID_QUERY_REQUEST = 12154;
inline constexpr uint32_t ERROR_HTTP_REDIRECT_FAILED = 12156;  // too many redirections (a loop)
// The layer's own: the response's head (status line and headers) is larger
// than kMaxResponseHead, so the answer is refused before it fills memory.
inline constexpr uint32_t ERROR_HTTP_HEADERS_TOO_LARGE = 12190;
inline constexpr uint32_t kMaxResponseHead = 64 * 1024;
// The layer's own: the transfer stayed below the speed floor (inet/Waiting.h).
inline constexpr uint32_t ERROR_INTERNET_TRANSFER_TOO_SLOW = 12191;
// The server's certificate is not accepted: it is out of its dates
// (expired, or not valid yet), it is made out for another host, no
// authority of the trusted ones vouches for it, or (SEC_CERT_ERRORS)
// another fault of it.
inline constexpr uint32_t ERROR_INTERNET_SEC_CERT_DATE_INVALID = 12037;
inline constexpr uint32_t ERROR_INTERNET_SEC_CERT_CN_INVALID = 12038;
inline constexpr uint32_t ERROR_INTERNET_INVALID_CA = 12045;
inline constexpr uint32_t ERROR_INTERNET_SEC_CERT_ERRORS = 12055;
// No secure connection could be agreed with the server.
inline constexpr uint32_t ERROR_INTERNET_SECURE_FAILURE = 12175;
// The layer's own: the proxy cannot be reached (or its name is not known).
inline constexpr uint32_t ERROR_INTERNET_PROXY_UNREACHABLE = 12192;
// The layer's own: another failure of the transfer; LastFailureDetail says
// it in the transfer library's words.
inline constexpr uint32_t ERROR_INTERNET_TRANSFER_FAILED = 12193;
// The layer's own: a body that was to be decoded is in a content coding
// the layer does not know, or is not in the coding it names, or ends
// before its coded stream does.
inline constexpr uint32_t ERROR_HTTP_DECODING_FAILED = 12195;
// The layer's own: a SOCKS proxy refused to make the connection;
// LastFailureDetail names it, with the transfer library's words.
inline constexpr uint32_t ERROR_INTERNET_PROXY_REFUSED = 12194;

// A session with the agent name sent as User-Agent. `proxy` is used with
// INTERNET_OPEN_TYPE_PROXY ("host:port"); `proxyBypass` lists the hosts
// that go direct ("" for none).
HINTERNET InternetOpenA(std::string_view agent, uint32_t accessType, std::string_view proxy,
                        std::string_view proxyBypass, uint32_t flags);

// A server of a session. Nothing is sent yet. Fails with
// ERROR_INVALID_PARAMETER for an empty server name and
// ERROR_INTERNET_INCORRECT_HANDLE_TYPE for a service other than HTTP.
HINTERNET InternetConnectA(HINTERNET internet, std::string_view serverName, uint16_t port, std::string_view userName,
                           std::string_view password, uint32_t service, uint32_t flags, uintptr_t context);

// A request on a server: `verb` ("" = "GET"), `objectName` the path
// ("" = "/"), `version` ("" = "HTTP/1.1"). Nothing is sent yet.
HINTERNET HttpOpenRequestA(HINTERNET connect, std::string_view verb, std::string_view objectName,
                           std::string_view version, std::string_view referrer, uint32_t flags, uintptr_t context);

// Sends the request with extra header lines ("Name: value" ended by CR LF)
// and an optional body, and waits for the answer's status and headers.
// FALSE when the server cannot be reached or gives no valid answer.
BOOL HttpSendRequestA(HINTERNET request, std::string_view headers, const void* optional, uint32_t optionalLength);

// Status and headers of a sent request or an opened URL. `bufferLength`
// holds the buffer's size in bytes and receives the answer's length (text
// without its closing NUL). When the answer does not fit, nothing is
// written, `bufferLength` receives the size needed and the result is FALSE
// with ERROR_INSUFFICIENT_BUFFER. `index` may be null.
BOOL HttpQueryInfoA(HINTERNET request, uint32_t infoLevel, void* buffer, uint32_t* bufferLength, uint32_t* index);

// Opens an "http://" or "https://" address (scheme in any letter case) for
// reading with extra header lines; waits for the status and headers. A null
// handle when the server cannot be reached.
HINTERNET InternetOpenUrlA(HINTERNET internet, std::string_view url, std::string_view headers, uint32_t flags,
                           uintptr_t context);

// Reads the next part of the body: the whole `bytesToRead` when it arrives
// in time, else what has arrived once the read waited a moment for the
// rest (at least one byte), fewer at the body's end; 0 bytes at its end. A
// caller reads until 0 bytes come. A transfer broken off by the server
// reads as an early end where a length was announced (the reader sees it
// short); a body in chunks that breaks off fails with the reason. FALSE for a handle that has no body to read, and
// once the read bytes are used up of a transfer the layer gave up: with
// ERROR_INTERNET_TRANSFER_TOO_SLOW or ERROR_INTERNET_OPERATION_CANCELLED.
BOOL InternetReadFile(HINTERNET file, void* buffer, uint32_t bytesToRead, uint32_t* bytesRead);

// Sets an option (INTERNET_OPTION_HTTP_DECODING) on a session, for the
// handles made from it later, or on a request before it is sent.
// ERROR_INTERNET_INVALID_OPTION for another option.
BOOL InternetSetOptionA(HINTERNET handle, uint32_t option, const void* buffer, uint32_t bufferLength);

// Closes the handle and every handle made from it.
BOOL InternetCloseHandle(HINTERNET handle);

// The reason of this thread's last failing call of the layer.
uint32_t GetLastError();

// More of this thread's last failing transfer: the address it had reached
// (the last one of its redirects), the proxy it went through ("host:port",
// "" for none) and, for ERROR_INTERNET_TRANSFER_FAILED, the transfer
// library's words. Empty after a call that did not fail in a transfer.
struct FailureDetail {
  std::string address;
  std::string proxy;
  std::string words;
};
const FailureDetail& LastFailureDetail();

// The layer's own: where the answer of a sent request or an opened URL
// came from: the proxy of its last hop ("host:port", "" for a direct one)
// and whether that proxy answered itself instead of passing the server's
// answer on: it refused the tunnel to an https server, or its answer marks
// itself as the proxy's own error (Proxy-Status with an error,
// X-Squid-Error). Empty for a handle without an answer.
struct AnswerOrigin {
  std::string proxy;
  bool fromProxy = false;
};
AnswerOrigin AnswerOriginOf(HINTERNET request);

// The proxy of the environment for `url`, as a preconfigured session uses
// it, "[scheme://][user:password@]host:port" (the scheme may name a SOCKS
// proxy): for an http:// address http_proxy, else all_proxy; for an
// https:// address https_proxy, else all_proxy, else http_proxy; each in
// lower case, else in upper case (HTTP_PROXY, ...). "" when none is set or
// no_proxy (else NO_PROXY) names the host: a list separated by commas of
// names (a name covers its subdomains; a leading "." is the same) or
// addresses, or "*" for every host.
std::string EnvironmentProxy(std::string_view url);
// "host:port" of a proxy setting, without its scheme and login.
std::string ProxyName(std::string_view proxy);

}  // namespace inet
