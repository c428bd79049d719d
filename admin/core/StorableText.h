// Text that the database can store: characters in UTF-8, without zero
// bytes. A text pasted from a program that hands over bytes of another
// encoding holds bytes that are no characters; the server refuses the whole
// statement for them, so a form checks its fields before it writes and
// names the field.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qvadmin {

// The position of the first byte of `text` that the database cannot store
// (a byte that is no UTF-8 character, or a zero byte); nullopt when there
// is none.
std::optional<size_t> FirstUnstorableByte(std::string_view text);

// Whether the field labelled `field` ("Description") can be stored with
// `text`. Otherwise tells the user, in a box titled "Text that can't be
// stored", which field holds what and where, followed by `outcome` (what
// became of the entries, e.g. "Nothing was saved."), and returns false.
bool CheckStorableText(const std::string& text, const std::string& field, const std::string& outcome);

}  // namespace qvadmin
