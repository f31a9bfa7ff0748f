/*
 * Writes each record as the JSON object the service replies with: camelCase keys, times as
 * formatted timestamps, and unset optionals as null rather than missing keys. Only the fields
 * named here are written, so a task's skip time or a reminder's fired, nudge and call times never
 * appear in a reply.
 */
#include "model/records.hpp"

#include "util/timestamp.hpp"

namespace devserver {

// An unset time still produces its key: a task with no due time gives "dueAt": null.
json time_or_null(const OptMillis& t) {
  return t ? json(format_timestamp(*t)) : json(nullptr);
}
json text_or_null(const OptString& s) {
  return s ? json(*s) : json(nullptr);
}

namespace {
// Same rule for optional integers: an unset estimate gives "estimateMin": null.
json int_or_null(const std::optional<int>& v) {
  return v ? json(*v) : json(nullptr);
}
}  // namespace

// createdAt is not optional, so it is always written as a formatted timestamp.
json to_json(const User& u) {
  return {{"id", u.id},
          {"email", u.email},
          {"name", text_or_null(u.name)},
          {"locale", u.locale},
          {"plan", u.plan},
          {"emailVerified", u.email_verified},
          {"createdAt", format_timestamp(u.created_at)}};
}

// priority and snoozeCount go out as numbers; status, area and energy go out as their stored
// strings.
json to_json(const Task& t) {
  return {{"id", t.id},
          {"title", t.title},
          {"notes", text_or_null(t.notes)},
          {"status", t.status},
          {"area", t.area},
          {"priority", t.priority},
          {"energy", t.energy},
          {"estimateMin", int_or_null(t.estimate_min)},
          {"activationCost", text_or_null(t.activation_cost)},
          {"dueAt", time_or_null(t.due_at)},
          {"scheduledAt", time_or_null(t.scheduled_at)},
          {"snoozedUntil", time_or_null(t.snoozed_until)},
          {"parentId", text_or_null(t.parent_id)},
          {"projectId", text_or_null(t.project_id)},
          {"rrule", text_or_null(t.rrule)},
          {"seriesId", text_or_null(t.series_id)},
          {"snoozeCount", t.snooze_count},
          {"completedAt", time_or_null(t.completed_at)},
          {"createdAt", format_timestamp(t.created_at)},
          {"updatedAt", format_timestamp(t.updated_at)}};
}

// step is written as a number. ackAction and ackedAt are null until the reminder is acknowledged.
json to_json(const Reminder& r) {
  return {{"id", r.id},
          {"targetType", r.target_type},
          {"targetId", text_or_null(r.target_id)},
          {"message", r.message},
          {"level", r.level},
          {"call", r.call},
          {"fireAt", format_timestamp(r.fire_at)},
          {"state", r.state},
          {"step", r.step},
          {"nextStepAt", time_or_null(r.next_step_at)},
          {"ackedAt", time_or_null(r.acked_at)},
          {"ackAction", text_or_null(r.ack_action)},
          {"createdAt", format_timestamp(r.created_at)}};
}

// tags becomes a JSON array of strings, which is [] when there are none. is_private is written
// under the key "private".
json to_json(const Note& n) {
  return {{"id", n.id},
          {"title", text_or_null(n.title)},
          {"body", n.body},
          {"tags", n.tags},
          {"source", n.source},
          {"projectId", text_or_null(n.project_id)},
          {"taskId", text_or_null(n.task_id)},
          {"private", n.is_private},
          {"archived", n.archived},
          {"createdAt", format_timestamp(n.created_at)},
          {"updatedAt", format_timestamp(n.updated_at)}};
}

// The planned minutes and the last tick are not written. A running session has endedAt and outcome
// null.
json to_json(const FocusSession& f) {
  return {{"id", f.id},
          {"taskId", text_or_null(f.task_id)},
          {"title", text_or_null(f.title)},
          {"startedAt", format_timestamp(f.started_at)},
          {"plannedEndAt", format_timestamp(f.planned_end_at)},
          {"endedAt", time_or_null(f.ended_at)},
          {"outcome", text_or_null(f.outcome)}};
}

// The quiet-until time is not written. preferences is passed through as the stored JSON value.
json to_json(const Settings& s) {
  return {{"timezone", s.timezone},
          {"locale", s.locale},
          {"quietHoursStart", s.quiet_hours_start},
          {"quietHoursEnd", s.quiet_hours_end},
          {"morningCheckinAt", s.morning_checkin_at},
          {"eveningCheckinAt", s.evening_checkin_at},
          {"weeklyReviewDay", s.weekly_review_day},
          {"weeklyReviewAt", s.weekly_review_at},
          {"proactiveBudgetPerDay", s.proactive_budget_per_day},
          {"importantExpireAfterMin", s.important_expire_after_min},
          {"criticalExpireAfterMin", s.critical_expire_after_min},
          {"callFromLevel", s.call_from_level},
          {"callAfterMin", s.call_after_min},
          {"snoozeShortMin", s.snooze_short_min},
          {"escalationPhone", text_or_null(s.escalation_phone)},
          {"jobDailyGoal", s.job_daily_goal},
          {"projectNudgeAfterDays", s.project_nudge_after_days},
          {"hyperfocusBreakAfterMin", s.hyperfocus_break_after_min},
          {"preferences", s.preferences},
          {"updatedAt", format_timestamp(s.updated_at)}};
}

// Any key may be null: a check-in with nothing set gives {"mood": null, "energy": null, "at":
// null}.
json to_json(const Checkin& c) {
  return {{"mood", int_or_null(c.mood)}, {"energy", int_or_null(c.energy)}, {"at", time_or_null(c.at)}};
}

json to_json(const MemoryFact& m) {
  return {{"id", m.id}, {"fact", m.fact}, {"category", m.category}, {"createdAt", format_timestamp(m.created_at)}};
}

json to_json(const ChatMessage& m) {
  return {{"id", m.id}, {"role", m.role}, {"text", m.text}, {"createdAt", format_timestamp(m.created_at)}};
}

// The owning user's id is not written, and revokedAt stays null until the device is revoked.
json to_json(const Device& d) {
  return {{"id", d.id},
          {"name", d.name},
          {"kind", d.kind},
          {"lastSeenAt", time_or_null(d.last_seen_at)},
          {"lastInputAt", time_or_null(d.last_input_at)},
          {"revokedAt", time_or_null(d.revoked_at)},
          {"createdAt", format_timestamp(d.created_at)}};
}

}  // namespace devserver
