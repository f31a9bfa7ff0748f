#pragma once
// Repeat rules of tasks, kept as two lines: "DTSTART;TZID=zone:YYYYMMDDTHHMMSS"
// and "RRULE:FREQ=...". Only what the stand-in needs to roll a series on.
#include <optional>
#include <string>
#include <vector>

#include "util/clock.hpp"
#include "util/local_time.hpp"

namespace devserver {

struct RepeatRule {
  std::string freq;  // DAILY, WEEKLY, MONTHLY
  int interval = 1;
  std::vector<int> by_day;        // 0 = Sunday (ordinals are ignored)
  std::vector<int> by_month_day;  // 1..31
  std::optional<Millis> until;
  std::string time_zone;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;  // the first occurrence, local
};

// Reads the two-line form; nothing for any other text.
std::optional<RepeatRule> parse_repeat_rule(const std::string& text);
// Gives the two-line form of a rule written as "FREQ=..." or "RRULE:FREQ=...",
// starting at `start` in `zone`; a text already in two lines stays as it is.
// Nothing when the text is neither.
std::optional<std::string> normalise_repeat_rule(const std::string& text, Millis start, const TimeZone& zone);
// The first occurrence strictly after `after`; nothing once the series ends.
std::optional<Millis> next_occurrence(const RepeatRule& rule, Millis after);

}  // namespace devserver
