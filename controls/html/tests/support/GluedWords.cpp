// The glued-words part of the page check: two texts that stand side by
// side on one line without a gap, where the document never writes their
// joined text. The document's written words are its text with the tags
// taken out (a tag between two texts is no gap: "bold<B>er</B>" is the
// word "bolder", but a block's tag is: "<DT>Returns</DT><DD>If" writes
// two words) and split at blanks, TAB, CR, LF and "&nbsp;".
#include <cctype>
#include <map>
#include <set>
#include <string>

#include "PageCheck.h"
#include "html/HtmlSource.h"
#include "html/PageDisplayList.h"

namespace kvctl2::testing {

namespace {

using Item = html::PageDisplayList::Item;
using Kind = html::PageDisplayList::Kind;

// Where one rounded text position meets the next, the two may share a pixel
// or leave one free; a blank between words is wider than that.
constexpr int64_t kTouching = 1;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool StartsTag(std::string_view source, size_t at) {
  if (at + 1 >= source.size()) return false;
  const char c = source[at + 1];
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '/' || c == '!' || c == '?';
}

// Whether the tag (its text from "<" on) is one that a browser lays out
// as a block or line break: the words on its two sides are apart.
bool SeparatesWords(std::string_view tag) {
  static const std::set<std::string, std::less<>> kBlocks{
      "ADDRESS",   "ARTICLE", "ASIDE",      "BLOCKQUOTE", "BR",     "CAPTION", "CENTER", "DD",  "DETAILS", "DIV",
      "DL",        "DT",      "FIGCAPTION", "FIGURE",     "FOOTER", "FRAME",   "H1",     "H2",  "H3",      "H4",
      "H5",        "H6",      "HEADER",     "HR",         "LI",     "LISTING", "MAIN",   "NAV", "OL",      "P",
      "PLAINTEXT", "PRE",     "SECTION",    "SUMMARY",    "TABLE",  "TD",      "TH",     "TR",  "UL",      "XMP"};
  size_t from = tag.size() > 1 && tag[1] == '/' ? 2 : 1;
  std::string name;
  for (size_t i = from; i < tag.size() && std::isalnum(static_cast<unsigned char>(tag[i])); ++i)
    name += static_cast<char>(std::toupper(static_cast<unsigned char>(tag[i])));
  return kBlocks.count(name) > 0;
}

// The document's written words, decoded, each on a line of its own.
std::string WrittenWords(std::string_view source) {
  std::string text;
  text.reserve(source.size());
  for (size_t i = 0; i < source.size();) {
    if (source[i] == '<' && StartsTag(source, i)) {
      const bool comment = source.substr(i, 4) == "<!--";
      const size_t end = comment ? source.find("-->", i) : source.find('>', i);
      if (end == std::string_view::npos) break;
      if (!comment && SeparatesWords(source.substr(i, end - i))) text += '\n';
      i = end + (comment ? 3 : 1);
    } else if (source.substr(i, 6) == "&nbsp;") {
      text += '\n';
      i += 6;
    } else {
      text += IsSpace(source[i]) ? '\n' : source[i];
      ++i;
    }
  }
  std::string words = "\n";
  size_t from = 0;
  while (from <= text.size()) {
    size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    if (end > from) words += html::DecodeText(text.substr(from, end - from)) + "\n";
    from = end + 1;
  }
  return words;
}

// The part of a drawn text next to its neighbour: the last or first piece
// between blanks; empty when the text ends (starts) with a blank.
std::string_view Edge(std::string_view text, bool last) {
  const size_t blank = last ? text.rfind(' ') : text.find(' ');
  if (blank == std::string_view::npos) return text;
  return last ? text.substr(blank + 1) : text.substr(0, blank);
}

}  // namespace

std::vector<std::string> GluedWords(const html::PageDisplayList& list, std::string_view source) {
  std::vector<std::string> faults;
  const std::vector<Item> items = list.Items();
  std::multimap<int64_t, const Item*> byLeft;
  for (const Item& item : items) {
    if (item.What == Kind::Text && item.Text.find_first_not_of(' ') != std::string_view::npos)
      byLeft.emplace(item.Box.Left, &item);
  }
  const std::string written = WrittenWords(source);
  for (const auto& [left, a] : byLeft) {
    const std::string_view before = Edge(a->Text, true);
    if (before.empty()) continue;
    for (auto it = byLeft.lower_bound(a->Box.Right - kTouching);
         it != byLeft.end() && it->first <= a->Box.Right + kTouching; ++it) {
      const Item* b = it->second;
      const bool sameLine = b->Box.Top < a->Box.Bottom && a->Box.Top < b->Box.Bottom;
      const std::string_view after = Edge(b->Text, false);
      if (b == a || !sameLine || after.empty()) continue;
      const std::string joined = std::string(before) + std::string(after);
      if (written.find(joined) == std::string::npos)
        faults.push_back("glued words: '" + std::string(a->Text) + "' and '" + std::string(b->Text) + "' at " +
                         std::to_string(b->Box.Left) + "," + std::to_string(b->Box.Top));
    }
  }
  return faults;
}

}  // namespace kvctl2::testing
