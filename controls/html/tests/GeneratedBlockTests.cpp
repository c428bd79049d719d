// What documentation tools write that the view once showed wrongly: a page
// without a BODY tag, blocks the view lays out only as line ends (definition
// lists, HTML5 sections, DETAILS and SUMMARY, ADDRESS, PRE, a CAPTION out of
// place), a table's caption, text of scripts written without blanks, table
// cells without spacing or padding, listings (XMP, LISTING, PLAINTEXT) and
// a page of frames without NOFRAMES. Fixed metrics: 7 pixels a character, lines 17 apart.
#include <gtest/gtest.h>

#include <algorithm>

#include "TestView.h"
#include "html/KVXHTML.h"

namespace kvctl2 {
namespace {

using testing::DrawnText;
using testing::TestView;

TEST(GeneratedBlocks, APageWithoutABodyTagShowsItsText) {
  for (const char* source : {"<html>Hello world</html>", "<html><head><title>t</title></head><p>Hello world</p></html>",
                             "<html>\n<head>\n<style>p{}</style>\n</head>\n<hr>\n<h2>Hello world</h2></html>"}) {
    TestView view;
    const auto drawn = view.Drawn(source);
    EXPECT_GE(TestView::Find(drawn, "Hello").y, 0) << source;
    EXPECT_GE(TestView::Find(drawn, "world").y, 0) << source;
    EXPECT_EQ(TestView::Find(drawn, "t").y, -1) << source;  // the title stays hidden
  }
}

TEST(GeneratedBlocks, BlockTagsEndTheLineBeforeAndAfterThem) {
  struct Case {
    const char* source;
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {"<dl><dt>label</dt><dd><a href=\"#x\">CHECK_STOPPED</a></dd></dl>", "label", "CHECK_STOPPED"},
      {"<dl><dt>Returns</dt><dd>If successful</dd></dl>", "Returns", "If"},
      {"<p>Contents</p><dl><dt>1. Introduction</dt></dl>", "Contents", "1."},
      {"<header>Site header</header><nav>Home | News</nav>", "header", "Home"},
      {"one<main>two</main>", "one", "two"},
      {"one<section>two</section>three", "two", "three"},
      {"one<article>two", "one", "two"},
      {"one<aside>two", "one", "two"},
      {"one<footer>two", "one", "two"},
      {"one<figure>two<figcaption>three</figcaption></figure>", "two", "three"},
      {"one<address>two</address>three", "one", "two"},
      {"one<address>two</address>three", "two", "three"},
      {"one<pre>two</pre>three", "one", "two"},
      {"one<pre>two</pre>three", "two", "three"},
      {"<table><tr><td>cell<caption>late</caption></td></tr></table>", "cell", "late"},
      {"<table border=1><tr><td>cell</td></tr><caption>late</caption></table>", "late", "cell"},
      {"<table border=1><tr><td>in<dd>cell</td></tr></table>", "in", "cell"},
      {"<details><summary>More</summary>Hidden details</details>", "More", "Hidden"},
      {"one<details open><summary>two</summary></details>three", "one", "two"},
      {"one<details open><summary>two</summary></details>three", "two", "three"},
  };
  for (const Case& c : cases) {
    TestView view;
    const auto drawn = view.Drawn(c.source);
    const DrawnText before = TestView::Find(drawn, c.before), after = TestView::Find(drawn, c.after);
    ASSERT_GE(before.y, 0) << c.source;
    EXPECT_GE(after.y, before.Bottom()) << c.source;
  }
  // A block adds no empty line where the line is already new.
  TestView view;
  const auto drawn = view.Drawn("<p>one</p><dl><dt>two</dt><dd>three</dd></dl>");
  EXPECT_EQ(TestView::Find(drawn, "three").y - TestView::Find(drawn, "two").y, 17);
}

// The drawing call that printed `text` (with its colour and font); empty
// when none did.
std::string DrawingOf(const std::vector<std::string>& calls, const std::string& text) {
  for (const std::string& call : calls) {
    if (call.rfind("TextOut '" + text + "'", 0) == 0) return call;
  }
  return {};
}

TEST(GeneratedBlocks, AListingShowsItsTextAsWrittenLineForLine) {
  for (const char* tag : {"xmp", "listing", "plaintext"}) {
    TestView view;
    const std::string end = std::string(tag) == "plaintext" ? "" : std::string("</") + tag + ">after";
    const auto drawn = view.Drawn(std::string("before<") + tag + ">\ncat <label.txt>\n\n  if (a<b) &amp;\n" + end);
    const DrawnText before = TestView::Find(drawn, "before"), cat = TestView::Find(drawn, "cat"),
                    label = TestView::Find(drawn, "<label.txt>"), indented = TestView::Find(drawn, "  if");
    ASSERT_GE(label.y, 0) << tag;
    // Its own lines, below the text before it; an empty line kept; its
    // blanks hold their place (two before "if", one after it).
    EXPECT_EQ(cat.y, before.y + 17) << tag;
    EXPECT_EQ(label.y, cat.y) << tag;
    EXPECT_EQ(label.x, cat.Right() + 7) << tag;
    EXPECT_EQ(indented.x, 4) << tag;
    EXPECT_EQ(indented.y, cat.y + 2 * 17) << tag;
    EXPECT_EQ(TestView::Find(drawn, "(a<b)").x, indented.Right() + 7) << tag;
    EXPECT_EQ(TestView::Find(drawn, "&amp;").y, indented.y) << tag;
    if (!end.empty()) {
      EXPECT_EQ(TestView::Find(drawn, "after").y, indented.y + 17) << tag;
      EXPECT_EQ(TestView::Find(drawn, "after").x, 4) << tag;
    }
    // In the fixed-width font; the text around it in the page's.
    const auto calls = view.Calls();
    EXPECT_NE(DrawingOf(calls, "cat").find("Courier New"), std::string::npos) << tag;
    EXPECT_EQ(DrawingOf(calls, "before").find("Courier New"), std::string::npos) << tag;
    EXPECT_EQ(DrawingOf(calls, "after").find("Courier New"), std::string::npos) << tag;
  }
  // A line longer than the view wraps between its words.
  TestView view(120);
  std::string line;
  for (int i = 0; i < 10; ++i) line += "word" + std::to_string(i) + " ";
  const auto drawn = view.Drawn("<xmp>" + line + "</xmp>");
  for (const DrawnText& d : drawn) EXPECT_LE(d.Right(), 120) << d.text;
  EXPECT_GT(TestView::Find(drawn, "word9").y, TestView::Find(drawn, "word0").y);
}

TEST(GeneratedBlocks, AFramesetWithoutNoframesShowsAFrameLinkOnEachLine) {
  TestView view;
  const auto drawn = view.Drawn(
      "<html><head><title>doc</title></head><frameset cols=\"100,*\"><frame name=\"links\" src=\"doc_ind.html\">"
      "<frame name=\"contents\" src=\"docs.html\"></frameset></html>");
  const DrawnText links = TestView::Find(drawn, "links"), contents = TestView::Find(drawn, "contents");
  ASSERT_GE(links.y, 0);
  EXPECT_EQ(TestView::Find(drawn, "FRAME:").x, 4);
  EXPECT_EQ(links.x, 4 + 6 * 7 + 7);
  EXPECT_EQ(contents.y, links.y + 17);
  EXPECT_EQ(contents.x, links.x);
  // In the link colour, and the page's links are theirs.
  EXPECT_NE(DrawingOf(view.Calls(), "links").find("#0000FF"), std::string::npos);
  ASSERT_EQ(view.html.Anchors().size(), 2u);
  EXPECT_EQ(view.html.Element(view.html.Anchors()[1]).Href, "docs.html");
}

TEST(GeneratedBlocks, ACaptionStandsAboveItsTableInItsWidth) {
  for (const char* align : {"", " align=center"}) {
    TestView view(400, 300);
    const std::string source = std::string("<p>before</p><table border=1 width=200") + align +
                               "><caption>Table 1. Table Attributes</caption><tr><th>Attribute Name</th>"
                               "<th>Meaning</th></tr></table><p>after</p>";
    const auto drawn = view.Drawn(source);
    const DrawnText title = TestView::Find(drawn, "Table"), attribute = TestView::Find(drawn, "Attribute");
    ASSERT_GE(title.y, 0) << align;
    EXPECT_GT(title.y, TestView::Find(drawn, "before").y) << align;
    EXPECT_LE(TestView::Find(drawn, "Attributes").Bottom(), attribute.y) << align;
    // Centred over the table, whose first cell's text starts near its left edge.
    const int tableLeft = attribute.x - 4;
    const int middle = (title.x + TestView::Find(drawn, "Attributes").Right()) / 2;
    EXPECT_NEAR(middle, tableLeft + 100, 8) << align;
  }
  // A caption longer than its table is wide wraps in the table's width.
  TestView view(600, 300);
  const auto drawn = view.Drawn(
      "<table border=1 width=150><caption>A caption that is much longer than its table is wide</caption>"
      "<tr><td>cell</td></tr></table>");
  const int left = TestView::Find(drawn, "cell").x - 4;
  for (const DrawnText& d : drawn) {
    EXPECT_GE(d.x, left) << d.text;
    EXPECT_LE(d.Right(), left + 150) << d.text;
  }
  EXPECT_GT(TestView::Find(drawn, "wide").y, TestView::Find(drawn, "A").y);
}

TEST(GeneratedBlocks, TextWrittenWithoutBlanksBreaksBetweenItsCharacters) {
  const std::string japanese =
      "このプログラムは、メモのデータベースを管理するためのツールです。インストールするには、まず設定ファイルを作成"
      "してください。";
  const std::string source =
      "<p>" + japanese +
      "</p><p>中文说明：本程序用于管理备忘录数据库。安装前请先创建配置文件。"
      "</p><p>Latin words like Quorvelle and administration stay whole, 日本語の文は折り返されます。</p>";
  for (const int width : {120, 300, 600}) {
    TestView view(width, 200);
    view.html.SetEnableScroll(htmScrollBars::Beide);
    const auto drawn = view.Drawn(source);
    std::string shown;
    for (const DrawnText& d : drawn) {
      EXPECT_LE(d.Right(), width) << d.text << " at " << width;
      shown += d.text;
    }
    // Nothing is lost, and the lines start with no line-start punctuation.
    EXPECT_NE(shown.find(japanese.substr(0, 30)), std::string::npos) << width;
    for (const DrawnText& d : drawn) EXPECT_NE(d.text.rfind("、", 0), 0u) << d.text;
    EXPECT_GE(TestView::Find(drawn, "Quorvelle").y, 0) << width;
    EXPECT_GE(TestView::Find(drawn, "administration").y, 0) << width;
  }
}

TEST(GeneratedBlocks, NeighbouringCellsKeepAGapBetweenTheirTexts) {
  for (const char* table :
       {"<table cellspacing=0 cellpadding=0>", "<table width=100% border=0 cellspacing=0 cellpadding=0>",
        "<table cellspacing=1 cellpadding=0 border=0>"}) {
    for (int width = 60; width <= 400; width += 17) {
      TestView view(width, 200);
      view.html.SetEnableScroll(htmScrollBars::Beide);  // the page reaches a table wider than the view
      const auto drawn = view.Drawn(std::string(table) +
                                    "<tr><td width=\"11%\">M</td><td width=\"11%\">Megabytes</td><td>SIZE x 1024^2</td>"
                                    "</tr></table>");
      const DrawnText units = TestView::Find(drawn, "Megabytes"), size = TestView::Find(drawn, "SIZE");
      ASSERT_GE(size.y, 0) << table << width;
      EXPECT_GE(size.x - units.Right(), 3) << table << " at " << width;
      EXPECT_GE(units.x - TestView::Find(drawn, "M").Right(), 3) << table << " at " << width;
    }
  }
}

}  // namespace
}  // namespace kvctl2
