#include "model/records.h"

#include "util/timestamp.h"

namespace devserver {

json timeOrNull(const OptMillis& t) { return t ? json(formatTimestamp(*t)) : json(nullptr); }
json textOrNull(const OptString& s) { return s ? json(*s) : json(nullptr); }

namespace {
json intOrNull(const std::optional<int>& v) { return v ? json(*v) : json(nullptr); }
}  // namespace

json toJson(const User& u) {
  return {{"id", u.id},
          {"email", u.email},
          {"name", textOrNull(u.name)},
          {"locale", u.locale},
          {"plan", u.plan},
          {"emailVerified", u.emailVerified},
          {"createdAt", formatTimestamp(u.createdAt)}};
}

json toJson(const Task& t) {
  return {{"id", t.id},
          {"title", t.title},
          {"notes", textOrNull(t.notes)},
          {"status", t.status},
          {"area", t.area},
          {"priority", t.priority},
          {"energy", t.energy},
          {"estimateMin", intOrNull(t.estimateMin)},
          {"activationCost", textOrNull(t.activationCost)},
          {"dueAt", timeOrNull(t.dueAt)},
          {"scheduledAt", timeOrNull(t.scheduledAt)},
          {"snoozedUntil", timeOrNull(t.snoozedUntil)},
          {"parentId", textOrNull(t.parentId)},
          {"projectId", textOrNull(t.projectId)},
          {"rrule", textOrNull(t.rrule)},
          {"seriesId", textOrNull(t.seriesId)},
          {"snoozeCount", t.snoozeCount},
          {"completedAt", timeOrNull(t.completedAt)},
          {"createdAt", formatTimestamp(t.createdAt)},
          {"updatedAt", formatTimestamp(t.updatedAt)}};
}

json toJson(const Reminder& r) {
  return {{"id", r.id},
          {"targetType", r.targetType},
          {"targetId", textOrNull(r.targetId)},
          {"message", r.message},
          {"level", r.level},
          {"call", r.call},
          {"fireAt", formatTimestamp(r.fireAt)},
          {"state", r.state},
          {"step", r.step},
          {"nextStepAt", timeOrNull(r.nextStepAt)},
          {"ackedAt", timeOrNull(r.ackedAt)},
          {"ackAction", textOrNull(r.ackAction)},
          {"createdAt", formatTimestamp(r.createdAt)}};
}

json toJson(const Note& n) {
  return {{"id", n.id},
          {"title", textOrNull(n.title)},
          {"body", n.body},
          {"tags", n.tags},
          {"source", n.source},
          {"projectId", textOrNull(n.projectId)},
          {"taskId", textOrNull(n.taskId)},
          {"private", n.isPrivate},
          {"archived", n.archived},
          {"createdAt", formatTimestamp(n.createdAt)},
          {"updatedAt", formatTimestamp(n.updatedAt)}};
}

json toJson(const FocusSession& f) {
  return {{"id", f.id},
          {"taskId", textOrNull(f.taskId)},
          {"title", textOrNull(f.title)},
          {"startedAt", formatTimestamp(f.startedAt)},
          {"plannedEndAt", formatTimestamp(f.plannedEndAt)},
          {"endedAt", timeOrNull(f.endedAt)},
          {"outcome", textOrNull(f.outcome)}};
}

json toJson(const Settings& s) {
  return {{"timezone", s.timezone},
          {"locale", s.locale},
          {"quietHoursStart", s.quietHoursStart},
          {"quietHoursEnd", s.quietHoursEnd},
          {"morningCheckinAt", s.morningCheckinAt},
          {"eveningCheckinAt", s.eveningCheckinAt},
          {"weeklyReviewDay", s.weeklyReviewDay},
          {"weeklyReviewAt", s.weeklyReviewAt},
          {"proactiveBudgetPerDay", s.proactiveBudgetPerDay},
          {"importantExpireAfterMin", s.importantExpireAfterMin},
          {"criticalExpireAfterMin", s.criticalExpireAfterMin},
          {"callFromLevel", s.callFromLevel},
          {"callAfterMin", s.callAfterMin},
          {"snoozeShortMin", s.snoozeShortMin},
          {"escalationPhone", textOrNull(s.escalationPhone)},
          {"jobDailyGoal", s.jobDailyGoal},
          {"projectNudgeAfterDays", s.projectNudgeAfterDays},
          {"hyperfocusBreakAfterMin", s.hyperfocusBreakAfterMin},
          {"preferences", s.preferences},
          {"updatedAt", formatTimestamp(s.updatedAt)}};
}

json toJson(const Checkin& c) {
  return {{"mood", intOrNull(c.mood)}, {"energy", intOrNull(c.energy)}, {"at", timeOrNull(c.at)}};
}

json toJson(const MemoryFact& m) {
  return {{"id", m.id}, {"fact", m.fact}, {"category", m.category}, {"createdAt", formatTimestamp(m.createdAt)}};
}

json toJson(const ChatMessage& m) {
  return {{"id", m.id}, {"role", m.role}, {"text", m.text}, {"createdAt", formatTimestamp(m.createdAt)}};
}

json toJson(const Device& d) {
  return {{"id", d.id},
          {"name", d.name},
          {"kind", d.kind},
          {"lastSeenAt", timeOrNull(d.lastSeenAt)},
          {"lastInputAt", timeOrNull(d.lastInputAt)},
          {"revokedAt", timeOrNull(d.revokedAt)},
          {"createdAt", formatTimestamp(d.createdAt)}};
}

}  // namespace devserver
