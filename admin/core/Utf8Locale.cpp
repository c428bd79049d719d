#include "core/Utf8Locale.h"

#include "core/SessionState.h"
#include "runtime/Strings.h"

namespace qvadmin {

namespace {

// "de_DE.UTF-8", "de_DE.utf8", "en_US.UTF8": a libc locale name for UTF-8.
bool IsUtf8Name(const std::string& name) {
  const std::string lower = rt::LCase(name);
  const size_t dot = lower.find('.');
  return dot != std::string::npos && (lower.substr(dot + 1) == "utf8" || lower.substr(dot + 1) == "utf-8");
}

bool IsCLocale(const std::string& name) {
  const std::string lower = rt::LCase(name);
  return lower == "c" || lower == "posix" || lower.rfind("c.", 0) == 0;
}

// "de_DE" of "de_DE.ISO-8859-1" / "de_DE@euro"; "de" is its language.
std::string LanguageAndCountry(const std::string& locale) { return locale.substr(0, locale.find_first_of(".@")); }

std::string Quoted(const std::string& value) { return "'" + rt::Replace(value, "'", "''") + "'"; }

// Whether the locale (libc "tr_TR.UTF-8", ICU "tr-TR") writes "I" in lower
// case as the dotless "ı" (Turkish, Azerbaijani, Crimean Tatar, Kurdish in
// Turkey, Tatar in Latin letters): logins, titles and names compare
// without regard to case, and there "IRMAK" and "irmak" would differ.
bool DotlessI(const std::string& locale) {
  const std::string lower = rt::LCase(LanguageAndCountry(locale));
  const std::string language = lower.substr(0, lower.find_first_of("_-"));
  return language == "tr" || language == "az" || language == "crh" || lower == "ku_tr" || lower == "ku-tr" ||
         rt::LCase(locale).find("@iqtelif") != std::string::npos;
}

// A UTF-8 locale of the server whose letters change case as in most
// languages ("I" and "i"), for the case of the master database: C.UTF-8,
// else en_US, else any other; "" when the server offers none.
std::string CommonCaseLocale(const std::vector<OfferedCollation>& offered) {
  const OfferedCollation* any = nullptr;
  const OfferedCollation* english = nullptr;
  for (const OfferedCollation& c : offered) {
    if (c.provider != 'c' || !IsUtf8Name(c.name) || DotlessI(c.name)) continue;
    if (IsCLocale(c.name)) return c.name;
    if (!english && LanguageAndCountry(c.name) == "en_US") english = &c;
    if (!any) any = &c;
  }
  return english ? english->name : any ? any->name : "";
}

// The libc options for sorting by `collate` and changing case by `ctype`,
// unless that is a locale with the dotless "ı", where the case of a common
// one is taken where the server offers one.
std::string LibcOptions(const std::string& collate, const std::string& ctype,
                        const std::vector<OfferedCollation>& offered) {
  const std::string common = DotlessI(ctype) ? CommonCaseLocale(offered) : "";
  if (collate == ctype && common.empty()) return "LOCALE " + Quoted(collate);
  return "LC_COLLATE " + Quoted(collate) + " LC_CTYPE " + Quoted(common.empty() ? ctype : common);
}

}  // namespace

std::optional<std::string> Utf8LocaleOptions(const ServerDefaultLocale& server,
                                             const std::vector<OfferedCollation>& offered) {
  if (rt::UCase(server.encoding) == "UTF8") {
    // Case changes as in most languages: a locale with the dotless "ı"
    // sorts as it does, its case is taken from a common one.
    const std::string common = DotlessI(server.ctype) ? CommonCaseLocale(offered) : "";
    std::string options =
        "LC_COLLATE " + Quoted(server.collate) + " LC_CTYPE " + Quoted(common.empty() ? server.ctype : common);
    if (server.provider == "i") {
      options = "LOCALE_PROVIDER icu ICU_LOCALE " + Quoted(DotlessI(server.icuLocale) ? "und" : server.icuLocale) +
                " " + options;
    }
    return options;
  }
  const std::string wanted = LanguageAndCountry(server.collate);
  const std::string language = wanted.substr(0, wanted.find('_'));
  for (const OfferedCollation& c : offered) {
    if (c.provider == 'c' && IsUtf8Name(c.name) && !IsCLocale(wanted) && LanguageAndCountry(c.name) == wanted) {
      return LibcOptions(c.name, c.name, offered);
    }
  }
  // ICU collations are named "de-DE-x-icu"; "und-x-icu" is the root.
  auto icu = [&](const std::string& tag) {
    for (const OfferedCollation& c : offered) {
      if (c.provider == 'i' && c.name == tag + "-x-icu") return true;
    }
    return false;
  };
  const std::string icuTag = rt::Replace(wanted, "_", "-");
  for (const std::string& tag : {icuTag, language, std::string("und")}) {
    if (!tag.empty() && !IsCLocale(tag) && !DotlessI(tag) && icu(tag)) {
      return "LOCALE_PROVIDER icu ICU_LOCALE " + Quoted(tag) + " LOCALE 'C'";
    }
  }
  for (const OfferedCollation& c : offered) {
    if (c.provider == 'c' && IsUtf8Name(c.name) && !IsCLocale(c.name) && !DotlessI(c.name)) {
      return "LOCALE " + Quoted(c.name);
    }
  }
  return std::nullopt;
}

std::optional<std::string> Utf8LocaleOptionsOfServer() {
  ado::Recordset rs = MainConnection().Execute(
      "SELECT pg_encoding_to_char(encoding), datcollate, datctype, datlocprovider::text, coalesce(daticulocale, '') "
      "FROM pg_database WHERE datname = 'template1'");
  ServerDefaultLocale server;
  if (!rs.Eof()) {
    server = {rs.Fields(0).Value().ToString(), rs.Fields(1).Value().ToString(), rs.Fields(2).Value().ToString(),
              rs.Fields(3).Value().ToString(), rs.Fields(4).Value().ToString()};
  }
  rs.Close();
  std::vector<OfferedCollation> offered;
  for (ado::Recordset c = MainConnection().Execute(
           "SELECT collname, collprovider::text FROM pg_collation WHERE collencoding IN (-1, 6) ORDER BY collname");
       !c.Eof(); c.MoveNext()) {
    const std::string provider = c.Fields(1).Value().ToString();
    offered.push_back({c.Fields(0).Value().ToString(), provider.empty() ? 'c' : provider[0]});
  }
  return Utf8LocaleOptions(server, offered);
}

std::string ServerDefaultEncoding() {
  ado::Recordset rs =
      MainConnection().Execute("SELECT pg_encoding_to_char(encoding) FROM pg_database WHERE datname = 'template1'");
  return rs.Eof() ? std::string() : rs.Fields(0).Value().ToString();
}

}  // namespace qvadmin
