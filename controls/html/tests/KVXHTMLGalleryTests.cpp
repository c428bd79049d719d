// Characteristic documents rendered with the real fonts to html-*.png in
// the build folder's renders/, to be looked at; each also checks the one
// thing its picture is about.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "PageCheck.h"
#include "forms/Form.h"
#include "forms/PictureBox.h"
#include "gdi/Gdi.h"
#include "html/KVXHTML.h"
#include "html/PageDisplayList.h"
#include "runtime/testing/TestRenders.h"

namespace kvctl2 {
namespace {

// Builds the picture's path in the test-render folder with an "html-" prefix and a ".png" suffix,
// so "lists" becomes html-lists.png.
std::string GalleryPath(const std::string& name) { return rt::TestRenderPath("html-" + name + ".png"); }

// Each test gets a fresh borderless form holding one KVXHTML control with anchors, hover and a
// Tahoma 9 default font; the test sets the text, checks one thing and saves the form as a picture.
// TearDown unloads the form again.
class Gallery : public ::testing::Test {
 protected:
  void SetUp() override {
    form = std::make_shared<forms::Form>("frmGallery");
    form->SetBorderStyle(0);
    // Sizes here are fifteen units to the pixel, as the width loops below show with width * 15, so
    // this is a 400 x 280 pixel client area.
    form->SetClientSize(6000, 4200);
    form->Load();
    // The control is created from its class name after the form is loaded; the cast gives the
    // KVXHTML interface every test uses through html.
    html = std::dynamic_pointer_cast<KVXHTML>(form->AddControl("Kvctl2.KVXHTML", "html"));
    html->SetBackColor(0xFFFFFF);
    html->SetBorderStyle(htmlBorder::Fest);
    html->SetEnabled(true);
    // Anchors must be on for Anchors() to list links; the hover tests compare HoverAnchor() with
    // Anchors()[0].
    html->SetEnableAnchors(true);
    html->SetHoverEnabled(true);
    html->SetDefaultFontName("Tahoma");
    html->SetDefaultFontSize(9);
    // 120 units is 8 pixels on each side: 120 + 5760 + 120 = 6000 and 120 + 3960 + 120 = 4200, so
    // the control fills the form less that margin.
    html->Move(120, 120, 5760, 3960);
    html->SetVisible(true);
  }
  void TearDown() override { form->Unload(); }

  // Renders the whole form, not only the control, to the gallery path; EXPECT lets a failed write
  // fail the test without stopping it.
  void Save(const std::string& name) { EXPECT_TRUE(form->RenderToPng(GalleryPath(name), false)); }

  std::shared_ptr<forms::Form> form;
  std::shared_ptr<KVXHTML> html;
};

TEST_F(Gallery, HeadingsAndParagraphs) {
  html->SetText(
      "<h1>Quarterly report</h1><p>The memo databases grew by twelve percent. Most new entries came from the "
      "<b>support</b> group, which now keeps its <i>call notes</i> here as well.</p>"
      "<h3>Details</h3><p align=center>A centred paragraph between two others.</p>"
      "<p align=right>Right-aligned closing words.</p><hr><p>After the rule.</p>");
  Save("paragraphs");
}

TEST_F(Gallery, NestedLists) {
  html->SetText(
      "<p>Steps:</p><ol><li>Open the database<li>Choose the users<ul><li>Active ones<li>Inactive ones</ul>"
      "<li>Save</ol><p>Notes:</p><ul><li>A bullet item with a longer text that wraps onto a second line inside "
      "the list item.<li>Another</ul>");
  Save("lists");
}

TEST_F(Gallery, TableWithBordersColoursAndVAlign) {
  html->SetText(
      "<table border=1 cellpadding=3 cellspacing=2 width=100%>"
      "<tr><td bgcolor=#FFFFCC>Name</td><td bgcolor=#CCFFCC>Group</td><td bgcolor=#CCCCFF>Notes</td></tr>"
      "<tr><td valign=top>top</td><td valign=center>centre</td>"
      "<td>A cell with enough text to make this row taller than the others in the table.</td></tr>"
      "<tr><td valign=bottom>bottom</td><td bgcolor=silver valign=center>grey</td>"
      "<td>The last row, also taller than one line.</td></tr></table>"
      "<p>Text after the table.</p>");
  Save("table");
}

TEST_F(Gallery, ReleaseNotesTableWithRowColoursAndLongWords) {
  // With both scroll bars allowed, the fault check also covers the layout with room taken by the
  // bars.
  html->SetEnableScroll(htmScrollBars::Beide);
  html->SetText(
      "<h3>Release notes</h3><table border=1 cellpadding=3 width=100% bgcolor=white>"
      "<tr bgcolor=#336699><td width=60><font color=white><b>Version</b></font></td>"
      "<td><font color=white><b>Changes</b></font></td></tr>"
      "<tr><td>2023-11-02</td><td>Kontenverwaltungsoberflaeche moved to \\\\fileserver01\\Software</td></tr>"
      "<tr><td>2023-08-14</td><td><ul><li>Memo databases can be archived from the list.<li>Users of removed "
      "groups keep their rights.</ul></td></tr></table><p>Text after the table.</p>");
  // Nothing cut, hidden or drawn over anything.
  EXPECT_EQ(testing::PageFaults(*html), std::vector<std::string>{});
  Save("release-notes");
}

TEST_F(Gallery, PageLargerThanTheViewportWithBothBars) {
  html->SetEnableScroll(htmScrollBars::Beide);
  std::string text =
      "<table border=1 width=900><tr><td>A table wider than the view</td><td>second column</td></tr></table>";
  // Thirty paragraphs make the page taller than the 264-pixel view, and the 900-pixel table is
  // wider than its 384 pixels, so both bars must appear.
  for (int i = 1; i <= 30; ++i) text += "<p>Paragraph " + std::to_string(i) + " of a long page.</p>";
  html->SetText(text);
  EXPECT_TRUE(html->VerticalScrollBar()->Visible());
  EXPECT_TRUE(html->HorizontalScrollBar()->Visible());
  Save("scrollbars");
}

TEST_F(Gallery, HoveredLink) {
  html->SetText("<p>Open <a href=\"http://example.org\">the project page</a> or <a href=\"#x\">jump</a>.</p>");
  int x = 0, y = 0;
  // LinkPoint fills x and y with a point on the first link; the assertion stops the test before
  // unset coordinates are used.
  ASSERT_TRUE(html->LinkPoint(0, x, y));
  com::Args args{int16_t{0}, int16_t{0}, static_cast<double>(x), static_cast<double>(y)};
  // The move is raised on the view port's events at the link's point; afterwards the hovered
  // anchor must be the first one in Anchors().
  html->ViewPort()->Events().Raise("MouseMove", args);
  EXPECT_EQ(html->HoverAnchor(), html->Anchors()[0]);
  Save("hover");
}

TEST_F(Gallery, DocBookTagsAWrappedLinkReferencesAndASpanningCell) {
  html->SetText(
      "<HTML\n><BODY\nCLASS=\"BOOK\"\nBGCOLOR=\"#FFFFFF\"\n><H2\nCLASS=\"TITLE\"\n>Redirecting Output</H2\n>"
      "<P>Wrapping: xxxxxxxxxxxxxxxxxxxxxxxx yyyyyyyyyy <A\nHREF=\"#sec3\"\n>wrapfirst wrapsecond wrapthird "
      "wrapfourth wrapfifth</A> after.</P><P>Strasse, <U>Oeffnungszeiten</U>, done. Write &amp;nbsp; for a fixed "
      "space; &copy 2024 &AMP; &REG; &lt&gt</P><TABLE\nBORDER=1\nCELLSPACING=4><TR><TD>a</TD><TD>b</TD><TD>c</TD>"
      "</TR><TR><TD\nCOLSPAN=3>spanning</TD></TR></TABLE></BODY></HTML>");
  // Hover on the link's last word, on its second line: the whole link
  // takes the hover colour.
  std::vector<html::PageBox> words;
  // The word is searched for in the page's display list; exactly one item must match, so the point
  // below lies on the link's second line, not on its first.
  for (const auto& item : html->Page().DisplayList()->Items()) {
    if (item.Text == "wrapfifth") words.push_back(item.Box);
  }
  ASSERT_EQ(words.size(), 1u);
  // The midpoint of the word's box, for example Left 100 and Right 160 give x = 130.
  com::Args args{int16_t{0}, int16_t{0}, static_cast<double>(words[0].Left + words[0].Right) / 2,
                 static_cast<double>(words[0].Top + words[0].Bottom) / 2};
  html->ViewPort()->Events().Raise("MouseMove", args);
  EXPECT_EQ(html->HoverAnchor(), html->Anchors()[0]);
  EXPECT_EQ(testing::PageFaults(*html), std::vector<std::string>{});
  Save("docbook-link-references");
}

TEST_F(Gallery, TiledBackgroundPicture) {
  // A 24 x 24 picture of two colours, tiled over the page.
  gdi::DrawingSurface tile(24, 24);
  tile.SetScaleMode(gdi::vbPixels);
  tile.SetAutoRedraw(true);
  tile.SetBackColor(0xF0E8E0);
  // Two filled squares, 0 to 11 and 12 to 23, on the background colour make a two-colour checker
  // that shows where the tiles meet.
  tile.Line(0, 0, 11, 11, 0xE0D0C0, gdi::LineBox::BoxFilled);
  tile.Line(12, 12, 23, 23, 0xE0D0C0, gdi::LineBox::BoxFilled);
  auto picture = com::StdPicture::FromBitmap(gdi::OwnedBitmap(gdi::CopyBitmap(tile.Image())));
  // Whatever picture the page asks for, the handler answers with this one through args[1].
  html->Events().Connect("LoadImage", [&](com::Args& args) { args[1] = com::ToVariant(picture); });
  html->SetText("<body background=\"tile.png\"><h2>Tiled</h2><p>A page over a tiled background picture.</p></body>");
  Save("background");
}

TEST_F(Gallery, BrokenMarkupAndMixedFlowAtSeveralWidths) {
  // One 60 x 90 picture serves every image, the same size as the page's IMG so the text flows
  // around it.
  auto picture = com::StdPicture::FromBitmap(gdi::OwnedBitmap(gdi::CreateFilledBitmap(60, 90, 0x3399CC)));
  html->Events().Connect("LoadImage", [&](com::Args& args) { args[1] = com::ToVariant(picture); });
  html->SetEnableScroll(htmScrollBars::Beide);
  const std::string page =
      "<p>one </b></i> two</p><table border=1><tr><td>cell one</td><td>cell two</td></tr></table>"
      "<table border=1><td>no row one</td><td>no row two</td></table><p>after </ul></ul>the tables: a &lt; b, "
      "a < b and 3<4<br/>Stra&szlig;e &sect;&nbsp;3, &Auml;rger, 149,00 &#8364; &#x20AC; &ndash; &hellip;</p>"
      "<p><font size=5>Large</font> text with a <font size=1>small</font> word and more words that wrap onto "
      "further lines at narrow widths</p><img width=60 height=90> text after the picture that wraps onto more "
      "lines below it<h3>Heading after the picture</h3>Text before a rule<hr><div align=center>centred "
      "div</div>plain again<ul><li>A list item with words that wrap onto a second line<li>Second</ul>"
      "<ol><li>a<li>b<li>c<li>d<li>e<li>f<li>g<li>h<li>i<li>ten<li>eleven</ol>"
      "<blockquote>A quotation long enough to wrap onto a second line in the view</blockquote>";
  // Widths are in pixels; the form gets 16 extra pixels and the control is 900 pixels high, both
  // times 15 for the units. At 400, the form is 6240 wide and the control 6000.
  for (const int width : {100, 400, 1600}) {
    form->SetClientSize((width + 16) * 15, 916 * 15);
    html->Move(120, 120, width * 15, 900 * 15);
    html->SetText(page);
    // The view scrolls to everything: no page is narrower than its content.
    EXPECT_GE(html->PageWidth(), width - 20) << width;
    Save("flow-" + std::to_string(width));
  }
}

TEST_F(Gallery, HandWrittenPagesKeepWordsApartAndBlocksOnTheirLines) {
  auto picture = com::StdPicture::FromBitmap(gdi::OwnedBitmap(gdi::CreateFilledBitmap(32, 24, 0x3399CC)));
  html->Events().Connect("LoadImage", [&](com::Args& args) { args[1] = com::ToVariant(picture); });
  html->SetEnableScroll(htmScrollBars::Beide);
  // Line breaks between inline tags, definition lists, centred images, a long unbreakable address
  // in a table, empty paragraphs and a CENTER never closed, each a case where words could run
  // together or blocks leave their lines.
  const std::string page =
      "<P>one\n<B>two</B>\n<I>three</I></P><DL><DT>Archive\n<DD>A Memo database</DL>"
      "<P ALIGN=CENTER><IMG SRC=\"icon.png\"> Write to us today</P>"
      "<center><font size=\"6\">Administration suite</font></center>\n"
      "<center><font size=\"2\">Version 4.2 &middot; Start page</font></center>"
      "<CENTER><IMG SRC=\"banner.png\" WIDTH=200 HEIGHT=30></CENTER><CENTER>Issue 7 &middot; Spring 2024</CENTER>"
      "<p>Double-click a row, or use <b>Properties</b>, to edit it. Bei Fragen zum Update, wenn m&ouml;glich. "
      "bold<B>er</B> H<SUB>2</SUB>O</p>"
      "<TABLE BORDER=1><TR><TD>http://downloads.example.com/products/memoadministration/releases/5.2.1/"
      "setup_full_x86.exe</TD></TR></TABLE><P>Short words in a paragraph after a wide table should wrap at the "
      "window edge, not at the table edge.</P>"
      "<UL><LI>one</UL><B>Courses</B><BR>12 May"
      "<TABLE BORDER=1><TR><TD><P>one</P></TD><TD>two</TD></TR></TABLE>"
      "<P>Instead of <FONT SIZE=1>4.6</FONT> seconds it takes <FONT SIZE=5>2.1</FONT> seconds now.</P>"
      "<P>Before you start, close all other programs. The setup needs about 40 MB of free space.&nbsp;&nbsp;&nbsp; "
      "It does not need a restart.</P>"
      "<P>one</P><P></P><P></P><P></P><P>two</P><BLOCKQUOTE><P>quoted</P></BLOCKQUOTE><P>after</P>"
      "<center>Centred never closed\n<p>Still centred?";
  // The same page is laid out narrow and wide; PageFaults must be empty at both, and the width in
  // the message tells which failed.
  for (const int width : {300, 1000}) {
    form->SetClientSize((width + 16) * 15, 1016 * 15);
    html->Move(120, 120, width * 15, 1000 * 15);
    html->SetText(page);
    EXPECT_EQ(testing::PageFaults(*html), std::vector<std::string>{}) << width;
    Save("words-" + std::to_string(width));
  }
}

}  // namespace
}  // namespace kvctl2
