/*
 * Starts and ends focus sessions, with at most one running per user. Starting with a task moves
 * that task to "doing". Ending a session records its outcome: "done" completes a still-open task,
 * and "continue" starts a new session of the same length. run_out_focus_session closes a session
 * at its planned end without an outcome and emits "focus.ended".
 */
#include "domain/focus_ops.hpp"

#include "domain/task_ops.hpp"
#include "http/api_error.hpp"
#include "store/focus.hpp"
#include "store/tasks.hpp"

namespace devserver {

FocusSession start_focus_session(Work& w, const std::optional<std::string>& task_id, std::optional<int> minutes) {
  // A second start while one runs is a conflict.
  if (store::running_focus(w.db, w.user_id)) throw ApiError::conflict("A focus session is running already");
  FocusSession f;
  f.id = w.new_id();
  f.minutes = minutes.value_or(kDefaultFocusMinutes);
  f.started_at = w.now;
  // E.g. 25 minutes ends 25 × 60,000 ms after now.
  f.planned_end_at = w.now + static_cast<Millis>(f.minutes) * kMinute;
  f.last_tick_at = w.now;
  if (task_id) {
    Task task = require_task(w, *task_id);
    f.task_id = task.id;
    f.title = task.title;
    // Tasks already "doing" or "done" are left as they are; others become "doing" and lose their
    // snooze.
    if (task.status != "doing" && task.status != "done") {
      Task doing = task;
      doing.status = "doing";
      doing.snoozed_until = std::nullopt;
      update_task(w, task, doing);
    }
  }
  store::insert_focus(w.db, w.user_id, f);
  w.changes.created(Entity::FocusSession, f.id);
  return f;
}

EndedFocus end_focus_session(Work& w, const FocusSession& session, const std::string& outcome) {
  // A set outcome marks the session as ended; a run-out session has none yet, so it can still be
  // ended here.
  if (session.outcome) throw ApiError::conflict("This focus session has ended already");
  FocusSession ended = session;
  // An ended_at already set when the session ran out is kept, so the recorded end stays at the
  // planned end.
  if (!ended.ended_at) ended.ended_at = w.now;
  ended.outcome = outcome;
  w.changes.updating(Entity::FocusSession, session.id);
  store::save_focus(w.db, w.user_id, ended);
  EndedFocus result{ended, std::nullopt};
  std::optional<Task> task;
  if (session.task_id) task = store::find_task(w.db, w.user_id, *session.task_id);
  // Only a task that still exists and is open gets completed.
  if (outcome == "done" && task && task->open()) complete_task(w, *task);
  if (outcome == "continue") {
    result.next = start_focus_session(w, task ? std::optional<std::string>(task->id) : std::nullopt, session.minutes);
    // Without a task, the new session carries over the old title and is saved again to store it.
    if (!task && session.title) {
      result.next->title = session.title;
      store::save_focus(w.db, w.user_id, *result.next);
    }
  }
  return result;
}

FocusSession run_out_focus_session(Work& w, const FocusSession& session) {
  FocusSession ended = session;
  // Clamped to the planned end, so a session noticed late still ends on time, e.g. noticed three
  // minutes late it ends at planned_end_at.
  ended.ended_at = std::min(w.now, session.planned_end_at);
  w.changes.updating(Entity::FocusSession, session.id);
  store::save_focus(w.db, w.user_id, ended);
  w.emit(
      "focus.ended",
      {{"sessionId", session.id}, {"taskId", text_or_null(session.task_id)}, {"title", text_or_null(session.title)}});
  return ended;
}

}  // namespace devserver
