#include "core/StorableText.h"

#include <cstdio>

#include "core/CoreMessage.h"
#include "runtime/Strings.h"

namespace qvadmin {

namespace {

constexpr size_t kContext = 20;  // characters of the text shown before the bytes

// The byte at `at` as the box names it.
std::string ByteText(std::string_view text, size_t at) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(static_cast<unsigned char>(text[at])));
  return hex;
}

}  // namespace

std::optional<size_t> FirstUnstorableByte(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    const size_t length = rt::Utf8Length(text, at);
    if (length == 0 || text[at] == '\0') return at;
    at += length;
  }
  return std::nullopt;
}

bool CheckStorableText(const std::string& text, const std::string& field, const std::string& outcome) {
  const std::optional<size_t> at = FirstUnstorableByte(text);
  if (!at) return true;
  // The characters before the byte, so that the place can be found.
  std::string before = text.substr(0, *at);
  if (rt::Len(before) > kContext) before = "..." + rt::Right(before, kContext);
  const std::string where = before.empty() ? "at its start" : "after \"" + before + "\"";
  ShowCoreMessage("The field \"" + field + "\" contains a byte that is no character (" + ByteText(text, *at) + ", " +
                      where + "), which the database can't store. Such bytes come from text pasted from a " +
                      "program that uses another encoding.\r\r" + outcome +
                      " Please type the text again, or correct it at that place.",
                  vbExclamation, "Text that can't be stored");
  return false;
}

}  // namespace qvadmin
