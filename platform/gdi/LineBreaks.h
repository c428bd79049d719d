// Where a line of text may break without a blank: between the characters
// of scripts written without blanks between words (Chinese, Japanese,
// Korean and their wide punctuation), as the Unicode line breaking rules
// allow it. Latin text breaks only at its blanks and gets no place here.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace gdi {

// Whether the UTF-8 text holds any character of those scripts.
bool HasWideCharacters(std::string_view utf8);
// The byte offsets inside the UTF-8 text (never 0 nor its end) before
// which a line may break, where a character of those scripts stands on
// one side of the break.
std::vector<size_t> WideLineBreaks(std::string_view utf8);

}  // namespace gdi
