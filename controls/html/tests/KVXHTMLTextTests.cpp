// Text, RawText and Caption of the HTML view, and the element model that a
// Text assignment builds.
#include <gtest/gtest.h>

#include "com/ControlFactory.h"
#include "gdi/FontBackend.h"
#include "html/KVXHTML.h"

namespace kvctl2 {
namespace {

// A value assigned to Text, with the RawText expected to come back from it.
struct RawCase {
  const char* text;
  const char* raw;
};

class RawTextOfText : public ::testing::TestWithParam<RawCase> {};

// Each case uses a fresh view and fixed metrics, so nothing is left over from an earlier case.
TEST_P(RawTextOfText, StripsWrappersAndTurnsBrIntoCrLf) {
  gdi::ScopedFixedMetrics metrics;
  KVXHTML html;
  html.SetText(GetParam().text);
  EXPECT_EQ(html.RawText(), GetParam().raw);
}

// The last two cases differ only by one blank in the run: the longer run keeps two blanks, the
// shorter keeps one.
INSTANTIATE_TEST_SUITE_P(Cases, RawTextOfText,
                         ::testing::Values(RawCase{"a<BR>b", "a\r\nb"}, RawCase{"a<br>b<Br>c", "a\r\nb\r\nc"},
                                           RawCase{"<html><body>q</body></html>", "q"},
                                           // Only "<BR>" itself is a line break; other spellings stay.
                                           RawCase{"x<br />y", "x<br />y"},
                                           // A BODY tag with attributes is no wrapper and stays.
                                           RawCase{"<BODY bgcolor=red>z</BODY>", "<BODY bgcolor=red>z"},
                                           // The normalised source: tabs, blank runs, named entities.
                                           RawCase{"a\tb   c", "a b c"}, RawCase{"1 &lt; 2", "1 &#060; 2"},
                                           RawCase{"a         b", "a  b"}, RawCase{"a        b", "a b"}));

// SetRawText turns each CRLF into <BR> and adds the HTML/BODY wrapper. RawText removes both again.
TEST(KVXHTMLText, RawTextLetStoresCrLfAsBrAndReadsBack) {
  gdi::ScopedFixedMetrics metrics;
  KVXHTML html;
  html.SetRawText("a\r\nb");
  EXPECT_EQ(html.Text(), "<HTML><BODY>a<BR>b</BODY></HTML>");
  EXPECT_EQ(html.RawText(), "a\r\nb");
}

// Brackets, "@" and CRLF-separated lines must come back byte for byte through SetRawText and
// RawText.
TEST(KVXHTMLText, SqlScriptSurvivesTheRoundTrip) {
  gdi::ScopedFixedMetrics metrics;
  KVXHTML html;
  const std::string script = "CREATE TABLE [Memos@DBListID@] (ID int)\r\nGO\r\nUSE master;\r\nGO\r\n";
  html.SetRawText(script);
  EXPECT_EQ(html.RawText(), script);
}

// The wrapper is added only where it is missing. In the last case, the lowercase HTML tag with an
// attribute gets an outer <HTML> but no second BODY, because a body is present.
TEST(KVXHTMLText, TextIsWrappedOnce) {
  gdi::ScopedFixedMetrics metrics;
  KVXHTML html;
  html.SetText("x");
  EXPECT_EQ(html.Text(), "<HTML><BODY>x</BODY></HTML>");
  html.SetText(html.Text());
  EXPECT_EQ(html.Text(), "<HTML><BODY>x</BODY></HTML>");
  html.SetText("<html lang=de><body>y</body></html>");
  EXPECT_EQ(html.Text(), "<HTML><html lang=de><body>y</body></html></HTML>");
}

TEST(KVXHTMLText, LateBoundMembersAnswerByName) {
  gdi::ScopedFixedMetrics metrics;
  com::ControlPtr control = com::CreateControl("Kvctl2.KVXHTML");
  control->Let("Text", "a<br>b");
  EXPECT_EQ(control->Get("RawText").ToString(), "a\r\nb");
  EXPECT_EQ(control->Get("Caption").ToString(), "*HTMLCntrl*");
  // Text keeps "<br>" as it was given, while RawText turns it into CRLF.
  EXPECT_EQ(control->Get("Text").ToString(), "<HTML><BODY>a<br>b</BODY></HTML>");
  EXPECT_EQ(control->GetIDOfName("RawText"), 0x6803001B);
  control->Let("Text", "<b>bold</b>");
  // Caption keeps the same value whatever Text holds.
  EXPECT_EQ(control->Get("Caption").ToString(), "*HTMLCntrl*");
}

// The elements are <HTML>, <BODY>, the word, </BODY> and </HTML>, so the two HTML tags share one
// type. Without a title, DocumentTitle gives "Unknown".
TEST(KVXHTMLText, HelloGivesFiveElements) {
  gdi::ScopedFixedMetrics metrics;
  KVXHTML html;
  html.SetText("Hello");
  ASSERT_EQ(html.ElementCount(), 5);
  const int types[] = {1, 6, 0, 7, 1};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(html.Element(i).ElementType, types[i]) << i;
    EXPECT_EQ(html.Element(i).Index, i);
  }
  EXPECT_EQ(html.Element(2).Words, std::vector<std::string>{"Hello"});
  EXPECT_EQ(html.BodyIndex(), 1);
  EXPECT_EQ(html.DocumentTitle(), "Unknown");
}

TEST(KVXHTMLText, TokenizerGlueAndDroppedTail) {
  gdi::ScopedFixedMetrics metrics;
  KVXHTML html;
  html.SetText("<b>bold</b>, more <i>x");
  // <HTML> <BODY> <b> bold </b> ", more " <i> "x</BODY>..." is cut at tags.
  std::vector<std::string> raws;
  for (int i = 0; i < html.ElementCount(); ++i) raws.push_back(html.Element(i).Raw);
  ASSERT_EQ(raws, (std::vector<std::string>{"<HTML>", "<BODY>", "<b>", "bold", "</b>", ", more ", "<i>", "x", "</BODY>",
                                            "</HTML>"}));
  // Element 5, ", more ", directly follows "</b>" with no blank, so it is glued to "bold".
  EXPECT_TRUE(html.Element(5).NoBlankBefore);
  EXPECT_FALSE(html.Element(7).NoBlankBefore);  // "<i>" follows a blank
  // A blank before any of the tags between two runs keeps them apart.
  for (const char* source : {"word <b><i>x", "word </ul></ul>x", "word<b> <i>x"}) {
    html.SetText(source);
    EXPECT_FALSE(html.Element(html.ElementCount() - 3).NoBlankBefore) << source;
  }
  // No blank anywhere between "word" and "x", so the two runs are glued.
  html.SetText("word<b><i>x");
  EXPECT_TRUE(html.Element(html.ElementCount() - 3).NoBlankBefore);

  html.SetText("<HTML><BODY>abc");
  // The source already has its wrapper, so no closing tags are added: the elements are <HTML>,
  // <BODY> and "abc".
  ASSERT_EQ(html.ElementCount(), 3);  // text after the last tag is kept
  EXPECT_EQ(html.Element(2).Words, (std::vector<std::string>{"abc"}));
  html.SetText("<HTML><BODY>abc<br>  ");
  // <HTML>, <BODY>, "abc" and <br>: the trailing blanks make no element.
  EXPECT_EQ(html.ElementCount(), 4);  // blanks only are not
}

TEST(KVXHTMLText, DecodesNumericReferencesInWords) {
  gdi::ScopedFixedMetrics metrics;
  KVXHTML html;
  html.SetText("a&#65;b &#1234;c &amp;lt;");
  // Numeric references are decoded, 65 to "A" and 1234 to U+04D2. "&amp;lt;" is decoded once only,
  // leaving "&lt;".
  EXPECT_EQ(html.Element(2).Words, (std::vector<std::string>{"aAb", "\u04D2c", "&lt;"}));
}

TEST(KVXHTMLText, TagNamesAndAttributes) {
  // The tag name runs up to the first separator and is uppercased. "/" is no separator, so "<BR/>"
  // keeps it.
  EXPECT_EQ(KVXHTML::mstrTagID("<br />"), "BR");
  EXPECT_EQ(KVXHTML::mstrTagID("<BR/>"), "BR/");
  EXPECT_EQ(KVXHTML::mstrTagID("<!-- note -->"), "!--");
  KVXHTML html;
  // Names are uppercased and quotes are removed from values, whether single, double or absent.
  EXPECT_EQ(html.mintExtractTagAttributes("<A HREF=\"x y\" id='l1' title=t>"), 3);
  EXPECT_EQ(html.AttributeNames(), (std::vector<std::string>{"HREF", "ID", "TITLE"}));
  EXPECT_EQ(html.AttributeValues(), (std::vector<std::string>{"x y", "l1", "t"}));
  EXPECT_EQ(html.mintExtractTagAttributes("<TD NOWRAP WIDTH=50%>"), 1);
  // A name without a value is joined with the following name into one attribute, which gives a
  // count of 1.
  EXPECT_EQ(html.AttributeNames()[0], "NOWRAP WIDTH");
  EXPECT_EQ(html.mintExtractTagAttributes("<P>"), 0);
  // A TAB, CR or LF separates as a blank does.
  EXPECT_EQ(KVXHTML::mstrTagID("<BODY\nCLASS=\"BOOK\">"), "BODY");
  EXPECT_EQ(KVXHTML::mstrTagID("<TD\r\n>"), "TD");
  EXPECT_EQ(KVXHTML::mstrTagID("<H1\t>"), "H1");
  EXPECT_EQ(html.mintExtractTagAttributes("<BODY\nCLASS=\"BOOK\"\nBGCOLOR=#FFFFFF\r\nTEXT=\n\"red\"\n>"), 3);
  EXPECT_EQ(html.AttributeNames(), (std::vector<std::string>{"CLASS", "BGCOLOR", "TEXT"}));
  EXPECT_EQ(html.AttributeValues(), (std::vector<std::string>{"BOOK", "#FFFFFF", "red"}));
}

TEST(KVXHTMLText, TheBodyWrapperAndRawTextTreatALineBreakInATagAsABlank) {
  KVXHTML html;
  html.SetText("<HTML><BODY\n>x</BODY\r\n></HTML>");
  // BODY and /BODY tags with a line break inside are still recognised, so no wrapper is added.
  EXPECT_EQ(html.Text(), "<HTML><BODY\n>x</BODY\r\n></HTML>");  // no second BODY around it
  EXPECT_EQ(html.RawText(), "x");
  html.SetText("<bodyguard>x");  // not a BODY tag
  EXPECT_EQ(html.Text(), "<HTML><BODY><bodyguard>x</BODY></HTML>");
  html.SetText("a<BR\n>b<br\t>c<BODY CLASS=x>d");
  // "<BR\n>" and "<br\t>" both become CRLF, while the BODY tag with attributes is kept in RawText.
  EXPECT_EQ(html.RawText(), "a\r\nb\r\nc<BODY CLASS=x>d");  // a BODY with attributes stays
}

TEST(KVXHTMLText, ALongSourceIsShownAndKeptWhole) {
  gdi::ScopedFixedMetrics metrics;
  KVXHTML html;
  html.Move(0, 0, 9000, 3000);
  std::string source;
  // Builds a script of about 40000 characters, with CRLF after every eighth statement and "; "
  // after the others.
  for (int i = 0; source.size() < 40000; ++i)
    source += "INSERT INTO T VALUES (" + std::to_string(i) + ")" + (i % 8 == 7 ? "\r\n" : "; ");
  html.SetRawText(source);
  EXPECT_EQ(html.RawText(), source);  // the whole script, as the script holders need it
  EXPECT_GT(html.Text().size(), 40000u);
  // With a 9000-wide view, the page still grows taller than 1000, so the text is laid out and not
  // cut short.
  EXPECT_GT(html.PageHeight(), 1000);
  EXPECT_EQ(html.Element(html.ElementCount() - 1).Raw, "</HTML>");  // the whole script is shown
}

}  // namespace
}  // namespace kvctl2
