// The encoding and locale of a new master database: UTF-8 whatever the
// server's default encoding, with a locale that fits UTF-8 and sorts names
// as German and English readers expect.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qvadmin {

// The server's default (the database template1) as its catalogue tells it.
struct ServerDefaultLocale {
  std::string encoding;   // "UTF8", "LATIN1", ...
  std::string collate;    // LC_COLLATE, "de_DE.UTF-8", "C", ...
  std::string ctype;      // LC_CTYPE
  std::string provider;   // "c" (libc) or "i" (ICU)
  std::string icuLocale;  // with the ICU provider
};

// A collation the server offers for UTF-8: its name ("de_DE.utf8",
// "und-x-icu") and provider ('c' libc, 'i' ICU).
struct OfferedCollation {
  std::string name;
  char provider = 'c';
};

// What follows "CREATE DATABASE ... ENCODING 'UTF8' TEMPLATE template0":
// the server's own locale where it is a UTF-8 one; else a libc UTF-8
// locale of the same language and country; else ICU (the language's locale
// when the server has it, else the root locale, which sorts German and
// English names alike); else another libc UTF-8 locale. Nothing when the
// server offers no UTF-8 locale that sorts names (only C.UTF-8 or none).
// Logins, titles and names compare without regard to case, as on the
// original server, where "I" and "i" are one letter: a locale that writes
// "I" in lower case as the dotless "ı" (Turkish, ...) sorts, but the case
// of letters follows a common locale (C.UTF-8, else en_US.UTF-8, ...; the
// ICU root for ICU).
std::optional<std::string> Utf8LocaleOptions(const ServerDefaultLocale& server,
                                             const std::vector<OfferedCollation>& offered);

// The same for the server that cnMain is connected to; raises when its
// catalogue can't be read.
std::optional<std::string> Utf8LocaleOptionsOfServer();

// The server's default encoding, as its catalogue names it ("LATIN1").
std::string ServerDefaultEncoding();

}  // namespace qvadmin
