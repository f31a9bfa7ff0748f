#pragma once
// Timestamp texts: what replies carry and what requests may send.
#include <optional>
#include <string>
#include <string_view>

#include "util/clock.hpp"

namespace devserver {

class TimeZone;

// "2025-03-01T09:30:00.000Z": seconds, milliseconds and the zone, always.
std::string format_timestamp(Millis t);

// A date-time as written, before a zone is applied.
struct DateTimeText {
  int year, month, day, hour, minute, second, millis;
  std::optional<int> offset_minutes;  // absent for a local date-time
};

// Date "T" time zone, seconds required (the reply form).
std::optional<DateTimeText> parse_timestamp_text(std::string_view text);
// The same, or a local date-time whose seconds may be left out.
std::optional<DateTimeText> parse_timestamp_input_text(std::string_view text);

// A Timestamp; nothing when malformed.
std::optional<Millis> parse_timestamp(std::string_view text);
// A TimestampInput; a local date-time is read in `zone`.
std::optional<Millis> parse_timestamp_input(std::string_view text, const TimeZone& zone);

// "HH:MM", 00:00 to 23:59, as minutes after midnight.
std::optional<int> parse_time_of_day(std::string_view text);
std::string format_time_of_day(int minutes);

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
long long days_from_civil(int y, int m, int d);
bool is_valid_date(int y, int m, int d);

}  // namespace devserver
