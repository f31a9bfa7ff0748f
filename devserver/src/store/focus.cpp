#include "store/focus.hpp"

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
  f.task_id = s.opt_text(1);
  f.title = s.opt_text(2);
  f.minutes = static_cast<int>(s.integer(3));
  f.started_at = s.integer(4);
  f.planned_end_at = s.integer(5);
  f.ended_at = s.opt_int(6);
  f.outcome = s.opt_text(7);
  f.last_tick_at = s.opt_int(8);
  return f;
}

std::optional<FocusSession> one(Statement& s) {
  if (!s.step()) return std::nullopt;
  return read(s);
}

}  // namespace

std::optional<FocusSession> find_focus(Database& db, const std::string& user_id, const std::string& id) {
  auto s = db.prepare(select("user_id = ? AND id = ?"));
  s.bind_all(user_id, id);
  return one(s);
}

std::optional<FocusSession> running_focus(Database& db, const std::string& user_id) {
  auto s = db.prepare(select("user_id = ? AND ended_at IS NULL ORDER BY id DESC LIMIT 1"));
  s.bind_all(user_id);
  return one(s);
}

std::optional<FocusSession> latest_focus(Database& db, const std::string& user_id) {
  auto s = db.prepare(select("user_id = ? ORDER BY id DESC LIMIT 1"));
  s.bind_all(user_id);
  return one(s);
}

void insert_focus(Database& db, const std::string& user_id, const FocusSession& f) {
  db.prepare(std::string("INSERT INTO focus_sessions (user_id, ") + kColumns +
             ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .bind_all(user_id, f.id, f.task_id, f.title, f.minutes, f.started_at, f.planned_end_at, f.ended_at, f.outcome,
                f.last_tick_at)
      .run();
}

void save_focus(Database& db, const std::string& user_id, const FocusSession& f) {
  db.prepare(
        "UPDATE focus_sessions SET task_id = ?, title = ?, minutes = ?, started_at = ?, planned_end_at = ?, "
        "ended_at = ?, outcome = ?, last_tick_at = ? WHERE user_id = ? AND id = ?")
      .bind_all(f.task_id, f.title, f.minutes, f.started_at, f.planned_end_at, f.ended_at, f.outcome, f.last_tick_at,
                user_id, f.id)
      .run();
}

std::vector<std::pair<std::string, FocusSession>> all_running_focus(Database& db) {
  auto s = db.prepare("SELECT user_id, id FROM focus_sessions WHERE ended_at IS NULL");
  std::vector<std::pair<std::string, std::string>> keys;
  while (s.step()) keys.emplace_back(s.text(0), s.text(1));
  std::vector<std::pair<std::string, FocusSession>> out;
  for (auto& [user, id] : keys) out.emplace_back(user, *find_focus(db, user, id));
  return out;
}

}  // namespace devserver::store
