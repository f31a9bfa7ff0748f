#include "store/reminders.h"

namespace devserver::store {
namespace {

constexpr const char* kColumns =
    "id, target_type, target_id, message, level, call_mode, fire_at, state, step, next_step_at, acked_at, "
    "ack_action, fired_at, last_nudge_at, called_at, created_at";

std::string select(const char* where) { return std::string("SELECT ") + kColumns + " FROM reminders WHERE " + where; }

Reminder read(const Statement& s) {
  Reminder r;
  r.id = s.text(0);
  r.targetType = s.text(1);
  r.targetId = s.optText(2);
  r.message = s.text(3);
  r.level = s.text(4);
  r.call = s.text(5);
  r.fireAt = s.integer(6);
  r.state = s.text(7);
  r.step = static_cast<int>(s.integer(8));
  r.nextStepAt = s.optInt(9);
  r.ackedAt = s.optInt(10);
  r.ackAction = s.optText(11);
  r.firedAt = s.optInt(12);
  r.lastNudgeAt = s.optInt(13);
  r.calledAt = s.optInt(14);
  r.createdAt = s.integer(15);
  return r;
}

std::vector<Reminder> readAll(Statement& s) {
  std::vector<Reminder> out;
  while (s.step()) out.push_back(read(s));
  return out;
}

}  // namespace

std::optional<Reminder> findReminder(Database& db, const std::string& userId, const std::string& id) {
  auto s = db.prepare(select("user_id = ? AND id = ?"));
  s.bindAll(userId, id);
  if (!s.step()) return std::nullopt;
  return read(s);
}

void insertReminder(Database& db, const std::string& userId, const Reminder& r) {
  db.prepare(std::string("INSERT INTO reminders (user_id, ") + kColumns +
             ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .bindAll(userId, r.id, r.targetType, r.targetId, r.message, r.level, r.call, r.fireAt, r.state, r.step,
               r.nextStepAt, r.ackedAt, r.ackAction, r.firedAt, r.lastNudgeAt, r.calledAt, r.createdAt)
      .run();
}

void saveReminder(Database& db, const std::string& userId, const Reminder& r) {
  db.prepare(
        "UPDATE reminders SET target_type = ?, target_id = ?, message = ?, level = ?, call_mode = ?, fire_at = ?, "
        "state = ?, step = ?, next_step_at = ?, acked_at = ?, ack_action = ?, fired_at = ?, last_nudge_at = ?, "
        "called_at = ? WHERE user_id = ? AND id = ?")
      .bindAll(r.targetType, r.targetId, r.message, r.level, r.call, r.fireAt, r.state, r.step, r.nextStepAt, r.ackedAt,
               r.ackAction, r.firedAt, r.lastNudgeAt, r.calledAt, userId, r.id)
      .run();
}

std::vector<Reminder> listReminders(Database& db, const std::string& userId, bool openOnly) {
  auto s = db.prepare(select(openOnly ? "user_id = ? AND state IN ('pending', 'sent', 'escalating') "
                                        "ORDER BY fire_at, id"
                                      : "user_id = ? ORDER BY fire_at, id"));
  s.bindAll(userId);
  return readAll(s);
}

std::vector<Reminder> remindersFor(Database& db, const std::string& userId, const std::string& targetId) {
  auto s = db.prepare(select("user_id = ? AND target_id = ? ORDER BY fire_at, id"));
  s.bindAll(userId, targetId);
  return readAll(s);
}

std::vector<Reminder> remindersFiringBetween(Database& db, const std::string& userId, Millis from, Millis to) {
  auto s = db.prepare(select("user_id = ? AND fire_at >= ? AND fire_at < ? ORDER BY fire_at, id"));
  s.bindAll(userId, from, to);
  return readAll(s);
}

std::vector<std::pair<std::string, Reminder>> remindersToProcess(Database& db, Millis now) {
  auto s = db.prepare(
      "SELECT user_id, id FROM reminders WHERE (state = 'pending' AND fire_at <= ?) "
      "OR state IN ('sent', 'escalating') ORDER BY fire_at, id");
  s.bindAll(now);
  std::vector<std::pair<std::string, std::string>> keys;
  while (s.step()) keys.emplace_back(s.text(0), s.text(1));
  std::vector<std::pair<std::string, Reminder>> out;
  for (auto& [user, id] : keys) out.emplace_back(user, *findReminder(db, user, id));
  return out;
}

}  // namespace devserver::store
