// Controls for end-to-end tests, on only with --test-controls: make a
// reminder fire now, push a system notice, run a focus session out, answer
// the calendar consent that only the opened browser knows the address of,
// move the account to another time zone (the day plan's hours follow it).
#include "domain/calendar_sim.hpp"
#include "domain/focus_ops.hpp"
#include "domain/reminder_ops.hpp"
#include "http/api_error.hpp"
#include "routes/all_routes.hpp"
#include "routes/context.hpp"
#include "store/accounts.hpp"
#include "store/focus.hpp"

namespace devserver {
namespace {

Response fire_reminder(Ctx& ctx) {
  Body b = ctx.body("TestFireReminderRequest");
  Work& w = ctx.work();
  Reminder r;
  if (auto id = b.ulid("reminderId")) {
    r = require_reminder(w, *id);
  } else {
    r.id = w.new_id();
    r.target_type = "free";
    r.message = b.text("message").value_or("Test reminder");
    r.level = b.one_of("level", enums::kReminderLevel).value_or("normal");
    r.fire_at = ctx.now;
    r.created_at = ctx.now;
    add_reminder(w, r);
  }
  return Response::json(to_json(fire_reminder_now(w, r)));
}

Response notice(Ctx& ctx) {
  Body b = ctx.body("TestNoticeRequest");
  std::string level = b.one_of("level", {"info", "warning"}).value_or("info");
  ctx.work().emit("system.notice", {{"level", level}, {"message", b.require_text("message")}});
  return Response::no_content();
}

Response end_focus(Ctx& ctx) {
  Body b = ctx.body("TestEndFocusRequest");
  std::optional<FocusSession> session;
  if (auto id = b.ulid("sessionId")) {
    session = store::find_focus(ctx.s.db, ctx.user_id(), *id);
  } else {
    session = store::running_focus(ctx.s.db, ctx.user_id());
  }
  if (!session || !session->running()) throw ApiError::not_found("A running focus session");
  return Response::json(to_json(run_out_focus_session(ctx.work(), *session)));
}

Response answer_consent(Ctx& ctx) {
  Body b = ctx.body("TestCalendarConsentRequest");
  bool approved = b.one_of("decision", {"approve", "deny"}).value_or("approve") == "approve";
  auto secret = store::latest_secret(ctx.s.db, ctx.user_id(), "calendar");
  if (!secret || secret->expires_at <= ctx.now) throw ApiError::not_found("A pending calendar consent");
  return Response::json(calendar_status_json(answer_calendar_consent(ctx.work(), secret->id, approved)));
}

// The client cannot change its zone: a flow that needs a day at a known hour moves it here.
Response set_time_zone(Ctx& ctx) {
  Body b = ctx.body("TestTimeZoneRequest");
  std::string name = b.require_text("timezone");
  if (!TimeZone::known(name)) throw ApiError::validation("timezone must name a known time zone");
  Work& w = ctx.work();
  Settings s = w.settings();
  s.timezone = name;
  return Response::json(to_json(w.update_settings(std::move(s))));
}

}  // namespace

void add_test_control_routes(RouteGroup& test) {
  test.add("POST", "/reminders/fire", Access::Account, fire_reminder);
  test.add("POST", "/notice", Access::Account, notice);
  test.add("POST", "/focus/end", Access::Account, end_focus);
  test.add("POST", "/calendar/consent", Access::Account, answer_consent);
  test.add("POST", "/settings/timezone", Access::Account, set_time_zone);
}

}  // namespace devserver
