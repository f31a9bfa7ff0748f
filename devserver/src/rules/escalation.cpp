/*
 * Moves one reminder through its life: pending, sent, escalating, expired. Each call to
 * advance_reminder looks at the reminder, the clock, the settings and whether quiet time is on,
 * and returns the new record, the move it made and whether a call is due. Important and critical
 * reminders step up at fixed intervals until the top step. Expiry counts from the last nudge.
 */
#include "rules/escalation.hpp"

namespace devserver {
namespace {

std::optional<Millis> step_interval(const std::string& level) {
  if (level == "critical") return kCriticalStepMinutes * kMinute;
  if (level == "important") return kImportantStepMinutes * kMinute;
  return std::nullopt;
}

Millis expires_after(const Reminder& r, const Settings& s) {
  if (r.level == "critical") return static_cast<Millis>(s.critical_expire_after_min) * kMinute;
  if (r.level == "important") return static_cast<Millis>(s.important_expire_after_min) * kMinute;
  return kNormalExpireMinutes * kMinute;
}

}  // namespace

std::vector<std::string> ack_actions_for(const Reminder& r) {
  if (r.target_type == "event") return {"on_my_way", "snooze", "done"};
  return {"done", "snooze"};
}

// "never" and a missing phone both win over "always". Otherwise call_from_level decides, and any
// other level value means no call.
bool calls_for(const Reminder& r, const Settings& s) {
  if (r.call == "never" || !s.escalation_phone) return false;
  if (r.call == "always") return true;
  if (s.call_from_level == "critical") return r.level == "critical";
  if (s.call_from_level == "important") return r.level == "critical" || r.level == "important";
  return false;
}

bool is_quiet(const Settings& s, Millis now) {
  return s.quiet_until && *s.quiet_until > now;
}

ReminderStep advance_reminder(const Reminder& r, Millis now, const Settings& s, bool quiet) {
  ReminderStep out{r, std::nullopt, false};
  Reminder& n = out.after;
  // Quiet time holds firing and escalation for non-critical reminders, but the call check and
  // expiry below still run.
  bool held = quiet && r.level != "critical";
  if (r.state == "pending") {
    // A pending reminder that comes due during quiet time stays pending and fires on the first
    // step after quiet time ends.
    if (r.fire_at > now || held) return out;
    n.state = "sent";
    n.step = 0;
    n.fired_at = now;
    n.last_nudge_at = now;
    auto interval = step_interval(r.level);
    n.next_step_at = interval ? std::optional<Millis>(now + *interval) : std::nullopt;
    out.move = ReminderMove::Fire;
    return out;
  }
  if (!r.waiting()) return out;
  // The call happens at most once, tracked by called_at, and can happen in the same step as an
  // escalation.
  if (!r.called_at && r.fired_at && now >= *r.fired_at + static_cast<Millis>(s.call_after_min) * kMinute &&
      calls_for(r, s)) {
    n.called_at = now;
    out.call = true;
  }
  if (r.next_step_at && *r.next_step_at <= now && r.step < kMaxEscalationStep && !held) {
    n.step = r.step + 1;
    n.state = "escalating";
    n.last_nudge_at = now;
    auto interval = step_interval(r.level);
    // The top step gets no next time, which leaves the reminder open to expiry below.
    n.next_step_at = interval && n.step < kMaxEscalationStep ? std::optional<Millis>(now + *interval) : std::nullopt;
    out.move = ReminderMove::Escalate;
    return out;
  }
  Millis last = r.last_nudge_at.value_or(r.fired_at.value_or(r.fire_at));
  // Expiry applies only when no further step is planned. It counts from the last nudge, else the
  // firing time, else fire_at.
  if (!r.next_step_at && now >= last + expires_after(r, s)) {
    n.state = "expired";
    n.next_step_at = std::nullopt;
    out.move = ReminderMove::Expire;
  }
  return out;
}

}  // namespace devserver
