// The character set of a fetched page: a byte order mark, else the HTTP
// header's charset, else a META tag's; without any, valid UTF-8 stays and
// only stray bytes are read as Windows-1252.
#include <gtest/gtest.h>

#include <string>

#include "forms/controls/PageCharset.h"

namespace forms {
namespace {

// The table compares DecodePage on raw bytes plus an optional Content-Type value against the
// expected text, so one loop checks every rule: a byte order mark first, then the header's
// charset, then a META tag's, and otherwise UTF-8 with stray bytes read as Windows-1252.
TEST(PageCharset, DecodesEachKindOfPage) {
  // what labels a failing case, bytes is the page as fetched, contentType is the HTTP header value
  // (empty when there is none) and text is the expected result.
  struct Case {
    const char* what;
    std::string bytes;
    std::string contentType;
    std::string text;
  };
  // 1100 spaces push the META past the first 1024 bytes, so that declaration goes unread and the
  // trailing byte decodes by the fallback instead of as iso-8859-15.
  const std::string pad(1100, ' ');
  const Case cases[] = {
      {"UTF-8 without a declaration",
       "<p>Gr\xC3\xBC\xC3\x9F"
       "e</p>",
       "", "<p>Grüße</p>"},
      {"a pasted Windows quote in UTF-8", "<p>\xC3\xBC \x93quoted\x94 \xC3\xA4</p>", "", "<p>ü “quoted” ä</p>"},
      {"Windows-1252 without a declaration",
       "<p>Gr\xFC\xDF"
       "e \x80</p>",
       "", "<p>Grüße €</p>"},
      {"cut-off and overlong sequences are stray bytes", "a\xC0\xAF b\xE2\x82", "", "aÀ¯ bâ‚"},
      {"meta charset",
       "<meta charset=\"iso-8859-1\"><p>Gr\xFC\xDF"
       "e</p>",
       "", "<meta charset=\"iso-8859-1\"><p>Grüße</p>"},
      {"meta http-equiv", "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=ISO-8859-15\">\xA4", "",
       "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=ISO-8859-15\">€"},
      {"a declared Latin-1 page reads as Windows-1252", "<meta charset=latin1>\x93q\x94", "",
       "<meta charset=latin1>“q”"},
      {"the HTTP header", "<p>\xA4</p>", "text/html; charset=\"iso-8859-15\"", "<p>€</p>"},
      {"the header before the meta", "<meta charset=iso-8859-1>\xC3\xBC", "text/html;charset=UTF-8",
       "<meta charset=iso-8859-1>ü"},
      {"a declared UTF-8 page with a stray byte", "<meta charset=utf-8>\xC3\xBC \x96", "", "<meta charset=utf-8>ü –"},
      {"Shift_JIS", "<meta charset=shift_jis>\x93\xFA\x96\x7B", "", "<meta charset=shift_jis>日本"},
      {"a name the system does not know", "<meta charset=x-unknown>\xC3\xBC\xFC", "", "<meta charset=x-unknown>üü"},
      {"UTF-16 named in the page reads as UTF-8", "<meta charset=utf-16>\xC3\xBC", "", "<meta charset=utf-16>ü"},
      {"a meta past the first 1024 bytes", pad + "<meta charset=iso-8859-15>\xA4", "",
       pad + "<meta charset=iso-8859-15>¤"},
      {"a UTF-8 byte order mark", "\xEF\xBB\xBF<meta charset=iso-8859-1>\xC3\xBC", "", "<meta charset=iso-8859-1>ü"},
      {"a UTF-16 byte order mark", std::string("\xFF\xFE<\0p\0>\0\xFC\0", 10), "text/html; charset=iso-8859-1", "<p>ü"},
  };
  // c.what is streamed into the failure message because the loop alone would not say which case
  // failed.
  for (const Case& c : cases) EXPECT_EQ(DecodePage(c.bytes, c.contentType), c.text) << c.what;
}

TEST(PageCharset, FindsTheDeclaredName) {
  // The declared name comes back lowercased.
  EXPECT_EQ(CharsetOfContentType("text/html; charset=ISO-8859-1"), "iso-8859-1");
  // The parameter name matches in any case, spaces around the equals sign and single quotes are
  // dropped, and later parameters are ignored.
  EXPECT_EQ(CharsetOfContentType("text/html; Charset = 'utf-8' ; x=y"), "utf-8");
  // Without a charset parameter the result is empty, which leaves DecodePage to look further.
  EXPECT_EQ(CharsetOfContentType("text/html"), "");
  // An earlier META without a charset is skipped; a charset attribute is found across line breaks,
  // in single quotes and before a closing slash.
  EXPECT_EQ(CharsetOfMeta("<html><head><meta name=x content=y>\n<meta\ncharset='windows-1252'/>"), "windows-1252");
  // Neither "charset=" in body text nor a META whose name attribute is charset counts, so nothing
  // is found.
  EXPECT_EQ(CharsetOfMeta("<p>charset=utf-8</p><meta name=charset>"), "");
}

}  // namespace
}  // namespace forms
