#include "domain/task_ops.h"

#include "http/api_error.h"
#include "rules/repeat_rule.h"
#include "store/reminders.h"
#include "store/tasks.h"

namespace devserver {

Task newTask(Work& w, const std::string& title) {
  Task t;
  t.id = w.newId();
  t.title = title;
  t.createdAt = t.updatedAt = w.now;
  return t;
}

void addTask(Work& w, const Task& task) {
  store::insertTask(w.db, w.userId, task);
  w.changes.created(Entity::Task, task.id);
}

void updateTask(Work& w, const Task& before, Task after) {
  w.changes.updating(Entity::Task, before.id);
  after.updatedAt = w.now;
  store::saveTask(w.db, w.userId, after);
}

Task completeTask(Work& w, const Task& task) {
  Task done = task;
  done.status = "done";
  done.completedAt = w.now;
  done.updatedAt = w.now;
  updateTask(w, task, done);
  if (!task.rrule) return done;
  auto rule = parseRepeatRule(*task.rrule);
  if (!rule) return done;
  // The next occurrence after the later of now and the task's own time.
  Millis base = std::max(w.now, task.scheduledAt.value_or(task.dueAt.value_or(w.now)));
  auto next = nextOccurrence(*rule, base);
  if (!next) return done;
  Task following = newTask(w, task.title);
  following.notes = task.notes;
  following.area = task.area;
  following.priority = task.priority;
  following.energy = task.energy;
  following.estimateMin = task.estimateMin;
  following.activationCost = task.activationCost;
  following.projectId = task.projectId;
  following.rrule = task.rrule;
  following.seriesId = task.seriesId.value_or(task.id);
  if (task.dueAt && !task.scheduledAt) {
    following.dueAt = next;
  } else {
    following.scheduledAt = next;
  }
  addTask(w, following);
  return done;
}

void removeTask(Work& w, const Task& task) {
  for (const auto& step : store::childTasks(w.db, w.userId, task.id)) removeTask(w, step);
  for (auto r : store::remindersFor(w.db, w.userId, task.id)) {
    if (!r.open()) continue;
    w.changes.updating(Entity::Reminder, r.id);
    bool wasWaiting = r.waiting();
    r.state = "cancelled";
    r.ackAction = "cancel";
    r.ackedAt = w.now;
    r.nextStepAt = std::nullopt;
    store::saveReminder(w.db, w.userId, r);
    if (wasWaiting) w.emit("reminder.resolved", {{"reminderId", r.id}, {"action", "cancelled"}, {"channel", nullptr}});
  }
  w.changes.deleting(Entity::Task, task.id);
  store::deleteTask(w.db, w.userId, task.id);
}

Task snoozeTaskUntil(Work& w, const Task& task, Millis until) {
  Task t = task;
  t.status = "snoozed";
  t.snoozedUntil = until;
  t.snoozeCount += 1;
  updateTask(w, task, t);
  t.updatedAt = w.now;
  return t;
}

Task requireTask(Work& w, const std::string& id) {
  auto task = store::findTask(w.db, w.userId, id);
  if (!task) throw ApiError::notFound("Task");
  return *task;
}

}  // namespace devserver
