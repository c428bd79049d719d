// Dates as the server writes them in a session's date style, turned into
// the one form the layer reads and writes (ISO: "yyyy-mm-dd hh:mm:ss"). A
// session's date style is whatever the role, the database or a pooler left
// it at ("ISO, MDY", "German, DMY", "SQL, DMY", "Postgres, MDY", ...), and
// the server reads the ISO form back whatever the style.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ado {

// Whether the date style that the server reports ("SQL, DMY") puts the day
// before the month where the written form does not say which is which.
bool DayBeforeMonth(std::string_view dateStyle);

// `text`, a value of a date, timestamp or timestamp with time zone column
// as the server wrote it, in ISO form ("yyyy-mm-dd" for a date,
// "yyyy-mm-dd hh:mm:ss[.ffffff]" for a timestamp; an ISO zone offset is
// kept, a zone's abbreviation dropped); "infinity" and "-infinity" and
// text already in ISO form as they are. No value when the text is in no
// form the server writes.
std::optional<std::string> IsoDateText(std::string_view text, bool dayBeforeMonth);

}  // namespace ado
