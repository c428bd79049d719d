// The document model: classification with typed attributes, colours,
// the inserted closing tags, the tree and its navigation, and the data
// model's limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "gdi/FontBackend.h"
#include "html/HtmlDocument.h"
#include "html/HtmlSource.h"
#include "html/KVXHTML.h"
#include "runtime/Strings.h"

namespace kvctl2::html {
namespace {

namespace et = htmlElementType;

Document Parse(std::string_view source, ParseSettings settings = {}) {
  Document doc;
  ParseDocument(NormaliseSource(WrapSource(source)), settings, doc);
  return doc;
}

// The first element of that type.
const HTMLElement& First(const Document& doc, int32_t type) {
  for (const HTMLElement& e : doc.Elements) {
    if (e.ElementType == type) return e;
  }
  static const HTMLElement none;
  ADD_FAILURE() << "no element of type " << type;
  return none;
}

std::string Raws(const Document& doc) {
  std::string out;
  for (const HTMLElement& e : doc.Elements) out += e.Raw;
  return out;
}

TEST(HtmlParser, TypesOfTagNames) {
  struct Case {
    const char* tag;
    int32_t type;
  };
  const Case cases[] = {{"<B>", 10},        {"</strong>", 11},     {"<em>", 12},        {"<th align=x>", 37},
                        {"</TD>", 38},      {"<h4>", 46},          {"</H6>", 47},       {"<noframes>", 6},
                        {"<br />", 20},     {"<BR/>", 20},         {"<!-- c -->", 8},   {"<sup>", 56},
                        {"</form>", 59},    {"<blink>", 1},        {"<!DOCTYPE x>", 1}, {"<dl>", 64},
                        {"</DD>", 65},      {"<dt id=x>", 64},     {"<nav>", 64},       {"</figcaption>", 65},
                        {"<address>", 64},  {"<pre class=x>", 64}, {"<caption>", 66},   {"<details open>", 64},
                        {"</summary>", 65}, {"<xmp>", 68},         {"</LISTING>", 69},  {"<plaintext>", 68}};
  for (const Case& c : cases) {
    HTMLElement e;
    e.Raw = c.tag;
    e.IsTag = true;
    ParseSettings settings;
    Document doc;
    ClassifyElement(e, settings, doc);
    EXPECT_EQ(e.ElementType, c.type) << c.tag;
  }
}

TEST(HtmlParser, DefaultsOfTheTypes) {
  ParseSettings settings;
  settings.DefaultFontName = "Tahoma";
  settings.DefaultFontSize = 8;
  settings.DefaultTextColor = 0x112233;
  settings.BackColor = 0xABCDEF;
  const Document doc = Parse(
      "<table><tr><td>x</td></tr></table><font>f</font><h1>a</h1><h6>b</h6><big>c</big>"
      "<small>d</small><a>e</a><img>",
      settings);
  const HTMLElement& table = First(doc, et::Table);
  EXPECT_EQ(table.CellPadding, 2);
  EXPECT_EQ(table.CellSpacing, 2);
  EXPECT_FLOAT_EQ(table.Width, 1.0f);
  const HTMLElement& td = First(doc, et::Td);
  EXPECT_EQ(td.ColSpan, 1);
  EXPECT_EQ(td.RowSpan, 1);
  EXPECT_EQ(Parse("<table><tr><td rowspan=3>x</table>").Elements[4].RowSpan, 3);
  EXPECT_EQ(td.VAlign, kVAlignTop);
  EXPECT_EQ(td.BgColor, 0xABCDEF);
  EXPECT_FALSE(td.HasBgColor);
  const HTMLElement& font = First(doc, et::Font);
  EXPECT_EQ(font.FontFace, "Tahoma");
  EXPECT_FLOAT_EQ(font.FontSize, 8);
  EXPECT_EQ(font.Color, 0x112233);
  EXPECT_FLOAT_EQ(First(doc, et::Heading).FontSize, 8 + 7.2f);
  EXPECT_FLOAT_EQ(doc.Elements[static_cast<size_t>(First(doc, et::Heading).Index + 3)].FontSize, 8 + 1.2f);  // H6
  EXPECT_FLOAT_EQ(First(doc, et::Big).FontSize, 9);
  EXPECT_FLOAT_EQ(First(doc, et::Small).FontSize, 7);
  EXPECT_EQ(First(doc, et::A).BoxLeft, -1);
  EXPECT_EQ(First(doc, et::Img).HSpace, 2);
  EXPECT_EQ(First(doc, et::Img).VSpace, 2);
}

TEST(HtmlParser, AttributesAndTheirFailures) {
  struct Case {
    const char* tag;
    float width, height;
    int32_t imageWidth;
    int16_t border;
  };
  // A failing attribute ends the tag's classification: what follows it
  // keeps its default.
  const Case cases[] = {
      {"<td width=50%>", 0.5f, 0, 0, 0},
      {"<td width=200px>", 200, 0, 0, 0},
      {"<td height=200px border=3>", 1.0f, 0, 0, 0},
      {"<td height=25% border=3>", 1.0f, 0.25f, 0, 3},
      {"<td NOWRAP WIDTH=50%>", 1.0f, 0, 0, 0},
      {"<td border=thin width=10>", 1.0f, 0, 0, 0},
      {"<td border=40000 width=10>", 1.0f, 0, 0, 0},
      {"<img width=32 height='7'>", 0, 0, 32, 0},
  };
  for (const Case& c : cases) {
    const Document doc = Parse(c.tag);
    const HTMLElement& e = doc.Elements[2];
    EXPECT_FLOAT_EQ(e.Width, c.width) << c.tag;
    EXPECT_FLOAT_EQ(e.Height, c.height) << c.tag;
    EXPECT_EQ(e.ImageWidth, c.imageWidth) << c.tag;
    EXPECT_EQ(e.Border, c.border) << c.tag;
  }
}

TEST(HtmlParser, ColourValues) {
  struct Case {
    const char* value;
    uint32_t color;
  };
  const Case cases[] = {{"#FF0000", 0x0000FF}, {"red", 0x0000FF},     {"Red", 0x0000FF},
                        {"reddish", 0},        {"#00FF80", 0x80FF00}, {"navy", 0x800000},
                        {"teal", 0x808000},    {"FFF", 0xFF0FFF},     {"#123456", 0x563412}};
  for (const Case& c : cases) EXPECT_EQ(ColorValue(c.value), c.color) << c.value;
  EXPECT_ANY_THROW(ColorValue("#F"));  // too few digits to read a colour from
}

TEST(HtmlParser, FontSizesFacesAndPageColour) {
  ParseSettings settings;
  settings.DefaultFontSize = 10;
  settings.BackColor = 0x8000000F;
  struct Case {
    const char* tag;
    float size;
    const char* face;
  };
  const Case cases[] = {{"<font size=+1>", 11.2f, "Arial"},
                        {"<font size=4>", 11.2f, "Arial"},
                        {"<font size=3>", 10, "Arial"},
                        {"<font size=big>", 10, "Arial"},
                        {"<font face='Verdana, Arial'>", 10, "Verdana"},
                        {"<font face=',Arial'>", 10, ",Arial"}};
  for (const Case& c : cases) {
    const Document doc = Parse(c.tag, settings);
    EXPECT_FLOAT_EQ(doc.Elements[2].FontSize, c.size) << c.tag;
    EXPECT_EQ(doc.Elements[2].FontFace, c.face) << c.tag;
  }
  Document doc;
  ParseDocument(NormaliseSource(WrapSource("<body bgcolor=red text=#00FF00>x</body>")), settings, doc);
  EXPECT_EQ(doc.PageColor, 0x0000FFu);  // BODY's colour is the page's, not a cell colour
  EXPECT_FALSE(doc.Elements[1].HasBgColor);
  EXPECT_EQ(settings.DefaultTextColor, 0x00FF00u);
}

TEST(HtmlParser, TextRunsAndTheirWords) {
  struct Case {
    const char* source;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"<b>a&#65;b</b>", {"aAb"}},
      {"<b>x&#1234;y</b>", {"x\u04D2y"}},
      {"<b>&#65 ;</b>", {"A;"}},  // the character after the digits is swallowed
      {"<b> a  b</b>", {"", "a", "b"}},
      // Line breaks and blanks in a row separate two words once.
      {"<b>a \r\n  b\n</b>", {"a", "b", ""}},
      {"<b>\n a</b>", {"", "a"}},
      // A reference beyond the code page shows the character it names
      // (browsers do the same); one that names no character is dropped,
      // the run stays.
      {"<b>&#256;x &#999;</b>", {"\u0100x", "\u03E7"}},
      {"<b>a &#1114112;b &#xD800;c</b>", {"a", "b", "c"}},
      {"<b>149,00 &#8364; &#x20AC; &#X20ac;</b>", {"149,00", "\u20AC", "\u20AC", "\u20AC"}},
      {"<b>a&#0;b &#x0;</b>", {"ab", ""}},  // character 0 draws nothing
      // Named references: all of the Latin-1 set and the common others.
      {"<b>Stra&szlig;e &sect;3 &Auml;rger &nbsp;x</b>", {"Stra\u00DFe", "\u00A73", "\u00C4rger", "\u00A0x"}},
      {"<b>&iexcl;&yuml;&THORN;&frac34;&times;&divide;&shy;</b>", {"\u00A1\u00FF\u00DE\u00BE\u00D7\u00F7\u00AD"}},
      {"<b>&euro; &ndash; &mdash; &hellip; &bdquo;q&ldquo; &trade;</b>",
       {"\u20AC", "\u2013", "\u2014", "\u2026", "\u201Eq\u201C", "\u2122"}},
      // The symbols, Greek letters and special characters of HTML 4.
      {"<b>pi &asymp;3 &lang;a&rang; &Omega;&sigmaf;&thetasym; &spades;&diams; &rArr;&crarr; &zwj;&lrm;&oline;</b>",
       {"pi", "\u22483", "\u2329a\u232A", "\u03A9\u03C2\u03D1", "\u2660\u2666", "\u21D2\u21B5", "\u200D\u200E\u203E"}},
      {"<b>&amp;lt; &unknown; &Szlig; &szligx &euro &asymp</b>",
       {"&lt;", "&unknown;", "&Szlig;", "&szligx", "&euro", "&asymp"}},
      // What a reference gives is text from then on.
      {"<b>&amp;nbsp; &amp;amp; &#38;copy;</b>", {"&nbsp;", "&amp;", "&copy;"}},
      // The HTML 3.2 names stand without ";" before anything but a letter,
      // a digit or "=", and six of them in capitals.
      {"<b>&copy 2024 &amp &lt&gt. &szlig</b>", {"\u00A9", "2024", "&", "<>.", "\u00DF"}},
      {"<b>&copy2024 &copyx &reg=1 &euro &ndash</b>", {"&copy2024", "&copyx", "&reg=1", "&euro", "&ndash"}},
      {"<b>&AMP; &LT;&GT;&QUOT; &COPY; &REG; &AMP &NBSP; &Copy;</b>",
       {"&", "<>\"", "\u00A9", "\u00AE", "&", "&NBSP;", "&Copy;"}},
      {"<b>a < b <= c <3 x<1</b>", {"a", "<", "b", "<=", "c", "<3", "x<1"}},
  };
  for (const Case& c : cases) {
    const Document doc = Parse(c.source);
    ASSERT_EQ(doc.Elements[3].ElementType, et::TextRun) << c.source;
    EXPECT_EQ(doc.Elements[3].Words, c.words) << c.source;
  }
  // White space only: no element.
  for (const char* blanks : {"<b>   </b>", "<b>\r\n</b>", "<b>\n\t </b>"})
    EXPECT_EQ(Parse(blanks).Count(), 6) << blanks;
}

TEST(HtmlParser, WithoutABodyTagTheBodyBeginsAfterTheHead) {
  struct Case {
    const char* source;
    const char* text;
  };
  const Case cases[] = {
      {"Hello", "<HTML><BODY>Hello</BODY></HTML>"},
      {"<html>Hello world</html>", "<html><BODY>Hello world</BODY></html>"},
      {"<html><head><title>t</title></head><p>text</p></html>",
       "<html><head><title>t</title></head><BODY><p>text</p></BODY></html>"},
      // A document type, comments, an XML prolog, META, LINK, STYLE and
      // SCRIPT (with a "<" in them) stay in the head. (Only "<HTML>" itself
      // counts as the HTML tag that saves the outer wrapper.)
      {"<?xml version=\"1.0\"?>\n<!DOCTYPE html>\n<!-- c -->\n<HTML lang=de>\n<meta charset=utf-8>\n<link rel=x>"
       "<style>p{}</style><script>a<b</script>\n<h1>T</h1>\n</HTML>\n",
       "<HTML><?xml version=\"1.0\"?>\n<!DOCTYPE html>\n<!-- c -->\n<HTML lang=de>\n<meta charset=utf-8>\n<link rel=x>"
       "<style>p{}</style><script>a<b</script>\n<BODY><h1>T</h1>\n</BODY></HTML>\n</HTML>"},
      {"<title>t</title><b>x</b>", "<HTML><title>t</title><BODY><b>x</b></BODY></HTML>"},
      // A head that never ends: the body takes all of it.
      {"<html><title>t", "<html><BODY><title>t</BODY>"},
      {"<body bgcolor=red>x", "<HTML><body bgcolor=red>x</HTML>"},
  };
  for (const Case& c : cases) EXPECT_EQ(WrapSource(c.source), c.text) << c.source;
  // What stands after the head is the page's.
  const Document doc = Parse("<html><head><title>t</title></head>Hello world</html>");
  EXPECT_EQ(doc.Elements[static_cast<size_t>(doc.BodyIndex)].Raw, "<BODY>");
  EXPECT_EQ(doc.Elements[static_cast<size_t>(doc.BodyIndex) + 1].Words, (std::vector<std::string>{"Hello", "world"}));
}

// The elements between BODY and its closer: tags as written, text runs
// as their words in brackets (an unbreakable blank as "~").
std::string BodyShape(const Document& doc) {
  std::string out;
  for (size_t i = static_cast<size_t>(doc.BodyIndex) + 1; i < doc.Elements.size(); ++i) {
    const HTMLElement& e = doc.Elements[i];
    if (e.IsTag && e.ElementType == et::Body + 1) break;
    if (e.IsTag) {
      out += e.Raw;
      continue;
    }
    std::string words;
    for (const std::string& w : e.Words) words += (words.empty() ? "" : "|") + rt::Replace(w, "\u00A0", "~");
    out += "[" + words + "]";
  }
  return out;
}

TEST(HtmlParser, XmpListingAndPlaintextHoldTextAsWritten) {
  struct Case {
    const char* source;
    const char* shape;
  };
  const Case cases[] = {
      {"<xmp>cat <label.txt></xmp>", "<xmp>[cat|<label.txt>]</xmp>"},
      // Line for line; references stay as written; the line break after
      // the start tag and before the end tag belong to no line; a tab
      // reaches the next of every eight columns.
      {"<XMP>\nif (a < b) {\n\treturn &lt;x&gt;; // &nbsp;\n}\n</XMP>after",
       "<XMP>[if|(a|<|b)|{]<BR>[~~~~~~~~return|&lt;x&gt;;|//|&nbsp;]<BR>[}]</XMP>[after]"},
      {"<listing>a  b\tc\r\n\r\n   d</listing>", "<listing>[a~|b~~~|c]<BR><BR>[~~~d]</listing>"},
      {"<xmp><!-- c --> <p>x</p></xmp>", "<xmp>[<!--|c|-->|<p>x</p>]</xmp>"},
      // The end tag in any case, with white space before its ">"; a longer
      // name is text.
      {"<xmp>a</xmpx>b</XMP >c", "<xmp>[a</xmpx>b]</XMP >[c]"},
      // Without its end tag, and PLAINTEXT always, up to the end of the page.
      {"<xmp>open <b>never closed", "<xmp>[open|<b>never|closed]"},
      {"<plaintext>x</plaintext> <b>y</b></body></html>", "<plaintext>[x</plaintext>|<b>y</b>]"},
  };
  for (const Case& c : cases) {
    const Document doc = Parse(c.source);
    EXPECT_EQ(BodyShape(doc), c.shape) << c.source;
    for (const HTMLElement& e : doc.Elements) {
      if (!e.IsTag) {
        EXPECT_EQ(e.AsWritten, e.Raw != "after" && e.Raw != "c") << e.Raw;
      }
    }
  }
  // A script's text starts no listing.
  EXPECT_EQ(BodyShape(Parse("a<script>w('<xmp>')</script><p>x</p>")), "[a]<script>[w(']<xmp>[')]</script><p>[x]</p>");
  // A listing that shows a page: its tags are not the page's.
  const std::string page = "<xmp><html><head><title>t</title></head><body>x</body></html></xmp>";
  EXPECT_EQ(WrapSource(page), "<HTML><BODY>" + page + "</BODY></HTML>");
  EXPECT_EQ(NormaliseSource("a  &lt;<xmp>a  &lt;</xmp>"), "a &#060;<xmp>a  &lt;</xmp>");
  const Document doc = Parse(page);
  EXPECT_EQ(doc.Elements[static_cast<size_t>(doc.BodyIndex)].Raw, "<BODY>");
  EXPECT_TRUE(std::none_of(doc.Elements.begin(), doc.Elements.end(),
                           [](const HTMLElement& e) { return e.ElementType == et::Title; }));  // it is text
}

TEST(HtmlParser, AFramesetWithoutNoframesShowsItsFramesAsLinks) {
  // As pdftohtml writes it.
  const std::string head = "<html><head><title>doc</title></head><frameset cols=\"100,*\">";
  const Document doc =
      Parse(head +
            "<frame name=\"links\" src=\"doc_ind.html\"><frame name=\"contents\" src=\"docs.html\"></frameset></html>");
  EXPECT_EQ(
      BodyShape(doc),
      "<frameset cols=\"100,*\"><frame name=\"links\" src=\"doc_ind.html\">[FRAME:]<A HREF=\"doc_ind.html\">[links]</A>"
      "</FRAME><frame name=\"contents\" src=\"docs.html\">[FRAME:]<A HREF=\"docs.html\">[contents]</A></FRAME>"
      "</frameset>");
  std::vector<std::string> targets;
  for (const int32_t a : doc.Anchors) targets.push_back(doc.Elements[static_cast<size_t>(a)].Href);
  EXPECT_EQ(targets, (std::vector<std::string>{}));  // without EnableAnchors no list of links
  for (int i = 0; i < doc.Count(); ++i) ASSERT_EQ(doc.Elements[static_cast<size_t>(i)].Index, i);
  EXPECT_EQ(First(doc, et::Block).ElementType, et::Block);
  EXPECT_EQ(First(doc, et::A).BoxTop, -1);
  EXPECT_EQ(First(doc, et::A).ID, "links");

  struct Case {
    const char* frames;
    const char* shape;
  };
  const Case cases[] = {
      // Without a name the link is named by its document; without a
      // document the name stands alone; with neither the frame shows nothing.
      {"<frame src=\"a%20b.html\">",
       "<frame src=\"a%20b.html\">[FRAME:]<A HREF=\"a%20b.html\">[a%20b.html]</A></FRAME>"},
      {"<FRAME NAME=\"Top &amp; bottom\">", "<FRAME NAME=\"Top &#038; bottom\">[FRAME:][Top|&|bottom]</FRAME>"},
      {"<frame scrolling=no>", "<frame scrolling=no>"},
  };
  for (const Case& c : cases) {
    const Document framed = Parse(std::string("<frameset>") + c.frames + "</frameset>");
    EXPECT_EQ(BodyShape(framed), std::string("<frameset>") + c.shape + "</frameset>") << c.frames;
  }
  // With NOFRAMES the page shows what NOFRAMES holds, as before.
  const Document noframes = Parse("<frameset><frame src=a.html><noframes>Use frames.</noframes></frameset>");
  EXPECT_EQ(Raws(noframes),
            "<HTML><BODY><frameset><frame src=a.html><noframes>Use frames.</noframes></frameset></BODY></HTML>");
  EXPECT_TRUE(std::none_of(noframes.Elements.begin(), noframes.Elements.end(),
                           [](const HTMLElement& e) { return e.ElementType == et::A || e.ElementType == et::Block; }));
  // With anchors, the frames' links are links like any other.
  ParseSettings anchors;
  anchors.EnableAnchors = true;
  EXPECT_EQ(Parse(head + "<frame src=a.html><frame src=b.html></frameset>", anchors).Anchors.size(), 2u);
}

TEST(HtmlParser, ATablesCaptionStandsBeforeIt) {
  struct Case {
    const char* source;
    const char* completed;
  };
  const Case cases[] = {
      {"<p>x<table border=1><!-- c --><caption>T <b>1</b></caption><tr><td>a</table>",
       "<p>x<caption>T <b>1</b></caption></P><table border=1><!-- c --><tr><td>a</TD></TR></table>"},
      // One without its closing tag ends at the first row and gets one.
      {"<table><caption>T<tr><td>a</table>", "<caption>T</CAPTION><table><tr><td>a</TD></TR></table>"},
      {"<table><caption>T", "<caption>T</CAPTION><table>"},
  };
  for (const Case& c : cases) {
    const Document doc = Parse(c.source);
    EXPECT_EQ(Raws(doc), std::string("<HTML><BODY>") + c.completed + "</BODY></HTML>") << c.source;
    for (int i = 0; i < doc.Count(); ++i) ASSERT_EQ(doc.Elements[static_cast<size_t>(i)].Index, i);
    EXPECT_EQ(doc.Elements[static_cast<size_t>(doc.BodyIndex)].Raw, "<BODY>");
  }
  // Only a table's first caption outside its cells moves; another stays
  // where it is and only ends lines.
  const Document late =
      Parse("<table><tr><td>a<caption>c</caption></td></tr><caption>T</caption><caption>U</caption></table>");
  EXPECT_EQ(Raws(late),
            "<HTML><BODY><caption>T</caption><table><tr><td>a<caption>c</caption></td></tr><caption>U</caption>"
            "</table></BODY></HTML>");
  int blocks = 0;
  for (const HTMLElement& e : late.Elements) blocks += e.ElementType == et::Block || e.ElementType == et::Block + 1;
  EXPECT_EQ(blocks, 4);
}

TEST(HtmlParser, EveryNamedReferenceOfHtml4IsKnown) {
  // The 252 names of HTML 4: Latin-1, symbols and Greek letters, special
  // characters. Each gives one character.
  const std::string names =
      "nbsp iexcl cent pound curren yen brvbar sect uml copy ordf laquo not shy reg macr deg plusmn sup2 sup3 acute "
      "micro para middot cedil sup1 ordm raquo frac14 frac12 frac34 iquest Agrave Aacute Acirc Atilde Auml Aring "
      "AElig Ccedil Egrave Eacute Ecirc Euml Igrave Iacute Icirc Iuml ETH Ntilde Ograve Oacute Ocirc Otilde Ouml "
      "times Oslash Ugrave Uacute Ucirc Uuml Yacute THORN szlig agrave aacute acirc atilde auml aring aelig ccedil "
      "egrave eacute ecirc euml igrave iacute icirc iuml eth ntilde ograve oacute ocirc otilde ouml divide oslash "
      "ugrave uacute ucirc uuml yacute thorn yuml fnof Alpha Beta Gamma Delta Epsilon Zeta Eta Theta Iota Kappa "
      "Lambda Mu Nu Xi Omicron Pi Rho Sigma Tau Upsilon Phi Chi Psi Omega alpha beta gamma delta epsilon zeta eta "
      "theta iota kappa lambda mu nu xi omicron pi rho sigmaf sigma tau upsilon phi chi psi omega thetasym upsih "
      "piv bull hellip prime Prime oline frasl weierp image real trade alefsym larr uarr rarr darr harr crarr lArr "
      "uArr rArr dArr hArr forall part exist empty nabla isin notin ni prod sum minus lowast radic prop infin ang "
      "and or cap cup int there4 sim cong asymp ne equiv le ge sub sup nsub sube supe oplus otimes perp sdot lceil "
      "rceil lfloor rfloor lang rang loz spades clubs hearts diams quot amp lt gt OElig oelig Scaron scaron Yuml "
      "circ tilde ensp emsp thinsp zwnj zwj lrm rlm ndash mdash lsquo rsquo sbquo ldquo rdquo bdquo dagger Dagger "
      "permil lsaquo rsaquo euro";
  std::istringstream list(names);
  int count = 0;
  for (std::string name; list >> name; ++count) {
    const std::string decoded = DecodeText("&" + name + ";");
    EXPECT_EQ(rt::Len(decoded), 1) << name << " gives " << decoded;
  }
  EXPECT_EQ(count, 252);
}

TEST(HtmlParser, ClosingTagsAreInserted) {
  struct Case {
    const char* source;
    const char* completed;
  };
  const Case cases[] = {
      {"<P>one<P>two</P>", "<P>one</P><P>two</P>"},
      {"<P>a</P><P>b<TABLE>", "<P>a</P><P>b<TABLE>"},  // the P right after a closing P is passed over
      {"<TR><TD>a<TD>b</TABLE>", "<TR><TD>a</TD><TD>b</TD></TR></TABLE>"},
      {"<TR><TD>a<TABLE><TR><TD>b</TABLE>c</TR>", "<TR><TD>a<TABLE><TR><TD>b</TD></TR></TABLE>c</TD></TR>"},
      // A row group's start or end ends the row before it.
      {"<TABLE><THEAD><TR><TH>a</THEAD><TBODY><TR><TD>b<TFOOT><TR><TD>c</TABLE>",
       "<TABLE><THEAD><TR><TH>a</TD></TR></THEAD><TBODY><TR><TD>b</TD></TR><TFOOT><TR><TD>c</TD></TR></TABLE>"},
  };
  for (const Case& c : cases) {
    const Document doc = Parse(c.source);
    EXPECT_EQ(Raws(doc), std::string("<HTML><BODY>") + c.completed + "</BODY></HTML>") << c.source;
    for (int i = 0; i < doc.Count(); ++i) ASSERT_EQ(doc.Elements[static_cast<size_t>(i)].Index, i);
  }
}

TEST(HtmlParser, AClosingTagEndsItsOwnElementAndOnlyThat) {
  const Document doc = Parse("<B><I>x</B></I>");
  // 0 HTML, 1 BODY, 2 B, 3 I, 4 x, 5 /B, 6 /I, 7 /BODY, 8 /HTML
  const auto& e = doc.Elements;
  EXPECT_EQ(e[3].Parent, 2);
  EXPECT_EQ(e[4].Parent, 3);
  EXPECT_EQ(e[3].ChildCount, 1);
  EXPECT_EQ(e[3].Children, (std::vector<int32_t>{4}));        // the closing B ends I's list with B's
  EXPECT_EQ(e[2].Children, (std::vector<int32_t>{3, 5}));     // and stays recorded in B
  EXPECT_EQ(e[1].Children, (std::vector<int32_t>{2, 6, 7}));  // the closing I has nothing left to end
  EXPECT_EQ(e[6].ElementType, et::Em + 1);                    // it still ends the italics that the closing B left on
  EXPECT_EQ(e[0].ChildCount, 2);                              // BODY and the closing HTML (an ordinary tag)
  EXPECT_EQ(GetParentElement(e, 4), 3);
  EXPECT_EQ(GetParentElement(e, 2), 1);
  EXPECT_EQ(GetParentElement(e, 1), -1);  // children of the root have no parent
  EXPECT_EQ(FindAncestorOfType(e, 4, et::Strong), 2);
  EXPECT_EQ(FindAncestorOfType(e, 4, et::Td), -1);
  EXPECT_EQ(GetFirstChildElement(e, 3), 4);
  EXPECT_EQ(GetFirstChildElement(e, 4), -1);
  EXPECT_EQ(GetNextSiblingElement(e, 4), -1);
}

TEST(HtmlParser, StrayClosingTagsLeaveTheTreeWhole) {
  const char* cases[] = {
      "<p>one </b></i> two</p><table border=1><tr><td>cell one</td><td>cell two</td></tr></table><p>after</p>",
      "<p>one </ul></ul> two</p><table border=1><tr><td>cell one</td><td>cell two</td></tr></table><p>after</p>",
      "<p>one </b></i> two</p><table border=1><td>cell one</td><td>cell two</td></table><p>after</p>",
      "<table border=1><tr><td>cell one</td></tr></td><td>cell two</td></table></div><p>after</p>",
  };
  for (const char* source : cases) {
    const Document doc = Parse(source);
    const auto& e = doc.Elements;
    for (int i = 2; i < doc.Count(); ++i) {
      // Everything after BODY lies within BODY, the closing HTML aside.
      if (e[static_cast<size_t>(i)].Raw != "</HTML>") {
        EXPECT_GE(FindAncestorOfType(e, i, et::Body), 1) << source << " " << i;
      }
      if (e[static_cast<size_t>(i)].ElementType == et::Td) {
        EXPECT_EQ(e[static_cast<size_t>(GetParentElement(e, i))].ElementType, et::Tr) << source;
        EXPECT_GE(FindAncestorOfType(e, i, et::Table), 1) << source;
      }
      // A closer ends its own element or none.
      const int32_t type = e[static_cast<size_t>(i)].ElementType;
      if (type == et::Td + 1 || type == et::Tr + 1 || type == et::Table + 1 || type == et::Ul + 1 ||
          type == et::Div + 1) {
        EXPECT_TRUE(IsMatchedCloser(e, i)) << source << " " << i;
      }
    }
  }
}

TEST(HtmlParser, ThousandsOfUnclosedTagsBuildATreeWithoutDeepRecursion) {
  std::string source;
  for (int i = 0; i < 10000; ++i) source += "<b>";
  const Document doc = Parse(source + "x");
  ASSERT_EQ(doc.Count(), 10005);
  EXPECT_EQ(doc.Elements[10002].Parent, 10001);
  EXPECT_EQ(doc.Elements[10001].ChildCount, 1);
}

TEST(HtmlParser, APageLongerThan32KBIsTakenWhole) {
  std::string longText = "<p>";
  while (longText.size() < 70000) longText += "word \xC3\xA4<b>bold</b> ";
  const Document doc = Parse(longText + "<p>The end.</p>");
  ASSERT_GT(doc.Count(), 10000);
  EXPECT_EQ(doc.Elements[static_cast<size_t>(doc.Count() - 4)].Raw, "The end.");
  EXPECT_EQ(doc.Elements.back().Raw, "</HTML>");
  EXPECT_EQ(doc.Elements.back().Parent, 0);
  for (int i = 0; i < doc.Count(); i += 997) ASSERT_EQ(doc.Elements[static_cast<size_t>(i)].Index, i);
}

TEST(HtmlParser, BeyondTheLimitsALastParagraphSaysTheRestIsNotShown) {
  const std::string notice = "The rest of this page is not shown (it is longer than 4 MB).";
  // Past 4 MB of text.
  std::string huge = "<p>";
  while (huge.size() < (size_t{5} << 20)) huge += "Quite a long sentence of many words, again and again. ";
  huge += "<p>never reached";
  const Document text = Parse(huge);
  ASSERT_GE(text.Count(), 3);
  EXPECT_EQ(text.Elements.back().Raw, notice);
  EXPECT_EQ(text.Elements[static_cast<size_t>(text.Count() - 2)].ElementType, et::P);
  // Past the most elements.
  std::string tags;
  while (tags.size() < 3 * kMaxElements) tags += "<b>";
  const Document many = Parse(tags);
  EXPECT_LE(static_cast<size_t>(many.Count()), kMaxElements);
  EXPECT_EQ(many.Elements.back().Raw, notice);
  // A page within them has no notice.
  EXPECT_EQ(Parse("<p>short</p>").Elements.back().Raw, "</HTML>");
}

TEST(HtmlParser, TitleAndAnchors) {
  gdi::ScopedFixedMetrics metrics;
  KVXHTML html;
  html.SetText("<head><title>Report &#169; 2024</title></head><a href=x>l</a>");
  EXPECT_EQ(html.DocumentTitle(), "Report \xC2\xA9 2024");
  EXPECT_TRUE(html.Anchors().empty());  // EnableAnchors is off
  html.SetEnableAnchors(true);
  html.SetText("<title></title><a href=x>l</a><a name=n></a>");
  EXPECT_EQ(html.DocumentTitle(), "</title>");
  EXPECT_EQ(html.Anchors().size(), 2u);
}

}  // namespace
}  // namespace kvctl2::html
