// The character set of a fetched page: its bytes become the UTF-8 text the
// browser shows. A byte order mark decides first, then the character set
// that the HTTP header's Content-Type declares, then one that a META tag
// near the page's start declares (<meta charset=...> or an http-equiv
// Content-Type). Without one (and for a declared UTF-8) what is valid UTF-8
// stays and only the stray bytes are read as Windows-1252.
#pragma once

#include <string>
#include <string_view>

namespace forms {

// The charset named in a Content-Type value ("text/html; charset=...");
// empty for none. Lower case, without quotes.
std::string CharsetOfContentType(std::string_view contentType);
// The charset a META tag in the page's first 1024 bytes declares; empty
// for none.
std::string CharsetOfMeta(std::string_view bytes);
// The page as UTF-8; `contentType` is the HTTP header's value (empty for a
// file).
std::string DecodePage(std::string_view bytes, std::string_view contentType);

}  // namespace forms
