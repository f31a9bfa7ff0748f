#include "rules/when_parser.h"

#include <vector>

#include "util/text.h"

namespace devserver {
namespace {

struct Word {
  std::string text;  // as written
  std::string key;   // folded, without trailing punctuation
  bool used = false;
};

std::vector<Word> words(const std::string& line) {
  std::vector<Word> out;
  size_t pos = 0;
  while (pos < line.size()) {
    size_t end = line.find(' ', pos);
    if (end == std::string::npos) end = line.size();
    if (end > pos) {
      std::string w = line.substr(pos, end - pos);
      std::string key = foldCase(w);
      while (!key.empty() && (key.back() == ',' || key.back() == '.' || key.back() == '!' || key.back() == '?')) {
        key.pop_back();
      }
      out.push_back({w, key});
    }
    pos = end + 1;
  }
  return out;
}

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
std::optional<int> clockTime(std::string s) {
  bool pm = false, am = false;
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
  if (h > 23 || m > 59) return std::nullopt;
  if (pm && h < 12) h += 12;
  if (am && h == 12) h = 0;
  if (!am && !pm && h >= 1 && h <= 7) h += 12;
  return h * 60 + m;
}

int weekdayOf(const std::string& w) {
  static const char* kNames[] = {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"};
  for (int i = 0; i < 7; ++i) {
    if (w == kNames[i]) return i;
  }
  return -1;
}

bool oneOf(const std::string& w, std::initializer_list<const char*> options) {
  for (const char* o : options) {
    if (w == o) return true;
  }
  return false;
}

}  // namespace

When findWhen(const std::string& line, Millis now, const TimeZone& zone) {
  auto ws = words(line);
  std::optional<Millis> delay;
  std::optional<int> dayOffset, timeOfDay;
  bool tonight = false;
  std::optional<std::string> repeat;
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
        if (oneOf(unit, {"minutes", "minute", "min", "mins", "דקות", "דק'", "דקה"})) {
          delay = *n * kMinute;
          use(i, 3);
          continue;
        }
        if (oneOf(unit, {"hours", "hour", "h", "שעות", "שעה"})) {
          delay = *n * kHour;
          use(i, 3);
          continue;
        }
      }
      if (w == "in" && oneOf(key(i + 1), {"an", "one"}) && key(i + 2) == "hour") {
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
    if (oneOf(w, {"today", "היום"})) {
      dayOffset = 0;
      use(i, 1);
      continue;
    }
    if (oneOf(w, {"tonight", "הערב"})) {
      dayOffset = 0;
      tonight = true;
      use(i, 1);
      continue;
    }
    if (oneOf(w, {"tomorrow", "מחר"})) {
      dayOffset = 1;
      use(i, 1);
      continue;
    }
    if (int wd = weekdayOf(w); wd >= 0) {
      int today = zone.toLocal(now).weekday;
      dayOffset = (wd - today + 7) % 7;
      if (*dayOffset == 0) dayOffset = 7;
      bool on = i > 0 && ws[i - 1].key == "on" && !ws[i - 1].used;
      use(on ? i - 1 : i, on ? 2 : 1);
      continue;
    }
    // Repeats.
    if ((w == "every" && oneOf(key(i + 1), {"day", "week"})) || (w == "כל" && oneOf(key(i + 1), {"יום", "שבוע"}))) {
      repeat = oneOf(key(i + 1), {"day", "יום"}) ? "DAILY" : "WEEKLY";
      use(i, 2);
      continue;
    }
    if (oneOf(w, {"daily", "weekly"})) {
      repeat = w == "daily" ? "DAILY" : "WEEKLY";
      use(i, 1);
      continue;
    }
    // Times of day.
    if ((w == "at" || w == "בשעה") && i + 1 < ws.size()) {
      if (auto t = clockTime(key(i + 1))) {
        timeOfDay = t;
        use(i, 2);
        continue;
      }
    }
    for (const char* prefix : {"ב-", "ב־", "ב"}) {
      if (startsWith(w, prefix)) {
        if (auto t = clockTime(w.substr(std::string(prefix).size()))) {
          timeOfDay = t;
          use(i, 1);
          break;
        }
      }
    }
    if (ws[i].used) continue;
    if (w.find(':') != std::string::npos) {
      if (auto t = clockTime(w)) {
        timeOfDay = t;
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
  while (!out.rest.empty() && (out.rest.back() == ',' || out.rest.back() == '-'))
    out.rest = trim(out.rest.substr(0, out.rest.size() - 1));

  if (delay) {
    out.at = now + *delay;
    out.hasTimeOfDay = true;
    return out;
  }
  if (!dayOffset && !timeOfDay) return out;
  Millis day = zone.addDays(now, dayOffset.value_or(0));
  int minutes = timeOfDay.value_or(tonight ? 20 * 60 : 9 * 60);
  Millis at = zone.atMinutes(day, minutes);
  if (!dayOffset && at <= now) at = zone.atMinutes(zone.addDays(now, 1), minutes);
  out.at = at;
  out.hasTimeOfDay = timeOfDay.has_value();
  return out;
}

}  // namespace devserver
