#include "clsDownload.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "Global.h"
#include "TransferReasons.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"
#include "runtime/Variant.h"
#include "win/MessageQueue.h"

namespace verscout {

namespace {

constexpr uint32_t kQueryBufferSize = 1024;
// The length a body in chunks is read against: more than any body.
constexpr size_t kUnknownLength = std::numeric_limits<size_t>::max() - 1;

// Byte position of `lowerNeedle` in `text` with ASCII letters compared
// without regard to case (the header block holds NUL separators).
size_t FindNoCase(const std::string& text, std::string_view lowerNeedle) {
  std::string lower = text;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower.find(lowerNeedle);
}

}  // namespace

clsDownload::clsDownload(std::weak_ptr<clsDownloadEvents> events) : m_events(std::move(events)) {}

clsDownload::~clsDownload() { CloseHandles(); }

void clsDownload::CloseHandles() {
  for (inet::HINTERNET* handle : {&m_url, &m_internet, &m_request, &m_connection}) {
    if (*handle != inet::kNoHandle) inet::InternetCloseHandle(*handle);
    *handle = inet::kNoHandle;
  }
}

void clsDownload::Fail(Reason reason) {
  if (m_failure.Empty()) m_failure = std::move(reason);
}

void clsDownload::FailWith(uint32_t reason) {
  if (reason == inet::ERROR_INTERNET_OPERATION_CANCELLED) {
    m_cancel = true;
    return;
  }
  if (reason == inet::ERROR_INTERNET_PROXY_UNREACHABLE && m_proxyProblem.empty()) {
    const std::string proxy = inet::LastFailureDetail().proxy;
    m_proxyProblem =
        rt::Replace(Text("The proxy %s cannot be reached.", "Der Proxy %s ist nicht erreichbar."), "%s", proxy);
  }
  if (reason == inet::ERROR_INTERNET_PROXY_REFUSED && m_proxyProblem.empty()) {
    // A SOCKS proxy's refusal, as an HTTP proxy's 403.
    m_proxyProblem = ProxyProblemOfStatus("403", inet::LastFailureDetail().proxy);
  }
  Fail(ReasonOfLayer(reason, m_address));
}

void clsDownload::AddErrorLine(const char* english, const char* german) {
  if (auto events = Events()) events->AddStatusLine(Text(english, german));
}

std::string clsDownload::QueryHttpInfo(inet::HINTERNET request, uint32_t InfoLevel) {
  std::string buffer(kQueryBufferSize, '\0');
  uint32_t length = kQueryBufferSize;
  uint32_t index = 0;
  if (!inet::HttpQueryInfoA(request, InfoLevel, buffer.data(), &length, &index) &&
      inet::GetLastError() == inet::ERROR_INSUFFICIENT_BUFFER) {
    // A longer answer (many or long headers) is read again with the size
    // the platform asked for.
    buffer.assign(length, '\0');
    index = 0;
    inet::HttpQueryInfoA(request, InfoLevel, buffer.data(), &length, &index);
  }
  buffer.resize(std::min<size_t>(length, buffer.size()));
  return buffer;
}

std::string clsDownload::Downloadfile(std::string url, int32_t Bytes, const std::string& Useragent) {
  // The owner may release this object from an event; it lives until the call returns.
  const std::shared_ptr<clsDownload> self = weak_from_this().lock();
  std::string answer;
  // A body kept in memory (a version file) is read as a browser reads a
  // page: a coding the server chose on its own is undone.
  if (!Open(std::move(url), Bytes, Useragent, answer, Bytes > 0)) return answer;
  // The room grows with the bytes that arrive, so an announced size alone
  // never takes memory.
  const size_t announced = m_lengthUnknown ? kUnknownLength : static_cast<size_t>(m_contentLength);
  std::string body;
  rt::ReserveLarge(body, std::min(announced, kReserveCeiling) + 1);
  const size_t received = Receive(Bytes, [&](std::string_view bytes) {
    // Without a length a body in memory has a limit: a server that sends
    // without end must not fill the memory.
    if (m_lengthUnknown && body.size() + bytes.size() > kReserveCeiling) {
      const std::string megabytes = std::to_string(kReserveCeiling >> 20);
      Fail({"the server sends more than " + megabytes + " MB without announcing a length",
            "der Server sendet mehr als " + megabytes + " MB, ohne eine Länge anzukündigen"});
      return false;
    }
    if (body.size() + bytes.size() > body.capacity()) {
      rt::ReserveLarge(body, std::min(std::max(2 * body.capacity(), body.size() + bytes.size()), announced + 1));
    }
    body.append(bytes);
    return true;
  });
  if (!Finish(received)) body.clear();
  return body;
}

size_t clsDownload::Downloadfile(std::string url, int32_t Bytes, const std::string& Useragent, const BodySink& sink) {
  const std::shared_ptr<clsDownload> self = weak_from_this().lock();
  if (Bytes <= 0) rt::Raise(rt::errInvalidProcedureCall);
  std::string answer;
  if (!Open(std::move(url), Bytes, Useragent, answer, false)) return 0;
  const size_t received = Receive(Bytes, sink);
  return Finish(received) ? received : 0;
}

bool clsDownload::Open(std::string url, int32_t Bytes, const std::string& Useragent, std::string& answer, bool decode) {
  if (rt::StrComp(rt::Left(url, 7), "http://", rt::CompareMethod::Text) == 0) url = url.substr(7);
  CloseHandles();
  m_contentLength = 0;
  m_lengthUnknown = false;
  m_cancel = false;
  m_lastBodyComplete = false;
  m_lastTransferBroken = false;
  m_bodyRefused = false;
  m_bodyIsFile = false;
  m_failure = {};
  m_proxyProblem.clear();
  m_decode = decode;
  m_address = "http://" + url;
  m_pump.Restart();

  if (Bytes < 0) rt::Raise(rt::errInvalidProcedureCall);
  win::DoEvents();
  int32_t state = 1;
  if (auto events = Events()) events->Statechanged(state);

  m_internet = inet::InternetOpenA(Useragent, inet::INTERNET_OPEN_TYPE_PRECONFIG, "", "", 0);
  if (decode) {
    const inet::BOOL on = inet::TRUE;
    inet::InternetSetOptionA(m_internet, inet::INTERNET_OPTION_HTTP_DECODING, &on, sizeof on);
  }
  const size_t slash = url.find('/');
  if (slash == std::string::npos) rt::Raise(rt::errInvalidProcedureCall);
  const std::string host = url.substr(0, slash);
  m_connection = inet::InternetConnectA(m_internet, host, inet::INTERNET_DEFAULT_HTTP_PORT, "", "",
                                        inet::INTERNET_SERVICE_HTTP, 0, 0);
  if (Bytes == 0) {
    // The size alone: a HEAD request, nothing more is asked of the server.
    bool askGet = false;
    if (inet::ToInt(m_connection) > 0) {
      const std::string path = url.substr(slash);
      m_request = inet::HttpOpenRequestA(m_connection, "HEAD", path, "HTTP/1.1", "", inet::INTERNET_FLAG_RELOAD, 0);
      if (m_request != inet::kNoHandle) {
        const uint32_t zero = 0;
        m_sendResult = inet::HttpSendRequestA(m_request, "", &zero, 0) != inet::FALSE;
        if (!m_sendResult) {
          FailWith(inet::GetLastError());
        } else {
          const std::string status = QueryHttpInfo(m_request, inet::HTTP_QUERY_STATUS_CODE);
          // A server that answers GET alone tells no size to a HEAD: one that
          // does not know HEAD (405, 501), a signed address made out for GET
          // (403), a file it compresses as it sends it (no length). Its GET's
          // head tells the size then; the proxy's own refusal stands.
          askGet = !TakeLength(m_request, status) && !inet::AnswerOriginOf(m_request).fromProxy &&
                   (status == "200" || status == "403" || status == "405" || status == "501");
        }
      }
    }
    if (askGet && !m_cancel) {
      m_failure = {};
      m_url = inet::InternetOpenUrlA(m_internet, "Http://" + url, "", inet::INTERNET_FLAG_RELOAD, 0);
      if (m_url == inet::kNoHandle) {
        FailWith(inet::GetLastError());
      } else {
        TakeLength(m_url, QueryHttpInfo(m_url, inet::HTTP_QUERY_STATUS_CODE));
      }
    }
    answer = m_cancel ? "0" : std::to_string(m_contentLength);
    if (m_cancel) m_contentLength = 0;
    return false;
  }

  // The transfer: one GET, whose own head announces the length (no HEAD
  // before it: the server is asked for the file once).
  m_url = inet::InternetOpenUrlA(m_internet, "Http://" + url, "", inet::INTERNET_FLAG_RELOAD, 0);
  if (m_url == inet::kNoHandle) {
    FailWith(inet::GetLastError());
  } else {
    try {
      // The body read below is the file only when the transfer was answered with it.
      m_bodyIsFile = TakeLength(m_url, QueryHttpInfo(m_url, inet::HTTP_QUERY_STATUS_CODE), true);
    } catch (...) {
      // A length beyond the 32-bit sizes: nothing is read of it.
      CloseHandles();
      throw;
    }
  }
  // A wait the owner abandoned (it is closing) ends the call here.
  if (m_cancel) {
    m_contentLength = 0;
    return false;
  }
  if (m_contentLength == 0 && !m_lengthUnknown) {
    if (rt::LCase(rt::Right(url, 14)) == "_flagisconnect") {
      AddErrorLine("#40555 No connection to web-server", "#40555 Keine Verbindung zum Webserver");
    } else {
      AddErrorLine("#40502 Data is not accessible", "#40502 Daten nicht abrufbar");
    }
    return false;
  }
  state = 2;
  if (auto events = Events()) events->Statechanged(state);
  int32_t announced = m_contentLength;
  if (auto events = Events()) events->Startdownloading(announced);
  return true;
}

bool clsDownload::TakeLength(inet::HINTERNET answer, const std::string& status, bool chunkedBody) {
  if (status != "200") {
    const inet::AnswerOrigin origin = inet::AnswerOriginOf(answer);
    Fail(ReasonOfStatus(status, origin.proxy, origin.fromProxy));
    if (!origin.proxy.empty() && (status == "407" || origin.fromProxy) && m_proxyProblem.empty()) {
      m_proxyProblem = ProxyProblemOfStatus(status, origin.proxy);
    }
    return false;
  }
  m_headerText = QueryHttpInfo(answer, inet::HTTP_QUERY_RAW_HEADERS);
  const size_t encoding = FindNoCase(m_headerText, std::string(1, '\0') + "content-encoding:");
  if (encoding != std::string::npos) {
    const size_t from = encoding + 18;
    const std::string value = rt::Trim(m_headerText.substr(from, m_headerText.find('\0', from) - from));
    if (rt::LCase(value) != "identity") {
      if (m_decode && chunkedBody) {
        // Decoded as it arrives: its length is known at its end, as a body
        // in chunks (the announced one counts the coded bytes).
        m_lengthUnknown = true;
        return true;
      }
      // Bytes the server encoded on its own (nobody asked for an encoding)
      // are not the file: they are never stored as it.
      Fail({"the server sends the file encoded as \"" + value + "\" without being asked; its bytes are not the file",
            "der Server sendet die Datei ungefragt als \"" + value + "\" kodiert; ihre Bytes sind nicht die Datei"});
      return false;
    }
  }
  const size_t at = FindNoCase(m_headerText, "content-length:");
  if (at == std::string::npos && chunkedBody &&
      FindNoCase(m_headerText, "transfer-encoding: chunked") != std::string::npos) {
    // A body in chunks has no length before it: its end is its last chunk.
    m_lengthUnknown = true;
    return true;
  }
  if (at == std::string::npos) {
    Fail({"the server announces no length", "der Server kündigt keine Länge an"});
    return false;
  }
  m_headerText = rt::Trim(m_headerText.substr(at + 15));
  m_contentLength = rt::Variant(Val(m_headerText)).ToLong();
  if (m_contentLength <= 0) {
    // A length below zero is no length.
    const std::string length = std::to_string(m_contentLength);
    Fail({"the server announces a length of " + length, "der Server kündigt eine Länge von " + length + " an"});
    m_contentLength = 0;
    return false;
  }
  return true;
}

size_t clsDownload::Receive(int32_t Bytes, const BodySink& sink) {
  // Never more than one byte beyond the announced length is read: that
  // byte shows that the body is too long, however much more the server
  // would send.
  const size_t announced = m_lengthUnknown ? kUnknownLength : static_cast<size_t>(m_contentLength);
  const size_t chunk = static_cast<size_t>(Bytes);
  std::string buffer(chunk, '\0');
  size_t received = 0;
  // A read brings what has arrived, so a slow line never holds the window
  // for a whole chunk; false when the transfer failed or was abandoned.
  const auto readChunk = [&] {
    const size_t wanted = received > announced ? 0 : std::min(chunk, announced - received + 1);
    m_bytesRead = 0;
    if (wanted > 0 && !inet::InternetReadFile(m_url, buffer.data(), static_cast<uint32_t>(wanted), &m_bytesRead)) {
      FailWith(inet::GetLastError());
      return false;
    }
    return true;
  };
  // The bytes of a chunk count as received only after its progress event
  // (and are kept even when the owner has just cancelled).
  const auto keepChunk = [&] {
    if (m_bytesRead == 0 || m_bodyRefused) return;
    if (sink(std::string_view(buffer.data(), m_bytesRead))) {
      received += m_bytesRead;
    } else {
      m_bodyRefused = true;
    }
  };
  // A whole chunk may have more behind it; a part of one, too, while the
  // announced length has not arrived.
  const auto moreToCome = [&] { return m_bytesRead == chunk || (m_bytesRead > 0 && received < announced); };
  if (readChunk()) keepChunk();
  while (moreToCome() && !m_cancel && !m_bodyRefused) {
    const size_t before = received;
    if (!readChunk()) break;
    double progress = m_lengthUnknown ? 0 : static_cast<double>(before) / m_contentLength * 100;
    int32_t size = static_cast<int32_t>(before);
    if (auto events = Events()) events->Progresschanged(progress, size, m_cancel);
    keepChunk();
    m_pump.Run();
  }
  return received;
}

bool clsDownload::Finish(size_t received) {
  CloseHandles();
  int32_t state = 0;
  if (auto events = Events()) events->Statechanged(state);
  if (m_cancel) {
    m_contentLength = 0;
    m_failure = {};
    received = 0;
  }
  if (m_lengthUnknown && !m_cancel && !m_bodyRefused) {
    // A body in chunks is whole when its transfer ended as it should.
    if (received > static_cast<size_t>(INT32_MAX))
      Fail({"the body is larger than 2 GB", "die Daten sind größer als 2 GB"});
    if (!m_failure.Empty()) {
      AddErrorLine("#40503 Not all data was being loaded", "#40503 Es konnten nicht alle Daten geladen werden");
      m_lastTransferBroken = m_bodyIsFile;
      return true;
    }
    m_contentLength = static_cast<int32_t>(received);
  }
  if (m_bodyRefused) {
    Fail({"the body could not be kept", "die Daten konnten nicht behalten werden"});
  } else if (received != static_cast<size_t>(m_contentLength)) {
    const std::string got = std::to_string(received);
    const std::string announced = std::to_string(m_contentLength);
    Fail(received < static_cast<size_t>(m_contentLength)
             ? Reason{"the transfer ended after " + got + " of " + announced + " bytes",
                      "die Übertragung endete nach " + got + " von " + announced + " Bytes"}
             : Reason{"the server sends more than the " + announced + " bytes it announced",
                      "der Server sendet mehr als die angekündigten " + announced + " Bytes"});
    AddErrorLine("#40503 Not all data was being loaded", "#40503 Es konnten nicht alle Daten geladen werden");
    m_lastTransferBroken = m_bodyIsFile;
  } else {
    m_lastBodyComplete = !m_cancel;
  }
  return !m_cancel;
}

}  // namespace verscout
