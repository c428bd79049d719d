/*
 * Implements the runtime's string functions on UTF-8 text by decoding it to code points, working
 * on those and encoding the result back, so lengths and positions count characters, not bytes.
 * Decode reads any byte that does not start a valid sequence as a Windows-1252 byte. The one
 * 32-entry table kHigh serves both directions of the code-page conversions behind ToAnsi,
 * FromAnsi, Asc and Chr. Text compare lowers both sides with Lower, which maps each code point to
 * exactly one, so a position found in folded text holds for the original. Trim, Split and
 * PercentEncode work on raw bytes.
 */
#include "runtime/Strings.h"

#include <sys/mman.h>

#include <array>
#include <cmath>
#include <cstdio>

#include "runtime/Error.h"

namespace rt {

namespace {

// Code points of Windows-1252's bytes 0x80..0x9F.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Bytes 0x80..0x9F are looked up in kHigh (0x85 reads kHigh[5]); every other byte is its own code
// point, as Latin-1 lines up with Unicode.
char32_t AnsiToCodePoint(uint8_t b) { return (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : b; }

// Inverse of AnsiToCodePoint: ASCII and 0xA0..0xFF map to themselves, and any other code point is
// searched in kHigh and gives 0x80 plus its index; -1 means the code page has no byte for it.
int CodePointToAnsi(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == cp) return static_cast<int>(0x80 + i);
  return -1;
}

// The lead byte carries the high bits after its length marker, and each following byte carries six
// bits under 0x80. For 0xE9: 0xC0|0x03 = 0xC3, then 0x80|0x29 = 0xA9.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes UTF-8; a byte that is not valid UTF-8 is taken as Windows-1252, so
// text that arrives in the code page is not lost.
std::u32string Decode(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    auto b = static_cast<uint8_t>(s[i]);
    // The lead byte's high bits give the number of continuation bytes: 110xxxxx one, 1110xxxx two,
    // 11110xxx three; a continuation byte or 0xF8..0xFF gives -1 and falls back to the code page.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    bool ok = extra >= 0;
    char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; ok && k <= extra; ++k) {
      // A sequence cut off by the end of the text fails here instead of reading past it.
      if (i + k >= s.size()) { ok = false; break; }
      auto c = static_cast<uint8_t>(s[i + k]);
      if ((c & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (c & 0x3F);
    }
    // On failure only the lead byte is taken, as a code-page byte, and decoding restarts at the
    // next byte: 0xE9 followed by 'a' fails at 'a', yields U+00E9, and 'a' is then read on its
    // own.
    if (!ok) {
      out += AnsiToCodePoint(b);
      ++i;
    } else {
      // For C3 A9, cp starts at 0x03 and becomes (0x03 << 6) | 0x29 = 0xE9.
      out += cp;
      i += static_cast<size_t>(extra) + 1;
    }
  }
  return out;
}

std::string Encode(std::u32string_view s) {
  std::string out;
  // Each code point takes at least one byte, so the input length is a lower bound.
  out.reserve(s.size());
  for (char32_t cp : s) AppendUtf8(out, cp);
  return out;
}

// Case folding of the code page's letters (ASCII and Latin-1, plus the
// pairs among 0x80..0x9F).
char32_t Lower(char32_t c) {
  // 0xC0..0xDE lower by 32 to 0xE0..0xFE, except 0xD7, whose counterpart 0xF7 Upper skips in the
  // same way; 0xDF lies outside the range and stays.
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
  // The three pairs from kHigh sit one apart, and the small form of 0x0178 is 0xFF.
  if (c == 0x0160 || c == 0x0152 || c == 0x017D) return c + 1;
  if (c == 0x0178) return 0xFF;
  return c;
}
char32_t Upper(char32_t c) {
  if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;
  if (c == 0x0161 || c == 0x0153 || c == 0x017E) return c - 1;
  if (c == 0xFF) return 0x0178;
  return c;
}

// Takes the string by value and returns the lowered copy.
std::u32string Fold(std::u32string s) {
  for (auto& c : s) c = Lower(c);
  return s;
}

size_t Find(const std::u32string& hay, const std::u32string& needle, size_t from, CompareMethod m) {
  // Text compare folds both whole strings on every call; since Lower keeps one code point per code
  // point, the index found in the folded copy is valid in hay.
  if (m == CompareMethod::Binary) return hay.find(needle, from);
  return Fold(hay).find(Fold(needle), from);
}

}  // namespace

std::string LCase(std::string_view s) {
  auto u = Decode(s);
  for (auto& c : u) c = Lower(c);
  return Encode(u);
}

std::string UCase(std::string_view s) {
  auto u = Decode(s);
  for (auto& c : u) c = Upper(c);
  return Encode(u);
}

std::string LTrim(std::string_view s) {
  // Only spaces count as blanks; tabs and line ends stay. An empty or all-blank text gives an
  // empty string.
  size_t b = s.find_first_not_of(' ');
  return b == std::string_view::npos ? std::string() : std::string(s.substr(b));
}

std::string RTrim(std::string_view s) {
  size_t e = s.find_last_not_of(' ');
  return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

// RTrim runs first and LTrim works on its result.
std::string Trim(std::string_view s) { return LTrim(RTrim(s)); }

std::string Left(std::string_view s, size_t count) {
  auto u = Decode(s);
  // substr clamps the count, so Left("ab", 5) is "ab".
  return Encode(std::u32string_view(u).substr(0, count));
}

std::string Right(std::string_view s, size_t count) {
  auto u = Decode(s);
  // Keeps the last count code points: for a length of 5 and a count of 2 the view starts at 3; a
  // count at or above the length keeps the whole text.
  return Encode(std::u32string_view(u).substr(u.size() > count ? u.size() - count : 0));
}

std::string Mid(std::string_view s, size_t start, size_t count) {
  // start is 1-based; 0 raises errInvalidProcedureCall.
  if (start < 1) Raise(errInvalidProcedureCall);
  auto u = Decode(s);
  // A start past the last character gives an empty string; without this check, substr(start - 1)
  // would throw once start - 1 exceeds the size.
  if (start > u.size()) return {};
  return Encode(std::u32string_view(u).substr(start - 1, count));
}

// Counts decoded code points, so an invalid byte counts as one character.
size_t Len(std::string_view s) { return Decode(s).size(); }

int StrComp(std::string_view a, std::string_view b, CompareMethod method) {
  if (method == CompareMethod::Binary) {
    int c = a.compare(b);
    // Binary compares the raw UTF-8 bytes; the sign of compare is reduced to -1, 0 or 1.
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  // Text compare orders by folded code point values, not by any locale's collation.
  auto fa = Fold(Decode(a));
  auto fb = Fold(Decode(b));
  int c = fa.compare(fb);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

size_t InStr(size_t start, std::string_view s, std::string_view find, CompareMethod method) {
  if (start < 1) Raise(errInvalidProcedureCall);
  auto hay = Decode(s);
  auto needle = Decode(find);
  // A start one past the end is allowed and only finds an empty needle; a start beyond that gives
  // 0.
  if (start > hay.size() + 1) return 0;
  // An empty needle is found at start itself, so InStr(1, "", "") is 1.
  if (needle.empty()) return start;
  // Find is 0-based: start 1 searches from index 0, and a match at index 6 is reported as 7.
  size_t p = Find(hay, needle, start - 1, method);
  return p == std::u32string::npos ? 0 : p + 1;
}

size_t InStr(std::string_view s, std::string_view find, CompareMethod method) {
  return InStr(1, s, find, method);
}

std::string Replace(std::string_view s, std::string_view find, std::string_view with, CompareMethod method) {
  auto hay = Decode(s);
  auto needle = Decode(find);
  // An empty find returns s as given, without the UTF-8 re-encoding that the other path applies.
  if (needle.empty()) return std::string(s);
  auto rep = Decode(with);
  std::u32string out;
  size_t pos = 0;
  while (true) {
    size_t p = Find(hay, needle, pos, method);
    if (p == std::u32string::npos) break;
    out.append(hay, pos, p - pos);
    out += rep;
    // The search resumes after each match, so matches never overlap and inserted text is never
    // searched: in "aaa", "aa" matches only once.
    pos = p + needle.size();
  }
  // Adds the tail after the last match, or the whole text when nothing matched.
  out.append(hay, pos);
  return Encode(out);
}

std::vector<std::string> Split(std::string_view s, std::string_view delimiter) {
  std::vector<std::string> out;
  // An empty delimiter gives the whole text as one item.
  if (delimiter.empty()) {
    out.emplace_back(s);
    return out;
  }
  size_t pos = 0;
  while (true) {
    size_t p = s.find(delimiter, pos);
    if (p == std::string_view::npos) break;
    out.emplace_back(s.substr(pos, p - pos));
    pos = p + delimiter.size();
  }
  // The rest after the last delimiter is always added, so "a," gives "a" and "", and an empty s
  // gives one empty item.
  out.emplace_back(s.substr(pos));
  return out;
}

std::string Join(const std::vector<std::string>& items, std::string_view delimiter) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    // The delimiter goes only between items, so Join(Split(s, d), d) gives s back for a non-empty
    // d.
    if (i) out += delimiter;
    out += items[i];
  }
  return out;
}

std::string Hex(uint32_t value) {
  char buf[16];
  // 16 bytes hold the longest output, eight digits for 0xFFFFFFFF.
  std::snprintf(buf, sizeof buf, "%X", value);
  return buf;
}

std::string FormatNumber(double value) {
  // Whole numbers below 1e15 in magnitude print with "%.0f", so 12.0 gives "12"; the others,
  // infinities and NaN included, use "%.15G", which drops trailing zeros: 2.5 gives "2.5" and 1e15
  // gives "1E+15".
  if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", value);
    return buf;
  }
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15G", value);
  return buf;
}

std::string ToAnsi(std::string_view utf8) {
  std::string out;
  for (char32_t cp : Decode(utf8)) {
    int b = CodePointToAnsi(cp);
    out += static_cast<char>(b < 0 ? '?' : b);
  }
  return out;
}

size_t Utf8Length(std::string_view bytes, size_t at) {
  // at must lie inside bytes; it is read without a check.
  const auto b = static_cast<unsigned char>(bytes[at]);
  if (b < 0x80) return 1;
  size_t length;
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range
  // 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms; a
  // continuation byte 0x80..0xBF ends in the final branch and gives 0.
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3;
    // E0 needs a second byte of at least 0xA0 (anything lower would be overlong), and ED at most
    // 0x9F (anything higher would encode a surrogate).
    if (b == 0xE0) low = 0xA0;
    if (b == 0xED) high = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4;
    // F0 needs at least 0x90 and F4 at most 0x8F, which bounds the result at U+10FFFF; F5..FF are
    // rejected.
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // A sequence truncated by the end of bytes counts as a stray byte.
  if (at + length > bytes.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(bytes[at + k]);
    // Only the second byte has the narrowed range; later ones just need 0x80..0xBF. E2 82 AC
    // passes and gives 3.
    if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return 0;
  }
  return length;
}

std::string FromAnsi(std::string_view ansi) {
  std::string out;
  // Every byte maps to one character, so this never fails, and 0xA0..0xFF become two UTF-8 bytes
  // each.
  for (char c : ansi) AppendUtf8(out, AnsiToCodePoint(static_cast<uint8_t>(c)));
  return out;
}

uint8_t Asc(std::string_view utf8) {
  auto u = Decode(utf8);
  // An empty text has no first character and raises errInvalidProcedureCall.
  if (u.empty()) Raise(errInvalidProcedureCall);
  int b = CodePointToAnsi(u[0]);
  // A first character outside the code page gives the code of '?'.
  return static_cast<uint8_t>(b < 0 ? '?' : b);
}

std::string Chr(uint8_t code) {
  std::string out;
  // Chr(0x80) goes through kHigh, as FromAnsi does.
  AppendUtf8(out, AnsiToCodePoint(code));
  return out;
}

std::string ChrW(char32_t codePoint) {
  std::string out;
  // The code point is written without a range check.
  AppendUtf8(out, codePoint);
  return out;
}

std::string PercentEncode(std::string_view text, std::string_view keep) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Works per byte, so a multi-byte character such as ü (C3 BC) becomes "%C3%BC".
  for (unsigned char c : text) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '_' || c == '.' || c == '~' || keep.find(static_cast<char>(c)) != std::string_view::npos;
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High nibble first: a space, 0x20, becomes "%20".
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

void ReserveLarge(std::string& s, size_t capacity) {
  // The advice below covers the capacity actually reserved, which may exceed the request.
  s.reserve(capacity);
  constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
  const auto begin = reinterpret_cast<uintptr_t>(s.data());
  const uintptr_t end = begin + s.capacity();
  // Only whole 2 MB pages inside the buffer are advised: begin 0x10001000 rounds up to 0x10200000,
  // and an end of 0x10501000 rounds down to 0x10400000, giving one huge page; a buffer holding no
  // whole page leaves last <= first and skips the call.
  const uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t last = end & ~(kHugePage - 1);
  // Advice only: a system without huge pages keeps ordinary ones.
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace rt
