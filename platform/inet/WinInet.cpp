/*
 * Keeps every open handle in one process-wide table, keyed by a growing integer. Each entry is an
 * Object that names the handle it was made from and shares its session's settings. InternetOpenA
 * makes the root, and InternetConnectA and HttpOpenRequestA copy host, port and the decode choice
 * down to their children. HttpSendRequestA and InternetOpenUrlA turn a handle's state into a
 * TransferRequest and start a CurlTransfer, which HttpQueryInfoA and InternetReadFile then read.
 * Handles are looked up under the table's lock but used after it is released; failures go through
 * Fail or FailIn, which set this thread's reason and detail.
 */
#include "inet/WinInet.h"

#include <strings.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "inet/CurlTransfer.h"

namespace inet {

namespace {

enum class Kind { Internet, Connect, Request, Url };

// Settings of one InternetOpenA call, held read-only and shared by that handle and every handle
// made from it.
struct Session {
  std::string agent;
  uint32_t accessType = INTERNET_OPEN_TYPE_PRECONFIG;
  std::string proxy;
  std::string proxyBypass;
};

// One open handle of any kind; which fields matter depends on kind. parent is the id of the handle
// it was made from (0 for an internet handle), and InternetCloseHandle follows it to close
// children.
struct Object {
  Kind kind = Kind::Internet;
  int32_t parent = 0;
  std::shared_ptr<const Session> session;
  std::string host;  // connection
  uint16_t port = INTERNET_DEFAULT_HTTP_PORT;
  std::string verb;  // request
  std::string path;
  uint32_t flags = 0;
  bool decode = false;                     // INTERNET_OPTION_HTTP_DECODING
  std::unique_ptr<CurlTransfer> transfer;  // a sent request or an opened URL
};
using ObjectPtr = std::shared_ptr<Object>;

// next only grows, so an id is never given out twice.
struct HandleTable {
  std::mutex mutex;
  std::map<int32_t, ObjectPtr> objects;
  int32_t next = 1;
};

HandleTable& Table() {
  static HandleTable* table = new HandleTable();  // outlives every static that may close a handle
  return *table;
}

// Per thread, so calls on other threads cannot overwrite a caller's reason before it reads
// GetLastError.
thread_local uint32_t t_lastError = ERROR_SUCCESS;
thread_local FailureDetail t_detail;

template <class Result>
Result Fail(uint32_t reason, Result result) {
  // Records the reason, clears any earlier transfer detail and hands back the caller's failure
  // value, so a call can end with return Fail(...).
  t_lastError = reason;
  t_detail = {};
  return result;
}

// A failure of a transfer: its reason, and where it had got to.
template <class Result>
Result FailIn(const CurlTransfer& transfer, uint32_t reason, Result result) {
  // Fail clears the detail first; the transfer's detail is then stored over it.
  Fail(reason, result);
  t_detail = transfer.Detail();
  return result;
}

HINTERNET Add(ObjectPtr object) {
  HandleTable& table = Table();
  std::lock_guard lock(table.mutex);
  // A creating call that succeeds ends here, so Add also clears the thread's last error.
  const int32_t id = table.next++;
  table.objects.emplace(id, std::move(object));
  t_lastError = ERROR_SUCCESS;
  return HINTERNET{id};
}

ObjectPtr Find(HINTERNET handle) {
  HandleTable& table = Table();
  std::lock_guard lock(table.mutex);
  auto it = table.objects.find(ToInt(handle));
  // Returns a shared copy, so the object stays alive for the caller even if another thread closes
  // the handle meanwhile; null for an unknown or closed id.
  return it == table.objects.end() ? nullptr : it->second;
}

// "Name: value" lines of a header block given as text.
std::vector<std::string> HeaderList(std::string_view headers) {
  std::vector<std::string> lines;
  while (!headers.empty()) {
    const size_t end = headers.find('\n');
    std::string_view line = headers.substr(0, end);
    // Splits on LF, drops a trailing CR and skips empty lines, so "A: 1\r\n\r\nB: 2" gives two
    // lines whether or not the block ends with CR LF.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    headers.remove_prefix(end + 1);
  }
  return lines;
}

TransferRequest RequestFor(const Session& session, std::string url, std::string method, std::string_view headers,
                           uint32_t flags, bool decode) {
  TransferRequest request;
  request.decode = decode;
  request.url = std::move(url);
  request.method = std::move(method);
  request.agent = session.agent;
  request.headers = HeaderList(headers);
  // RELOAD becomes two request headers; this layer does nothing else about caching.
  if (flags & INTERNET_FLAG_RELOAD) {
    request.headers.emplace_back("Cache-Control: no-cache");
    request.headers.emplace_back("Pragma: no-cache");
  }
  // DIRECT forbids any proxy, and PROXY passes the session's own proxy and bypass list; with
  // PRECONFIG neither field is set here.
  request.noProxy = session.accessType == INTERNET_OPEN_TYPE_DIRECT;
  if (session.accessType == INTERNET_OPEN_TYPE_PROXY) {
    request.proxy = session.proxy;
    request.proxyBypass = session.proxyBypass;
  }
  request.followRedirects = (flags & INTERNET_FLAG_NO_AUTO_REDIRECT) == 0;
  return request;
}

std::string HeaderValue(const std::vector<std::string>& lines, std::string_view name, bool& found) {
  // Starts at 1 because the first line is the status line. The name must be followed directly by
  // ':' (case ignored) and leading spaces of the value are skipped, so "content-length:  42" gives
  // "42"; only the first match counts.
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.size() > name.size() && line[name.size()] == ':' &&
        strncasecmp(line.data(), name.data(), name.size()) == 0) {
      found = true;
      const size_t start = line.find_first_not_of(' ', name.size() + 1);
      return start == std::string::npos ? std::string() : line.substr(start);
    }
  }
  found = false;
  return {};
}

// The answer of a query level as text; false when the level has none.
bool QueryText(const CurlTransfer& transfer, uint32_t level, std::string& text, uint32_t& reason) {
  const std::vector<std::string>& lines = transfer.HeaderLines();
  switch (level) {
    case HTTP_QUERY_STATUS_CODE:
      text = std::to_string(transfer.Status());
      return true;
    case HTTP_QUERY_STATUS_TEXT: {
      const std::string& statusLine = lines.empty() ? std::string() : lines.front();
      // From "HTTP/1.1 404 Not Found" the first space is at 8 and the second at 12, giving "Not
      // Found"; a status line with fewer than two spaces gives "".
      const size_t code = statusLine.find(' ');
      const size_t reasonStart = code == std::string::npos ? code : statusLine.find(' ', code + 1);
      text = reasonStart == std::string::npos ? std::string() : statusLine.substr(reasonStart + 1);
      return true;
    }
    case HTTP_QUERY_CONTENT_LENGTH: {
      bool found = false;
      text = HeaderValue(lines, "Content-Length", found);
      // A missing Content-Length is a failure, not an empty answer.
      if (!found) reason = ERROR_HTTP_HEADER_NOT_FOUND;
      return found;
    }
    case HTTP_QUERY_RAW_HEADERS:
    case HTTP_QUERY_RAW_HEADERS_CRLF: {
      // RAW_HEADERS ends each line with a NUL, and its final second NUL is the one HttpQueryInfoA
      // copies from c_str(); the CRLF form appends its closing empty line here.
      const std::string end = level == HTTP_QUERY_RAW_HEADERS ? std::string(1, '\0') : std::string("\r\n");
      text.clear();
      for (const std::string& line : lines) text += line + end;
      if (level == HTTP_QUERY_RAW_HEADERS_CRLF) text += end;
      return true;
    }
    default:
      reason = ERROR_HTTP_INVALID_QUERY_REQUEST;
      return false;
  }
}

}  // namespace

HINTERNET InternetOpenA(std::string_view agent, uint32_t accessType, std::string_view proxy,
                        std::string_view proxyBypass, uint32_t /*flags*/) {
  // Nothing is checked: any access type is stored and the call cannot fail.
  auto session = std::make_shared<Session>();
  session->agent = agent;
  session->accessType = accessType;
  session->proxy = proxy;
  session->proxyBypass = proxyBypass;
  auto object = std::make_shared<Object>();
  object->kind = Kind::Internet;
  object->session = std::move(session);
  return Add(std::move(object));
}

HINTERNET InternetConnectA(HINTERNET internet, std::string_view serverName, uint16_t port,
                           std::string_view /*userName*/, std::string_view /*password*/, uint32_t service,
                           uint32_t flags, uintptr_t /*context*/) {
  ObjectPtr parent = Find(internet);
  if (!parent) return Fail(ERROR_INVALID_HANDLE, kNoHandle);
  if (parent->kind != Kind::Internet || service != INTERNET_SERVICE_HTTP) {
    return Fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE, kNoHandle);
  }
  if (serverName.empty()) return Fail(ERROR_INVALID_PARAMETER, kNoHandle);
  auto object = std::make_shared<Object>();
  object->kind = Kind::Connect;
  object->parent = ToInt(internet);
  object->session = parent->session;
  object->host = serverName;
  // Port 0 means the default HTTP port.
  object->port = port == 0 ? INTERNET_DEFAULT_HTTP_PORT : port;
  object->flags = flags;
  // Children copy the decode choice when they are made, so setting it on the parent later does not
  // reach handles already made.
  object->decode = parent->decode;
  return Add(std::move(object));
}

HINTERNET HttpOpenRequestA(HINTERNET connect, std::string_view verb, std::string_view objectName,
                           std::string_view /*version*/, std::string_view /*referrer*/, uint32_t flags,
                           uintptr_t /*context*/) {
  ObjectPtr parent = Find(connect);
  if (!parent) return Fail(ERROR_INVALID_HANDLE, kNoHandle);
  if (parent->kind != Kind::Connect) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE, kNoHandle);
  auto object = std::make_shared<Object>();
  object->kind = Kind::Request;
  object->parent = ToInt(connect);
  object->session = parent->session;
  object->host = parent->host;
  object->port = parent->port;
  object->verb = verb.empty() ? "GET" : std::string(verb);
  object->path = objectName.empty() ? "/" : std::string(objectName);
  // A path without a leading slash gets one: "a/b" becomes "/a/b".
  if (object->path.front() != '/') object->path.insert(0, "/");
  object->flags = flags;
  object->decode = parent->decode;
  return Add(std::move(object));
}

BOOL HttpSendRequestA(HINTERNET request, std::string_view headers, const void* optional, uint32_t optionalLength) {
  ObjectPtr object = Find(request);
  if (!object) return Fail(ERROR_INVALID_HANDLE, FALSE);
  if (object->kind != Kind::Request) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE, FALSE);
  std::string url = "http://" + object->host;
  if (object->port != INTERNET_DEFAULT_HTTP_PORT) url += ":" + std::to_string(object->port);
  url += object->path;
  TransferRequest transferRequest =
      RequestFor(*object->session, std::move(url), object->verb, headers, object->flags, object->decode);
  if (optional && optionalLength > 0) transferRequest.body.assign(static_cast<const char*>(optional), optionalLength);
  auto transfer = std::make_unique<CurlTransfer>(std::move(transferRequest));
  // On failure the new transfer is dropped and the handle keeps whatever transfer it held before.
  const uint32_t reason = transfer->Start();
  if (reason != ERROR_SUCCESS) return FailIn(*transfer, reason, FALSE);
  object->transfer = std::move(transfer);
  t_lastError = ERROR_SUCCESS;
  return TRUE;
}

BOOL HttpQueryInfoA(HINTERNET request, uint32_t infoLevel, void* buffer, uint32_t* bufferLength, uint32_t* index) {
  ObjectPtr object = Find(request);
  if (!object) return Fail(ERROR_INVALID_HANDLE, FALSE);
  if (object->kind != Kind::Request && object->kind != Kind::Url) {
    return Fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE, FALSE);
  }
  if (!bufferLength) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  // Only index 0 is answered. A non-null index advances to 1 on success, so a second call with it
  // fails with HEADER_NOT_FOUND; a request not yet sent fails the same way.
  if (!object->transfer || (index && *index != 0)) return Fail(ERROR_HTTP_HEADER_NOT_FOUND, FALSE);
  const uint32_t level = infoLevel & ~HTTP_QUERY_FLAG_NUMBER;
  std::string text;
  uint32_t reason = ERROR_SUCCESS;
  if (!QueryText(*object->transfer, level, text, reason)) return Fail(reason, FALSE);

  if (infoLevel & HTTP_QUERY_FLAG_NUMBER) {
    // Text that is not a number reads as 0, as with STATUS_TEXT "OK".
    const uint32_t number = static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
    if (*bufferLength < sizeof number || !buffer) {
      *bufferLength = sizeof number;
      return Fail(ERROR_INSUFFICIENT_BUFFER, FALSE);
    }
    std::memcpy(buffer, &number, sizeof number);
    *bufferLength = sizeof number;
  } else {
    // Room for the closing NUL is required, but the length reported excludes it: "200" needs 4
    // bytes and reports 3.
    const uint32_t needed = static_cast<uint32_t>(text.size() + 1);
    if (*bufferLength < needed || !buffer) {
      *bufferLength = needed;
      return Fail(ERROR_INSUFFICIENT_BUFFER, FALSE);
    }
    std::memcpy(buffer, text.c_str(), needed);
    *bufferLength = needed - 1;
  }
  if (index) ++*index;
  t_lastError = ERROR_SUCCESS;
  return TRUE;
}

HINTERNET InternetOpenUrlA(HINTERNET internet, std::string_view url, std::string_view headers, uint32_t flags,
                           uintptr_t /*context*/) {
  ObjectPtr parent = Find(internet);
  if (!parent) return Fail(ERROR_INVALID_HANDLE, kNoHandle);
  if (parent->kind != Kind::Internet) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE, kNoHandle);
  std::string scheme;
  for (std::string_view known : {"http://", "https://"}) {
    if (url.size() >= known.size() && strncasecmp(url.data(), known.data(), known.size()) == 0) scheme = known;
  }
  if (scheme.empty()) return Fail(ERROR_INTERNET_UNRECOGNIZED_SCHEME, kNoHandle);
  std::string address = scheme + std::string(url.substr(scheme.size()));
  auto transfer = std::make_unique<CurlTransfer>(
      RequestFor(*parent->session, std::move(address), "GET", headers, flags, parent->decode));
  const uint32_t reason = transfer->Start();
  if (reason != ERROR_SUCCESS) return FailIn(*transfer, reason, kNoHandle);
  // The handle is made only after the transfer has started, so a failing open leaves nothing to
  // close.
  auto object = std::make_shared<Object>();
  object->kind = Kind::Url;
  object->parent = ToInt(internet);
  object->session = parent->session;
  object->flags = flags;
  object->transfer = std::move(transfer);
  return Add(std::move(object));
}

BOOL InternetReadFile(HINTERNET file, void* buffer, uint32_t bytesToRead, uint32_t* bytesRead) {
  // Zeroed first, so every failure reports 0 bytes read.
  if (bytesRead) *bytesRead = 0;
  ObjectPtr object = Find(file);
  if (!object) return Fail(ERROR_INVALID_HANDLE, FALSE);
  if (!object->transfer || !bytesRead || (!buffer && bytesToRead > 0)) {
    // A handle without a transfer (internet, connection or unsent request) is the wrong type; with
    // a transfer, a missing count or a null buffer for a non-empty read is a bad parameter.
    return Fail(object->transfer ? ERROR_INVALID_PARAMETER : ERROR_INTERNET_INCORRECT_HANDLE_TYPE, FALSE);
  }
  *bytesRead = object->transfer->Read(static_cast<char*>(buffer), bytesToRead);
  // 0 bytes without a failure is the body's end and succeeds; a read of 0 bytes requested never
  // fails.
  if (*bytesRead == 0 && bytesToRead > 0 && object->transfer->Failure() != ERROR_SUCCESS) {
    return FailIn(*object->transfer, object->transfer->Failure(), FALSE);
  }
  t_lastError = ERROR_SUCCESS;
  return TRUE;
}

BOOL InternetSetOptionA(HINTERNET handle, uint32_t option, const void* buffer, uint32_t bufferLength) {
  ObjectPtr object = Find(handle);
  if (!object) return Fail(ERROR_INVALID_HANDLE, FALSE);
  if (option != INTERNET_OPTION_HTTP_DECODING) return Fail(ERROR_INTERNET_INVALID_OPTION, FALSE);
  if (!buffer || bufferLength < sizeof(BOOL)) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  BOOL value = FALSE;
  // Copied rather than cast, since the caller's buffer need not be aligned for a BOOL.
  std::memcpy(&value, buffer, sizeof value);
  object->decode = value != FALSE;
  t_lastError = ERROR_SUCCESS;
  return TRUE;
}

AnswerOrigin AnswerOriginOf(HINTERNET request) {
  ObjectPtr object = Find(request);
  return object && object->transfer ? object->transfer->Origin() : AnswerOrigin{};
}

BOOL InternetCloseHandle(HINTERNET handle) {
  std::vector<ObjectPtr> closed;  // released after the lock: closing a transfer talks to the server
  {
    HandleTable& table = Table();
    std::lock_guard lock(table.mutex);
    auto it = table.objects.find(ToInt(handle));
    if (it == table.objects.end()) return Fail(ERROR_INVALID_HANDLE, FALSE);
    // Breadth-first: ids grows while it is scanned, so grandchildren are found too. Internet 1,
    // connection 2 (parent 1) and request 3 (parent 2) give {1, 2, 3}; each id is added once
    // because each object has one parent.
    std::vector<int32_t> ids{ToInt(handle)};
    for (size_t i = 0; i < ids.size(); ++i) {
      for (const auto& [id, object] : table.objects) {
        if (object->parent == ids[i]) ids.push_back(id);
      }
    }
    for (int32_t id : ids) {
      // Each id here was found or added under this same lock, so find cannot miss.
      auto found = table.objects.find(id);
      closed.push_back(std::move(found->second));
      table.objects.erase(found);
    }
  }
  t_lastError = ERROR_SUCCESS;
  return TRUE;
}

// This thread's value only; other threads' failures do not show here.
uint32_t GetLastError() { return t_lastError; }

const FailureDetail& LastFailureDetail() { return t_detail; }

}  // namespace inet
