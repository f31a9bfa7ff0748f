/*
 * Pulls a time out of a free-text line. words splits the line on spaces into entries with a
 * folded, punctuation-stripped key. find_when scans those keys once, marks the words it consumes
 * as used, and records a delay, a day offset, a time of day and a repeat. It then rebuilds the
 * rest of the line from the unused words and turns the recorded pieces into a moment. A later
 * match overwrites an earlier one of the same kind, and a delay overrides any day or time.
 */
#include "rules/when_parser.hpp"

#include <vector>

#include "util/text.hpp"

namespace devserver {
namespace {

struct Word {
  std::string text;  // as written
  std::string key;   // folded, without trailing punctuation
  bool used = false;
};

// Only the space character separates words. Empty spans between repeated spaces are skipped, so no
// empty words appear.
std::vector<Word> words(const std::string& line) {
  std::vector<Word> out;
  size_t pos = 0;
  while (pos < line.size()) {
    size_t end = line.find(' ', pos);
    if (end == std::string::npos) end = line.size();
    if (end > pos) {
      std::string w = line.substr(pos, end - pos);
      std::string key = fold_case(w);
      while (!key.empty() && (key.back() == ',' || key.back() == '.' || key.back() == '!' || key.back() == '?')) {
        key.pop_back();
      }
      out.push_back({w, key});
    }
    pos = end + 1;
  }
  return out;
}

// Reads non-negative digits only, up to four characters. So "0930" reads as 930, which then fails
// clock_time's hour check.
std::optional<int> number(const std::string& s) {
  if (s.empty() || s.size() > 4) return std::nullopt;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

// "11", "11:30", "5pm", "5:30pm", "9am" -> minutes after midnight
std::optional<int> clock_time(std::string s) {
  bool pm = false, am = false;
  // The length check keeps a bare "am" or "pm" from being stripped to nothing.
  if (s.size() > 2 && (s.compare(s.size() - 2, 2, "pm") == 0 || s.compare(s.size() - 2, 2, "am") == 0)) {
    pm = s[s.size() - 2] == 'p';
    am = !pm;
    s.resize(s.size() - 2);
  }
  int h = 0, m = 0;
  auto colon = s.find(':');
  if (colon == std::string::npos) {
    auto hv = number(s);
    if (!hv) return std::nullopt;
    h = *hv;
  } else {
    auto hv = number(s.substr(0, colon));
    auto mv = number(s.substr(colon + 1));
    if (!hv || !mv || s.size() - colon - 1 != 2) return std::nullopt;
    h = *hv;
    m = *mv;
  }
  // The range is checked before the am/pm shift, so "23pm" passes as 23:00.
  if (h > 23 || m > 59) return std::nullopt;
  if (pm && h < 12) h += 12;
  if (am && h == 12) h = 0;
  // A bare hour from 1 to 7 reads as afternoon: "at 5" gives 17:00 while "at 8" stays 08:00.
  // "12pm" stays 12:00 and "12am" becomes 00:00.
  if (!am && !pm && h >= 1 && h <= 7) h += 12;
  return h * 60 + m;
}

int weekday_of(const std::string& w) {
  static const char* kNames[] = {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"};
  for (int i = 0; i < 7; ++i) {
    if (w == kNames[i]) return i;
  }
  return -1;
}

bool one_of(const std::string& w, std::initializer_list<const char*> options) {
  for (const char* o : options) {
    if (w == o) return true;
  }
  return false;
}

}  // namespace

When find_when(const std::string& line, Millis now, const TimeZone& zone) {
  auto ws = words(line);
  std::optional<Millis> delay;
  std::optional<int> day_offset, time_of_day;
  bool tonight = false;
  std::optional<std::string> repeat;
  // Returns an empty key past the end, so look-ahead needs no bounds checks.
  auto key = [&](size_t i) -> const std::string& {
    static const std::string empty;
    return i < ws.size() ? ws[i].key : empty;
  };
  auto use = [&](size_t from, size_t count) {
    for (size_t i = from; i < from + count && i < ws.size(); ++i) ws[i].used = true;
  };

  for (size_t i = 0; i < ws.size(); ++i) {
    const std::string& w = ws[i].key;
    // Delays.
    if ((w == "in" || w == "בעוד") && i + 1 < ws.size()) {
      if (auto n = number(key(i + 1))) {
        const std::string& unit = key(i + 2);
        if (one_of(unit, {"minutes", "minute", "min", "mins", "דקות", "דק'", "דקה"})) {
          delay = *n * kMinute;
          use(i, 3);
          continue;
        }
        if (one_of(unit, {"hours", "hour", "h", "שעות", "שעה"})) {
          delay = *n * kHour;
          use(i, 3);
          continue;
        }
      }
      if (w == "in" && one_of(key(i + 1), {"an", "one"}) && key(i + 2) == "hour") {
        delay = kHour;
        use(i, 3);
        continue;
      }
      if (w == "in" && key(i + 1) == "half" && key(i + 2) == "an" && key(i + 3) == "hour") {
        delay = 30 * kMinute;
        use(i, 4);
        continue;
      }
      if (w == "בעוד" && key(i + 1) == "שעה") {
        delay = kHour;
        use(i, 2);
        continue;
      }
      if (w == "בעוד" && key(i + 1) == "חצי" && key(i + 2) == "שעה") {
        delay = 30 * kMinute;
        use(i, 3);
        continue;
      }
    }
    // Days.
    if (one_of(w, {"today", "היום"})) {
      day_offset = 0;
      use(i, 1);
      continue;
    }
    if (one_of(w, {"tonight", "הערב"})) {
      day_offset = 0;
      tonight = true;
      use(i, 1);
      continue;
    }
    if (one_of(w, {"tomorrow", "מחר"})) {
      day_offset = 1;
      use(i, 1);
      continue;
    }
    // A weekday name always means the next such day, never today. On a Monday, "monday" gives 7
    // days ahead and "wednesday" 2. A directly preceding, unused "on" is consumed as well.
    if (int wd = weekday_of(w); wd >= 0) {
      int today = zone.to_local(now).weekday;
      day_offset = (wd - today + 7) % 7;
      if (*day_offset == 0) day_offset = 7;
      bool on = i > 0 && ws[i - 1].key == "on" && !ws[i - 1].used;
      use(on ? i - 1 : i, on ? 2 : 1);
      continue;
    }
    // Repeats.
    if ((w == "every" && one_of(key(i + 1), {"day", "week"})) || (w == "כל" && one_of(key(i + 1), {"יום", "שבוע"}))) {
      repeat = one_of(key(i + 1), {"day", "יום"}) ? "DAILY" : "WEEKLY";
      use(i, 2);
      continue;
    }
    if (one_of(w, {"daily", "weekly"})) {
      repeat = w == "daily" ? "DAILY" : "WEEKLY";
      use(i, 1);
      continue;
    }
    // Times of day.
    if ((w == "at" || w == "בשעה") && i + 1 < ws.size()) {
      if (auto t = clock_time(key(i + 1))) {
        time_of_day = t;
        use(i, 2);
        continue;
      }
    }
    // Prefixes are tried in order, hyphenated ones first, so a hyphen is not left on the time. The
    // first prefix whose remainder reads as a clock time wins.
    for (const char* prefix : {"ב-", "ב־", "ב"}) {
      if (starts_with(w, prefix)) {
        if (auto t = clock_time(w.substr(std::string(prefix).size()))) {
          time_of_day = t;
          use(i, 1);
          break;
        }
      }
    }
    // A word already consumed skips the bare-time test. A bare word needs a colon to count, so
    // plain numbers stay in the title.
    if (ws[i].used) continue;
    if (w.find(':') != std::string::npos) {
      if (auto t = clock_time(w)) {
        time_of_day = t;
        use(i, 1);
      }
    }
  }

  When out;
  out.repeat = repeat;
  for (const auto& w : ws) {
    if (w.used) continue;
    if (!out.rest.empty()) out.rest += ' ';
    out.rest += w.text;
  }
  out.rest = trim(out.rest);
  // Strips trailing commas and dashes left where time words were cut out. Example: "call Dana,
  // tomorrow" gives "call Dana".
  while (!out.rest.empty() && (out.rest.back() == ',' || out.rest.back() == '-'))
    out.rest = trim(out.rest.substr(0, out.rest.size() - 1));

  if (delay) {
    out.at = now + *delay;
    out.has_time_of_day = true;
    return out;
  }
  if (!day_offset && !time_of_day) return out;
  // With only a time of day, the offset is 0, so the time is placed on today first.
  Millis day = zone.add_days(now, day_offset.value_or(0));
  int minutes = time_of_day.value_or(tonight ? 20 * 60 : 9 * 60);
  Millis at = zone.at_minutes(day, minutes);
  // Only a time named without a day rolls over once it has passed. Example: at 22:00, "at 9" gives
  // tomorrow 09:00, while "today at 9" stays in the past.
  if (!day_offset && at <= now) at = zone.at_minutes(zone.add_days(now, 1), minutes);
  out.at = at;
  out.has_time_of_day = time_of_day.has_value();
  return out;
}

}  // namespace devserver
