// Sharing a table's width among its columns: the cells are placed in
// columns as HTML places them (a cell that spans rows keeps its columns
// free in the rows below it); the widest row gives the column count; the
// first row without cells spanning columns (the model row) gives each
// column a share, a pixel width or an automatic width; the columns then
// fill the table, and every cell gets the width of the columns it spans.
//
// A column is never narrower than what its cells hold: their widest word,
// picture or nested table. Columns of a share or an automatic width give
// way first; a table whose columns need more than its width grows, and
// the page with it, so nothing in a cell is cut or runs into the next.
//
// Every division is guarded: a table without columns, columns whose
// widths are all 0, and a column that comes out at exactly 1.0 without
// an automatic column to share with are sized as far as they can be, and
// the page goes on. Columns beyond kMaxColumns are ignored (width 0).
#include <algorithm>
#include <cmath>
#include <functional>

#include "html/HtmlSource.h"
#include "html/PagePass.h"
#include "runtime/Strings.h"

namespace kvctl2::html {

namespace {

namespace et = htmlElementType;

constexpr Long kMaxColumns = 1024;

// The columns a cell takes: a span of 0 or less takes one, as browsers do.
Long SpanOf(const HTMLElement& cell) { return std::max<Long>(1, cell.ColSpan); }

// THEAD, TBODY, TFOOT or their closing tags: a row group ends there.
bool IsRowGroupTag(const HTMLElement& e) {
  return e.IsTag && e.ElementType >= et::THead && e.ElementType <= et::TFoot + 1;
}

}  // namespace

CellGrid PlaceCells(const std::vector<HTMLElement>& elements, const TableRows& rows) {
  const size_t count = rows.size();
  // The last row of each row's group, worked out for the first cell that
  // spans rows.
  std::vector<size_t> groupEnd;
  auto lastOfGroup = [&](size_t r) {
    if (groupEnd.empty()) {
      groupEnd.resize(count);
      for (size_t g = count; g-- > 0;)
        groupEnd[g] = g + 1 < count && rows[g + 1].Group == rows[g].Group ? groupEnd[g + 1] : g;
    }
    return groupEnd[r];
  };
  // Per column: the cell of a row above that still takes it, and up to
  // which row (none: Row -1).
  struct Taken {
    size_t Until = 0;
    int Row = -1;
    int Cell = -1;
  };
  std::vector<Taken> taken;
  CellGrid grid;
  grid.First.resize(count);
  size_t places = 0;
  for (size_t r = 0; r < count; ++r) {
    grid.First[r] = places;
    places += rows[r].Cells.size();
  }
  grid.Places.resize(places);
  for (size_t r = 0; r < count; ++r) {
    Long column = 0;
    for (size_t k = 0; k < rows[r].Cells.size(); ++k) {
      CellPlace& place = grid.Places[grid.Of(r, k)];
      while (column < static_cast<Long>(taken.size()) && taken[static_cast<size_t>(column)].Row >= 0 &&
             taken[static_cast<size_t>(column)].Until >= r) {
        place.AboveRow = taken[static_cast<size_t>(column)].Row;
        place.AboveCell = taken[static_cast<size_t>(column)].Cell;
        ++column;
      }
      place.Column = column;
      const HTMLElement& cell = elements[static_cast<size_t>(rows[r].Cells[k])];
      // A cell past the columns that are sized stays in its row.
      const Long end = std::min(column + SpanOf(cell), kMaxColumns);
      size_t last = r;
      if (column < end && cell.RowSpan == 0) last = lastOfGroup(r);
      if (column < end && cell.RowSpan > 1) last = std::min(lastOfGroup(r), r + static_cast<size_t>(cell.RowSpan) - 1);
      place.LastRow = last;
      if (last > r) {
        grid.Spanning = true;
        if (static_cast<Long>(taken.size()) < end) taken.resize(static_cast<size_t>(end));
        for (Long c = column; c < end; ++c)
          taken[static_cast<size_t>(c)] = {last, static_cast<int>(r), static_cast<int>(k)};
      }
      column += SpanOf(cell);
    }
  }
  return grid;
}

std::vector<Long> PagePass::ColumnNeeds(const TableRows& rows, const CellGrid& grid, Long columnCount) {
  std::vector<Long> needs(static_cast<size_t>(columnCount), 0);
  auto need = [&](int cell) {
    return static_cast<size_t>(cell) < m_cellNeed.size() ? m_cellNeed[static_cast<size_t>(cell)] : Long{0};
  };
  struct Spanning {
    Long First, Span, Need;
  };
  std::vector<Spanning> spanning;
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t k = 0; k < rows[r].Cells.size(); ++k) {
      const int cell = rows[r].Cells[k];
      const Long column = grid.At(r, k).Column;
      if (column >= columnCount) break;
      const Long span = std::min(SpanOf(E(cell)), columnCount - column);
      if (span == 1)
        needs[static_cast<size_t>(column)] = std::max(needs[static_cast<size_t>(column)], need(cell));
      else
        spanning.push_back({column, span, need(cell)});
    }
  }
  // A spanning cell widens the last of its columns by what they lack.
  for (const Spanning& s : spanning) {
    Long sum = 0;
    for (Long c = s.First; c < s.First + s.Span; ++c) sum += needs[static_cast<size_t>(c)];
    if (sum < s.Need) needs[static_cast<size_t>(s.First + s.Span - 1)] += s.Need - sum;
  }
  return needs;
}

Long PagePass::SizeColumns(int table, const TableRows& rows, Long pixelWidth, bool assign) {
  const CellGrid grid = PlaceCells(m_doc.Elements, rows);
  auto isCell = [&](int c) { return E(c).ElementType == et::Td; };
  int modelRow = -1;
  for (size_t r = 0; r < rows.size() && modelRow < 0; ++r) {
    const std::vector<int>& row = rows[r].Cells;
    if (std::none_of(row.begin(), row.end(), [&](int c) { return E(c).ColSpan > 1; })) modelRow = static_cast<int>(r);
  }
  Long columnCount = 0;
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t k = 0; k < rows[r].Cells.size(); ++k) {
      const int c = rows[r].Cells[k];
      if (isCell(c)) columnCount = std::max(columnCount, grid.At(r, k).Column + SpanOf(E(c)));
    }
  }
  columnCount = std::clamp<Long>(columnCount, 0, kMaxColumns);
  if (columnCount == 0) return pixelWidth;
  const Long gaps = (columnCount + 1) * E(table).CellSpacing;
  Long available = pixelWidth - gaps;

  std::vector<float> widths(static_cast<size_t>(columnCount), 0.0f);
  // Columns of a pixel width keep it; the others may give way.
  std::vector<bool> fixed(static_cast<size_t>(columnCount), false);
  auto width = [&](Long column) { return column < columnCount ? widths[static_cast<size_t>(column)] : 0.0f; };
  if (modelRow >= 0) {
    int automatic = 0;
    double pixels = 0;
    // A column's width as the cell in it asks: a share, automatic or pixels.
    auto take = [&](float w, Long column) {
      float value;
      if (w < 1.0f) {
        value = static_cast<float>(w * static_cast<double>(available));
      } else if (w == 1.0f) {
        value = 1.0f;
        ++automatic;
      } else {
        value = w;
      }
      if (w != 1.0f) pixels += value;
      if (column < columnCount) {
        widths[static_cast<size_t>(column)] = value;
        fixed[static_cast<size_t>(column)] = w > 1.0f;
      }
    };
    const size_t model = static_cast<size_t>(modelRow);
    for (size_t k = 0; k < rows[model].Cells.size(); ++k) take(E(rows[model].Cells[k]).Width, grid.At(model, k).Column);
    // The columns that cells of the rows above take in the model row, as
    // those cells ask (automatic where they span columns).
    for (size_t r = 0; r < model; ++r) {
      for (size_t k = 0; k < rows[r].Cells.size(); ++k) {
        const CellPlace& place = grid.At(r, k);
        if (place.LastRow < model) continue;
        const HTMLElement& cell = E(rows[r].Cells[k]);
        const Long span = SpanOf(cell);
        for (Long c = place.Column; c < place.Column + span && c < columnCount; ++c)
          take(span > 1 ? 1.0f : cell.Width, c);
      }
    }
    if (automatic > 0) {
      const Long share = RoundLong(static_cast<double>(available) - pixels) / automatic;
      for (float& w : widths) {
        if (w == 1.0f) w = static_cast<float>(share);
      }
    }
  } else {
    for (float& w : widths) w = static_cast<float>(static_cast<double>(available) / static_cast<double>(columnCount));
  }

  double total = 0;
  for (float w : widths) total += w;
  if (total > 1.0 && E(table).Width > 1.0f && total > static_cast<double>(pixelWidth)) {
    pixelWidth = RoundLong(total);
    available = pixelWidth - gaps;
  } else if (total < static_cast<double>(pixelWidth) && total != 0) {
    const double scale = static_cast<double>(available) / total;
    for (float& w : widths) w = static_cast<float>(w * scale);
  }

  // No column narrower than its cells' content; when that leaves the
  // columns wider than the table, the columns with room to spare give it
  // up in proportion, and what is still missing widens the table.
  const std::vector<Long> needs = ColumnNeeds(rows, grid, columnCount);
  double sum = 0, spare = 0;
  for (size_t c = 0; c < widths.size(); ++c) {
    widths[c] = std::max(widths[c], static_cast<float>(needs[c]));
    sum += widths[c];
    if (!fixed[c]) spare += widths[c] - static_cast<double>(needs[c]);
  }
  const double excess = sum - static_cast<double>(available);
  if (excess > 0 && spare > 0) {
    const double part = std::min(1.0, excess / spare);
    sum = 0;
    for (size_t c = 0; c < widths.size(); ++c) {
      if (!fixed[c]) widths[c] -= static_cast<float>((widths[c] - static_cast<double>(needs[c])) * part);
      // A column never comes out narrower than its content by rounding.
      widths[c] = std::max(std::floor(widths[c]), static_cast<float>(needs[c]));
      sum += widths[c];
    }
  }
  // The cells get whole pixels: so does the table.
  Long rounded = 0;
  for (const float w : widths) rounded += RoundLong(w);
  pixelWidth = std::max(pixelWidth, rounded + gaps);

  if (assign) {
    const Long gap = E(table).CellSpacing;
    // Each cell's left edge from the table's: right of the cell before it
    // in its row, or of the cell above whose span takes the place before it.
    std::vector<Long> lefts(grid.Spanning ? grid.Places.size() : 0);
    for (size_t r = 0; r < rows.size(); ++r) {
      Long x = Long{E(table).Border} + gap;
      for (size_t k = 0; k < rows[r].Cells.size(); ++k) {
        HTMLElement& cell = E(rows[r].Cells[k]);
        const CellPlace& place = grid.At(r, k);
        cell.CellLeft = -1;
        if (place.AboveRow >= 0) {
          const size_t row = static_cast<size_t>(place.AboveRow), at = static_cast<size_t>(place.AboveCell);
          x = std::max(x, lefts[grid.Of(row, at)] + E(rows[row].Cells[at]).PixelWidth + gap);
          cell.CellLeft = Store(x);
        }
        if (grid.Spanning) lefts[grid.Of(r, k)] = x;
        Long pixels = 0;
        // Columns past the table would add nothing; a spanning cell covers
        // the spacing between its columns too.
        Long column = place.Column;
        for (Long span = 0; span < SpanOf(cell) && column < columnCount; ++span) {
          if (span > 0) pixels += gap;
          pixels = RoundLong(static_cast<double>(pixels) + width(column++));
        }
        cell.PixelWidth = Store(pixels);
        cell.LastRow = place.LastRow > r ? rows[place.LastRow].Tr : -1;
        x += pixels + gap;
      }
    }
  }
  return pixelWidth;
}

void PagePass::SizeTableColumns(int table) {
  MeasureTableNeeds(table);
  const auto& elements = m_doc.Elements;
  TableRows rows;
  int group = 0;
  for (int r = GetFirstChildElement(elements, table); r >= 0; r = GetNextSiblingElement(elements, r)) {
    if (IsRowGroupTag(E(r))) ++group;
    if (E(r).ElementType != et::Tr) continue;
    rows.push_back({r, group, {}});
    for (int c = GetFirstChildElement(elements, r); c >= 0; c = GetNextSiblingElement(elements, c)) {
      if (E(c).ElementType == et::Td) rows.back().Cells.push_back(c);
    }
  }
  E(table).PixelWidth = Store(SizeColumns(table, rows, E(table).PixelWidth, true));
}

void PagePass::MeasureTableNeeds(int table) {
  if (m_cellNeed.size() != static_cast<size_t>(Count())) {
    m_cellNeed.assign(static_cast<size_t>(Count()), -1);
    m_tableNeed.assign(static_cast<size_t>(Count()), -1);
  }
  if (m_tableNeed[static_cast<size_t>(table)] >= 0) return;

  // The walk measures in the fonts the pass will draw in, and leaves the
  // pass's font and state as it found them.
  const gdi::SurfaceFont font = m_page.Font();
  const uint32_t color = m_page.ForeColor();
  const int32_t colorLink = m_page.ColorLink();
  const Long lineStep = m_lineStep, indentStep = m_indentStep;
  const float fontSize = m_fontSize;
  const bool linkPending = m_linkPending;
  struct Restore {
    std::function<void()> Do;
    ~Restore() { Do(); }
  } restore{[&] {
    m_page.SetFont(font);
    m_page.SetForeColor(color, colorLink);
    m_lineStep = lineStep;
    m_indentStep = indentStep;
    m_fontSize = fontSize;
    m_linkPending = linkPending;
  }};

  // One open table of the walk: its rows as they come, its current cell,
  // and the indents of the lists and quotes open in that cell.
  struct List {
    Long Step = 0;
    bool Numbered = false;
    bool Quote = false;
    int Counter = 0;
  };
  struct Open {
    int Table = 0;
    TableRows Rows;
    int Group = 0;
    int Cell = -1;
    std::vector<List> Lists;
    Long Marker = 0;
  };
  std::vector<Open> open;
  open.push_back({table, {}, 0, -1, {}, 0});
  // The fonts where the open listings began.
  std::vector<gdi::SurfaceFont> listingFonts;
  auto indent = [](const Open& o) {
    Long sum = o.Marker;
    for (const List& l : o.Lists) sum += l.Step;
    return sum;
  };
  // The current cell needs `extent` pixels right of its left margin.
  auto needs = [&](Long extent) {
    Open& o = open.back();
    if (o.Cell < 0) return;
    Long& need = m_cellNeed[static_cast<size_t>(o.Cell)];
    const HTMLElement& t = E(o.Table);
    // Left: frame and padding; right: the frame twice (a cell's right edge
    // stands one frame inside its width) and the padding.
    need = std::max(need, extent + 3 * Long{t.Border} + 2 * Long{t.CellPadding});
  };
  auto close = [&] {
    Open done = std::move(open.back());
    open.pop_back();
    const HTMLElement& t = E(done.Table);
    const Long pixels = t.Width > 1.0f ? RoundLong(t.Width) : 0;
    const Long width = SizeColumns(done.Table, done.Rows, pixels, false);
    m_tableNeed[static_cast<size_t>(done.Table)] = width;
    // A nested table stands its own padding right of the cell's margin,
    // its right frame one pixel beyond its width.
    if (!open.empty()) needs(indent(open.back()) + t.CellPadding + width + 2);
  };

  bool hidden = false;
  for (int i = table + 1; i < Count() && !open.empty(); ++i) {
    const HTMLElement& e = E(i);
    Open& o = open.back();
    if (!e.IsTag) {
      if (hidden || o.Cell < 0) continue;
      const Long gap = CellTextGap(E(o.Table));
      for (const std::string& word : e.Words) {
        if (word.find_first_not_of(' ') == std::string::npos) continue;
        const std::string shown =
            word.find(kNoBreakBlank) == std::string::npos ? word : rt::Replace(word, kNoBreakBlank, " ");
        needs(gap + indent(o) + RoundLong(m_page.TextWidth(shown)) + gap);
      }
      continue;
    }
    const int32_t type = e.ElementType;
    if (IsInlineTag(type)) {
      ApplyInlineTag(i);
      continue;
    }
    switch (type) {
      case et::Table:
        open.push_back({i, {}, 0, -1, {}, 0});
        break;
      case et::Table + 1:
        close();
        break;
      case et::THead:
      case et::THead + 1:
      case et::TBody:
      case et::TBody + 1:
      case et::TFoot:
      case et::TFoot + 1:
        ++o.Group;
        break;
      case et::Tr:
        o.Rows.push_back({i, o.Group, {}});
        break;
      case et::Td:
        if (o.Rows.empty()) o.Rows.push_back({-1, o.Group, {}});
        o.Rows.back().Cells.push_back(i);
        o.Cell = i;
        o.Lists.clear();
        o.Marker = 0;
        m_cellNeed[static_cast<size_t>(i)] = 0;
        break;
      case et::Ul:
      case et::Ol:
      case et::BlockQuote:
        o.Lists.push_back({IndentStepOfFont(), type == et::Ol, type == et::BlockQuote, 0});
        o.Marker = 0;
        break;
      case et::Ul + 1:
      case et::Ol + 1:
      case et::BlockQuote + 1:
        if (!o.Lists.empty()) o.Lists.pop_back();
        o.Marker = 0;
        break;
      case et::Li: {
        o.Marker = 0;
        auto list = std::find_if(o.Lists.rbegin(), o.Lists.rend(), [](const List& l) { return !l.Quote; });
        const bool numbered = list != o.Lists.rend() && list->Numbered;
        const std::string number = numbered ? std::to_string(++list->Counter) + ". " : std::string();
        o.Marker = RoundLong(numbered ? std::max(m_page.TextWidth("W. "), m_page.TextWidth(number))
                                      : m_page.TextWidth(rt::Chr(149) + "  "));
        break;
      }
      case et::Img: {
        LoadPicture(i);
        const HTMLElement& img = E(i);
        needs(indent(o) + 2 * Long{img.HSpace} + 2 * Long{img.Border} + img.ImageWidth);
        break;
      }
      case et::Heading:
        m_page.SetFontSize(e.FontSize);
        m_page.SetFontBold(true);
        break;
      case et::Heading + 1:
        m_page.SetFontSize(m_fontSize);
        m_page.SetFontBold(false);
        break;
      case et::Listing:
        listingFonts.push_back(m_page.Font());
        m_page.SetFontName(kListingFont);
        break;
      case et::Listing + 1:
        if (listingFonts.empty()) break;
        m_page.SetFont(listingFonts.back());
        listingFonts.pop_back();
        break;
      case et::Script:
      case et::Style:
        hidden = true;
        break;
      case et::Form + 1:
      case et::Script + 1:
      case et::Style + 1:
        hidden = false;
        break;
      default:
        break;
    }
  }
  // Tables the document leaves open end with it.
  while (!open.empty()) close();
}

}  // namespace kvctl2::html
