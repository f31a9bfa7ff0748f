#pragma once
// Timestamp texts: what replies carry and what requests may send.
#include <optional>
#include <string>
#include <string_view>

#include "util/clock.h"

namespace devserver {

class TimeZone;

// "2025-03-01T09:30:00.000Z": seconds, milliseconds and the zone, always.
std::string formatTimestamp(Millis t);

// A date-time as written, before a zone is applied.
struct DateTimeText {
  int year, month, day, hour, minute, second, millis;
  std::optional<int> offsetMinutes;  // absent for a local date-time
};

// Date "T" time zone, seconds required (the reply form).
std::optional<DateTimeText> parseTimestampText(std::string_view text);
// The same, or a local date-time whose seconds may be left out.
std::optional<DateTimeText> parseTimestampInputText(std::string_view text);

// A Timestamp; nothing when malformed.
std::optional<Millis> parseTimestamp(std::string_view text);
// A TimestampInput; a local date-time is read in `zone`.
std::optional<Millis> parseTimestampInput(std::string_view text, const TimeZone& zone);

// "HH:MM", 00:00 to 23:59, as minutes after midnight.
std::optional<int> parseTimeOfDay(std::string_view text);
std::string formatTimeOfDay(int minutes);

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
long long daysFromCivil(int y, int m, int d);
bool isValidDate(int y, int m, int d);

}  // namespace devserver
