/*
 * Reads the two-line repeat form, writes it, and finds the next occurrence of a series.
 * parse_repeat_rule checks the DTSTART line, then hands the RRULE part to parse_rule_parts, which
 * validates it field by field into a RepeatRule. normalise_repeat_rule writes a DTSTART line from
 * a start time when only the rule part is given. next_occurrence walks local days forward in the
 * rule's zone and asks matches whether each day belongs to the series. A matching day is placed at
 * the first occurrence's local time of day.
 */
#include "rules/repeat_rule.hpp"

#include <algorithm>
#include <cstdio>
#include <map>

#include "util/text.hpp"
#include "util/timestamp.hpp"

namespace devserver {
namespace {

// Accepts digits with an optional leading minus only; no plus sign or spaces. At most 9 characters
// are allowed, so the value always fits an int.
std::optional<int> to_int(const std::string& s) {
  if (s.empty() || s.size() > 9) return std::nullopt;
  bool negative = s[0] == '-';
  int v = 0;
  for (size_t i = negative ? 1 : 0; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    v = v * 10 + (s[i] - '0');
  }
  return negative ? -v : v;
}

// Keeps empty pieces: "a;;b" gives three parts and an empty text gives one empty part.
// parse_rule_parts then rejects a doubled or trailing separator, because that piece has no '='.
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t pos = 0;
  while (true) {
    size_t found = s.find(sep, pos);
    out.push_back(s.substr(pos, found == std::string::npos ? std::string::npos : found - pos));
    if (found == std::string::npos) break;
    pos = found + 1;
  }
  return out;
}

// Each part must be KEY=VALUE with a non-empty key, and no key may appear twice. Unknown keys are
// accepted and ignored. A missing FREQ reads as empty through operator[] and fails the frequency
// check.
bool parse_rule_parts(const std::string& rrule, RepeatRule& rule) {
  std::map<std::string, std::string> parts;
  for (const auto& part : split(rrule, ';')) {
    auto eq = part.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    if (!parts.emplace(part.substr(0, eq), part.substr(eq + 1)).second) return false;
  }
  rule.freq = parts["FREQ"];
  if (rule.freq != "DAILY" && rule.freq != "WEEKLY" && rule.freq != "MONTHLY") return false;
  if (parts.count("INTERVAL")) {
    auto n = to_int(parts["INTERVAL"]);
    if (!n || *n < 1 || *n > 99) return false;
    rule.interval = *n;
  }
  if (parts.count("BYDAY")) {
    // Only the last two letters of each item are matched, so a leading ordinal such as "2MO" is
    // dropped. The index stored is 0 for Sunday.
    static const std::string kDays[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
    for (const auto& item : split(parts["BYDAY"], ',')) {
      if (item.size() < 2) return false;
      auto it = std::find(std::begin(kDays), std::end(kDays), item.substr(item.size() - 2));
      if (it == std::end(kDays)) return false;
      rule.by_day.push_back(static_cast<int>(it - std::begin(kDays)));
    }
  }
  if (parts.count("BYMONTHDAY")) {
    for (const auto& item : split(parts["BYMONTHDAY"], ',')) {
      auto n = to_int(item);
      if (!n || *n < 1 || *n > 31) return false;
      rule.by_month_day.push_back(*n);
    }
  }
  if (parts.count("UNTIL")) {
    const std::string& u = parts["UNTIL"];
    // UNTIL must be in the basic UTC form YYYYMMDDTHHMMSSZ. It is rewritten to the extended ISO
    // form for parse_timestamp.
    if (u.size() != 16 || u[8] != 'T' || u[15] != 'Z') return false;
    std::string iso = u.substr(0, 4) + "-" + u.substr(4, 2) + "-" + u.substr(6, 2) + "T" + u.substr(9, 2) + ":" +
                      u.substr(11, 2) + ":" + u.substr(13, 2) + "Z";
    rule.until = parse_timestamp(iso);
    if (!rule.until) return false;
  }
  return true;
}

long long month_index(int y, int m) {
  return static_cast<long long>(y) * 12 + (m - 1);
}

// Days before the first occurrence never match. A DAILY rule matches every interval-th day. A
// MONTHLY rule compares calendar months, then uses the listed month days if any, else the listed
// weekdays, else the first occurrence's day number. So a series started on the 31st skips shorter
// months.
bool matches(const RepeatRule& r, const LocalParts& d) {
  long long days = days_from_civil(d.year, d.month, d.day) - days_from_civil(r.year, r.month, r.day);
  if (days < 0) return false;
  if (r.freq == "DAILY") return days % r.interval == 0;
  if (r.freq == "WEEKLY") {
    // Weeks counted from the Sunday of the first occurrence's week.
    int start_weekday = static_cast<int>(((days_from_civil(r.year, r.month, r.day) % 7) + 11) % 7);
    // Adding the start weekday counts weeks from that Sunday. Example: a series started on a
    // Wednesday (3) puts the Monday 5 days later at (5+3)/7 = week 1.
    long long weeks = (days + start_weekday) / 7;
    if (weeks % r.interval != 0) return false;
    if (r.by_day.empty()) return d.weekday == start_weekday;
    return std::find(r.by_day.begin(), r.by_day.end(), d.weekday) != r.by_day.end();
  }
  long long months = month_index(d.year, d.month) - month_index(r.year, r.month);
  if (months % r.interval != 0) return false;
  if (!r.by_month_day.empty())
    return std::find(r.by_month_day.begin(), r.by_month_day.end(), d.day) != r.by_month_day.end();
  if (!r.by_day.empty()) return std::find(r.by_day.begin(), r.by_day.end(), d.weekday) != r.by_day.end();
  return d.day == r.day;
}

}  // namespace

// Blank lines and surrounding spaces are ignored, and exactly two non-blank lines are required.
// The zone is everything up to the last colon of the head. The stamp is a 15-character local time
// with no zone suffix.
std::optional<RepeatRule> parse_repeat_rule(const std::string& text) {
  std::vector<std::string> lines;
  for (auto& line : split_lines(text)) {
    std::string t = trim(line);
    if (!t.empty()) lines.push_back(t);
  }
  if (lines.size() != 2 || !starts_with(lines[0], "DTSTART;TZID=") || !starts_with(lines[1], "RRULE:")) {
    return std::nullopt;
  }
  RepeatRule rule;
  std::string head = lines[0].substr(13);
  auto colon = head.rfind(':');
  if (colon == std::string::npos || colon == 0) return std::nullopt;
  rule.time_zone = head.substr(0, colon);
  std::string stamp = head.substr(colon + 1);
  if (stamp.size() != 15 || stamp[8] != 'T') return std::nullopt;
  auto y = to_int(stamp.substr(0, 4)), mo = to_int(stamp.substr(4, 2)), d = to_int(stamp.substr(6, 2));
  auto h = to_int(stamp.substr(9, 2)), mi = to_int(stamp.substr(11, 2)), s = to_int(stamp.substr(13, 2));
  if (!y || !mo || !d || !h || !mi || !s || !is_valid_date(*y, *mo, *d) || *h > 23 || *mi > 59 || *s > 59) {
    return std::nullopt;
  }
  rule.year = *y;
  rule.month = *mo;
  rule.day = *d;
  rule.hour = *h;
  rule.minute = *mi;
  rule.second = *s;
  if (!parse_rule_parts(lines[1].substr(6), rule)) return std::nullopt;
  return rule;
}

// A text that already parses comes back trimmed and otherwise unchanged. Otherwise the rule part
// is checked with a throwaway RepeatRule, and a DTSTART is written from start's local fields in
// zone.
std::optional<std::string> normalise_repeat_rule(const std::string& text, Millis start, const TimeZone& zone) {
  std::string t = trim(text);
  if (parse_repeat_rule(t)) return t;
  std::string rrule = starts_with(t, "RRULE:") ? t.substr(6) : t;
  RepeatRule probe;
  if (!parse_rule_parts(rrule, probe)) return std::nullopt;
  LocalParts p = zone.to_local(start);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02dT%02d%02d%02d", p.year, p.month, p.day, p.hour, p.minute, p.second);
  return "DTSTART;TZID=" + zone.identifier() + ":" + stamp + "\nRRULE:" + rrule;
}

// Scanning starts at local midnight of after's day, so an occurrence later on that same day is
// still found. Any hit at or before after is passed over. The first hit past until ends the
// series. A rule with no match within 800 days gives nothing.
std::optional<Millis> next_occurrence(const RepeatRule& rule, Millis after) {
  TimeZone zone = TimeZone::named(rule.time_zone);
  Millis day = zone.start_of_day(after);
  // Two years of days is far more than any rule here needs to find one.
  for (int i = 0; i < 800; ++i, day = zone.add_days(day, 1)) {
    LocalParts d = zone.to_local(day);
    if (!matches(rule, d)) continue;
    Millis at = zone.from_local(d.year, d.month, d.day, rule.hour, rule.minute, rule.second);
    if (at <= after) continue;
    if (rule.until && at > *rule.until) return std::nullopt;
    return at;
  }
  return std::nullopt;
}

}  // namespace devserver
