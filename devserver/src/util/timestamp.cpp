/*
 * Parses and formats ISO-style date-time texts and converts them to milliseconds since the epoch.
 * One parser, parse, serves both the strict reply form and the looser request form through two
 * flags. utc_millis turns a parsed text with an offset into an instant, while a local one goes
 * through TimeZone::from_local. Calendar arithmetic is done by hand with days_from_civil and its
 * inverse inside format_timestamp, so UTC needs no zone database.
 */
#include "util/timestamp.hpp"

#include <cstdio>

#include "util/local_time.hpp"

namespace devserver {
namespace {

bool digits(std::string_view s, size_t pos, size_t n, int& out) {
  // Exactly n ASCII digits must fit inside the text; signs and spaces are refused.
  if (pos + n > s.size()) return false;
  int v = 0;
  for (size_t i = pos; i < pos + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  out = v;
  return true;
}

bool is_leap(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// Parses "YYYY-MM-DDTHH:MM[:SS[.fff...]]" and an optional zone.
std::optional<DateTimeText> parse(std::string_view s, bool seconds_required, bool zone_required) {
  DateTimeText t{};
  // digits bounds-checks each numeric field, so the size check only has to guard the separators
  // read directly by index.
  if (!digits(s, 0, 4, t.year) || s.size() < 16 || s[4] != '-' || !digits(s, 5, 2, t.month) || s[7] != '-' ||
      !digits(s, 8, 2, t.day) || s[10] != 'T' || !digits(s, 11, 2, t.hour) || s[13] != ':' ||
      !digits(s, 14, 2, t.minute)) {
    return std::nullopt;
  }
  if (!is_valid_date(t.year, t.month, t.day) || t.hour > 23 || t.minute > 59) return std::nullopt;
  size_t pos = 16;
  bool has_seconds = pos < s.size() && s[pos] == ':';
  if (has_seconds) {
    if (!digits(s, pos + 1, 2, t.second) || t.second > 59) return std::nullopt;
    pos += 3;
    if (pos < s.size() && s[pos] == '.') {
      size_t start = ++pos;
      int ms = 0, taken = 0;
      // Any number of fraction digits is accepted but only the first three count, so ".1239" gives
      // 123 and ".5" is padded to 500.
      while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
        if (taken < 3) {
          ms = ms * 10 + (s[pos] - '0');
          ++taken;
        }
        ++pos;
      }
      if (pos == start) return std::nullopt;
      while (taken < 3) {
        ms *= 10;
        ++taken;
      }
      t.millis = ms;
    }
  } else if (seconds_required) {
    return std::nullopt;
  }
  if (pos == s.size()) {
    if (zone_required) return std::nullopt;
    return t;
  }
  if (s[pos] == 'Z' && pos + 1 == s.size()) {
    if (!has_seconds) return std::nullopt;  // a zone needs the full time
    t.offset_minutes = 0;
    return t;
  }
  // Only a ±HH:MM form that closes the text is taken, and like Z it needs seconds: "+02:00" gives
  // 120, "-05:30" gives -330.
  if ((s[pos] == '+' || s[pos] == '-') && pos + 6 == s.size() && has_seconds) {
    int oh = 0, om = 0;
    if (!digits(s, pos + 1, 2, oh) || s[pos + 3] != ':' || !digits(s, pos + 4, 2, om) || oh > 23 || om > 59) {
      return std::nullopt;
    }
    int off = oh * 60 + om;
    t.offset_minutes = s[pos] == '-' ? -off : off;
    return t;
  }
  return std::nullopt;
}

Millis utc_millis(const DateTimeText& t) {
  long long days = days_from_civil(t.year, t.month, t.day);
  Millis ms = ((days * 24 + t.hour) * 60 + t.minute) * kMinute + t.second * kSecond + t.millis;
  // The offset is subtracted: 12:00+02:00 becomes 10:00 UTC. A missing offset counts as UTC here.
  return ms - static_cast<Millis>(t.offset_minutes.value_or(0)) * kMinute;
}

}  // namespace

long long days_from_civil(int y, int m, int d) {
  // Treats January and February as months of the previous year so the leap day falls at the end,
  // then counts 400-year eras of 146097 days; 1970-01-01 gives 0 and 2000-03-01 gives 11017.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = static_cast<unsigned>((153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1);
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

bool is_valid_date(int y, int m, int d) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12 || d < 1) return false;
  // February gets a 29th day in leap years, where years divisible by 100 count only when also
  // divisible by 400.
  int max = kDays[m - 1] + (m == 2 && is_leap(y) ? 1 : 0);
  return d <= max;
}

std::string format_timestamp(Millis t) {
  // Floor division keeps rest within one day: t = -1 gives day -1 and rest 86399999, printed as
  // 1969-12-31T23:59:59.999Z.
  long long days = t >= 0 ? t / kDay : -((-t + kDay - 1) / kDay);
  Millis rest = t - days * kDay;
  // civil_from_days
  long long z = days + 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long y = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02d:%02d:%02d.%03dZ", y, m, d, static_cast<int>(rest / kHour),
                static_cast<int>(rest % kHour / kMinute), static_cast<int>(rest % kMinute / kSecond),
                static_cast<int>(rest % kSecond));
  return buf;
}

std::optional<DateTimeText> parse_timestamp_text(std::string_view text) {
  return parse(text, true, true);
}

std::optional<DateTimeText> parse_timestamp_input_text(std::string_view text) {
  auto t = parse(text, false, false);
  return t;
}

std::optional<Millis> parse_timestamp(std::string_view text) {
  auto t = parse_timestamp_text(text);
  if (!t) return std::nullopt;
  return utc_millis(*t);
}

std::optional<Millis> parse_timestamp_input(std::string_view text, const TimeZone& zone) {
  auto t = parse_timestamp_input_text(text);
  if (!t) return std::nullopt;
  // An explicit Z or offset wins over the given zone.
  if (t->offset_minutes) return utc_millis(*t);
  // Whole seconds are resolved in the zone, then the parsed milliseconds are added back.
  return zone.from_local(t->year, t->month, t->day, t->hour, t->minute, t->second) + t->millis;
}

std::optional<int> parse_time_of_day(std::string_view text) {
  int h = 0, m = 0;
  if (text.size() != 5 || text[2] != ':' || !digits(text, 0, 2, h) || !digits(text, 3, 2, m) || h > 23 || m > 59) {
    return std::nullopt;
  }
  // "09:30" gives 570.
  return h * 60 + m;
}

std::string format_time_of_day(int minutes) {
  char buf[8];
  // Hours wrap at 24, so 1500 minutes prints as 01:00.
  std::snprintf(buf, sizeof buf, "%02d:%02d", minutes / 60 % 24, minutes % 60);
  return buf;
}

}  // namespace devserver
