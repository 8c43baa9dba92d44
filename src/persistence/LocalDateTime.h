#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace chess {

// The one date-and-time text of stored games and counters: local time as "YYYY-MM-DD HH:MM:SS"
// (date, one space, time). Lists show the part before the space.
std::string FormatLocalDateTime(std::chrono::system_clock::time_point when);
// The same text back; nothing when the text is not of that shape or not a real date.
std::optional<std::chrono::system_clock::time_point> ParseLocalDateTime(std::string_view text);

// Now, as text.
std::string LocalDateTimeNow();
// Today at midnight, as text.
std::string LocalDateToday();
// The date part of a stored date-and-time text (everything before the first space).
std::string_view DatePart(std::string_view dateTime);

}  // namespace chess
