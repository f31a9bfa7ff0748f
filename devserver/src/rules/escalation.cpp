#include "rules/escalation.h"

namespace devserver {
namespace {

std::optional<Millis> stepInterval(const std::string& level) {
  if (level == "critical") return kCriticalStepMinutes * kMinute;
  if (level == "important") return kImportantStepMinutes * kMinute;
  return std::nullopt;
}

Millis expiresAfter(const Reminder& r, const Settings& s) {
  if (r.level == "critical") return static_cast<Millis>(s.criticalExpireAfterMin) * kMinute;
  if (r.level == "important") return static_cast<Millis>(s.importantExpireAfterMin) * kMinute;
  return kNormalExpireMinutes * kMinute;
}

}  // namespace

std::vector<std::string> ackActionsFor(const Reminder& r) {
  if (r.targetType == "event") return {"on_my_way", "snooze", "done"};
  return {"done", "snooze"};
}

bool callsFor(const Reminder& r, const Settings& s) {
  if (r.call == "never" || !s.escalationPhone) return false;
  if (r.call == "always") return true;
  if (s.callFromLevel == "critical") return r.level == "critical";
  if (s.callFromLevel == "important") return r.level == "critical" || r.level == "important";
  return false;
}

bool isQuiet(const Settings& s, Millis now) { return s.quietUntil && *s.quietUntil > now; }

ReminderStep advanceReminder(const Reminder& r, Millis now, const Settings& s, bool quiet) {
  ReminderStep out{r, std::nullopt, false};
  Reminder& n = out.after;
  bool held = quiet && r.level != "critical";
  if (r.state == "pending") {
    if (r.fireAt > now || held) return out;
    n.state = "sent";
    n.step = 0;
    n.firedAt = now;
    n.lastNudgeAt = now;
    auto interval = stepInterval(r.level);
    n.nextStepAt = interval ? std::optional<Millis>(now + *interval) : std::nullopt;
    out.move = ReminderMove::Fire;
    return out;
  }
  if (!r.waiting()) return out;
  if (!r.calledAt && r.firedAt && now >= *r.firedAt + static_cast<Millis>(s.callAfterMin) * kMinute && callsFor(r, s)) {
    n.calledAt = now;
    out.call = true;
  }
  if (r.nextStepAt && *r.nextStepAt <= now && r.step < kMaxEscalationStep && !held) {
    n.step = r.step + 1;
    n.state = "escalating";
    n.lastNudgeAt = now;
    auto interval = stepInterval(r.level);
    n.nextStepAt = interval && n.step < kMaxEscalationStep ? std::optional<Millis>(now + *interval) : std::nullopt;
    out.move = ReminderMove::Escalate;
    return out;
  }
  Millis last = r.lastNudgeAt.value_or(r.firedAt.value_or(r.fireAt));
  if (!r.nextStepAt && now >= last + expiresAfter(r, s)) {
    n.state = "expired";
    n.nextStepAt = std::nullopt;
    out.move = ReminderMove::Expire;
  }
  return out;
}

}  // namespace devserver
