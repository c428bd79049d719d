#include "PageCheck.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

#include "gdi/SysColors.h"
#include "html/HtmlSource.h"
#include "html/KVXHTML.h"
#include "html/PageDisplayList.h"

namespace kvctl2::testing {

namespace {

namespace et = htmlElementType;
using Item = html::PageDisplayList::Item;
using Kind = html::PageDisplayList::Kind;

// Neighbouring words on a line may share the pixel where one rounded
// position meets the next.
constexpr int64_t kSharedPixels = 1;

std::string Where(const Item& item) {
  std::ostringstream out;
  out << "'" << item.Text << "' at " << item.Box.Left << "," << item.Box.Top;
  return out.str();
}

bool Overlap(const html::PageBox& a, const html::PageBox& b) {
  const int64_t across = std::min(a.Right, b.Right) - std::max(a.Left, b.Left);
  const int64_t down = std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top);
  return across > kSharedPixels && down > 0;
}

// A text without the blanks at its ends.
std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The upper-case name of the tag whose text starts at `lt` ("/" first for
// a closing tag).
std::string TagNameAt(std::string_view source, size_t lt, size_t end) {
  std::string name;
  for (size_t i = lt + 1;
       i < end && (std::isalnum(static_cast<unsigned char>(source[i])) || (i == lt + 1 && source[i] == '/')); ++i)
    name += static_cast<char>(std::toupper(static_cast<unsigned char>(source[i])));
  return name;
}

// The value of an attribute of a tag's text (quoted or not); empty when
// the tag has none.
std::string AttributeOf(std::string_view tag, std::string_view attribute) {
  std::string upper(tag);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const size_t at = upper.find(" " + std::string(attribute) + "=");
  if (at == std::string::npos) return {};
  size_t from = at + attribute.size() + 2;
  const char quote = from < tag.size() && (tag[from] == '"' || tag[from] == '\'') ? tag[from] : ' ';
  if (quote != ' ') ++from;
  const size_t end =
      std::min(tag.find_first_of(quote == ' ' ? std::string(" />") : std::string(1, quote), from), tag.size());
  return std::string(tag.substr(from, end - from));
}

}  // namespace

// The text of the whole source (not of the elements the parser kept)
// after BODY, outside SCRIPT, STYLE and comments, each reference decoded,
// a non-breaking blank as a blank; the text of XMP, LISTING and PLAINTEXT
// as written, split at blanks, tabs and line breaks; on a page of frames
// without NOFRAMES, "FRAME:" and the NAME (else SRC) of each FRAME. Tags
// are read by name alone: a page whose tags the parser misreads or cuts
// short shows as missing words.
std::vector<std::string> DocumentWords(const KVXHTML& view) {
  const std::string& source = view.Text();
  std::vector<std::string> words;
  auto addWords = [&words](std::string_view run) {
    std::istringstream split(html::DecodeText(run));
    for (std::string word; std::getline(split, word, ' ');) {
      for (size_t at = word.find(html::kNoBreakBlank); at != std::string::npos; at = word.find(html::kNoBreakBlank, at))
        word.replace(at, html::kNoBreakBlank.size(), " ");
      word = std::string(Trimmed(word));
      if (word.empty()) continue;
      // Text of scripts written without blanks shows in the pieces that
      // a line may break between.
      std::vector<std::string> pieces{word};
      std::vector<uint8_t> joined;
      html::SplitWideWords(pieces, joined);
      words.insert(words.end(), pieces.begin(), pieces.end());
    }
  };
  auto addWrittenWords = [&words](std::string_view text) {
    for (size_t from = 0; from < text.size();) {
      const size_t start = text.find_first_not_of(" \t\r\n", from);
      if (start == std::string_view::npos) break;
      const size_t end = std::min(text.find_first_of(" \t\r\n", start), text.size());
      words.emplace_back(text.substr(start, end - start));
      from = end;
    }
  };
  auto findAnyCase = [&source](std::string_view find, size_t from) {
    const auto it =
        std::search(source.begin() + static_cast<std::ptrdiff_t>(from), source.end(), find.begin(), find.end(),
                    [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
    return it == source.end() ? std::string::npos : static_cast<size_t>(it - source.begin());
  };
  const bool frames =
      findAnyCase("<FRAMESET", 0) != std::string::npos && findAnyCase("<NOFRAMES", 0) == std::string::npos;
  bool body = false, hidden = false;
  size_t pos = 0;
  while (pos < source.size()) {
    // A "<" that starts a tag: before a letter, "/", "!" or "?".
    size_t lt = source.find('<', pos);
    while (lt != std::string::npos && lt + 1 < source.size() &&
           !std::isalpha(static_cast<unsigned char>(source[lt + 1])) &&
           std::string_view("/!?").find(source[lt + 1]) == std::string_view::npos)
      lt = source.find('<', lt + 1);
    if (body && !hidden) addWords(std::string_view(source).substr(pos, lt == std::string::npos ? lt : lt - pos));
    if (lt == std::string::npos) break;
    const bool comment = source.compare(lt, 4, "<!--") == 0;
    const size_t end = comment ? source.find("-->", lt) : source.find('>', lt);
    if (end == std::string::npos) break;
    const std::string name = TagNameAt(source, lt, end);
    body = body || name == "BODY" || name == "NOFRAMES";
    if (name == "SCRIPT" || name == "STYLE") hidden = true;
    if (name == "/SCRIPT" || name == "/STYLE") hidden = false;
    pos = end + (comment ? 3 : 1);
    if (body && frames && name == "FRAME") {
      const std::string frameName = AttributeOf(std::string_view(source).substr(lt, end - lt), "NAME");
      const std::string frameSource = AttributeOf(std::string_view(source).substr(lt, end - lt), "SRC");
      if (!frameName.empty() || !frameSource.empty())
        addWords("FRAME: " + (frameName.empty() ? frameSource : frameName));
    }
    if (body && (name == "XMP" || name == "LISTING" || name == "PLAINTEXT")) {
      // Up to the end tag; PLAINTEXT up to the closing BODY.
      size_t close = findAnyCase(name == "PLAINTEXT" ? "</BODY" : "</" + name, pos);
      if (close == std::string::npos) close = source.size();
      addWrittenWords(std::string_view(source).substr(pos, close - pos));
      pos = close;
    }
  }
  return words;
}

std::vector<std::string> PageFaults(const KVXHTML& view) {
  const html::PageDisplayList* list = view.Page().DisplayList();
  const std::vector<std::string> words = DocumentWords(view);
  if (!list) return words.empty() ? std::vector<std::string>{} : std::vector<std::string>{"no page drawn"};
  std::vector<std::string> faults = PageFaults(*list, words);
  for (std::string& glued : GluedWords(*list, view.Text())) faults.push_back(std::move(glued));
  return faults;
}

std::vector<std::string> PageFaults(const html::PageDisplayList& list, const std::vector<std::string>& words) {
  std::vector<std::string> faults;
  const std::vector<Item> items = list.Items();
  std::vector<const Item*> texts, pictures, fills;
  for (const Item& item : items) {
    if (item.What == Kind::Text && item.Text.find_first_not_of(' ') != std::string_view::npos) texts.push_back(&item);
    if (item.What == Kind::Picture) pictures.push_back(&item);
    if (item.What == Kind::Fill) fills.push_back(&item);
  }

  for (const Item* t : texts) {
    if (t->Box.Left < t->ClipLeft || t->Box.Right > t->ClipRight) faults.push_back("cut by its clip: " + Where(*t));
  }

  // Text over text: sorted by top, each against those that start above its bottom.
  std::vector<const Item*> byTop = texts;
  std::sort(byTop.begin(), byTop.end(), [](const Item* a, const Item* b) { return a->Box.Top < b->Box.Top; });
  for (size_t i = 0; i < byTop.size(); ++i) {
    for (size_t j = i + 1; j < byTop.size() && byTop[j]->Box.Top < byTop[i]->Box.Bottom; ++j) {
      if (Overlap(byTop[i]->Box, byTop[j]->Box))
        faults.push_back("text over text: " + Where(*byTop[i]) + " and " + Where(*byTop[j]));
    }
  }
  for (const Item* t : texts) {
    for (const Item* p : pictures) {
      if (Overlap(t->Box, p->Box)) faults.push_back("text over a picture: " + Where(*t));
    }
  }

  // The colour under a text: the last fill that holds its middle, else the
  // page's colour (unless a gradient or picture lies under the page).
  const html::PageBackground& page = list.Background;
  const bool plainPage = !page.Gradient && !page.Picture && !page.Tiles;
  for (const Item* t : texts) {
    const int64_t x = (t->Box.Left + t->Box.Right) / 2, y = (t->Box.Top + t->Box.Bottom) / 2;
    const Item* under = nullptr;
    for (const Item* f : fills) {
      if (f->Box.Left <= x && x < f->Box.Right && f->Box.Top <= y && y < f->Box.Bottom) under = f;
    }
    if (!under && !plainPage) continue;
    const uint32_t ground = under ? under->Color : page.Color;
    if (gdi::OleTranslateColor(ground) == gdi::OleTranslateColor(t->Color))
      faults.push_back("text in the colour under it: " + Where(*t));
  }

  // Every word of the document is held by a text of the page.
  std::map<std::string, int> missing;
  for (const std::string& word : words) ++missing[word];
  for (const Item* t : texts) {
    // Blanks a word holds its place with (text as written) are no part of it.
    const auto found = missing.find(std::string(Trimmed(t->Text)));
    if (found != missing.end() && --found->second == 0) missing.erase(found);
  }
  for (const auto& [word, count] : missing)
    faults.push_back("word not shown: '" + word + "'" + (count > 1 ? " x" + std::to_string(count) : ""));
  int missed = 0;
  for (const auto& entry : missing) missed += entry.second;
  if (!words.empty() && missed == static_cast<int>(words.size()))
    faults.push_back("none of the page's " + std::to_string(words.size()) + " words is shown");
  return faults;
}

}  // namespace kvctl2::testing
