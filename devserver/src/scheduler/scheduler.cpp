#include "scheduler/scheduler.h"

#include <memory>

#include "domain/focus_ops.h"
#include "domain/now_next_service.h"
#include "domain/reminder_ops.h"
#include "domain/task_ops.h"
#include "domain/work.h"
#include "rules/escalation.h"
#include "store/focus.h"
#include "store/reminders.h"
#include "store/tasks.h"

namespace devserver {
namespace {

// One unit of work per account touched in a pass; none of it is undoable.
class Works {
 public:
  Works(Services& s, Millis now) : s_(s), now_(now) {}
  Work& of(const std::string& userId) {
    auto& w = works_[userId];
    if (!w) w = std::make_unique<Work>(s_, userId, now_, false);
    return *w;
  }
  void publish() {
    for (auto& [user, w] : works_) w->publish();
  }

 private:
  Services& s_;
  Millis now_;
  std::map<std::string, std::unique_ptr<Work>> works_;
};

void advanceReminders(Services& s, Works& works, Millis now) {
  for (auto& [user, r] : store::remindersToProcess(s.db, now)) {
    Work& w = works.of(user);
    const Settings& settings = w.settings();
    ReminderStep step = advanceReminder(r, now, settings, isQuiet(settings, now));
    if (!step.move && !step.call) continue;
    updateReminder(w, r, step.after);
    if (step.call) {
      s.console.line("calling " + settings.escalationPhone.value_or("") + " about reminder " + r.id);
      w.emit("system.notice",
             {{"level", "warning"},
              {"message", (w.locale() == "he" ? "מתקשר בגלל תזכורת: " : "Calling about: ") + r.message}});
    }
    if (!step.move) continue;
    switch (*step.move) {
      case ReminderMove::Fire: w.emit("reminder.fired", firedPayload(step.after)); break;
      case ReminderMove::Escalate:
        w.emit("reminder.escalated", {{"reminderId", r.id},
                                      {"step", step.after.step},
                                      {"level", step.after.level},
                                      {"reminder", toJson(step.after)}});
        break;
      case ReminderMove::Expire:
        w.emit("reminder.resolved", {{"reminderId", r.id}, {"action", "expired"}, {"channel", nullptr}});
        break;
    }
  }
}

void advanceFocus(Services& s, Works& works, Millis now) {
  for (auto& [user, f] : store::allRunningFocus(s.db)) {
    Work& w = works.of(user);
    if (f.plannedEndAt <= now) {
      runOutFocusSession(w, f);
    } else if (!f.lastTickAt || now - *f.lastTickAt >= kFocusTickSeconds * kSecond) {
      FocusSession ticked = f;
      ticked.lastTickAt = now;
      store::saveFocus(s.db, user, ticked);
      w.emit("focus.tick", {{"sessionId", f.id}, {"remainingSec", (f.plannedEndAt - now) / kSecond}});
    }
  }
}

void wakeTasks(Services& s, Works& works, Millis now) {
  for (auto& [user, t] : store::tasksToWake(s.db, now)) {
    Task awake = t;
    awake.status = "todo";
    awake.snoozedUntil = std::nullopt;
    updateTask(works.of(user), t, awake);
  }
}

}  // namespace

void Scheduler::tick() {
  Millis now = s_.clock.now();
  Works works(s_, now);
  {
    Transaction tx(s_.db);
    advanceReminders(s_, works, now);
    advanceFocus(s_, works, now);
    wakeTasks(s_, works, now);
    tx.commit();
  }
  works.publish();
  refreshSummaries(now);
}

void Scheduler::refreshSummaries(Millis now) {
  if (now - lastSummaryCheck_ < kNowNextCheckSeconds * kSecond) return;
  lastSummaryCheck_ = now;
  for (const auto& user : s_.hub.connectedUsers()) {
    json summary = nowNextFor(s_, user, now);
    json compared = summary;
    compared.erase("computedAt");
    if (compared["focus"].is_object()) compared["focus"].erase("remainingSec");
    std::string text = compared.dump();
    if (lastSummary_[user] == text) continue;
    lastSummary_[user] = text;
    s_.hub.publish(user, "now_next.updated", summary, now);
  }
}

}  // namespace devserver
