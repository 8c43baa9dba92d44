/*
 * Converts between clock times and a fixed-width local time text, and derives today's midnight and
 * the date part from that text. Both directions use the C library's time zone rules, so the same
 * text means different moments in different zones. Fractions of a second are not kept.
 */
#include "persistence/LocalDateTime.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace chess {
namespace {

// Reads exactly `width` digits at `at`.
bool ReadDigits(std::string_view text, std::size_t at, std::size_t width, int& value) {
    // The bounds and digit checks come first, so from_chars cannot fail on the 2 or 4 digits asked
    // for here.
    if (at + width > text.size()) return false;
    for (std::size_t i = at; i < at + width; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    std::from_chars(text.data() + at, text.data() + at + width, value);
    return true;
}

}  // namespace

std::string FormatLocalDateTime(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    // localtime_r fills the caller's struct, unlike localtime, which uses a shared buffer.
    localtime_r(&seconds, &local);
    char text[80];  // room for any int the fields could hold
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

std::optional<std::chrono::system_clock::time_point> ParseLocalDateTime(std::string_view text) {
    // YYYY-MM-DD HH:MM:SS
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The length is tested first, which keeps the fixed indexes after it in range.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':' || !ReadDigits(text, 0, 4, year) ||
        !ReadDigits(text, 5, 2, month) || !ReadDigits(text, 8, 2, day) ||
        !ReadDigits(text, 11, 2, hour) || !ReadDigits(text, 14, 2, minute) ||
        !ReadDigits(text, 17, 2, second)) {
        return std::nullopt;
    }
    // Second 60 allows for a leap second. Day 0 or 31 in a short month passes here and is caught
    // after mktime.
    if (month < 1 || month > 12 || hour > 23 || minute > 59 || second > 60) return std::nullopt;
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;  // let the time zone rules decide
    // mktime rewrites its argument, so the adjusted fields can be compared with the parsed ones.
    std::tm normalised = local;
    const std::time_t seconds = std::mktime(&normalised);
    // mktime rolls 31 February over into March; such a text is not a date.
    if (seconds == static_cast<std::time_t>(-1) || normalised.tm_mday != day ||
        normalised.tm_mon != month - 1 || normalised.tm_year != year - 1900) {
        return std::nullopt;
    }
    return std::chrono::system_clock::from_time_t(seconds);
}

std::string LocalDateTimeNow() { return FormatLocalDateTime(std::chrono::system_clock::now()); }

std::string LocalDateToday() {
    std::string now = LocalDateTimeNow();
    // The time starts at index 11, just after the space, and is 8 characters long.
    return now.replace(11, 8, "00:00:00");
}

std::string_view DatePart(std::string_view dateTime) {
    // Without a space the whole text is returned. The result points into the caller's text.
    return dateTime.substr(0, dateTime.find(' '));
}

}  // namespace chess
