#include "store/focus.h"

namespace devserver::store {
namespace {

constexpr const char* kColumns =
    "id, task_id, title, minutes, started_at, planned_end_at, ended_at, outcome, last_tick_at";

std::string select(const char* where) {
  return std::string("SELECT ") + kColumns + " FROM focus_sessions WHERE " + where;
}

FocusSession read(const Statement& s) {
  FocusSession f;
  f.id = s.text(0);
  f.taskId = s.optText(1);
  f.title = s.optText(2);
  f.minutes = static_cast<int>(s.integer(3));
  f.startedAt = s.integer(4);
  f.plannedEndAt = s.integer(5);
  f.endedAt = s.optInt(6);
  f.outcome = s.optText(7);
  f.lastTickAt = s.optInt(8);
  return f;
}

std::optional<FocusSession> one(Statement& s) {
  if (!s.step()) return std::nullopt;
  return read(s);
}

}  // namespace

std::optional<FocusSession> findFocus(Database& db, const std::string& userId, const std::string& id) {
  auto s = db.prepare(select("user_id = ? AND id = ?"));
  s.bindAll(userId, id);
  return one(s);
}

std::optional<FocusSession> runningFocus(Database& db, const std::string& userId) {
  auto s = db.prepare(select("user_id = ? AND ended_at IS NULL ORDER BY id DESC LIMIT 1"));
  s.bindAll(userId);
  return one(s);
}

std::optional<FocusSession> latestFocus(Database& db, const std::string& userId) {
  auto s = db.prepare(select("user_id = ? ORDER BY id DESC LIMIT 1"));
  s.bindAll(userId);
  return one(s);
}

void insertFocus(Database& db, const std::string& userId, const FocusSession& f) {
  db.prepare(std::string("INSERT INTO focus_sessions (user_id, ") + kColumns +
             ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .bindAll(userId, f.id, f.taskId, f.title, f.minutes, f.startedAt, f.plannedEndAt, f.endedAt, f.outcome,
               f.lastTickAt)
      .run();
}

void saveFocus(Database& db, const std::string& userId, const FocusSession& f) {
  db.prepare(
        "UPDATE focus_sessions SET task_id = ?, title = ?, minutes = ?, started_at = ?, planned_end_at = ?, "
        "ended_at = ?, outcome = ?, last_tick_at = ? WHERE user_id = ? AND id = ?")
      .bindAll(f.taskId, f.title, f.minutes, f.startedAt, f.plannedEndAt, f.endedAt, f.outcome, f.lastTickAt, userId,
               f.id)
      .run();
}

std::vector<std::pair<std::string, FocusSession>> allRunningFocus(Database& db) {
  auto s = db.prepare("SELECT user_id, id FROM focus_sessions WHERE ended_at IS NULL");
  std::vector<std::pair<std::string, std::string>> keys;
  while (s.step()) keys.emplace_back(s.text(0), s.text(1));
  std::vector<std::pair<std::string, FocusSession>> out;
  for (auto& [user, id] : keys) out.emplace_back(user, *findFocus(db, user, id));
  return out;
}

}  // namespace devserver::store
