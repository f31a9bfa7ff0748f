/*
 * Turns a snooze request into its end time. Explicit minutes come first, then the fixed presets,
 * then the check-in presets computed in the account's zone. "short" and any unknown preset get the
 * account's short snooze. Check-in times that fail to parse fall back to 21:00 for the evening and
 * 09:00 for the morning.
 */
#include "rules/snooze.hpp"

#include "util/timestamp.hpp"

namespace devserver {

Millis snooze_until(Millis now, const std::optional<std::string>& preset, const std::optional<long long>& minutes,
                    const Settings& settings, const TimeZone& zone) {
  if (minutes) return now + *minutes * kMinute;
  const std::string p = preset.value_or("short");
  if (p == "15m") return now + 15 * kMinute;
  if (p == "1h") return now + kHour;
  Millis today = zone.start_of_day(now);
  if (p == "tonight") {
    int at = parse_time_of_day(settings.evening_checkin_at).value_or(21 * 60);
    Millis tonight = zone.at_minutes(today, at);
    return tonight > now ? tonight : zone.at_minutes(zone.add_days(today, 1), at);
  }
  if (p == "tomorrow") {
    int at = parse_time_of_day(settings.morning_checkin_at).value_or(9 * 60);
    return zone.at_minutes(zone.add_days(today, 1), at);
  }
  return now + static_cast<Millis>(settings.snooze_short_min) * kMinute;
}

}  // namespace devserver
