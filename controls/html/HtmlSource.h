// Source-level steps of the HTML view's parser: completing the source with
// its HTML and BODY wrappers, normalising named entities and blanks,
// cutting it into tags and text runs, tag names and attributes, and the
// decoding of numeric character references.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "html/HTMLElement.h"

namespace kvctl2::html {

// The most elements a document holds (a tag or run each, and the closing
// tags that are inserted): far beyond any real page.
inline constexpr size_t kMaxElements = 500000;

// The unbreakable blank (U+00A0) that "&nbsp;" decodes to: it holds the
// words around it together and is drawn as a blank.
inline constexpr std::string_view kNoBreakBlank = "\xC2\xA0";

// Adds "<BODY>...</BODY>" when the source has no "<BODY" and
// "<HTML>...</HTML>" when it has no "<HTML>" (both without regard to case).
std::string WrapSource(std::string_view source);
// Where the content of each XMP, LISTING and PLAINTEXT lies (from the end
// of its start tag up to its end tag; PLAINTEXT and a tag without its end
// tag up to the closing BODY and HTML tags that end the page): text as
// written, tags and references included.
std::vector<std::pair<size_t, size_t>> RawTextSpans(std::string_view text);
// Named entities to their numeric forms (or the umlaut letters), TAB to a
// blank, pairs of blanks to one (three rounds). Case-sensitive.
std::string NormaliseSource(std::string_view source);
// The tags and text runs of the source in order; runs of white space only
// are not kept. Text as written becomes a run for each of its lines
// (AsWritten), with a BR between lines. Stops at a comment without end, and past the first 4 MB or
// kMaxElements with a last paragraph that says the rest is not shown.
std::vector<HTMLElement> TokenizeText(std::string_view text);
// Upper-case tag name: "<br />" gives "BR", "<BR/>" gives "BR/".
std::string TagName(std::string_view tag);
// The element type code of a tag name (1 for any unknown tag).
int32_t ElementTypeOfName(std::string_view name);
// Attribute names (upper case) and values of a tag.
void ExtractTagAttributes(std::string_view tag, std::vector<std::string>& names, std::vector<std::string>& values);
// Numeric references "&#n;" to characters (up to 255 of the code page,
// above it the Unicode character n) and named references to theirs, in one
// pass: what a reference gives is text from then on; CR LF, LF and TAB to
// blanks.
std::string DecodeText(std::string_view text);
// The words of a decoded text run, split at blanks: a run of blanks
// separates two words once; a blank at the start or the end leaves an
// empty first or last word.
std::vector<std::string> SplitWords(std::string_view decoded);
// The words of a line of text as written: tabs to blanks up to the next
// of every eight characters; blanks at the line's start, and the second
// and later blanks between two words, kept as unbreakable blanks on the
// word after and the word before them; no reference decoded.
std::vector<std::string> WordsAsWritten(std::string_view line);
// Splits the words that hold text of a script written without blanks
// (Chinese, Japanese, Korean) where a line may break between its
// characters; `joined` gets a 1 for each piece that follows its word's
// piece before it (left empty when nothing was split).
void SplitWideWords(std::vector<std::string>& words, std::vector<uint8_t>& joined);
// The text without its HTML and BODY tags and with "<BR>" as CR LF (any case).
std::string RawTextOf(std::string_view text);

}  // namespace kvctl2::html
