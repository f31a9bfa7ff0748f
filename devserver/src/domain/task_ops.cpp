/*
 * Shared task changes made within one Work. New tasks get their id and times from the Work, and
 * every write records the change in w.changes before it touches the store. complete_task may add
 * the next task of a repeating series. remove_task recurses through child tasks and cancels the
 * open reminders on each removed task.
 */
#include "domain/task_ops.hpp"

#include "http/api_error.hpp"
#include "rules/repeat_rule.hpp"
#include "store/reminders.hpp"
#include "store/tasks.hpp"

namespace devserver {

Task new_task(Work& w, const std::string& title) {
  Task t;
  t.id = w.new_id();
  t.title = title;
  t.created_at = t.updated_at = w.now;
  return t;
}

void add_task(Work& w, const Task& task) {
  store::insert_task(w.db, w.user_id, task);
  w.changes.created(Entity::Task, task.id);
}

void update_task(Work& w, const Task& before, Task after) {
  w.changes.updating(Entity::Task, before.id);
  // The operation's time is always written here, so callers need not set updated_at themselves.
  after.updated_at = w.now;
  store::save_task(w.db, w.user_id, after);
}

Task complete_task(Work& w, const Task& task) {
  Task done = task;
  done.status = "done";
  done.completed_at = w.now;
  done.updated_at = w.now;
  update_task(w, task, done);
  if (!task.rrule) return done;
  auto rule = parse_repeat_rule(*task.rrule);
  if (!rule) return done;
  // The next occurrence after the later of now and the task's own time.
  Millis base = std::max(w.now, task.scheduled_at.value_or(task.due_at.value_or(w.now)));
  // For example, with now at 1000 and scheduled_at at 5000 the base is 5000; with neither time set
  // the base is now.
  auto next = next_occurrence(*rule, base);
  if (!next) return done;
  Task following = new_task(w, task.title);
  following.notes = task.notes;
  following.area = task.area;
  following.priority = task.priority;
  following.energy = task.energy;
  following.estimate_min = task.estimate_min;
  following.activation_cost = task.activation_cost;
  following.project_id = task.project_id;
  following.rrule = task.rrule;
  // Every occurrence keeps the id of the first task of the series; that first task has no
  // series_id, so its own id is used.
  following.series_id = task.series_id.value_or(task.id);
  // A task with only a due time repeats its due time; otherwise the next time becomes
  // scheduled_at, even when the task had neither time.
  if (task.due_at && !task.scheduled_at) {
    following.due_at = next;
  } else {
    following.scheduled_at = next;
  }
  add_task(w, following);
  return done;
}

void remove_task(Work& w, const Task& task) {
  // Children are removed first, depth first, each with its own reminders, before the parent
  // itself.
  for (const auto& step : store::child_tasks(w.db, w.user_id, task.id)) remove_task(w, step);
  for (auto r : store::reminders_for(w.db, w.user_id, task.id)) {
    // Reminders that are not open are left unchanged.
    if (!r.open()) continue;
    w.changes.updating(Entity::Reminder, r.id);
    // This is read before the state is set to cancelled, so it reflects the reminder as it was.
    bool was_waiting = r.waiting();
    r.state = "cancelled";
    r.ack_action = "cancel";
    r.acked_at = w.now;
    r.next_step_at = std::nullopt;
    store::save_reminder(w.db, w.user_id, r);
    if (was_waiting) w.emit("reminder.resolved", {{"reminderId", r.id}, {"action", "cancelled"}, {"channel", nullptr}});
  }
  w.changes.deleting(Entity::Task, task.id);
  store::delete_task(w.db, w.user_id, task.id);
}

Task snooze_task_until(Work& w, const Task& task, Millis until) {
  Task t = task;
  t.status = "snoozed";
  t.snoozed_until = until;
  t.snooze_count += 1;
  update_task(w, task, t);
  // update_task stamped only its own copy; this stamps the returned task the same way.
  t.updated_at = w.now;
  return t;
}

Task require_task(Work& w, const std::string& id) {
  auto task = store::find_task(w.db, w.user_id, id);
  if (!task) throw ApiError::not_found("Task");
  return *task;
}

}  // namespace devserver
