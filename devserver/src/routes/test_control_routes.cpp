// Controls for end-to-end tests, on only with --test-controls: make a
// reminder fire now, push a system notice, run a focus session out.
#include "domain/focus_ops.h"
#include "domain/reminder_ops.h"
#include "http/api_error.h"
#include "routes/all_routes.h"
#include "routes/context.h"
#include "store/focus.h"

namespace devserver {
namespace {

Response fireReminder(Ctx& ctx) {
  Body b = ctx.body("TestFireReminderRequest");
  Work& w = ctx.work();
  Reminder r;
  if (auto id = b.ulid("reminderId")) {
    r = requireReminder(w, *id);
  } else {
    r.id = w.newId();
    r.targetType = "free";
    r.message = b.text("message").value_or("Test reminder");
    r.level = b.oneOf("level", enums::kReminderLevel).value_or("normal");
    r.fireAt = ctx.now;
    r.createdAt = ctx.now;
    addReminder(w, r);
  }
  return Response::json(toJson(fireReminderNow(w, r)));
}

Response notice(Ctx& ctx) {
  Body b = ctx.body("TestNoticeRequest");
  std::string level = b.oneOf("level", {"info", "warning"}).value_or("info");
  ctx.work().emit("system.notice", {{"level", level}, {"message", b.requireText("message")}});
  return Response::noContent();
}

Response endFocus(Ctx& ctx) {
  Body b = ctx.body("TestEndFocusRequest");
  std::optional<FocusSession> session;
  if (auto id = b.ulid("sessionId")) {
    session = store::findFocus(ctx.s.db, ctx.userId(), *id);
  } else {
    session = store::runningFocus(ctx.s.db, ctx.userId());
  }
  if (!session || !session->running()) throw ApiError::notFound("A running focus session");
  return Response::json(toJson(runOutFocusSession(ctx.work(), *session)));
}

}  // namespace

void addTestControlRoutes(RouteGroup& test) {
  test.add("POST", "/reminders/fire", Access::Account, fireReminder);
  test.add("POST", "/notice", Access::Account, notice);
  test.add("POST", "/focus/end", Access::Account, endFocus);
}

}  // namespace devserver
