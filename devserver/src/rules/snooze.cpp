#include "rules/snooze.h"

#include "util/timestamp.h"

namespace devserver {

Millis snoozeUntil(Millis now, const std::optional<std::string>& preset, const std::optional<long long>& minutes,
                   const Settings& settings, const TimeZone& zone) {
  if (minutes) return now + *minutes * kMinute;
  const std::string p = preset.value_or("short");
  if (p == "15m") return now + 15 * kMinute;
  if (p == "1h") return now + kHour;
  Millis today = zone.startOfDay(now);
  if (p == "tonight") {
    int at = parseTimeOfDay(settings.eveningCheckinAt).value_or(21 * 60);
    Millis tonight = zone.atMinutes(today, at);
    return tonight > now ? tonight : zone.atMinutes(zone.addDays(today, 1), at);
  }
  if (p == "tomorrow") {
    int at = parseTimeOfDay(settings.morningCheckinAt).value_or(9 * 60);
    return zone.atMinutes(zone.addDays(today, 1), at);
  }
  return now + static_cast<Millis>(settings.snoozeShortMin) * kMinute;
}

}  // namespace devserver
