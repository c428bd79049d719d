// The state of one render pass and its steps: the block layout of the
// main walk (PagePass.cpp), text runs and inline tags (PageText.cpp),
// tables (PageTables.cpp), column sizing (TableColumns.cpp), frames and
// the tiled background (PageDecor.cpp).
//
// Positions are pixels of the page. The pass keeps its lengths in 64 bits
// and stores them into the elements' 32-bit fields through Store, which
// raises an overflow for a value that does not fit (and so ends the pass,
// as any failure does).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "html/RenderPage.h"

namespace kvctl2::html {

using Long = int64_t;

// The fixed-width font of a listing's text (XMP, LISTING, PLAINTEXT).
inline constexpr std::string_view kListingFont = "Courier New";

// A 32-bit field's value; raises 6 when it does not fit.
int32_t Store(Long value);
// Rounds half to even; raises 6 beyond the 32-bit range.
Long RoundLong(double value);
// Half of a length, truncated towards zero.
inline Long Half(Long value) { return value / 2; }

// A row of a table as its columns are sized: its TR (-1 for cells that
// stand in no row), the number of the row group (THEAD, TBODY, TFOOT) it
// stands in, and its cells (TD, TH).
struct TableRow {
  int Tr = -1;
  int Group = 0;
  std::vector<int> Cells;
};
using TableRows = std::vector<TableRow>;

// Where a cell stands in its table: its first column, the row (its number
// in TableRows) where its span ends, and the cell of a row above whose
// span takes the place right before it in its row (-1: none).
struct CellPlace {
  Long Column = 0;
  size_t LastRow = 0;
  int AboveRow = -1;
  int AboveCell = -1;
};
// The places of a table's cells, the rows' cells one after another.
struct CellGrid {
  std::vector<CellPlace> Places;
  bool Spanning = false;      // a cell spans rows
  std::vector<size_t> First;  // per row, the place of its first cell
  size_t Of(size_t row, size_t cell) const { return First[row] + cell; }
  const CellPlace& At(size_t row, size_t cell) const { return Places[Of(row, cell)]; }
};
// Places the cells as HTML does: each cell takes the first column that no
// cell spanning rows above it still takes. ROWSPAN=0 spans the rest of the
// row group, and no span reaches past its row group.
CellGrid PlaceCells(const std::vector<HTMLElement>& elements, const TableRows& rows);

// One open table.
struct TableState {
  bool SavedCentering = false;
  bool SavedRightAlign = false;
  // The list and quote indent and the text offset of the flow around the
  // table: a cell's content starts at the cell's left edge.
  Long SavedIndent = 0;
  Long SavedOffset = 0;
  int16_t FrameWidth = 0;
  Long TableLeft = 0;
  Long TableTop = 0;
  Long TableWidth = 0;
  Long TableHeight = 0;
  Long RowTop = 0;
  Long RowSize = 0;
  Long NextCellX = 0;
  Long CellRight = 0;
  int RowElement = -1;  // the open TR; -1 before the first
  struct Edges {
    Long Left = 0;
    Long Right = 0;
    bool Spans = false;  // the cell spans rows: its frame is drawn with its last row
  };
  std::vector<Edges> CellEdges;  // cells of the current row; CellCount = its size
  // The open cells that span rows below their own: their edges and top,
  // the last row (TR) they reach, and (measuring pass) where their content
  // ends, which that row's height makes room for.
  struct SpanningCell {
    int Cell = 0;
    int LastRow = 0;
    Edges Edge;
    Long Top = 0;
    double CurrentYBefore = 0;
    double Bottom = 0;
  };
  std::vector<SpanningCell> Spanning;
  int16_t CellPad = 0;
  int16_t CellGap = 0;
  Long TextGap = 0;  // CellTextGap of the table
  int TableElement = 0;
};

// The flow around an open CAPTION, restored at its end.
struct CaptionState {
  Long LeftMargin = 0;
  Long RightLimit = 0;
  Long Indent = 0;
  Long Offset = 0;
  bool Centring = false;
  bool RightAlign = false;
};

// What inline tags change in a pass: the page's font and colour, the
// link-pending flag and the steps of the font.
struct InlineState {
  gdi::SurfaceFont Font;
  uint32_t Color = 0;
  int32_t ColorLink = 0;
  bool LinkPending = false;
  Long LineStep = 0;
  Long IndentStep = 0;
  float FontSize = 0;
};

class PagePass {
 public:
  PagePass(Document& doc, std::vector<com::StdPicturePtr>& pictures, PageCanvas& page, const PageSettings& settings,
           PageHost& host, PageSize& size);
  void Run();

  // Text runs (PageText.cpp).
  static bool IsInlineTag(int32_t type);
  void ResetDrawingFont();

 private:
  HTMLElement& E(int index) { return m_doc.Elements[static_cast<size_t>(index)]; }
  int Count() const { return m_doc.Count(); }

  // Main walk (PagePass.cpp).
  void StartPass();
  // Acts on a tag; false when the tag leaves the pen where it is.
  bool Element(int32_t type);
  void NewLine();
  // BR and the ends of a CENTER block: the pen starts the next line at the
  // indent, and `e` records where.
  void BreakLine(HTMLElement& e);
  // FONT's face, size and colour on the page, and the size closers return to.
  void ApplyFont(const HTMLElement& e);
  Long LineStepOfFont();
  Long IndentStepOfFont();
  void ParagraphEnd();
  // A new line unless the pen is at the start of one, where the next block
  // end moves down instead; true when it made a new line.
  bool ToggleLineStart();
  bool ListOpen(bool numbered);
  bool ListClose();
  void ListItem();
  void LinkOpen();
  void LinkClose();
  void Image();
  // Asks the host for the IMG's picture, once per document.
  void LoadPicture(int index);
  void GrowPageHeight();
  // The width the page's flow keeps to: the view's, also where a wide
  // table makes the page wider (the table scrolls, the text wraps in view).
  double FlowWidth() const;
  // Where text starts in the current flow: the left margin, in a cell half
  // its table's cell gap right of it.
  Long TextLeftEdge() const;
  // Something (text, a picture) already stands on the pen's line.
  bool LineTaken() const;

  // Text runs (PageText.cpp).
  InlineState SaveInlineState() const;
  void RestoreInlineState(const InlineState& state);
  // True when the run showed any word.
  bool DrawTextRun(Long leftEdge, Long spacing);
  void ApplyInlineTag(int index);
  int SkipScript(int index) const;
  // The width of the inline text from element `first` on that fits in
  // `room` pixels after something already on the line (its blank before
  // included); the page's font and the pass's state stay as they are.
  Long FollowingTextWidth(int first, Long room);
  // The gap a text run keeps before the right limit.
  Long TextSpacing() const;

  // Tables (PageTables.cpp).
  TableState* CurrentTable() { return m_tables.empty() ? nullptr : &m_tables.back(); }
  // Each false for a tag outside any table (it is ignored).
  bool TableOpen();
  bool RowOpen();
  bool CellOpen();
  bool CellClose();
  bool RowClose();
  bool TableClose();
  void RestoreAlignment(int closer);
  // The width of the table at `table` when it opens at the pen (its
  // columns sized), and where its left edge then stands.
  Long TableWidthAtPen(int table);
  Long TableLeftAtPen(const HTMLElement& table, Long width) const;
  // A CAPTION: above its table, in the table's width, centred (a caption
  // without a table after it only ends lines).
  int CaptionTable(int index) const;
  void CaptionOpen();
  void CaptionClose();
  // The gap between a cell's text and its edges: half the table's cell
  // spacing, more where spacing, padding and frame leave neighbouring
  // cells' texts less room than a narrow blank.
  static Long CellTextGap(const HTMLElement& table);

  // Column sizing (TableColumns.cpp).
  void SizeTableColumns(int table);
  // The width each cell of the table and of the tables in it needs for
  // its widest word, picture or table (m_cellNeed, m_tableNeed).
  void MeasureTableNeeds(int table);
  // The narrowest columns that hold every cell of the rows.
  std::vector<Long> ColumnNeeds(const TableRows& rows, const CellGrid& grid, Long columnCount);
  // Shares the table's pixel width among the columns of the rows; returns
  // the table's width, grown where its columns need more. With `assign`
  // every cell gets its width, its CellLeft and its LastRow.
  Long SizeColumns(int table, const TableRows& rows, Long pixelWidth, bool assign);

  // Frames and background (PageDecor.cpp).
  void Draw3DBorder(bool sunken, Long left, Long top, Long right, Long bottom);
  void DrawBackgroundTiles();
  // A table or cell background (drawing pass only; the pen stays).
  void FillBox(Long left, Long top, Long right, Long bottom, uint32_t color);

  const bool m_draw;
  Document& m_doc;
  std::vector<com::StdPicturePtr>& m_pictures;
  PageCanvas& m_page;
  const PageSettings& m_settings;
  PageHost& m_host;
  PageSize& m_size;

  int m_index = 0;
  Long m_penX = 0;
  Long m_penY = 0;
  Long m_leftMargin = 0;
  Long m_rightLimit = 0;
  Long m_lineStep = 0;
  Long m_indentStep = 0;
  Long m_indent = 0;
  Long m_offset = 0;
  bool m_atLineStart = false;
  // Per open list: numbered (OL) and the item counter.
  struct ListLevel {
    bool Numbered = false;
    int16_t Counter = 0;
  };
  std::vector<ListLevel> m_lists;
  std::vector<TableState> m_tables;
  bool m_inTable = false;
  bool m_skipText = false;
  bool m_centring = false;
  bool m_rightAlign = false;
  float m_fontSize = 0;
  int m_currentLink = 0;
  Long m_linkRightEdge = 0;
  bool m_linkPending = false;
  // An underline (U) began since the last word: the blank before the next
  // word is not underlined.
  bool m_underlinePending = false;
  // Where the last text run ended (the pen after its last word), while
  // only tags that leave the pen alone followed it: the next run goes on
  // from there.
  Long m_runEndX = 0;
  bool m_runEnded = false;
  // A list item's marker stands on the pen's line: the item's text goes on
  // after it.
  bool m_afterMarker = false;
  // The pen stands at the top of a block's content, below any gap before
  // it (a cell's top, a quote's first line, the gap below a quote) and
  // nothing has moved it since: a paragraph there adds no gap of its own.
  bool m_atBlockTop = false;
  // Per element, for this pass: the width a cell needs for what it holds
  // and the width a table needs; -1 while not measured.
  std::vector<Long> m_cellNeed;
  std::vector<Long> m_tableNeed;
  // The fonts in force where the open listings (XMP, LISTING, PLAINTEXT)
  // began, innermost last: each one's end returns to its font.
  std::vector<gdi::SurfaceFont> m_listingFonts;
  // The open CAPTIONs, innermost last.
  std::vector<CaptionState> m_captions;
  // A caption's end has put the pen below it: its table starts there.
  bool m_tableAfterCaption = false;
};

}  // namespace kvctl2::html
