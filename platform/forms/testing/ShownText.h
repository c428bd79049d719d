// What a label shows, as a user reads it: the texts it draws, with the
// access-key marks taken out where it draws them as such ("&x" underlines
// x, "&&" is one "&"); for tests of texts that must show as typed.
#pragma once

#include <string>

namespace forms {

class Label;

// The label's drawn texts, joined by "|" when it draws more than one.
std::string ShownText(Label& label);

}  // namespace forms
