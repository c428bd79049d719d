#include "gdi/LineBreaks.h"

#include <pango/pango.h>

namespace gdi {

namespace {

// The ideographs, kana, hangul and the wide forms and punctuation that go
// with them.
bool IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x3FFFF);
}

// The code point at `at` and its length in bytes; a byte that starts no
// valid sequence counts as one character of its own.
char32_t Decode(std::string_view text, size_t at, size_t& length) {
  const auto b = static_cast<unsigned char>(text[at]);
  length = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 1;
  if (at + length > text.size()) length = 1;
  if (length == 1) return b;
  char32_t c = b & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) {
      length = 1;
      return b;
    }
    c = (c << 6) | (next & 0x3F);
  }
  return c;
}

}  // namespace

bool HasWideCharacters(std::string_view utf8) {
  for (size_t at = 0; at < utf8.size();) {
    // Every such character takes three or four bytes, the first 0xE1 or above.
    if (static_cast<unsigned char>(utf8[at]) < 0xE1) {
      ++at;
      continue;
    }
    size_t length = 1;
    if (IsWide(Decode(utf8, at, length))) return true;
    at += length;
  }
  return false;
}

std::vector<size_t> WideLineBreaks(std::string_view utf8) {
  std::vector<size_t> breaks;
  if (!HasWideCharacters(utf8) || !g_utf8_validate(utf8.data(), static_cast<gssize>(utf8.size()), nullptr))
    return breaks;
  const glong characters = g_utf8_strlen(utf8.data(), static_cast<gssize>(utf8.size()));
  std::vector<PangoLogAttr> attrs(static_cast<size_t>(characters) + 1);
  pango_get_log_attrs(utf8.data(), static_cast<int>(utf8.size()), -1, pango_language_get_default(), attrs.data(),
                      static_cast<int>(attrs.size()));
  bool previousWide = false;
  size_t at = 0;
  for (size_t n = 0; at < utf8.size(); ++n) {
    size_t length = 1;
    const bool wide = IsWide(Decode(utf8, at, length));
    if (at > 0 && attrs[n].is_line_break && (wide || previousWide)) breaks.push_back(at);
    previousWide = wide;
    at += length;
  }
  return breaks;
}

}  // namespace gdi
