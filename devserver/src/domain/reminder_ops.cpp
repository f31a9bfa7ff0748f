/*
 * Loads, stores and changes reminders within one Work. Every write goes through update_reminder,
 * which records the previous state in the Work's changes before saving. Events are queued on the
 * Work with emit rather than sent at once. ack_reminder and fire_reminder_now each build a changed
 * copy and save it that way.
 */
#include "domain/reminder_ops.hpp"

#include "domain/task_ops.hpp"
#include "http/api_error.hpp"
#include "rules/escalation.hpp"
#include "rules/snooze.hpp"
#include "store/reminders.hpp"
#include "store/tasks.hpp"

namespace devserver {

Reminder require_reminder(Work& w, const std::string& id) {
  auto r = store::find_reminder(w.db, w.user_id, id);
  if (!r) throw ApiError::not_found("Reminder");
  return *r;
}

void add_reminder(Work& w, const Reminder& r) {
  store::insert_reminder(w.db, w.user_id, r);
  w.changes.created(Entity::Reminder, r.id);
}

void update_reminder(Work& w, const Reminder& before, const Reminder& after) {
  w.changes.updating(Entity::Reminder, before.id);
  store::save_reminder(w.db, w.user_id, after);
}

Reminder ack_reminder(Work& w, const Reminder& r, const std::string& action, const std::optional<std::string>& preset,
                      const std::optional<long long>& minutes, const std::optional<std::string>& channel) {
  // Whether an answer is still accepted depends on open() alone; otherwise the call is refused
  // with 409 before anything is written.
  if (!r.open()) throw ApiError::conflict("This reminder was already answered");
  Reminder n = r;
  n.ack_action = action;
  n.acked_at = w.now;
  n.next_step_at = std::nullopt;
  if (action == "snooze") {
    n.state = "pending";
    n.step = 0;
    n.fire_at = snooze_until(w.now, preset, minutes, w.settings(), w.zone());
    // Clearing these marks lets the snoozed reminder fire afresh at its new fire_at, from step 0.
    n.fired_at = n.last_nudge_at = n.called_at = std::nullopt;
  } else {
    n.state = action == "cancel" ? "cancelled" : "acked";
  }
  update_reminder(w, r, n);
  // The task is completed only while it is still open, so an answer to a task already done does
  // not complete it, or start its repeat, a second time.
  if (action == "done" && r.target_type == "task" && r.target_id) {
    auto task = store::find_task(w.db, w.user_id, *r.target_id);
    if (task && task->open()) complete_task(w, *task);
  }
  // This is tested on r, the reminder as it was before the answer, not on the updated copy.
  if (r.waiting()) {
    w.emit("reminder.resolved",
           {{"reminderId", r.id}, {"action", action}, {"channel", channel ? json(*channel) : json(nullptr)}});
  }
  return n;
}

json fired_payload(const Reminder& r) {
  return {{"reminder", to_json(r)}, {"actions", ack_actions_for(r)}};
}

Reminder fire_reminder_now(Work& w, const Reminder& r) {
  // Resets the reminder to a fresh pending one due now and lets advance_reminder take its first
  // step. The saved and emitted record is whatever that step produced.
  Reminder pending = r;
  pending.state = "pending";
  pending.fire_at = w.now;
  pending.step = 0;
  pending.fired_at = pending.last_nudge_at = pending.called_at = std::nullopt;
  ReminderStep step = advance_reminder(pending, w.now, w.settings(), false);
  update_reminder(w, r, step.after);
  w.emit("reminder.fired", fired_payload(step.after));
  return step.after;
}

}  // namespace devserver
