// The check of laid-out pages (tests/support/PageCheck.h): it sees each
// kind of fault, and it finds none on the test pages and on the pages the
// programs carry, laid out with the real fonts at widths from a narrow
// pane to a wide screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "PageCheck.h"
#include "gdi/Bitmaps.h"
#include "gdi/FontBackend.h"
#include "gdi/Owned.h"
#include "html/KVXHTML.h"
#include "html/PageDisplayList.h"

namespace kvctl2 {
namespace {

using html::PageDisplayList;
using testing::PageFaults;

// True when any fault begins with start: rfind(start, 0) can only match at position 0, so this is
// a prefix test, and an empty fault list gives false.
bool Reports(const std::vector<std::string>& faults, const std::string& start) {
  return std::any_of(faults.begin(), faults.end(), [&](const std::string& f) { return f.rfind(start, 0) == 0; });
}

TEST(PageCheck, SeesEachKindOfFault) {
  // Each word gets a box 7 pixels per character wide and 13 high, so "one" at x 4 spans 4 to 25;
  // without a clipRight the text is not clipped on the right.
  auto text = [](PageDisplayList& list, int64_t x, int64_t y, const std::string& word, uint32_t color = 0,
                 int64_t clipRight = PageDisplayList::kNoClipRight) {
    list.Text(x, y, 7 * static_cast<int64_t>(word.size()), 13, word, 0, color, PageDisplayList::kNoLink,
              PageDisplayList::kNoClipLeft, clipRight);
  };
  {
    PageDisplayList sound;
    sound.Background.Color = 0xFFFFFF;
    text(sound, 4, 4, "one");
    // "one" ends at 25, so "two" starts one 7-pixel character after it on the same line.
    text(sound, 32, 4, "two");  // touching "one"'s end
    // The boxes on the first line span y 4 to 17, so "three" at 21 lies clear below them.
    text(sound, 4, 21, "three");
    // Every listed word is drawn, none overlaps, and all are black on white, so no fault is
    // expected.
    EXPECT_EQ(PageFaults(sound, {"one", "two", "three"}), std::vector<std::string>{});
  }
  PageDisplayList list;
  list.Background.Color = 0xFFFFFF;
  // "cut" spans 4 to 25 but its clip ends at 20, so part of it is hidden.
  text(list, 4, 4, "cut", 0, 20);
  text(list, 4, 30, "over");
  // "over" covers x 4 to 32 and y 30 to 43; "text" covers 20 to 48 and 34 to 47, so the two boxes
  // overlap.
  text(list, 20, 34, "text");
  // The text colour equals the page's background colour.
  text(list, 4, 60, "white", 0xFFFFFF);
  list.Fill(100, 100, 200, 120, 0x0000FF);
  // The word is drawn in the same colour value, 0x0000FF, as the fill laid under it at 100,100.
  text(list, 110, 102, "red", 0x0000FF);
  const auto picture = com::StdPicture::FromBitmap(gdi::OwnedBitmap(gdi::CreateFilledBitmap(20, 20, 0x00FF00)));
  list.Picture(picture, 300, 300, 20, 20);
  // The 20 x 20 picture at 300,300 reaches to 320, and the word starts inside it at 310,305.
  text(list, 310, 305, "pictured");
  // "lost" is asked for but never drawn.
  const auto faults = PageFaults(list, {"cut", "over", "text", "white", "red", "pictured", "lost"});
  EXPECT_TRUE(Reports(faults, "cut by its clip: 'cut'"));
  EXPECT_TRUE(Reports(faults, "text over text: 'over'"));
  EXPECT_TRUE(Reports(faults, "text in the colour under it: 'white'"));
  EXPECT_TRUE(Reports(faults, "text in the colour under it: 'red'"));
  EXPECT_TRUE(Reports(faults, "text over a picture: 'pictured'"));
  EXPECT_TRUE(Reports(faults, "word not shown: 'lost'"));
  // Exactly six faults, one per case above, so the overlapping pair "over" and "text" is reported
  // once; on failure the whole list is printed.
  EXPECT_EQ(faults.size(), 6u) << ::testing::PrintToString(faults);
  // A page that shows none of its words fails as a whole too.
  PageDisplayList empty;
  // With nothing drawn, the whole-page fault names the number of expected words.
  EXPECT_TRUE(Reports(PageFaults(empty, {"one", "two"}), "none of the page's 2 words is shown"));
}

TEST(PageCheck, ReadsTheWholeDocument) {
  gdi::ScopedFixedMetrics metrics;
  KVXHTML html;
  // The title, script, comment and style give no words. The 40000 blanks push "last" far into the
  // source, and the BODY tag is split across lines.
  html.SetText(
      "<title>not shown</title><BODY\nBGCOLOR=white\n><p>one &amp;nbsp; two&nbsp;x</p><script>a</script>"
      "<!-- c --><style>b</style>" +
      std::string(40000, ' ') + "<p>last</p>");
  // "&amp;nbsp;" is read as the literal text "&nbsp;", and "&nbsp;" binds "two" and "x" into one
  // word.
  EXPECT_EQ(testing::DocumentWords(html), (std::vector<std::string>{"one", "&nbsp;", "two x", "last"}));
  // Text as written is read as written; a page of frames shows its frames.
  html.SetText("<p>a</p><xmp>cat <x.txt>\n\t&amp;</XMP><plaintext>p </plaintext>");
  // XMP keeps "<x.txt>" and "&amp;" as written; after PLAINTEXT even "</plaintext>" is a word.
  EXPECT_EQ(testing::DocumentWords(html), (std::vector<std::string>{"a", "cat", "<x.txt>", "&amp;", "p", "</plaintext>"}));
  html.SetText("<frameset><frame name=\"links\" src=a.html><frame src='b.html'/></frameset>");
  // Each frame gives "FRAME:" followed by its name, or by its src when it has no name.
  EXPECT_EQ(testing::DocumentWords(html), (std::vector<std::string>{"FRAME:", "links", "FRAME:", "b.html"}));
}

TEST(PageCheck, SeesWordsDrawnTogetherThatTheDocumentWritesApart) {
  PageDisplayList list;
  auto text = [&list](int64_t x, int64_t y, const std::string& word) {
    list.Text(x, y, 7 * static_cast<int64_t>(word.size()), 13, word, 0, 0, PageDisplayList::kNoLink,
              PageDisplayList::kNoClipLeft, PageDisplayList::kNoClipRight);
  };
  // Each pair below shares a line, the second word starting where the first ends or just after it.
  // For example, "one" spans 4 to 25 and "two" starts at 25.
  text(4, 4, "one");
  text(25, 4, "two");
  text(4, 21, "bold");
  text(32, 21, "er");
  text(4, 38, "Properties");
  text(75, 38, ",");
  // "apart" ends at 39, so "words" at 43 stands 4 pixels clear of it.
  text(4, 55, "apart");
  text(43, 55, "words");
  text(4, 72, "label");
  text(39, 72, "CHECK");
  text(4, 89, "Site");
  text(32, 89, "Home");
  text(4, 106, "Megabytes");
  text(67, 106, "SIZE");
  const auto faults = testing::GluedWords(list,
                                          "<p>one\n<B>two</B></p><p>bold<B>er</B> <b>Properties</b>, apart words"
                                          "<dl><dt>label</dt><dd><a href=x>CHECK</a></dd></dl><header>Site</header>"
                                          "<nav>Home</nav><table><tr><td>Megabytes</td><td>SIZE</td></tr></table>");
  // bold/er and Properties/"," touch on screen but are written together in the source, and
  // apart/words do not touch. So only four pairs are faults.
  EXPECT_EQ(faults.size(), 4u) << ::testing::PrintToString(faults);
  EXPECT_TRUE(Reports(faults, "glued words: 'one' and 'two'"));
  // A block's tag or a cell's edge separates words as a blank does.
  EXPECT_TRUE(Reports(faults, "glued words: 'label' and 'CHECK'"));
  EXPECT_TRUE(Reports(faults, "glued words: 'Site' and 'Home'"));
  EXPECT_TRUE(Reports(faults, "glued words: 'Megabytes' and 'SIZE'"));
}

// Binary mode keeps the bytes as stored, with no newline translation, and the whole buffer is
// copied into the string.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Small pages of the kinds the programs show, each of which once lost text
// or drew it over other text.
const char* const kTestPages[] = {
    "<table border=1 width=200><tr><td width=60>2023-11-02</td><td>Second cell text</td></tr></table>",
    "<table border=1 width=100% bgcolor=white><tr bgcolor=#336699><td><font color=white>Header one</font></td>"
    "<td>Header two</td></tr><tr><td>a</td><td bgcolor=#FFFFCC>b</td></tr></table>",
    "<table border=1 width=100%><tr><td>Left</td><td><ul><li>An item in the right cell that is long enough "
    "to wrap onto more lines<li>Second</ul></td></tr></table>",
    "<table border=1 width=640 cellspacing=2><tr><td width=320>Version</td><td width=320>Date</td></tr>"
    "<tr><td>\\\\fileserver01\\Software\\Quorvelle</td><td>Kontenverwaltungsoberflaeche</td></tr></table>"
    "<p>After the table some text that runs over several lines when the page is narrow.</p><hr>",
    "<table border=1><tr><td>Price</td><td><table border=1 width=300><tr><td colspan=2>Nested wide</td></tr>"
    "<tr><td>one</td><td>two</td></tr></table></td><td>last</td></tr></table>text after",
    "<h3>Release notes</h3><table border=1 cellpadding=4 width=100%><tr><th>Version</th><th>Changes</th></tr>"
    "<tr><td>2.4.1</td><td>Memo databases can be archived. Users of removed groups keep their rights.</td></tr>"
    "<tr><td>2.4.0</td><td bgcolor=#EEEEEE>First release with the update assistant.</td></tr></table>",
    "<p>one </b></i> two</p><table border=1><tr><td>cell one</td><td>cell two</td></tr></table><p>after</p>",
    "<ul><li>x</ul></ul></ul><table border=1><tr><td>cell one</td><td>cell two</td></tr></table><p>after</p>",
    "<table border=1><td>cell one</td><td>cell two</td></table><p>after</p>",
    "<TABLE BORDER=1><TR><TD>cell one</TD></TR></TD></TABLE>after the table<BR><IMG WIDTH=50 HEIGHT=300>",
    "<p>Some text <img src=a width=60 height=90><h2>Heading after a picture</h2>"
    "<img src=b width=60 height=90><table border=1><tr><td>table after a picture</td></tr></table>",
    "<p>Large text at first <font size=1>then small</font> and large again, long enough to wrap over several "
    "lines of the view at every width we try here.</p>",
    "<p>Text before <img src=c width=40 height=150> and the rest of the paragraph after the picture, which is "
    "long enough to wrap onto more lines.</p><p>Next <!-- a comment --> paragraph with a comment in it that "
    "wraps as well.</p>",
    "<p>Descenders gjpqy<hr>after the rule</p>",
    "<div align=center>centred</div>after the div<div>plain div</div>",
    "<p>a < b and c > d, 149,00 &#x20AC; &#8364; &euro; Stra&szlig;e &sect; 3 &Auml;rger &ndash; ok<br/>next</p>",
    "<ol><li>one<li>two<li>three<li>four<li>five<li>six<li>seven<li>eight<li>nine<li>ten<li>eleven</ol>"
    "<blockquote>A quote long enough to wrap onto a second line at the narrow widths of the view.</blockquote>",
    "<table border=1 width=100><tr><td>Some text <img src=a width=80 height=20> more</td><td>next</td></tr>"
    "</table>",
};

// Pages on which words once ran together or blocks did not keep their
// lines: line breaks around inline tags, centred lines, CENTER blocks,
// words written together across a tag, lists, cells, wide tables.
const char* const kFlowPages[] = {
    "<P>one\n<B>two</B>\n<I>three</I></P><DL><DT>Archive\n<DD>A Memo database</DL>",
    "<P>one\r\n<B>two</B>\t<I>three</I> four\n\n  five</P>",
    "<P ALIGN=CENTER><IMG SRC=\"icon.png\"> Write to us today</P><P ALIGN=RIGHT><IMG SRC=a> Right words here</P>",
    "<center>Centred never closed\n<p>Still centred?",
    "<center><font size=\"6\">Administration suite</font></center>\n"
    "<center><font size=\"2\">Version 4.2 &middot; Start page</font></center>",
    "<CENTER><IMG SRC=\"banner.png\" WIDTH=400 HEIGHT=60></CENTER><CENTER>Issue 7 &middot; Spring 2024</CENTER>",
    "<p>Double-click a row, or use <b>Properties</b>, to edit it. bold<B>er</B> H<SUB>2</SUB>O</p>",
    "<TABLE BORDER=1><TR><TD>http://downloads.example.com/products/memoadministration/releases/5.2.1/"
    "setup_full_x86.exe</TD></TR></TABLE><P>Short words in a paragraph after a wide table should wrap at the "
    "window edge, not at the table edge.</P>",
    "<UL><LI>one</UL><B>Courses</B><BR>12 May<TABLE><TR><TD><UL><LI>two</UL><B>Dates</B></TD></TR></TABLE>",
    "<TABLE BORDER=1><TR><TD><P>one</P></TD><TD>two</TD></TR></TABLE>",
    "<P>Instead of <FONT SIZE=1>4.6</FONT> seconds it takes <FONT SIZE=5>2.1</FONT> seconds now.</P>",
    "<P>Before you start, close all other programs. The setup needs about 40 MB of free space.&nbsp;&nbsp;&nbsp; "
    "It does not need a restart.</P>",
    "<P>one</P><P></P><P></P><P></P><P>two</P><BLOCKQUOTE><P>quoted</P></BLOCKQUOTE><P>after</P>",
};

// A name for failure messages, paired with the HTML source that is laid out.
struct Page {
  std::string name;
  std::string source;
};

// The inline pages come first, then generated pages. The help and resource pages found on disk are
// appended last, in sorted path order.
std::vector<Page> Pages() {
  std::vector<Page> pages;
  for (size_t i = 0; i < std::size(kTestPages); ++i) {
    pages.push_back({"test page " + std::to_string(i), kTestPages[i]});
  }
  for (size_t i = 0; i < std::size(kFlowPages); ++i) pages.push_back({"flow page " + std::to_string(i), kFlowPages[i]});
  std::string nested;
  // Thirty cells are opened, each holding its own word, and then all thirty are closed, so "after"
  // follows the outermost table.
  for (int i = 0; i < 30; ++i) nested += "<table border=1><tr><td>w" + std::to_string(i);
  for (int i = 0; i < 30; ++i) nested += "</td></tr></table>";
  pages.push_back({"30 nested tables", nested + "after"});
  // Files are found under the directory named by QV_SOURCE_DIR.
  const std::filesystem::path root(QV_SOURCE_DIR);
  std::vector<std::filesystem::path> files;
  for (const auto& dir : {root / "admin" / "help", root / "updater" / "res"}) {
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      // The pages; beside them lie lists and pictures.
      std::string text = entry.is_regular_file() ? ReadFile(entry.path()) : std::string();
      // Lower-casing lets "<BODY" and "<Body" match too. The unsigned char parameter keeps
      // tolower's argument in range for bytes above 127.
      std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
      if (text.find("<body") != std::string::npos) files.push_back(entry.path());
    }
  }
  // The bench page is added without the "<body" test.
  files.push_back(root / "tools" / "bench" / "html" / "page-40k.html");
  // Tags broken across lines, as DocBook writes them, and a page past 32 KB.
  pages.push_back(
      {"tags broken across lines",
       "<HTML><BODY\nCLASS=\"BOOK\"\nBGCOLOR=\"#FFFFFF\"\n><P>Hello world</P><TABLE\nBORDER=1><TR\n><TD\n>one</TD>"
       "<TD>two</TD></TR></TABLE><H1\n>Heading</H1><A\r\nHREF=\"#top\"\r\n>Top</A></BODY></HTML>"});
  std::string paragraphs;
  // Each paragraph is 34 characters plus its number, which has 1 to 4 digits: 1200 x 34 + 3690 =
  // 44490 bytes.
  for (int i = 0; i < 1200; ++i) paragraphs += "<p>Paragraph " + std::to_string(i) + " of a long page.</p>\n";
  pages.push_back({"1200 paragraphs (45 KB)", paragraphs});
  // The order of directory_iterator is unspecified, and sorting makes the page order the same on
  // every run.
  std::sort(files.begin(), files.end());
  // Names are relative to the source root, so messages show short paths.
  for (const auto& file : files) pages.push_back({file.lexically_relative(root).string(), ReadFile(file)});
  return pages;
}

TEST(PageCheck, FindsNothingOnThePagesAtAnyWidth) {
  // Real font metrics are used here, unlike the fixed metrics of the other tests.
  gdi::UsePangoMetrics();
  const auto picture = com::StdPicture::FromBitmap(gdi::OwnedBitmap(gdi::CreateFilledBitmap(40, 40, 0x00FF00)));
  for (const Page& page : Pages()) {
    // The pane widths run in pixels from narrow to wide; every page is laid out afresh at each
    // one.
    for (const int width : {100, 300, 640, 1024, 1600}) {
      KVXHTML html;
      html.SetEnableScroll(htmScrollBars::Beide);
      html.SetEnableAnchors(true);
      // Move takes 15 units per pixel, so 640 pixels becomes 9600 and the height of 400 becomes
      // 6000.
      html.Move(0, 0, width * 15, 400 * 15);
      // Every picture is a 40 x 40 square (scaled to its WIDTH and HEIGHT).
      html.Events().Connect("LoadImage", [&](com::Args& args) { args[1] = com::ToVariant(picture); });
      html.SetText(page.source);
      // The words checked come from the document itself. A failure names the page and the width.
      EXPECT_EQ(PageFaults(html), std::vector<std::string>{}) << page.name << " at " << width;
    }
  }
}

}  // namespace
}  // namespace kvctl2
