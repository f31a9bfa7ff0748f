// Reminders: list, create, change, answer.
#include "domain/reminder_ops.hpp"
#include "domain/task_ops.hpp"
#include "http/api_error.hpp"
#include "routes/all_routes.hpp"
#include "routes/context.hpp"
#include "store/events.hpp"
#include "store/reminders.hpp"
#include "util/text.hpp"

namespace devserver {
namespace {

Response list_reminders(Ctx& ctx) {
  Body q = ctx.query("ReminderListQuery");
  std::string state = q.one_of("state", {"open", "all"}).value_or("open");
  auto items = store::list_reminders(ctx.s.db, ctx.user_id(), state == "open");
  return Response::json({{"items", to_json_list(items)}});
}

Response create_reminder(Ctx& ctx) {
  Body b = ctx.body("ReminderCreateRequest");
  Work& w = ctx.work();
  Reminder r;
  r.id = w.new_id();
  r.target_type = b.require_one_of("targetType", enums::kReminderTargetType);
  r.target_id = b.ulid("targetId");
  // Only a record of the same account: any other id is answered as one that does not exist.
  if (r.target_id && r.target_type == "task") require_task(w, *r.target_id);
  if (r.target_id && r.target_type == "event" && !store::find_event(w.db, w.user_id, *r.target_id)) {
    throw ApiError::not_found("Event");
  }
  r.message = b.text_within("message", 0, 500).value_or("");
  r.level = b.one_of("level", enums::kReminderLevel).value_or("normal");
  r.call = b.one_of("call", enums::kCallMode).value_or("auto");
  auto fire_at = b.time_input("fireAt", w.zone());
  if (!fire_at) throw ApiError::validation("Required: fireAt");
  r.fire_at = *fire_at;
  r.created_at = ctx.now;
  add_reminder(w, r);
  return Response::json(to_json(r), 201);
}

Response patch_reminder(Ctx& ctx) {
  Body b = ctx.body("ReminderUpdateRequest");
  Work& w = ctx.work();
  Reminder before = require_reminder(w, ctx.id(0, "Reminder"));
  Reminder after = before;
  auto level = b.one_of("level", enums::kReminderLevel);
  auto call = b.one_of("call", enums::kCallMode);
  auto fire_at = b.time_input("fireAt", w.zone());
  if (!level && !call && !fire_at) throw ApiError::validation("Nothing to update");
  if (level) after.level = *level;
  if (call) after.call = *call;
  if (fire_at) {
    // A new time arms the reminder again from the start.
    after.fire_at = *fire_at;
    after.state = "pending";
    after.step = 0;
    after.next_step_at = after.fired_at = after.last_nudge_at = after.called_at = after.acked_at = std::nullopt;
    after.ack_action = std::nullopt;
    if (before.waiting()) {
      w.emit("reminder.resolved", {{"reminderId", before.id}, {"action", "pending"}, {"channel", nullptr}});
    }
  }
  update_reminder(w, before, after);
  return Response::json(to_json(after));
}

Response ack(Ctx& ctx) {
  Body b = ctx.body("AckRequest");
  Work& w = ctx.work();
  Reminder r = require_reminder(w, ctx.id(0, "Reminder"));
  std::string action = b.require_one_of("action", enums::kAckAction);
  Reminder after = ack_reminder(w, r, action, b.one_of("preset", enums::kSnoozePreset),
                                b.integer_in("minutes", 1, 10080), ctx.device().kind);
  return Response::json(to_json(after));
}

}  // namespace

void add_reminder_routes(RouteGroup& api) {
  api.add("GET", "/reminders", Access::Account, list_reminders);
  api.change("POST", "/reminders", create_reminder);
  api.change("PATCH", "/reminders/{id}", patch_reminder);
  api.change("POST", "/reminders/{id}/ack", ack);
}

}  // namespace devserver
