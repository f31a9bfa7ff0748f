#pragma once
// When a snooze ends.
#include <optional>
#include <string>

#include "model/records.hpp"
#include "util/local_time.hpp"

namespace devserver {

// `minutes` wins when both come; neither means the short snooze.
//   short    the account's short snooze (snoozeShortMin)
//   15m, 1h  fifteen minutes, one hour
//   tonight  today at the evening check-in time, or tomorrow's once it passed
//   tomorrow tomorrow at the morning check-in time
Millis snooze_until(Millis now, const std::optional<std::string>& preset, const std::optional<long long>& minutes,
                    const Settings& settings, const TimeZone& zone);

}  // namespace devserver
