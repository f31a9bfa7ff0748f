#pragma once
// How a reminder moves on with time: firing, escalation steps, the phone
// call, expiry. Pure: the scheduler applies what it says.
#include <optional>
#include <string>
#include <vector>

#include "model/records.hpp"

namespace devserver {

// Minutes between escalation steps, by level (normal reminders never escalate).
constexpr int kCriticalStepMinutes = 2;
constexpr int kImportantStepMinutes = 5;
constexpr int kMaxEscalationStep = 3;
// Minutes a normal reminder waits for an answer before it expires.
constexpr int kNormalExpireMinutes = 720;

enum class ReminderMove { Fire, Escalate, Expire };

struct ReminderStep {
  Reminder after;
  std::optional<ReminderMove> move;
  bool call = false;  // the phone call is due now
};

// The answers offered with a fired reminder, in order.
std::vector<std::string> ack_actions_for(const Reminder& r);
// Whether an unconfirmed reminder leads to a phone call under these settings.
bool calls_for(const Reminder& r, const Settings& settings);
// What happens to `r` at `now`; `quiet` holds back reminders below critical.
ReminderStep advance_reminder(const Reminder& r, Millis now, const Settings& settings, bool quiet);
// True while the account asked for quiet.
bool is_quiet(const Settings& settings, Millis now);

}  // namespace devserver
