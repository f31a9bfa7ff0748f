// What matters now, and the quick actions on it.
#include "domain/focus_ops.hpp"
#include "domain/now_next_service.hpp"
#include "domain/task_ops.hpp"
#include "http/api_error.hpp"
#include "routes/all_routes.hpp"
#include "routes/context.hpp"
#include "rules/snooze.hpp"
#include "store/focus.hpp"

namespace devserver {
namespace {

// How long "not now" keeps a task out of the now slot.
constexpr Millis kSkipFor = kHour;

Response now(Ctx& ctx) {
  return Response::json(now_next_for(ctx.s, ctx.user_id(), ctx.now));
}

// The task in the now slot; 404 when the slot holds no task.
Task now_task(Ctx& ctx) {
  json summary = now_next_for(ctx.s, ctx.user_id(), ctx.now);
  const json& item = summary["now"];
  if (!item.is_object() || item["kind"] != "task") throw ApiError::not_found("A task to act on");
  return require_task(ctx.work(), item["id"].get<std::string>());
}

Response now_action(Ctx& ctx) {
  Body b = ctx.body("NowActionRequest");
  std::string action = b.require_one_of("action", enums::kNowAction);
  auto minutes = b.integer_in("minutes", 1, 10080);
  Work& w = ctx.work();
  auto running = store::running_focus(ctx.s.db, ctx.user_id());
  if (action == "start_focus") {
    if (running) throw ApiError::conflict("A focus session is running already");
    std::optional<int> length;
    if (minutes) {
      if (*minutes > 240) throw ApiError::validation("minutes must be 1 to 240");
      length = static_cast<int>(*minutes);
    }
    start_focus_session(w, now_task(ctx).id, length);
  } else if (action == "stop_focus") {
    if (!running) throw ApiError::not_found("A running focus session");
    end_focus_session(w, *running, "interrupted");
  } else if (action == "done" && running) {
    end_focus_session(w, *running, "done");
  } else if (action == "done") {
    complete_task(w, now_task(ctx));
  } else if (action == "snooze") {
    Task task = now_task(ctx);
    if (running && running->task_id == task.id) end_focus_session(w, *running, "interrupted");
    snooze_task_until(w, task,
                      snooze_until(ctx.now, b.one_of("preset", enums::kSnoozePreset), minutes, w.settings(), w.zone()));
  } else {  // skip
    Task task = now_task(ctx);
    Task skipped = task;
    skipped.skipped_until = ctx.now + kSkipFor;
    update_task(w, task, skipped);
  }
  w.refresh_now_next();
  return Response::json(now_next_for(ctx.s, ctx.user_id(), ctx.now));
}

}  // namespace

void add_now_routes(RouteGroup& api) {
  api.add("GET", "/now", Access::Account, now);
  api.change("POST", "/now/actions", now_action);
}

}  // namespace devserver
