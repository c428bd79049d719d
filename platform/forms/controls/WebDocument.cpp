/*
 * Turns an address into the document the embedded browser shows. FetchWebDocument chooses the
 * source by the address's prefix. A local path goes to FetchFile, which reads the whole file.
 * Anything else goes to FetchWeb, which opens a session and the URL through the internet layer,
 * refuses statuses of 400 and up, and reads the body in chunks. Both hand the raw bytes to
 * DecodePage, the web path passing the answer's Content-Type header; any failure sets failed and
 * puts WebErrorDocument's page in html instead.
 */
#include "forms/controls/WebDocument.h"

#include <fstream>
#include <iterator>

#include "forms/controls/PageCharset.h"
#include "inet/WinInet.h"
#include "runtime/Strings.h"

namespace forms {

namespace {

constexpr const char* kAgent = "Mozilla/4.0 (compatible; WebBrowser)";

// Only text is lowered, so prefix must be given in lower case; a text shorter than the prefix
// yields a shorter substring and never matches.
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  return rt::LCase(text.substr(0, prefix.size())) == prefix;
}

// The value of the answer's Content-Type header; empty for none.
std::string ContentTypeOf(inet::HINTERNET request) {
  uint32_t length = 0;
  // The first query passes no buffer only to learn, in length, the size the raw headers need; the
  // second fills a buffer of that size.
  inet::HttpQueryInfoA(request, inet::HTTP_QUERY_RAW_HEADERS_CRLF, nullptr, &length, nullptr);
  std::string headers(length, '\0');
  if (length == 0 ||
      !inet::HttpQueryInfoA(request, inet::HTTP_QUERY_RAW_HEADERS_CRLF, headers.data(), &length, nullptr))
    return {};
  // The second query may report fewer bytes than the first, so the string is cut to what was
  // written.
  headers.resize(length);
  for (size_t from = 0; from < headers.size();) {
    size_t end = headers.find("\r\n", from);
    // The last header line may have no CRLF after it; it then runs to the end of the headers.
    if (end == std::string::npos) end = headers.size();
    const std::string line = headers.substr(from, end - from);
    // 13 is the length of "content-type:", so "Content-Type: text/html; charset=utf-8" yields "
    // text/html; charset=utf-8", its leading space kept.
    if (StartsWithNoCase(line, "content-type:")) return line.substr(13);
    from = end + 2;
  }
  return {};
}

// Each of the four characters HTML gives meaning to in text and double-quoted values is replaced,
// so "a<b & c" becomes "a&lt;b &amp; c".
std::string EscapeHtml(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

WebDocument FetchFile(const std::string& path) {
  WebDocument doc{"file://" + path, {}, false};
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    doc.failed = true;
    doc.html = WebErrorDocument(doc.location, "The file cannot be found.");
    return doc;
  }
  // A file has no header to name its charset, so DecodePage gets an empty content type.
  doc.html = DecodePage(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "");
  return doc;
}

// Owns an internet handle.
struct Handle {
  inet::HINTERNET h;
  // Closes only a handle that was opened, so a failed open needs no cleanup at scope end.
  ~Handle() {
    if (h != inet::kNoHandle) inet::InternetCloseHandle(h);
  }
};

WebDocument FetchWeb(const std::string& url) {
  WebDocument doc{url, {}, false};
  const Handle session{inet::InternetOpenA(kAgent, inet::INTERNET_OPEN_TYPE_PRECONFIG, "", "", 0)};
  // A page that the server compressed without being asked is shown as a
  // browser shows it: decoded.
  const inet::BOOL decode = inet::TRUE;
  inet::InternetSetOptionA(session.h, inet::INTERNET_OPTION_HTTP_DECODING, &decode, sizeof decode);
  // No URL is opened without a session. Declared after session, page is destroyed first, so the
  // page handle closes before the session it came from.
  const Handle page{session.h == inet::kNoHandle
                        ? inet::kNoHandle
                        : inet::InternetOpenUrlA(session.h, url, "", inet::INTERNET_FLAG_RELOAD, 0)};
  if (page.h == inet::kNoHandle) {
    doc.failed = true;
    doc.html = WebErrorDocument(url, "Server not found.");
    return doc;
  }
  uint32_t status = 0;
  uint32_t length = sizeof(status);
  // If the status cannot be read it stays 0 and the page counts as found.
  inet::HttpQueryInfoA(page.h, inet::HTTP_QUERY_STATUS_CODE | inet::HTTP_QUERY_FLAG_NUMBER, &status, &length, nullptr);
  if (status >= 400) {
    doc.failed = true;
    doc.html = WebErrorDocument(url, "The webpage cannot be found (HTTP " + std::to_string(status) + ").");
    return doc;
  }
  std::string bytes;
  char buffer[16384];
  uint32_t read = 0;
  while (inet::InternetReadFile(page.h, buffer, sizeof(buffer), &read) && read > 0) bytes.append(buffer, read);
  doc.html = DecodePage(bytes, ContentTypeOf(page.h));
  return doc;
}

}  // namespace

WebDocument FetchWebDocument(const std::string& address) {
  // Every "about:" address, whatever follows, gives the empty document located at "about:blank".
  if (StartsWithNoCase(address, "about:")) return WebDocument{"about:blank", {}, false};
  if (StartsWithNoCase(address, "file://")) return FetchFile(address.substr(7));
  if (address.starts_with("/")) return FetchFile(address);
  if (StartsWithNoCase(address, "http://") || StartsWithNoCase(address, "https://")) return FetchWeb(address);
  return FetchWeb("http://" + address);
}

std::string WebErrorDocument(const std::string& location, const std::string& reason) {
  // Reason and location are both escaped, so an address holding "<" shows as text in the page.
  return "<HTML>\n<HEAD><TITLE>Cannot display the webpage</TITLE></HEAD>\n"
         "<BODY ID=\"ErrorPageTemplate\" BGCOLOR=\"#FFFFFF\">\n"
         "<H3>This program cannot display the webpage</H3>\n<P>" +
         EscapeHtml(reason) + "</P>\n<P>Address: " + EscapeHtml(location) +
         "</P>\n<P>Check the address and your connection, then try again.</P>\n</BODY>\n</HTML>\n";
}

}  // namespace forms
