// Tasks: list, create, change, delete, snooze, stop repeating, turn into a note.
#include "domain/task_ops.h"
#include "http/api_error.h"
#include "routes/all_routes.h"
#include "routes/context.h"
#include "routes/paging.h"
#include "rules/repeat_rule.h"
#include "rules/snooze.h"
#include "store/notes.h"
#include "store/tasks.h"
#include "util/text.h"

namespace devserver {
namespace {

std::string checkedTitle(const std::string& title) {
  size_t n = codePoints(title);
  if (n < 1 || n > 300) throw ApiError::validation("title must be 1 to 300 characters");
  return title;
}

// Applies the fields of a create or update body. In an update, null clears
// the fields that may be cleared.
void applyTaskFields(Work& w, const Body& b, Task& t, bool update) {
  TimeZone zone = w.zone();
  if (auto title = b.text("title")) t.title = checkedTitle(*title);
  if (b.has("notes")) t.notes = b.text("notes");
  if (auto status = b.oneOf("status", enums::kTaskStatus)) t.status = *status;
  if (auto area = b.oneOf("area", enums::kArea)) t.area = *area;
  if (auto priority = b.integerIn("priority", 1, 3)) t.priority = static_cast<int>(*priority);
  if (auto energy = b.oneOf("energy", enums::kEnergyLevel)) t.energy = *energy;
  if (b.has("estimateMin")) {
    auto estimate = b.integer("estimateMin");
    if (estimate && (*estimate < 1 || *estimate > 100000)) throw ApiError::validation("estimateMin must be positive");
    t.estimateMin = estimate ? std::optional<int>(static_cast<int>(*estimate)) : std::nullopt;
  }
  if (b.has("activationCost")) t.activationCost = b.oneOf("activationCost", enums::kActivationCost);
  if (b.has("dueAt")) t.dueAt = b.timeInput("dueAt", zone);
  if (b.has("scheduledAt")) t.scheduledAt = b.timeInput("scheduledAt", zone);
  if (auto parent = b.ulid("parentId")) {
    if (update && *parent == t.id) throw ApiError::validation("A task cannot be its own step");
    requireTask(w, *parent);
    t.parentId = parent;
  }
  if (auto project = b.ulid("projectId")) t.projectId = project;
  if (auto rrule = b.text("rrule")) {
    if (codePoints(*rrule) > 200) throw ApiError::validation("rrule must be at most 200 characters");
    // Kept in its two-line form, starting at the task's own time.
    t.rrule = normaliseRepeatRule(*rrule, t.scheduledAt.value_or(t.dueAt.value_or(w.now)), zone).value_or(*rrule);
  }
}

Response listTasks(Ctx& ctx) {
  Body q = ctx.query("TaskListQuery");
  PageRequest page = pageRequest(q);
  store::TaskFilter filter{q.oneOf("status", enums::kTaskStatus), q.oneOf("area", enums::kArea), q.ulid("projectId")};
  return Response::json(pageOf(store::listTasks(ctx.s.db, ctx.userId(), filter, page.after, page.fetch()), page));
}

Response createTask(Ctx& ctx) {
  Body b = ctx.body("TaskCreateRequest");
  Work& w = ctx.work();
  Task t = newTask(w, checkedTitle(b.requireText("title")));
  applyTaskFields(w, b, t, false);
  if (t.status == "done") t.completedAt = ctx.now;
  addTask(w, t);
  return Response::json(toJson(t), 201);
}

Response patchTask(Ctx& ctx) {
  Body b = ctx.body("TaskUpdateRequest");
  Work& w = ctx.work();
  Task before = requireTask(w, ctx.id(0, "Task"));
  Task after = before;
  applyTaskFields(w, b, after, true);
  if (after.status != "snoozed") after.snoozedUntil = std::nullopt;
  if (after.status != "done") after.completedAt = std::nullopt;
  if (after.status == "done" && before.status != "done") {
    // Completing goes the one way, so a repeating task rolls on.
    Task fields = after;
    fields.status = before.status;
    updateTask(w, before, fields);
    return Response::json(toJson(completeTask(w, fields)));
  }
  updateTask(w, before, after);
  after.updatedAt = ctx.now;
  return Response::json(toJson(after));
}

Response deleteTask(Ctx& ctx) {
  Work& w = ctx.work();
  removeTask(w, requireTask(w, ctx.id(0, "Task")));
  return Response::noContent();
}

Response snoozeTask(Ctx& ctx) {
  Body b = ctx.body("TaskSnoozeRequest");
  Work& w = ctx.work();
  Task task = requireTask(w, ctx.id(0, "Task"));
  auto minutes = b.integerIn("minutes", 1, 10080);
  Millis until = snoozeUntil(ctx.now, b.oneOf("preset", enums::kSnoozePreset), minutes, w.settings(), w.zone());
  return Response::json(toJson(snoozeTaskUntil(w, task, until)));
}

Response stopRepeating(Ctx& ctx) {
  Work& w = ctx.work();
  Task before = requireTask(w, ctx.id(0, "Task"));
  Task after = before;
  after.rrule = std::nullopt;
  updateTask(w, before, after);
  after.updatedAt = ctx.now;
  return Response::json(toJson(after));
}

Response taskToNote(Ctx& ctx) {
  Work& w = ctx.work();
  Task task = requireTask(w, ctx.id(0, "Task"));
  Note n;
  n.id = w.newId();
  n.title = task.title;
  n.body = task.notes && !trim(*task.notes).empty() ? *task.notes : task.title;
  n.source = "manual";
  n.projectId = task.projectId;
  n.createdAt = n.updatedAt = ctx.now;
  store::insertNote(ctx.s.db, ctx.userId(), n);
  w.changes.created(Entity::Note, n.id);
  removeTask(w, task);
  return Response::json(toJson(n), 201);
}

}  // namespace

void addTaskRoutes(RouteGroup& api) {
  api.add("GET", "/tasks", Access::Account, listTasks);
  api.change("POST", "/tasks", createTask);
  api.change("PATCH", "/tasks/{id}", patchTask);
  api.change("DELETE", "/tasks/{id}", deleteTask);
  api.change("POST", "/tasks/{id}/snooze", snoozeTask);
  api.change("POST", "/tasks/{id}/stop-repeating", stopRepeating);
  api.change("POST", "/tasks/{id}/to-note", taskToNote);
}

}  // namespace devserver
