// Tasks: list, create, change, delete, snooze, stop repeating, turn into a note.
#include "domain/task_ops.hpp"
#include "http/api_error.hpp"
#include "routes/all_routes.hpp"
#include "routes/context.hpp"
#include "routes/paging.hpp"
#include "rules/repeat_rule.hpp"
#include "rules/snooze.hpp"
#include "store/notes.hpp"
#include "store/tasks.hpp"
#include "util/text.hpp"

namespace devserver {
namespace {

// Counts code points, not bytes, so a 300-letter Hebrew title passes even though it takes more
// bytes. The title is returned untrimmed.
std::string checked_title(const std::string& title) {
  size_t n = code_points(title);
  if (n < 1 || n > 300) throw ApiError::validation("title must be 1 to 300 characters");
  return title;
}

// Applies the fields of a create or update body. In an update, null clears
// the fields that may be cleared.
void apply_task_fields(Work& w, const Body& b, Task& t, bool update) {
  TimeZone zone = w.zone();
  if (auto title = b.text("title")) t.title = checked_title(*title);
  if (b.has("notes")) t.notes = b.text("notes");
  if (auto status = b.one_of("status", enums::kTaskStatus)) t.status = *status;
  if (auto area = b.one_of("area", enums::kArea)) t.area = *area;
  if (auto priority = b.integer_in("priority", 1, 3)) t.priority = static_cast<int>(*priority);
  if (auto energy = b.one_of("energy", enums::kEnergyLevel)) t.energy = *energy;
  if (b.has("estimateMin")) {
    auto estimate = b.integer("estimateMin");
    // Accepts 1 to 100000 minutes; a null estimateMin clears the estimate.
    if (estimate && (*estimate < 1 || *estimate > 100000)) throw ApiError::validation("estimateMin must be positive");
    t.estimate_min = estimate ? std::optional<int>(static_cast<int>(*estimate)) : std::nullopt;
  }
  if (b.has("activationCost")) t.activation_cost = b.one_of("activationCost", enums::kActivationCost);
  if (b.has("dueAt")) t.due_at = b.time_input("dueAt", zone);
  if (b.has("scheduledAt")) t.scheduled_at = b.time_input("scheduledAt", zone);
  // require_task is called only for its check, so an unknown parent stops the request before
  // parent_id is set.
  if (auto parent = b.ulid("parentId")) {
    if (update && *parent == t.id) throw ApiError::validation("A task cannot be its own step");
    require_task(w, *parent);
    t.parent_id = parent;
  }
  if (auto project = b.ulid("projectId")) t.project_id = project;
  // Runs after dueAt and scheduledAt are applied, so the anchor is the new scheduled time, else
  // the due time, else now. If normalising gives no value, the raw text is kept.
  if (auto rrule = b.text("rrule")) {
    if (code_points(*rrule) > 200) throw ApiError::validation("rrule must be at most 200 characters");
    // Kept in its two-line form, starting at the task's own time.
    t.rrule = normalise_repeat_rule(*rrule, t.scheduled_at.value_or(t.due_at.value_or(w.now)), zone).value_or(*rrule);
  }
}

// Each filter entry is optional. page_request supplies the cursor and the fetch count, and page_of
// shapes the rows into the response page.
Response list_tasks(Ctx& ctx) {
  Body q = ctx.query("TaskListQuery");
  PageRequest page = page_request(q);
  store::TaskFilter filter{q.one_of("status", enums::kTaskStatus), q.one_of("area", enums::kArea), q.ulid("projectId")};
  return Response::json(page_of(store::list_tasks(ctx.s.db, ctx.user_id(), filter, page.after, page.fetch()), page));
}

Response create_task(Ctx& ctx) {
  Body b = ctx.body("TaskCreateRequest");
  Work& w = ctx.work();
  Task t = new_task(w, checked_title(b.require_text("title")));
  apply_task_fields(w, b, t, false);
  // Creating a task as done only stamps completed_at; it does not go through complete_task.
  if (t.status == "done") t.completed_at = ctx.now;
  add_task(w, t);
  return Response::json(to_json(t), 201);
}

Response patch_task(Ctx& ctx) {
  Body b = ctx.body("TaskUpdateRequest");
  Work& w = ctx.work();
  Task before = require_task(w, ctx.id(0, "Task"));
  Task after = before;
  apply_task_fields(w, b, after, true);
  // Leaving snoozed or done drops that state's timestamp, so a task moved back to open shows no
  // old snooze or completion time.
  if (after.status != "snoozed") after.snoozed_until = std::nullopt;
  if (after.status != "done") after.completed_at = std::nullopt;
  // Only a move into done takes this branch. Re-saving a task that is already done falls through
  // to a plain update.
  if (after.status == "done" && before.status != "done") {
    // Completing goes the one way, so a repeating task rolls on.
    Task fields = after;
    // The other edits are saved first with the old status, so complete_task alone performs the
    // status change.
    fields.status = before.status;
    update_task(w, before, fields);
    return Response::json(to_json(complete_task(w, fields)));
  }
  update_task(w, before, after);
  after.updated_at = ctx.now;
  return Response::json(to_json(after));
}

Response delete_task(Ctx& ctx) {
  Work& w = ctx.work();
  remove_task(w, require_task(w, ctx.id(0, "Task")));
  return Response::no_content();
}

Response snooze_task(Ctx& ctx) {
  Body b = ctx.body("TaskSnoozeRequest");
  Work& w = ctx.work();
  Task task = require_task(w, ctx.id(0, "Task"));
  // Minutes are limited to 1 to 10080. Choosing between the preset and the minutes, with the
  // account's settings and zone, is left to snooze_until.
  auto minutes = b.integer_in("minutes", 1, 10080);
  Millis until = snooze_until(ctx.now, b.one_of("preset", enums::kSnoozePreset), minutes, w.settings(), w.zone());
  return Response::json(to_json(snooze_task_until(w, task, until)));
}

Response stop_repeating(Ctx& ctx) {
  Work& w = ctx.work();
  Task before = require_task(w, ctx.id(0, "Task"));
  Task after = before;
  after.rrule = std::nullopt;
  update_task(w, before, after);
  after.updated_at = ctx.now;
  return Response::json(to_json(after));
}

Response task_to_note(Ctx& ctx) {
  Work& w = ctx.work();
  Task task = require_task(w, ctx.id(0, "Task"));
  Note n;
  n.id = w.new_id();
  n.title = task.title;
  // Notes that are only whitespace count as empty, so the note body falls back to the title.
  n.body = task.notes && !trim(*task.notes).empty() ? *task.notes : task.title;
  n.source = "manual";
  n.project_id = task.project_id;
  n.created_at = n.updated_at = ctx.now;
  // The note is stored and reported as created before the task is removed.
  store::insert_note(ctx.s.db, ctx.user_id(), n);
  w.changes.created(Entity::Note, n.id);
  remove_task(w, task);
  return Response::json(to_json(n), 201);
}

}  // namespace

void add_task_routes(RouteGroup& api) {
  api.add("GET", "/tasks", Access::Account, list_tasks);
  api.change("POST", "/tasks", create_task);
  api.change("PATCH", "/tasks/{id}", patch_task);
  api.change("DELETE", "/tasks/{id}", delete_task);
  api.change("POST", "/tasks/{id}/snooze", snooze_task);
  api.change("POST", "/tasks/{id}/stop-repeating", stop_repeating);
  api.change("POST", "/tasks/{id}/to-note", task_to_note);
}

}  // namespace devserver
