#include "store/tasks.hpp"

namespace devserver::store {
namespace {

constexpr const char* kColumns =
    "id, title, notes, status, area, priority, energy, estimate_min, activation_cost, due_at, scheduled_at, "
    "snoozed_until, parent_id, project_id, rrule, series_id, snooze_count, completed_at, skipped_until, "
    "created_at, updated_at";

std::string select(const char* where) {
  return std::string("SELECT ") + kColumns + " FROM tasks WHERE " + where;
}

std::optional<int> opt_small_int(const Statement& s, int col) {
  auto v = s.opt_int(col);
  return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
}

Task read(const Statement& s) {
  Task t;
  t.id = s.text(0);
  t.title = s.text(1);
  t.notes = s.opt_text(2);
  t.status = s.text(3);
  t.area = s.text(4);
  t.priority = static_cast<int>(s.integer(5));
  t.energy = s.text(6);
  t.estimate_min = opt_small_int(s, 7);
  t.activation_cost = s.opt_text(8);
  t.due_at = s.opt_int(9);
  t.scheduled_at = s.opt_int(10);
  t.snoozed_until = s.opt_int(11);
  t.parent_id = s.opt_text(12);
  t.project_id = s.opt_text(13);
  t.rrule = s.opt_text(14);
  t.series_id = s.opt_text(15);
  t.snooze_count = static_cast<int>(s.integer(16));
  t.completed_at = s.opt_int(17);
  t.skipped_until = s.opt_int(18);
  t.created_at = s.integer(19);
  t.updated_at = s.integer(20);
  return t;
}

OptInt opt_int(const std::optional<int>& v) {
  return v ? OptInt(*v) : OptInt();
}

std::vector<Task> read_all(Statement& s) {
  std::vector<Task> out;
  while (s.step()) out.push_back(read(s));
  return out;
}

}  // namespace

std::optional<Task> find_task(Database& db, const std::string& user_id, const std::string& id) {
  auto s = db.prepare(select("user_id = ? AND id = ?"));
  s.bind_all(user_id, id);
  if (!s.step()) return std::nullopt;
  return read(s);
}

void insert_task(Database& db, const std::string& user_id, const Task& t) {
  db.prepare(std::string("INSERT INTO tasks (user_id, ") + kColumns +
             ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .bind_all(user_id, t.id, t.title, t.notes, t.status, t.area, t.priority, t.energy, opt_int(t.estimate_min),
                t.activation_cost, t.due_at, t.scheduled_at, t.snoozed_until, t.parent_id, t.project_id, t.rrule,
                t.series_id, t.snooze_count, t.completed_at, t.skipped_until, t.created_at, t.updated_at)
      .run();
}

void save_task(Database& db, const std::string& user_id, const Task& t) {
  db.prepare(
        "UPDATE tasks SET title = ?, notes = ?, status = ?, area = ?, priority = ?, energy = ?, estimate_min = ?, "
        "activation_cost = ?, due_at = ?, scheduled_at = ?, snoozed_until = ?, parent_id = ?, project_id = ?, "
        "rrule = ?, series_id = ?, snooze_count = ?, completed_at = ?, skipped_until = ?, updated_at = ? "
        "WHERE user_id = ? AND id = ?")
      .bind_all(t.title, t.notes, t.status, t.area, t.priority, t.energy, opt_int(t.estimate_min), t.activation_cost,
                t.due_at, t.scheduled_at, t.snoozed_until, t.parent_id, t.project_id, t.rrule, t.series_id,
                t.snooze_count, t.completed_at, t.skipped_until, t.updated_at, user_id, t.id)
      .run();
}

void delete_task(Database& db, const std::string& user_id, const std::string& id) {
  db.prepare("DELETE FROM tasks WHERE user_id = ? AND id = ?").bind_all(user_id, id).run();
}

std::vector<Task> list_tasks(Database& db, const std::string& user_id, const TaskFilter& f,
                             const std::optional<std::string>& after, int limit) {
  auto s =
      db.prepare(select("user_id = ? AND id > ? AND (?3 IS NULL OR status = ?3) AND (?4 IS NULL OR area = ?4) "
                        "AND (?5 IS NULL OR project_id = ?5) ORDER BY id LIMIT ?6"));
  s.bind_all(user_id, after.value_or(""), f.status, f.area, f.project_id, limit);
  return read_all(s);
}

std::vector<Task> child_tasks(Database& db, const std::string& user_id, const std::string& parent_id) {
  auto s = db.prepare(select("user_id = ? AND parent_id = ? ORDER BY id"));
  s.bind_all(user_id, parent_id);
  return read_all(s);
}

std::vector<Task> open_tasks(Database& db, const std::string& user_id) {
  auto s = db.prepare(select("user_id = ? AND status IN ('inbox', 'todo', 'doing') ORDER BY id"));
  s.bind_all(user_id);
  return read_all(s);
}

std::vector<std::pair<std::string, Task>> tasks_to_wake(Database& db, Millis now) {
  auto s = db.prepare(
      "SELECT user_id, id FROM tasks WHERE status = 'snoozed' AND snoozed_until IS NOT NULL AND snoozed_until <= ?");
  s.bind_all(now);
  std::vector<std::pair<std::string, std::string>> keys;
  while (s.step()) keys.emplace_back(s.text(0), s.text(1));
  std::vector<std::pair<std::string, Task>> out;
  for (auto& [user, id] : keys) out.emplace_back(user, *find_task(db, user, id));
  return out;
}

}  // namespace devserver::store
