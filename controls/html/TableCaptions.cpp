// A table's CAPTION stands above the table: the parser moves it in front
// of its TABLE tag, so that the render pass lays it out before the table
// (as wide as the table) instead of over the table's first row.
#include <algorithm>
#include <vector>

#include "html/HtmlDocument.h"

namespace kvctl2::html {

namespace {

namespace et = htmlElementType;

// Tags that end a caption without a closing tag: the table's rows, cells,
// row groups, a table of its own, the table's end and the body's.
bool EndsCaption(int32_t type) {
  switch (type) {
    case et::Body + 1:
    case et::Table:
    case et::Table + 1:
    case et::Tr:
    case et::Td:
    case et::THead:
    case et::TBody:
    case et::TFoot:
    case et::Caption:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool PlaceCaptionsAboveTables(std::vector<HTMLElement>& elements) {
  if (std::none_of(elements.begin(), elements.end(), [](const HTMLElement& e) {
        return e.IsTag && (e.ElementType == et::Caption || e.ElementType == et::Caption + 1);
      }))
    return false;
  // The elements as a linked list in their new order, so that a caption
  // moves in front of its table without moving what lies between.
  constexpr size_t kEnd = static_cast<size_t>(-1);
  std::vector<size_t> next(elements.size(), kEnd);
  size_t head = kEnd, tail = kEnd;
  auto append = [&](size_t node) {
    (tail == kEnd ? head : next[tail]) = node;
    tail = node;
  };
  // The open tables: the node before the TABLE tag, the tag, and whether
  // a caption moved in front of it or a cell of it is open.
  struct Open {
    size_t Before;
    size_t Table;
    bool Captioned;
    bool InCell;
  };
  std::vector<Open> tables;
  bool moved = false;
  // The closing tags added on the way stand at the array's end, already linked.
  const size_t count = elements.size();
  for (size_t i = 0; i < count;) {
    const int32_t type = elements[i].IsTag ? elements[i].ElementType : et::TextRun;
    // The table's first caption outside its cells, wherever it stands in
    // the table (as browsers place it); any other caption, and a closing
    // caption tag left over, only ends lines, as a block does.
    if (type == et::Caption && !tables.empty() && !tables.back().Captioned && !tables.back().InCell) {
      size_t end = i + 1;
      while (end < count && !(elements[end].IsTag &&
                              (EndsCaption(elements[end].ElementType) || elements[end].ElementType == et::Caption + 1)))
        ++end;
      const bool closed = end < count && elements[end].ElementType == et::Caption + 1;
      size_t last = closed ? end : end - 1;
      for (size_t k = i; k < last; ++k) next[k] = k + 1;
      if (!closed) {
        // A caption that a row or the table's end ends gets its closing tag.
        HTMLElement closer;
        closer.IsTag = true;
        closer.Raw = "</CAPTION>";
        closer.ElementType = et::Caption + 1;
        elements.push_back(std::move(closer));
        next.push_back(kEnd);
        next[last] = elements.size() - 1;
        last = elements.size() - 1;
      }
      Open& table = tables.back();
      next[last] = table.Table;
      (table.Before == kEnd ? head : next[table.Before]) = i;
      table.Captioned = true;
      moved = true;
      i = closed ? end + 1 : end;
      continue;
    }
    if (type == et::Caption || type == et::Caption + 1) elements[i].ElementType += et::Block - et::Caption;
    if (type == et::Table) {
      tables.push_back({tail, i, false, false});
    } else if (type == et::Table + 1) {
      if (!tables.empty()) tables.pop_back();
    } else if (!tables.empty() && (type == et::Td || type == et::Td + 1 || type == et::Tr || type == et::Tr + 1)) {
      tables.back().InCell = type == et::Td;
    }
    append(i);
    ++i;
  }
  std::vector<HTMLElement> out;
  out.reserve(elements.size());
  for (size_t node = head; node != kEnd; node = next[node]) {
    out.push_back(std::move(elements[node]));
    out.back().Index = static_cast<int32_t>(out.size() - 1);
  }
  elements = std::move(out);
  return moved;
}

}  // namespace kvctl2::html
