/*
 * Turns a date or timestamp as the server wrote it into ISO text. IsoDateText passes "infinity",
 * "-infinity" and text already in ISO form through unchanged, strips a trailing " BC", splits the
 * rest on blanks and picks a parser by the first word. A word starting with a letter goes to
 * FromPostgresStyle, anything else to FromNumericDate. Both build the date through IsoDate and
 * append the time word as written, so words after it (a zone's abbreviation) are dropped.
 */
#include "ado/DateText.h"

#include <array>
#include <cctype>
#include <vector>

namespace ado {

namespace {

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Empty parts are kept, and the loop running to i == size emits the final part, so "a..b" on '.'
// gives "a", "", "b".
std::vector<std::string_view> Split(std::string_view s, char separator) {
  std::vector<std::string_view> parts;
  size_t begin = 0;
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == separator) {
      parts.push_back(s.substr(begin, i - begin));
      begin = i + 1;
    }
  }
  return parts;
}

// "Jan" .. "Dec" as 1 .. 12; 0 for anything else.
int MonthNumber(std::string_view name) {
  static constexpr std::array<std::string_view, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (size_t i = 0; i < kMonths.size(); ++i) {
    if (kMonths[i] == name) return static_cast<int>(i) + 1;
  }
  return 0;
}

bool IsTime(std::string_view s) {
  // Checks only the length, a leading digit and the colons at 2 and 5, so "14:48:00.123456" passes
  // and is appended with its fraction.
  return s.size() >= 8 && std::isdigit(static_cast<unsigned char>(s[0])) && s[2] == ':' && s[5] == ':';
}

// The ISO date of year, month and day as written ("2024", "1", "02").
std::optional<std::string> IsoDate(std::string_view year, std::string_view month, std::string_view day) {
  if (!AllDigits(year) || !AllDigits(month) || !AllDigits(day) || month.size() > 2 || day.size() > 2) {
    return std::nullopt;
  }
  // Pads a short year to four digits: "24" becomes "0024"; longer years stay as written.
  std::string out(year.size() < 4 ? 4 - year.size() : 0, '0');
  out += year;
  out += '-';
  out += month.size() == 1 ? "0" : "";
  out += month;
  out += '-';
  out += day.size() == 1 ? "0" : "";
  out += day;
  return out;
}

// "Tue Jan 02 14:48:00 2024 [zone]" or "Tue 02 Jan 14:48:00 2024 [zone]".
std::optional<std::string> FromPostgresStyle(const std::vector<std::string_view>& words) {
  if (words.size() < 5) return std::nullopt;
  std::string_view month = words[1], day = words[2];
  // "Tue 02 Jan 14:48:00 2024" has the day in words[1]: "02" is no month, so the two are swapped
  // and month becomes "Jan".
  if (MonthNumber(month) == 0) std::swap(month, day);
  const int number = MonthNumber(month);
  if (number == 0 || !IsTime(words[3])) return std::nullopt;
  // The month goes back as text so IsoDate pads it: "Jan" gives 1, then "1", then "01", yielding
  // "2024-01-02 14:48:00".
  auto date = IsoDate(words[4], std::to_string(number), day);
  if (!date) return std::nullopt;
  return *date + " " + std::string(words[3]);
}

// "02.01.2024", "01/02/2024", "01-02-2024" (the last two in the order the
// date style gives), each with the time and the zone's abbreviation after
// it where the value has them.
std::optional<std::string> FromNumericDate(const std::vector<std::string_view>& words, bool dayBeforeMonth) {
  std::string_view date = words[0];
  char separator = 0;
  for (char c : {'.', '/', '-'}) {
    if (date.find(c) != std::string_view::npos) separator = c;
  }
  if (separator == 0) return std::nullopt;
  const std::vector<std::string_view> parts = Split(date, separator);
  if (parts.size() != 3) return std::nullopt;
  // Dotted dates are always day first: "02.01.2024" gives "2024-01-02", while "01/02/2024" gives
  // "2024-01-02" under MDY and "2024-02-01" under DMY.
  const bool dayFirst = separator == '.' || dayBeforeMonth;
  auto iso = IsoDate(parts[2], dayFirst ? parts[1] : parts[0], dayFirst ? parts[0] : parts[1]);
  if (!iso) return std::nullopt;
  if (words.size() > 1) {
    // A second word that is not a time makes the whole value unreadable rather than dropping it.
    if (!IsTime(words[1])) return std::nullopt;
    *iso += " " + std::string(words[1]);
  }
  return iso;
}

}  // namespace

// Matches "DMY" anywhere in the style, so "SQL, DMY" gives true and "ISO, MDY" false.
bool DayBeforeMonth(std::string_view dateStyle) { return dateStyle.find("DMY") != std::string_view::npos; }

std::optional<std::string> IsoDateText(std::string_view text, bool dayBeforeMonth) {
  if (text == "infinity" || text == "-infinity") return std::string(text);
  std::string_view value = text;
  constexpr std::string_view kBc = " BC";
  // The value must be longer than " BC", so a text that is only " BC" is not stripped to nothing.
  const bool bc = value.size() > kBc.size() && value.substr(value.size() - kBc.size()) == kBc;
  if (bc) value.remove_suffix(kBc.size());
  // ISO already: a year of four digits or more, then "-".
  size_t digits = 0;
  while (digits < value.size() && std::isdigit(static_cast<unsigned char>(value[digits]))) ++digits;
  // Returns the original text, so a BC suffix and an ISO zone offset stay with it.
  if (digits >= 4 && digits < value.size() && value[digits] == '-') return std::string(text);

  std::vector<std::string_view> words;
  for (std::string_view word : Split(value, ' ')) {
    if (!word.empty()) words.push_back(word);
  }
  if (words.empty()) return std::nullopt;
  // words[0] is never empty here, since empty words were skipped when filling the list.
  const bool weekday = std::isalpha(static_cast<unsigned char>(words[0][0])) != 0;
  auto iso = weekday ? FromPostgresStyle(words) : FromNumericDate(words, dayBeforeMonth);
  // The stripped " BC" is put back after the converted date and time.
  if (iso && bc) *iso += std::string(kBc);
  return iso;
}

}  // namespace ado
