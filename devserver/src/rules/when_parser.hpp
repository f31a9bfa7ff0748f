#pragma once
// Finds a time in a captured line, in English or Hebrew, and takes it out of
// the title: "call Dana tomorrow at 11" gives "call Dana", tomorrow 11:00.
#include <optional>
#include <string>

#include "util/clock.hpp"
#include "util/local_time.hpp"

namespace devserver {

struct When {
  std::string rest;                   // the line without the words that named the time
  std::optional<Millis> at;           // the moment named, if any
  bool has_time_of_day = false;       // an hour or a delay was named, not only a day
  std::optional<std::string> repeat;  // "DAILY" or "WEEKLY"
};

// Words understood (case does not matter):
//   in N minutes / hours, in an hour, in half an hour; בעוד N דקות / שעות, בעוד שעה
//   today, tonight, tomorrow, a weekday name; היום, הערב, מחר
//   at H, at H:MM, at Hpm; H:MM; בשעה H, ב-H, ב-H:MM
//   every day, daily, every week, weekly; כל יום, כל שבוע
// An hour from 1 to 7 without "am" reads as the afternoon. A time of day
// without a day that has passed today means tomorrow. A day without an hour
// means 09:00 (tonight: 20:00).
When find_when(const std::string& line, Millis now, const TimeZone& zone);

}  // namespace devserver
