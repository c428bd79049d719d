#include "forms/controls/PageCharset.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "runtime/Strings.h"

namespace forms {

namespace {

constexpr size_t kMetaScan = 1024;  // how far a browser looks for a META charset

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return out;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// The value after "charset" at `at` (the "=" and blanks and quotes around
// the value skipped); empty when no "=" follows.
std::string ValueAfter(std::string_view text, size_t at) {
  at += 7;  // "charset"
  while (at < text.size() && IsBlank(text[at])) ++at;
  if (at >= text.size() || text[at] != '=') return {};
  ++at;
  while (at < text.size() && (IsBlank(text[at]) || text[at] == '"' || text[at] == '\'')) ++at;
  size_t end = at;
  while (end < text.size() && !IsBlank(text[end]) &&
         std::string_view("\"';>").find(text[end]) == std::string_view::npos)
    ++end;
  return Lower(text.substr(at, end - at));
}

// UTF-8 as it stands, each stray byte read as Windows-1252.
std::string Utf8OrAnsi(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  size_t from = 0;  // start of the valid stretch not yet copied
  for (size_t at = 0; at < bytes.size();) {
    const size_t length = rt::Utf8Length(bytes, at);
    if (length > 0) {
      at += length;
      continue;
    }
    out.append(bytes, from, at - from);
    out += rt::FromAnsi(bytes.substr(at, 1));
    from = ++at;
  }
  return out.append(bytes, from);
}

bool IsUtf8(const std::string& charset) {
  return charset == "utf-8" || charset == "utf8" || charset == "unicode-1-1-utf-8";
}

// The names under which browsers read Windows-1252.
bool IsWindows1252(const std::string& charset) {
  static constexpr std::array<std::string_view, 17> kNames{
      "windows-1252",   "cp1252",   "x-cp1252",       "iso-8859-1", "iso8859-1",   "iso_8859-1", "iso-ir-100",
      "latin1",         "l1",       "ibm819",         "cp819",      "csisolatin1", "us-ascii",   "ascii",
      "ansi_x3.4-1968", "iso88591", "iso_8859-1:1987"};
  return std::find(kNames.begin(), kNames.end(), charset) != kNames.end();
}

// Owns a conversion descriptor.
class Converter {
 public:
  explicit Converter(const std::string& from) : m_cd(iconv_open("UTF-8", from.c_str())) {}
  ~Converter() {
    if (Valid()) iconv_close(m_cd);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool Valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

  // The bytes in UTF-8; a byte the character set does not read becomes
  // U+FFFD and the conversion goes on after it.
  std::string Convert(std::string_view bytes) {
    std::string out;
    std::array<char, 4096> buffer{};
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    while (true) {
      char* to = buffer.data();
      size_t toLeft = buffer.size();
      const size_t done = iconv(m_cd, inLeft > 0 ? &in : nullptr, &inLeft, &to, &toLeft);
      out.append(buffer.data(), static_cast<size_t>(to - buffer.data()));
      if (done != static_cast<size_t>(-1)) {
        if (inLeft == 0) break;
        continue;
      }
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL: a byte sequence the set does not read (or cut off at the end).
      out += "\xEF\xBF\xBD";
      if (inLeft == 0) break;
      ++in;
      --inLeft;
      iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
  }

 private:
  iconv_t m_cd;
};

std::string Decode(std::string_view bytes, const std::string& charset) {
  if (charset.empty() || IsUtf8(charset)) return Utf8OrAnsi(bytes);
  if (IsWindows1252(charset)) return rt::FromAnsi(bytes);
  // A page that names UTF-16 in its own bytes is read as UTF-8, as browsers do.
  if (charset.rfind("utf-16", 0) == 0) return Utf8OrAnsi(bytes);
  Converter converter(charset);
  // A name the system does not know: as a page without one.
  if (!converter.Valid()) return Utf8OrAnsi(bytes);
  return converter.Convert(bytes);
}

}  // namespace

std::string CharsetOfContentType(std::string_view contentType) {
  const std::string lower = Lower(contentType);
  const size_t at = lower.find("charset");
  return at == std::string::npos ? std::string() : ValueAfter(lower, at);
}

std::string CharsetOfMeta(std::string_view bytes) {
  const std::string head = Lower(bytes.substr(0, std::min(bytes.size(), kMetaScan)));
  for (size_t meta = head.find("<meta"); meta != std::string::npos; meta = head.find("<meta", meta + 5)) {
    const size_t end = std::min(head.find('>', meta), head.size());
    const std::string_view tag = std::string_view(head).substr(meta, end - meta);
    for (size_t at = tag.find("charset"); at != std::string_view::npos; at = tag.find("charset", at + 7)) {
      std::string value = ValueAfter(tag, at);
      if (!value.empty()) return value;
    }
  }
  return {};
}

std::string DecodePage(std::string_view bytes, std::string_view contentType) {
  // A byte order mark names the encoding before anything else.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return Utf8OrAnsi(bytes.substr(3));
  if (bytes.substr(0, 2) == "\xFF\xFE") return Converter("UTF-16LE").Convert(bytes.substr(2));
  if (bytes.substr(0, 2) == "\xFE\xFF") return Converter("UTF-16BE").Convert(bytes.substr(2));
  std::string charset = CharsetOfContentType(contentType);
  if (charset.empty()) charset = CharsetOfMeta(bytes);
  return Decode(bytes, charset);
}

}  // namespace forms
