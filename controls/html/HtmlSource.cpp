#include "html/HtmlSource.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "gdi/LineBreaks.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

namespace kvctl2::html {

namespace {

constexpr std::string_view kCrLf = "\r\n";
// What the tokenizer takes of a page, to bound the memory a page can
// take: far beyond any real page. Where it stops, a last paragraph says
// that the rest is not shown.
constexpr size_t kMaxSourceBytes = size_t{4} << 20;
constexpr std::string_view kCutNotice = "The rest of this page is not shown (it is longer than 4 MB).";
// A character reference's number from here on names no character.
constexpr int64_t kNoCharacter = 0x110000;

bool Contains(std::string_view text, std::string_view find) { return text.find(find) != std::string_view::npos; }

// White space: a blank, TAB, CR or LF. It separates words, and a tag's
// name from its attributes and the attributes from each other (any writer
// may break a tag's line there).
constexpr std::string_view kWhiteSpace = " \t\r\n";
bool IsWhiteSpace(char c) { return kWhiteSpace.find(c) != std::string_view::npos; }
std::string_view TrimWhiteSpace(std::string_view text) {
  const size_t first = text.find_first_not_of(kWhiteSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

// Upper case as the runtime's UCase, quick for the usual ASCII names.
std::string Upper(std::string_view text) {
  if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
    return rt::UCase(text);
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// Whether `text` holds a tag named `name` (upper-case ASCII) without regard
// to case: "<" and the name, then a tag blank or ">".
bool ContainsTag(std::string_view text, std::string_view name) {
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  for (size_t at = text.find('<'); at != std::string_view::npos && at + name.size() + 1 < text.size();
       at = text.find('<', at + 1)) {
    size_t i = 0;
    while (i < name.size() && upper(text[at + 1 + i]) == name[i]) ++i;
    const char after = text[at + 1 + name.size()];
    if (i == name.size() && (after == '>' || IsWhiteSpace(after))) return true;
  }
  return false;
}

// Whether `text` holds `find` (upper-case ASCII), its letters in either
// case. Only ASCII letters become those letters in upper case, so the
// text need not be converted as a whole.
bool ContainsAnyCase(std::string_view text, std::string_view find) {
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  return std::search(text.begin(), text.end(), find.begin(), find.end(),
                     [&](char a, char b) { return upper(a) == b; }) != text.end();
}

// Whether `text` starts with `find` (upper-case ASCII), its letters in
// either case.
bool StartsAnyCase(std::string_view text, std::string_view find) {
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  return text.size() >= find.size() &&
         std::equal(find.begin(), find.end(), text.begin(), [&](char a, char b) { return a == upper(b); });
}

// Every occurrence, case-sensitive. The patterns are ASCII, so the bytes of
// the UTF-8 text can be searched directly.
std::string ReplaceAscii(std::string_view text, std::string_view find, std::string_view with) {
  size_t at = text.find(find);
  if (at == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  size_t from = 0;
  for (; at != std::string_view::npos; at = text.find(find, from)) {
    out.append(text, from, at - from).append(with);
    from = at + find.size();
  }
  return out.append(text, from);
}

// The next "<" at or after `from` that starts a tag: one followed by a
// letter, "/", "!" or "?". Any other "<" (as in "a < b") is text.
size_t NextTagStart(std::string_view text, size_t from) {
  for (size_t at = text.find('<', from); at != std::string_view::npos; at = text.find('<', at + 1)) {
    if (at + 1 >= text.size()) return std::string_view::npos;
    const char c = text[at + 1];
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '/' || c == '!' || c == '?') return at;
  }
  return std::string_view::npos;
}

// The value of a digit in base 10 or 16; -1 for none.
int DigitValue(char c, int base) {
  if (c >= '0' && c <= '9') return c - '0';
  if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// What a numeric reference shows: up to 255 the character of the code
// page, above it the Unicode character; nothing for 0 and for numbers
// that name no character.
std::string CharacterOfReference(int64_t number) {
  if (number <= 0) return {};
  if (number <= 255) return rt::Chr(static_cast<uint8_t>(number));
  if (number >= kNoCharacter || (number >= 0xD800 && number <= 0xDFFF)) return {};
  return rt::ChrW(static_cast<char32_t>(number));
}

// A named reference at the start of `text` ("&name;"): what it shows and
// its length; length 0 for a name that is not known. "&nbsp;" is the
// unbreakable blank U+00A0. The names of HTML 3.2 (Latin-1 and the four
// of markup) also stand without ";" where no letter, digit or "=" follows,
// as older pages write them ("&copy 2024"); six of them are known in
// capitals too.
std::pair<std::string, size_t> NamedReference(std::string_view text) {
  // The Latin-1 names, for the characters 160 to 255 in order.
  static constexpr std::array<std::string_view, 96> kLatin1{
      "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
      "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",
      "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave",
      "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",
      "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",
      "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute",
      "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave",
      "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
      "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};
  // The other names of HTML 4 (its symbols, Greek letters and special
  // characters) and "&apos;".
  static const std::map<std::string_view, char32_t, std::less<>> kOthers{
      {"apos", U'\''},        {"OElig", U'\u0152'},   {"oelig", U'\u0153'},   {"Scaron", U'\u0160'},
      {"scaron", U'\u0161'},  {"Yuml", U'\u0178'},    {"circ", U'\u02C6'},    {"tilde", U'\u02DC'},
      {"ensp", U'\u2002'},    {"emsp", U'\u2003'},    {"thinsp", U'\u2009'},  {"zwnj", U'\u200C'},
      {"zwj", U'\u200D'},     {"lrm", U'\u200E'},     {"rlm", U'\u200F'},     {"ndash", U'\u2013'},
      {"mdash", U'\u2014'},   {"lsquo", U'\u2018'},   {"rsquo", U'\u2019'},   {"sbquo", U'\u201A'},
      {"ldquo", U'\u201C'},   {"rdquo", U'\u201D'},   {"bdquo", U'\u201E'},   {"dagger", U'\u2020'},
      {"Dagger", U'\u2021'},  {"permil", U'\u2030'},  {"lsaquo", U'\u2039'},  {"rsaquo", U'\u203A'},
      {"euro", U'\u20AC'},    {"fnof", U'\u0192'},    {"Alpha", U'\u0391'},   {"Beta", U'\u0392'},
      {"Gamma", U'\u0393'},   {"Delta", U'\u0394'},   {"Epsilon", U'\u0395'}, {"Zeta", U'\u0396'},
      {"Eta", U'\u0397'},     {"Theta", U'\u0398'},   {"Iota", U'\u0399'},    {"Kappa", U'\u039A'},
      {"Lambda", U'\u039B'},  {"Mu", U'\u039C'},      {"Nu", U'\u039D'},      {"Xi", U'\u039E'},
      {"Omicron", U'\u039F'}, {"Pi", U'\u03A0'},      {"Rho", U'\u03A1'},     {"Sigma", U'\u03A3'},
      {"Tau", U'\u03A4'},     {"Upsilon", U'\u03A5'}, {"Phi", U'\u03A6'},     {"Chi", U'\u03A7'},
      {"Psi", U'\u03A8'},     {"Omega", U'\u03A9'},   {"alpha", U'\u03B1'},   {"beta", U'\u03B2'},
      {"gamma", U'\u03B3'},   {"delta", U'\u03B4'},   {"epsilon", U'\u03B5'}, {"zeta", U'\u03B6'},
      {"eta", U'\u03B7'},     {"theta", U'\u03B8'},   {"iota", U'\u03B9'},    {"kappa", U'\u03BA'},
      {"lambda", U'\u03BB'},  {"mu", U'\u03BC'},      {"nu", U'\u03BD'},      {"xi", U'\u03BE'},
      {"omicron", U'\u03BF'}, {"pi", U'\u03C0'},      {"rho", U'\u03C1'},     {"sigmaf", U'\u03C2'},
      {"sigma", U'\u03C3'},   {"tau", U'\u03C4'},     {"upsilon", U'\u03C5'}, {"phi", U'\u03C6'},
      {"chi", U'\u03C7'},     {"psi", U'\u03C8'},     {"omega", U'\u03C9'},   {"thetasym", U'\u03D1'},
      {"upsih", U'\u03D2'},   {"piv", U'\u03D6'},     {"bull", U'\u2022'},    {"hellip", U'\u2026'},
      {"prime", U'\u2032'},   {"Prime", U'\u2033'},   {"oline", U'\u203E'},   {"frasl", U'\u2044'},
      {"weierp", U'\u2118'},  {"image", U'\u2111'},   {"real", U'\u211C'},    {"trade", U'\u2122'},
      {"alefsym", U'\u2135'}, {"larr", U'\u2190'},    {"uarr", U'\u2191'},    {"rarr", U'\u2192'},
      {"darr", U'\u2193'},    {"harr", U'\u2194'},    {"crarr", U'\u21B5'},   {"lArr", U'\u21D0'},
      {"uArr", U'\u21D1'},    {"rArr", U'\u21D2'},    {"dArr", U'\u21D3'},    {"hArr", U'\u21D4'},
      {"forall", U'\u2200'},  {"part", U'\u2202'},    {"exist", U'\u2203'},   {"empty", U'\u2205'},
      {"nabla", U'\u2207'},   {"isin", U'\u2208'},    {"notin", U'\u2209'},   {"ni", U'\u220B'},
      {"prod", U'\u220F'},    {"sum", U'\u2211'},     {"minus", U'\u2212'},   {"lowast", U'\u2217'},
      {"radic", U'\u221A'},   {"prop", U'\u221D'},    {"infin", U'\u221E'},   {"ang", U'\u2220'},
      {"and", U'\u2227'},     {"or", U'\u2228'},      {"cap", U'\u2229'},     {"cup", U'\u222A'},
      {"int", U'\u222B'},     {"there4", U'\u2234'},  {"sim", U'\u223C'},     {"cong", U'\u2245'},
      {"asymp", U'\u2248'},   {"ne", U'\u2260'},      {"equiv", U'\u2261'},   {"le", U'\u2264'},
      {"ge", U'\u2265'},      {"sub", U'\u2282'},     {"sup", U'\u2283'},     {"nsub", U'\u2284'},
      {"sube", U'\u2286'},    {"supe", U'\u2287'},    {"oplus", U'\u2295'},   {"otimes", U'\u2297'},
      {"perp", U'\u22A5'},    {"sdot", U'\u22C5'},    {"lceil", U'\u2308'},   {"rceil", U'\u2309'},
      {"lfloor", U'\u230A'},  {"rfloor", U'\u230B'},  {"lang", U'\u2329'},    {"rang", U'\u232A'},
      {"loz", U'\u25CA'},     {"spades", U'\u2660'},  {"clubs", U'\u2663'},   {"hearts", U'\u2665'},
      {"diams", U'\u2666'}};
  static const std::map<std::string_view, char32_t, std::less<>> kMarkup{
      {"amp", U'&'}, {"lt", U'<'}, {"gt", U'>'},   {"quot", U'"'},      {"AMP", U'&'},
      {"LT", U'<'},  {"GT", U'>'}, {"QUOT", U'"'}, {"COPY", U'\u00A9'}, {"REG", U'\u00AE'}};
  auto isAlnum = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); };
  // The longest name is eight letters ("thetasym").
  size_t end = 1;
  while (end < text.size() && end <= 9 && isAlnum(text[end])) ++end;
  if (end < 3 || (end < text.size() && isAlnum(text[end]))) return {{}, 0};
  const std::string_view name = text.substr(1, end - 1);
  const bool semicolon = end < text.size() && text[end] == ';';
  if (!semicolon && end < text.size() && text[end] == '=') return {{}, 0};
  const size_t length = semicolon ? end + 1 : end;
  for (size_t k = 0; k < kLatin1.size(); ++k) {
    if (kLatin1[k] == name) return {rt::ChrW(static_cast<char32_t>(160 + k)), length};
  }
  if (auto it = kMarkup.find(name); it != kMarkup.end()) return {rt::ChrW(it->second), length};
  if (!semicolon) return {{}, 0};
  if (auto it = kOthers.find(name); it != kOthers.end()) return {rt::ChrW(it->second), length};
  return {{}, 0};
}

}  // namespace

namespace {

// Where the BODY that a source without one lacks begins: after what may
// only stand in a page's head (the HTML and HEAD tags, META, LINK, BASE,
// TITLE, STYLE and SCRIPT with their content, comments, a document type
// and an XML prolog), at the first text or other tag.
size_t BodyStart(std::string_view text) {
  static constexpr std::array<std::string_view, 7> kHeadTags{"HTML", "/HTML", "HEAD", "/HEAD", "META", "LINK", "BASE"};
  static constexpr std::array<std::string_view, 3> kHeadBlocks{"TITLE", "STYLE", "SCRIPT"};
  size_t pos = 0;
  while (true) {
    pos = text.find_first_not_of(kWhiteSpace, pos);
    if (pos == std::string_view::npos || text[pos] != '<' || NextTagStart(text, pos) != pos) return pos;
    const bool comment = text.substr(pos, 4) == "<!--";
    const size_t end = comment ? text.find("-->", pos) : text.find('>', pos);
    if (end == std::string_view::npos) return pos;
    const size_t after = end + (comment ? 3 : 1);
    if (comment || text[pos + 1] == '!' || text[pos + 1] == '?') {
      pos = after;
      continue;
    }
    const std::string name = TagName(text.substr(pos, after - pos));
    if (std::find(kHeadTags.begin(), kHeadTags.end(), name) != kHeadTags.end()) {
      pos = after;
      continue;
    }
    if (std::find(kHeadBlocks.begin(), kHeadBlocks.end(), name) == kHeadBlocks.end()) return pos;
    // The block's content up to its closing tag (any case) is head too.
    const std::string closer = "</" + name;
    size_t close = text.find('<', after);
    while (close != std::string_view::npos && !StartsAnyCase(text.substr(close), closer))
      close = text.find('<', close + 1);
    const size_t closeEnd = close == std::string_view::npos ? close : text.find('>', close);
    if (closeEnd == std::string_view::npos) return pos;
    pos = closeEnd + 1;
  }
}

// The start of the last closing HTML tag at or after `from`; npos for none.
size_t LastHtmlCloser(std::string_view text, size_t from) {
  for (size_t at = text.rfind("</"); at != std::string_view::npos && at >= from;
       at = at == 0 ? std::string_view::npos : text.rfind("</", at - 1)) {
    const char after = at + 6 < text.size() ? text[at + 6] : '>';
    if (StartsAnyCase(text.substr(at + 2), "HTML") && (after == '>' || IsWhiteSpace(after))) return at;
  }
  return std::string_view::npos;
}

}  // namespace

namespace {

// Tags whose content is text as written, up to their closing tag; the
// text of PLAINTEXT runs to the end of the page.
bool IsRawTextName(std::string_view name) { return name == "XMP" || name == "LISTING" || name == "PLAINTEXT"; }

// Where the page's own text ends: before the closing BODY and HTML tags
// (and the white space around them) that end it.
size_t PageTextEnd(std::string_view text) {
  size_t end = text.size();
  while (end > 0) {
    const size_t last = text.find_last_not_of(kWhiteSpace, end - 1);
    if (last == std::string_view::npos || text[last] != '>') return end;
    const size_t open = text.rfind("</", last);
    if (open == std::string_view::npos) return end;
    const std::string_view name = TrimWhiteSpace(text.substr(open + 2, last - open - 2));
    if (!(name.size() == 4 && (StartsAnyCase(name, "BODY") || StartsAnyCase(name, "HTML")))) return end;
    end = open;
  }
  return end;
}

// Where the content of a raw-text element named `name` that begins at
// `from` ends: at its closing tag ("</" and the name in any case, then
// white space, "/" or ">"); without one, where the page's text ends.
size_t RawTextEnd(std::string_view text, size_t from, std::string_view name, size_t pageEnd) {
  if (name != "PLAINTEXT") {
    for (size_t at = text.find("</", from); at != std::string_view::npos; at = text.find("</", at + 2)) {
      const size_t after = at + 2 + name.size();
      if (after < text.size() && StartsAnyCase(text.substr(at + 2), name) &&
          (IsWhiteSpace(text[after]) || text[after] == '/' || text[after] == '>'))
        return at;
    }
  }
  return std::max(from, pageEnd);
}

}  // namespace

std::vector<std::pair<size_t, size_t>> RawTextSpans(std::string_view text) {
  std::vector<std::pair<size_t, size_t>> spans;
  // Most pages have none: a quick look at each "<" first.
  bool any = false;
  for (size_t at = text.find('<'); at != std::string_view::npos && !any; at = text.find('<', at + 1)) {
    const char first = at + 1 < text.size() ? static_cast<char>(text[at + 1] & ~0x20) : 0;
    if (first != 'X' && first != 'L' && first != 'P') continue;
    const std::string_view rest = text.substr(at + 1);
    any = StartsAnyCase(rest, "XMP") || StartsAnyCase(rest, "LISTING") || StartsAnyCase(rest, "PLAINTEXT");
  }
  if (!any) return spans;
  const size_t pageEnd = PageTextEnd(text);
  bool scriptUnclosed = false, styleUnclosed = false;
  // The tags as the tokenizer finds them.
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t start = NextTagStart(text, pos);
    if (start == std::string_view::npos) break;
    if (text.substr(start, 4) == "<!--") {
      const size_t close = text.find("-->", start);
      if (close == std::string_view::npos) break;
      pos = close + 3;
      continue;
    }
    const size_t end = text.find('>', start);
    if (end == std::string_view::npos) break;
    pos = end + 1;
    const std::string name = TagName(text.substr(start, end - start + 1));
    if (name == "SCRIPT" || name == "STYLE") {
      // A script's "<xmp>" is the script's text: no listing starts there.
      // (Once no closing tag is found, none is looked for again.)
      bool& unclosed = name == "SCRIPT" ? scriptUnclosed : styleUnclosed;
      const size_t close = unclosed ? std::string_view::npos : RawTextEnd(text, pos, name, std::string_view::npos);
      unclosed = close == std::string_view::npos;
      if (!unclosed) pos = close;
      continue;
    }
    if (!IsRawTextName(name)) continue;
    const size_t close = RawTextEnd(text, pos, name, pageEnd);
    spans.emplace_back(pos, close);
    pos = close;
  }
  return spans;
}

std::string WrapSource(std::string_view source) {
  std::string v(source);
  // Tags written inside text as written (an XMP that shows a page's
  // source) are text: the search for BODY and HTML sees blanks there.
  std::string searched(source);
  for (const auto& [from, to] : RawTextSpans(source)) searched.replace(from, to - from, to - from, ' ');
  // The BODY start tag is optional: without one the body begins after the
  // head, and ends before the closing HTML tag (else with the source).
  if (!ContainsTag(searched, "BODY")) {
    const size_t start = std::min(BodyStart(searched), v.size());
    const size_t end = std::min(LastHtmlCloser(searched, start), v.size());
    auto wrap = [start, end](const std::string& text) {
      return text.substr(0, start) + "<BODY>" + text.substr(start, end - start) + "</BODY>" + text.substr(end);
    };
    v = wrap(v);
    searched = wrap(searched);
  }
  if (!ContainsAnyCase(searched, "<HTML>")) v = "<HTML>" + v + "</HTML>";
  return v;
}

std::string NormaliseSource(std::string_view source) {
  static const std::array<std::pair<std::string_view, std::string_view>, 22> kSteps{{
      {"&lt;", "&#060;"},
      {"&gt;", "&#062;"},
      {"&quot;", "&#034;"},
      {"&copy;", "&#169;"},
      {"&deg;", "&#176;"},
      {"&amp;", "&#038;"},
      {"&middot;", "&#183;"},
      {"&agrave;", "&#224;"},
      {"&aacute;", "&#225;"},
      {"&egrave;", "&#232;"},
      {"&eacute;", "&#233;"},
      {"&euml;", "&#235;"},
      {"&auml;", "\xC3\xA4"},
      {"&ouml;", "\xC3\xB6"},
      {"&uuml;", "\xC3\xBC"},
      {"&Auml;", "\xC3\x84"},
      {"&Ouml;", "\xC3\x96"},
      {"&Uuml;", "\xC3\x9C"},
      {"\t", " "},
      {"  ", " "},
      {"  ", " "},
      {"  ", " "},
  }};
  auto normalise = [](std::string_view text) {
    std::string v(text);
    for (const auto& [find, with] : kSteps) v = ReplaceAscii(v, find, with);
    return v;
  };
  // Text as written (XMP, LISTING, PLAINTEXT) stays as it is written.
  const auto spans = RawTextSpans(source);
  if (spans.empty()) return normalise(source);
  std::string out;
  size_t from = 0;
  for (const auto& [begin, end] : spans) {
    out += normalise(source.substr(from, begin - from));
    out.append(source, begin, end - begin);
    from = end;
  }
  return out + normalise(source.substr(from));
}

std::vector<HTMLElement> TokenizeText(std::string_view text) {
  std::vector<HTMLElement> elements;
  // About a tag and a run for every "<".
  elements.reserve(
      std::min<size_t>(2 * static_cast<size_t>(std::count(text.begin(), text.end(), '<')) + 1, kMaxElements));
  // A position or an element beyond the limits ends the scan; the notice
  // then takes the last two elements.
  bool cut = false;
  auto inRange = [&cut](size_t offset) {
    cut = offset > kMaxSourceBytes;
    return !cut;
  };
  auto append = [&elements, &cut](std::string_view raw, bool glue) {
    cut = elements.size() + 2 >= kMaxElements;
    if (cut) return false;
    HTMLElement& e = elements.emplace_back();
    e.Raw = std::string(raw);
    e.IsTag = raw.size() >= 2 && raw.front() == '<' && raw.back() == '>';
    e.NoBlankBefore = glue;
    e.Index = static_cast<int32_t>(elements.size() - 1);
    return true;
  };
  // Text as written: a run for each line that holds more than blanks, a
  // line break between lines. One line break right after the start tag
  // and one right before the end tag belong to no line.
  auto appendAsWritten = [&](std::string_view content) {
    auto lineBreak = [](std::string_view t, size_t at) -> size_t {
      if (at >= t.size() || (t[at] != '\r' && t[at] != '\n')) return 0;
      return t[at] == '\r' && at + 1 < t.size() && t[at + 1] == '\n' ? 2 : 1;
    };
    content.remove_prefix(lineBreak(content, 0));
    if (content.size() >= 2 && content.substr(content.size() - 2) == kCrLf)
      content.remove_suffix(2);
    else if (!content.empty() && (content.back() == '\n' || content.back() == '\r'))
      content.remove_suffix(1);
    size_t from = 0;
    while (true) {
      const size_t end = std::min(content.find_first_of("\r\n", from), content.size());
      const std::string_view line = content.substr(from, end - from);
      if (line.find_first_not_of(" \t") != std::string_view::npos) {
        if (!append(line, false)) return false;
        elements.back().IsTag = false;
        elements.back().AsWritten = true;
      }
      if (end == content.size()) return true;
      if (!append("<BR>", false)) return false;
      from = end + lineBreak(content, end);
    }
  };
  const std::vector<std::pair<size_t, size_t>> spans = RawTextSpans(text);
  size_t span = 0;  // the next span of text as written
  // Whether the next run joins the text before it: no blank stood before
  // any of the tags since the last run (and none between them).
  bool glue = false;
  bool runStored = true;  // no tag stored since the last run
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t start = NextTagStart(text, pos);
    if (start == std::string_view::npos || !inRange(start)) break;
    size_t end;
    if (text.substr(start, 4) == "<!--") {
      const size_t close = text.find("-->", start);
      if (close == std::string_view::npos) break;  // a comment without end ends the document
      end = close + 2;
    } else {
      end = text.find('>', start);
    }
    if (end == std::string_view::npos) {
      pos = start + 1;  // that "<" is dropped
    } else {
      // The position one past the ">" must fit as well.
      if (!inRange(end + 1) || !append(text.substr(start, end - start + 1), false)) break;
      if (start > 0) {
        const bool joined = !IsWhiteSpace(text[start - 1]);
        glue = runStored ? joined : glue && joined;
        runStored = false;
      }
      pos = end + 1;
      while (span < spans.size() && spans[span].first < pos) ++span;
      if (span < spans.size() && spans[span].first == pos) {
        // The tag's content, up to its end tag, is text as written.
        if (!inRange(spans[span].second) || !appendAsWritten(text.substr(pos, spans[span].second - pos))) break;
        runStored = true;
        pos = spans[span++].second;
      }
    }
    size_t next = NextTagStart(text, pos);
    // Text after the last tag is kept like any run (when it lies within
    // the positions the document holds).
    if (next == std::string_view::npos && inRange(text.size())) next = text.size();
    if (next == std::string_view::npos || !inRange(next)) break;
    if (next > pos) {
      const std::string_view run = text.substr(pos, next - pos);
      if (run.find_first_not_of(kWhiteSpace) != std::string_view::npos) {
        if (!append(run, glue)) break;
        runStored = true;
      }
    }
    pos = next;
  }
  if (cut) {
    for (const std::string_view raw : {std::string_view("<P>"), kCutNotice}) {
      HTMLElement& e = elements.emplace_back();
      e.Raw = std::string(raw);
      e.IsTag = raw.front() == '<';
      e.Index = static_cast<int32_t>(elements.size() - 1);
    }
  }
  return elements;
}

std::string TagName(std::string_view tag) {
  std::string_view name;
  const size_t blank = tag.find_first_of(kWhiteSpace);
  if (blank != std::string_view::npos) {
    name = blank > 1 ? tag.substr(1, blank - 1) : std::string_view();
  } else {
    const std::string_view trimmed = TrimWhiteSpace(tag);
    name = trimmed.size() > 2 ? trimmed.substr(1, trimmed.size() - 2) : std::string_view();
  }
  return Upper(TrimWhiteSpace(name));
}

int32_t ElementTypeOfName(std::string_view name) {
  static const std::map<std::string, int32_t, std::less<>> kOpeners{
      {"HEAD", 2},
      {"TITLE", 4},
      {"BODY", 6},
      {"NOFRAMES", 6},
      {"STRONG", 10},
      {"B", 10},
      {"EM", 12},
      {"I", 12},
      {"U", 14},
      {"P", 16},
      {"DIV", 18},
      {"UL", 22},
      {"OL", 24},
      {"TABLE", 27},
      {"THEAD", 29},
      {"TBODY", 31},
      {"TFOOT", 33},
      {"TR", 35},
      {"TD", 37},
      {"TH", 37},
      {"FONT", 39},
      {"A", 41},
      {"BLOCKQUOTE", 44},
      {"H1", 46},
      {"H2", 46},
      {"H3", 46},
      {"H4", 46},
      {"H5", 46},
      {"H6", 46},
      {"BIG", 48},
      {"SMALL", 50},
      {"CENTER", 52},
      {"SUB", 54},
      {"SUP", 56},
      {"FORM", 58},
      {"SCRIPT", 60},
      {"STYLE", 62},
      // Blocks that a browser lays out on lines of their own.
      {"DL", 64},
      {"DT", 64},
      {"DD", 64},
      {"HEADER", 64},
      {"NAV", 64},
      {"MAIN", 64},
      {"SECTION", 64},
      {"ARTICLE", 64},
      {"ASIDE", 64},
      {"FOOTER", 64},
      {"FIGURE", 64},
      {"FIGCAPTION", 64},
      {"DETAILS", 64},
      {"SUMMARY", 64},
      {"ADDRESS", 64},
      {"PRE", 64},
      {"CAPTION", 66},
      {"XMP", 68},
      {"LISTING", 68},
      {"PLAINTEXT", 68},
  };
  static const std::map<std::string, int32_t, std::less<>> kSingles{{"!--", 8}, {"--", 9},  {"BR", 20},
                                                                    {"HR", 21}, {"LI", 26}, {"IMG", 43}};
  // A slash right after the name ("<br/>") closes nothing: the tag is the
  // one its name says.
  if (name.size() > 1 && name.back() == '/' && name.front() != '/') name.remove_suffix(1);
  if (auto it = kSingles.find(name); it != kSingles.end()) return it->second;
  if (auto it = kOpeners.find(name); it != kOpeners.end()) return it->second;
  if (!name.empty() && name.front() == '/') {
    if (auto it = kOpeners.find(name.substr(1)); it != kOpeners.end()) return it->second + 1;
  }
  return 1;
}

void ExtractTagAttributes(std::string_view tag, std::vector<std::string>& names, std::vector<std::string>& values) {
  names.clear();
  values.clear();
  size_t p = tag.find_first_of(kWhiteSpace);
  if (p == std::string_view::npos) return;
  while (true) {
    const size_t e = tag.find('=', p);
    if (e == std::string_view::npos) return;
    names.push_back(ReplaceAscii(Upper(TrimWhiteSpace(tag.substr(p, e - p))), "\t", ""));
    size_t v = e + 1;
    while (v < tag.size() && IsWhiteSpace(tag[v])) ++v;
    const bool quoted = v < tag.size() && (tag[v] == '\'' || tag[v] == '"');
    size_t end = std::string_view::npos;
    if (quoted) {
      end = tag.find(tag[v], v + 1);
    } else if (v < tag.size()) {
      end = tag.find_first_of(kWhiteSpace, v + 1);
    }
    if (end == std::string_view::npos) end = tag.empty() ? 0 : tag.size() - 1;
    std::string value = end > v ? std::string(TrimWhiteSpace(tag.substr(v, end - v))) : std::string();
    if (quoted && !value.empty() && value.front() == tag[v]) value.erase(0, 1);
    values.push_back(std::move(value));
    p = end + 1;
  }
}

std::string DecodeText(std::string_view text) {
  std::string result;
  if (Contains(text, "&")) {
    result.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
      if (text.substr(i, 2) == "&#" && text.find(';', i) != std::string_view::npos) {
        const bool hex = i + 2 < text.size() && (text[i + 2] == 'x' || text[i + 2] == 'X');
        size_t j = i + (hex ? 3 : 2);
        int64_t number = 0;
        while (j < text.size()) {
          const int digit = DigitValue(text[j], hex ? 16 : 10);
          if (digit < 0) break;
          number = std::min<int64_t>(number * (hex ? 16 : 10) + digit, kNoCharacter);
          ++j;
        }
        result += CharacterOfReference(number);
        i = j + 1;  // the character after the digits (normally ";") is skipped
      } else if (text[i] == '&') {
        const auto [shown, length] = NamedReference(text.substr(i));
        if (length > 0) {
          result += shown;
          i += length;
        } else {
          result += text[i++];
        }
      } else {
        result += text[i++];
      }
    }
  } else {
    result = text;
  }
  result = ReplaceAscii(result, kCrLf, " ");
  result = ReplaceAscii(result, "\n", " ");
  return ReplaceAscii(result, "\t", " ");
}

std::vector<std::string> SplitWords(std::string_view decoded) {
  std::vector<std::string> words = rt::Split(decoded, " ");
  if (words.size() <= 2) return words;
  // Empty words between others come from blanks in a row.
  const auto inner = std::remove_if(words.begin() + 1, words.end() - 1, [](const std::string& w) { return w.empty(); });
  words.erase(inner, words.end() - 1);
  if (words.size() == 2 && words[0].empty() && words[1].empty()) words.pop_back();
  return words;
}

void SplitWideWords(std::vector<std::string>& words, std::vector<uint8_t>& joined) {
  joined.clear();
  if (std::none_of(words.begin(), words.end(), [](const std::string& w) { return gdi::HasWideCharacters(w); })) return;
  std::vector<std::string> pieces;
  for (const std::string& word : words) {
    size_t from = 0;
    for (const size_t at : gdi::WideLineBreaks(word)) {
      pieces.push_back(word.substr(from, at - from));
      joined.push_back(from > 0 ? 1 : 0);
      from = at;
    }
    pieces.push_back(word.substr(from));
    joined.push_back(from > 0 ? 1 : 0);
  }
  words = std::move(pieces);
}

std::vector<std::string> WordsAsWritten(std::string_view line) {
  // Tabs stop every eight characters.
  constexpr size_t kTabStop = 8;
  std::string expanded;
  size_t column = 0;
  for (const char c : line) {
    if (c == '\t') {
      const size_t blanks = kTabStop - column % kTabStop;
      expanded.append(blanks, ' ');
      column += blanks;
      continue;
    }
    expanded += c;
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++column;
  }
  // Blanks at the start go with the first word, the second and later
  // blanks between two words with the word before them: each as an
  // unbreakable blank, so that they hold their place.
  std::vector<std::string> words;
  size_t blanks = 0;
  for (size_t i = 0; i < expanded.size();) {
    if (expanded[i] == ' ') {
      ++blanks;
      ++i;
      continue;
    }
    const size_t end = std::min(expanded.find(' ', i), expanded.size());
    std::string word;
    if (words.empty()) {
      for (size_t k = 0; k < blanks; ++k) word += kNoBreakBlank;
    } else {
      for (size_t k = 1; k < blanks; ++k) words.back() += kNoBreakBlank;
    }
    word.append(expanded, i, end - i);
    words.push_back(std::move(word));
    blanks = 0;
    i = end;
  }
  return words;
}

std::string RawTextOf(std::string_view text) {
  // The four wrapper tags go, "<BR>" becomes CR LF; a tag blank may stand
  // before the ">" of either. Tags with attributes stay.
  std::string out;
  out.reserve(text.size());
  size_t from = 0;
  // Each "<" is looked at only as far as a name of at most five letters and
  // the blanks after it, so that a page of many "<" stays linear.
  constexpr size_t kLongestName = 5;  // "/HTML", "/BODY"
  for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
    size_t end = at + 1;
    while (end < text.size() && end - at <= kLongestName && text[end] != '>' && !IsWhiteSpace(text[end])) ++end;
    if (end - at - 1 > kLongestName) continue;
    const std::string name = Upper(text.substr(at + 1, end - at - 1));
    const bool wrapper = name == "HTML" || name == "/HTML" || name == "BODY" || name == "/BODY";
    if (!wrapper && name != "BR") continue;
    size_t close = end;
    while (close < text.size() && IsWhiteSpace(text[close])) ++close;
    if (close == text.size() || text[close] != '>') continue;
    out.append(text, from, at - from);
    if (!wrapper) out += kCrLf;
    from = close + 1;
    at = close;
  }
  return out.append(text, from);
}

}  // namespace kvctl2::html
