#include "domain/reminder_ops.h"

#include "domain/task_ops.h"
#include "http/api_error.h"
#include "rules/escalation.h"
#include "rules/snooze.h"
#include "store/reminders.h"
#include "store/tasks.h"

namespace devserver {

Reminder requireReminder(Work& w, const std::string& id) {
  auto r = store::findReminder(w.db, w.userId, id);
  if (!r) throw ApiError::notFound("Reminder");
  return *r;
}

void addReminder(Work& w, const Reminder& r) {
  store::insertReminder(w.db, w.userId, r);
  w.changes.created(Entity::Reminder, r.id);
}

void updateReminder(Work& w, const Reminder& before, const Reminder& after) {
  w.changes.updating(Entity::Reminder, before.id);
  store::saveReminder(w.db, w.userId, after);
}

Reminder ackReminder(Work& w, const Reminder& r, const std::string& action, const std::optional<std::string>& preset,
                     const std::optional<long long>& minutes, const std::optional<std::string>& channel) {
  if (!r.open()) throw ApiError::conflict("This reminder was already answered");
  Reminder n = r;
  n.ackAction = action;
  n.ackedAt = w.now;
  n.nextStepAt = std::nullopt;
  if (action == "snooze") {
    n.state = "pending";
    n.step = 0;
    n.fireAt = snoozeUntil(w.now, preset, minutes, w.settings(), w.zone());
    n.firedAt = n.lastNudgeAt = n.calledAt = std::nullopt;
  } else {
    n.state = action == "cancel" ? "cancelled" : "acked";
  }
  updateReminder(w, r, n);
  if (action == "done" && r.targetType == "task" && r.targetId) {
    auto task = store::findTask(w.db, w.userId, *r.targetId);
    if (task && task->open()) completeTask(w, *task);
  }
  if (r.waiting()) {
    w.emit("reminder.resolved",
           {{"reminderId", r.id}, {"action", action}, {"channel", channel ? json(*channel) : json(nullptr)}});
  }
  return n;
}

json firedPayload(const Reminder& r) { return {{"reminder", toJson(r)}, {"actions", ackActionsFor(r)}}; }

Reminder fireReminderNow(Work& w, const Reminder& r) {
  Reminder pending = r;
  pending.state = "pending";
  pending.fireAt = w.now;
  pending.step = 0;
  pending.firedAt = pending.lastNudgeAt = pending.calledAt = std::nullopt;
  ReminderStep step = advanceReminder(pending, w.now, w.settings(), false);
  updateReminder(w, r, step.after);
  w.emit("reminder.fired", firedPayload(step.after));
  return step.after;
}

}  // namespace devserver
