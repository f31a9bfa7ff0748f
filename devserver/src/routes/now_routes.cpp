// What matters now, and the quick actions on it.
#include "domain/focus_ops.h"
#include "domain/now_next_service.h"
#include "domain/task_ops.h"
#include "http/api_error.h"
#include "routes/all_routes.h"
#include "routes/context.h"
#include "rules/snooze.h"
#include "store/focus.h"

namespace devserver {
namespace {

// How long "not now" keeps a task out of the now slot.
constexpr Millis kSkipFor = kHour;

Response now(Ctx& ctx) { return Response::json(nowNextFor(ctx.s, ctx.userId(), ctx.now)); }

// The task in the now slot; 404 when the slot holds no task.
Task nowTask(Ctx& ctx) {
  json summary = nowNextFor(ctx.s, ctx.userId(), ctx.now);
  const json& item = summary["now"];
  if (!item.is_object() || item["kind"] != "task") throw ApiError::notFound("A task to act on");
  return requireTask(ctx.work(), item["id"].get<std::string>());
}

Response nowAction(Ctx& ctx) {
  Body b = ctx.body("NowActionRequest");
  std::string action = b.requireOneOf("action", enums::kNowAction);
  auto minutes = b.integerIn("minutes", 1, 10080);
  Work& w = ctx.work();
  auto running = store::runningFocus(ctx.s.db, ctx.userId());
  if (action == "start_focus") {
    if (running) throw ApiError::conflict("A focus session is running already");
    std::optional<int> length;
    if (minutes) {
      if (*minutes > 240) throw ApiError::validation("minutes must be 1 to 240");
      length = static_cast<int>(*minutes);
    }
    startFocusSession(w, nowTask(ctx).id, length);
  } else if (action == "stop_focus") {
    if (!running) throw ApiError::notFound("A running focus session");
    endFocusSession(w, *running, "interrupted");
  } else if (action == "done" && running) {
    endFocusSession(w, *running, "done");
  } else if (action == "done") {
    completeTask(w, nowTask(ctx));
  } else if (action == "snooze") {
    Task task = nowTask(ctx);
    if (running && running->taskId == task.id) endFocusSession(w, *running, "interrupted");
    snoozeTaskUntil(w, task,
                    snoozeUntil(ctx.now, b.oneOf("preset", enums::kSnoozePreset), minutes, w.settings(), w.zone()));
  } else {  // skip
    Task task = nowTask(ctx);
    Task skipped = task;
    skipped.skippedUntil = ctx.now + kSkipFor;
    updateTask(w, task, skipped);
  }
  w.refreshNowNext();
  return Response::json(nowNextFor(ctx.s, ctx.userId(), ctx.now));
}

}  // namespace

void addNowRoutes(RouteGroup& api) {
  api.add("GET", "/now", Access::Account, now);
  api.change("POST", "/now/actions", nowAction);
}

}  // namespace devserver
