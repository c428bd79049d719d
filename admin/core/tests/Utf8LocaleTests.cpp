/*
 * Checks Utf8LocaleOptions against a table of cases. Each case gives the server's default locale,
 * the collations the server offers, and the exact clause expected for the new master database. A
 * case expects std::nullopt where no offered locale sorts names, and there the choice is refused.
 */
#include <gtest/gtest.h>

#include "core/Utf8Locale.h"

namespace qvadmin {
namespace {

TEST(Utf8Locale, TheNewMasterDatabaseGetsAUtf8LocaleThatSortsNames) {
  // These collation sets are shared by several cases: libc and ICU names with a German one, ICU
  // names beside C.utf8 only, libc names only, and C locales only. A case that needs another set
  // lists it inline.
  const std::vector<OfferedCollation> icuAndGerman = {
      {"C.utf8", 'c'}, {"de_DE.utf8", 'c'}, {"en_US.utf8", 'c'}, {"de-DE-x-icu", 'i'}, {"und-x-icu", 'i'}};
  const std::vector<OfferedCollation> icuOnly = {{"C.utf8", 'c'}, {"de-x-icu", 'i'}, {"und-x-icu", 'i'}};
  // libcOnly has no ICU entry, so a LATIN1 server in C falls back to another libc UTF-8 locale,
  // en_US.utf8. cOnly leaves only C.utf8, which the cases expect to be refused.
  const std::vector<OfferedCollation> libcOnly = {{"C.utf8", 'c'}, {"en_US.utf8", 'c'}};
  const std::vector<OfferedCollation> cOnly = {{"C.utf8", 'c'}, {"POSIX", 'c'}};
  // In each row, `what` names the case in a failure message, and `options` is the clause text
  // expected character for character, doubled quotes included.
  const struct {
    const char* what;
    ServerDefaultLocale server;
    std::vector<OfferedCollation> offered;
    std::optional<std::string> options;
  } cases[] = {
      {"a UTF-8 server keeps its own",
       {"UTF8", "de_DE.UTF-8", "de_DE.UTF-8", "c", ""},
       cOnly,
       "LC_COLLATE 'de_DE.UTF-8' LC_CTYPE 'de_DE.UTF-8'"},
      {"a UTF-8 server with ICU keeps its own",
       {"UTF8", "C", "C", "i", "de-DE"},
       cOnly,
       "LOCALE_PROVIDER icu ICU_LOCALE 'de-DE' LC_COLLATE 'C' LC_CTYPE 'C'"},
      {"LATIN1 in German: its UTF-8 twin",
       {"LATIN1", "de_DE.ISO-8859-1", "de_DE.ISO-8859-1", "c", ""},
       icuAndGerman,
       "LOCALE 'de_DE.utf8'"},
      {"LATIN1 in German without the twin: ICU of the language",
       {"LATIN1", "de_DE@euro", "de_DE@euro", "c", ""},
       icuOnly,
       "LOCALE_PROVIDER icu ICU_LOCALE 'de' LOCALE 'C'"},
      {"LATIN1 and C: the ICU root",
       {"LATIN1", "C", "C", "c", ""},
       icuAndGerman,
       "LOCALE_PROVIDER icu ICU_LOCALE 'und' LOCALE 'C'"},
      {"no ICU: another libc UTF-8 locale", {"LATIN1", "C", "C", "c", ""}, libcOnly, "LOCALE 'en_US.utf8'"},
      {"only C.UTF-8: refused", {"LATIN1", "C", "C", "c", ""}, cOnly, std::nullopt},
      {"quotes in a name are doubled", {"UTF8", "x'y", "x'y", "c", ""}, cOnly, "LC_COLLATE 'x''y' LC_CTYPE 'x''y'"},
      {"a Turkish UTF-8 server sorts in Turkish, with the common case of letters",
       {"UTF8", "tr_TR.UTF-8", "tr_TR.UTF-8", "c", ""},
       cOnly,
       "LC_COLLATE 'tr_TR.UTF-8' LC_CTYPE 'C.utf8'"},
      {"a Turkish UTF-8 server with ICU: the ICU root",
       {"UTF8", "C", "C", "i", "tr-TR"},
       cOnly,
       "LOCALE_PROVIDER icu ICU_LOCALE 'und' LC_COLLATE 'C' LC_CTYPE 'C'"},
      {"LATIN5 in Turkish: its UTF-8 twin sorts, a common locale changes case",
       {"LATIN5", "tr_TR.ISO-8859-9", "tr_TR.ISO-8859-9", "c", ""},
       {{"tr_TR.utf8", 'c'}, {"en_US.utf8", 'c'}},
       "LC_COLLATE 'tr_TR.utf8' LC_CTYPE 'en_US.utf8'"},
      {"LATIN5 in Azerbaijani, ICU only: the root, not the language",
       {"LATIN5", "az_AZ", "az_AZ", "c", ""},
       {{"az-x-icu", 'i'}, {"und-x-icu", 'i'}},
       "LOCALE_PROVIDER icu ICU_LOCALE 'und' LOCALE 'C'"},
  };
  // EXPECT_EQ goes on after a mismatch, so every failing row is reported in one run, each labelled
  // with its description.
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8LocaleOptions(c.server, c.offered), c.options) << c.what;
  }
}

}  // namespace
}  // namespace qvadmin
