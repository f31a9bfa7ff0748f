#include "domain/focus_ops.h"

#include "domain/task_ops.h"
#include "http/api_error.h"
#include "store/focus.h"
#include "store/tasks.h"

namespace devserver {

FocusSession startFocusSession(Work& w, const std::optional<std::string>& taskId, std::optional<int> minutes) {
  if (store::runningFocus(w.db, w.userId)) throw ApiError::conflict("A focus session is running already");
  FocusSession f;
  f.id = w.newId();
  f.minutes = minutes.value_or(kDefaultFocusMinutes);
  f.startedAt = w.now;
  f.plannedEndAt = w.now + static_cast<Millis>(f.minutes) * kMinute;
  f.lastTickAt = w.now;
  if (taskId) {
    Task task = requireTask(w, *taskId);
    f.taskId = task.id;
    f.title = task.title;
    if (task.status != "doing" && task.status != "done") {
      Task doing = task;
      doing.status = "doing";
      doing.snoozedUntil = std::nullopt;
      updateTask(w, task, doing);
    }
  }
  store::insertFocus(w.db, w.userId, f);
  w.changes.created(Entity::FocusSession, f.id);
  return f;
}

EndedFocus endFocusSession(Work& w, const FocusSession& session, const std::string& outcome) {
  if (session.outcome) throw ApiError::conflict("This focus session has ended already");
  FocusSession ended = session;
  if (!ended.endedAt) ended.endedAt = w.now;
  ended.outcome = outcome;
  w.changes.updating(Entity::FocusSession, session.id);
  store::saveFocus(w.db, w.userId, ended);
  EndedFocus result{ended, std::nullopt};
  std::optional<Task> task;
  if (session.taskId) task = store::findTask(w.db, w.userId, *session.taskId);
  if (outcome == "done" && task && task->open()) completeTask(w, *task);
  if (outcome == "continue") {
    result.next = startFocusSession(w, task ? std::optional<std::string>(task->id) : std::nullopt, session.minutes);
    if (!task && session.title) {
      result.next->title = session.title;
      store::saveFocus(w.db, w.userId, *result.next);
    }
  }
  return result;
}

FocusSession runOutFocusSession(Work& w, const FocusSession& session) {
  FocusSession ended = session;
  ended.endedAt = std::min(w.now, session.plannedEndAt);
  w.changes.updating(Entity::FocusSession, session.id);
  store::saveFocus(w.db, w.userId, ended);
  w.emit("focus.ended",
         {{"sessionId", session.id}, {"taskId", textOrNull(session.taskId)}, {"title", textOrNull(session.title)}});
  return ended;
}

}  // namespace devserver
