// Reminders: list, create, change, answer.
#include "domain/reminder_ops.h"
#include "http/api_error.h"
#include "routes/all_routes.h"
#include "routes/context.h"
#include "store/reminders.h"
#include "util/text.h"

namespace devserver {
namespace {

Response listReminders(Ctx& ctx) {
  Body q = ctx.query("ReminderListQuery");
  std::string state = q.oneOf("state", {"open", "all"}).value_or("open");
  auto items = store::listReminders(ctx.s.db, ctx.userId(), state == "open");
  return Response::json({{"items", toJsonList(items)}});
}

Response createReminder(Ctx& ctx) {
  Body b = ctx.body("ReminderCreateRequest");
  Work& w = ctx.work();
  Reminder r;
  r.id = w.newId();
  r.targetType = b.requireOneOf("targetType", enums::kReminderTargetType);
  r.targetId = b.ulid("targetId");
  r.message = b.textWithin("message", 0, 500).value_or("");
  r.level = b.oneOf("level", enums::kReminderLevel).value_or("normal");
  r.call = b.oneOf("call", enums::kCallMode).value_or("auto");
  auto fireAt = b.timeInput("fireAt", w.zone());
  if (!fireAt) throw ApiError::validation("Required: fireAt");
  r.fireAt = *fireAt;
  r.createdAt = ctx.now;
  addReminder(w, r);
  return Response::json(toJson(r), 201);
}

Response patchReminder(Ctx& ctx) {
  Body b = ctx.body("ReminderUpdateRequest");
  Work& w = ctx.work();
  Reminder before = requireReminder(w, ctx.id(0, "Reminder"));
  Reminder after = before;
  auto level = b.oneOf("level", enums::kReminderLevel);
  auto call = b.oneOf("call", enums::kCallMode);
  auto fireAt = b.timeInput("fireAt", w.zone());
  if (!level && !call && !fireAt) throw ApiError::validation("Nothing to update");
  if (level) after.level = *level;
  if (call) after.call = *call;
  if (fireAt) {
    // A new time arms the reminder again from the start.
    after.fireAt = *fireAt;
    after.state = "pending";
    after.step = 0;
    after.nextStepAt = after.firedAt = after.lastNudgeAt = after.calledAt = after.ackedAt = std::nullopt;
    after.ackAction = std::nullopt;
    if (before.waiting()) {
      w.emit("reminder.resolved", {{"reminderId", before.id}, {"action", "pending"}, {"channel", nullptr}});
    }
  }
  updateReminder(w, before, after);
  return Response::json(toJson(after));
}

Response ack(Ctx& ctx) {
  Body b = ctx.body("AckRequest");
  Work& w = ctx.work();
  Reminder r = requireReminder(w, ctx.id(0, "Reminder"));
  std::string action = b.requireOneOf("action", enums::kAckAction);
  Reminder after = ackReminder(w, r, action, b.oneOf("preset", enums::kSnoozePreset), b.integerIn("minutes", 1, 10080),
                               ctx.device().kind);
  return Response::json(toJson(after));
}

}  // namespace

void addReminderRoutes(RouteGroup& api) {
  api.add("GET", "/reminders", Access::Account, listReminders);
  api.change("POST", "/reminders", createReminder);
  api.change("PATCH", "/reminders/{id}", patchReminder);
  api.change("POST", "/reminders/{id}/ack", ack);
}

}  // namespace devserver
