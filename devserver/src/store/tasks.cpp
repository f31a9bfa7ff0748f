#include "store/tasks.h"

namespace devserver::store {
namespace {

constexpr const char* kColumns =
    "id, title, notes, status, area, priority, energy, estimate_min, activation_cost, due_at, scheduled_at, "
    "snoozed_until, parent_id, project_id, rrule, series_id, snooze_count, completed_at, skipped_until, "
    "created_at, updated_at";

std::string select(const char* where) { return std::string("SELECT ") + kColumns + " FROM tasks WHERE " + where; }

std::optional<int> optSmallInt(const Statement& s, int col) {
  auto v = s.optInt(col);
  return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
}

Task read(const Statement& s) {
  Task t;
  t.id = s.text(0);
  t.title = s.text(1);
  t.notes = s.optText(2);
  t.status = s.text(3);
  t.area = s.text(4);
  t.priority = static_cast<int>(s.integer(5));
  t.energy = s.text(6);
  t.estimateMin = optSmallInt(s, 7);
  t.activationCost = s.optText(8);
  t.dueAt = s.optInt(9);
  t.scheduledAt = s.optInt(10);
  t.snoozedUntil = s.optInt(11);
  t.parentId = s.optText(12);
  t.projectId = s.optText(13);
  t.rrule = s.optText(14);
  t.seriesId = s.optText(15);
  t.snoozeCount = static_cast<int>(s.integer(16));
  t.completedAt = s.optInt(17);
  t.skippedUntil = s.optInt(18);
  t.createdAt = s.integer(19);
  t.updatedAt = s.integer(20);
  return t;
}

OptInt optInt(const std::optional<int>& v) { return v ? OptInt(*v) : OptInt(); }

std::vector<Task> readAll(Statement& s) {
  std::vector<Task> out;
  while (s.step()) out.push_back(read(s));
  return out;
}

}  // namespace

std::optional<Task> findTask(Database& db, const std::string& userId, const std::string& id) {
  auto s = db.prepare(select("user_id = ? AND id = ?"));
  s.bindAll(userId, id);
  if (!s.step()) return std::nullopt;
  return read(s);
}

void insertTask(Database& db, const std::string& userId, const Task& t) {
  db.prepare(std::string("INSERT INTO tasks (user_id, ") + kColumns +
             ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .bindAll(userId, t.id, t.title, t.notes, t.status, t.area, t.priority, t.energy, optInt(t.estimateMin),
               t.activationCost, t.dueAt, t.scheduledAt, t.snoozedUntil, t.parentId, t.projectId, t.rrule, t.seriesId,
               t.snoozeCount, t.completedAt, t.skippedUntil, t.createdAt, t.updatedAt)
      .run();
}

void saveTask(Database& db, const std::string& userId, const Task& t) {
  db.prepare(
        "UPDATE tasks SET title = ?, notes = ?, status = ?, area = ?, priority = ?, energy = ?, estimate_min = ?, "
        "activation_cost = ?, due_at = ?, scheduled_at = ?, snoozed_until = ?, parent_id = ?, project_id = ?, "
        "rrule = ?, series_id = ?, snooze_count = ?, completed_at = ?, skipped_until = ?, updated_at = ? "
        "WHERE user_id = ? AND id = ?")
      .bindAll(t.title, t.notes, t.status, t.area, t.priority, t.energy, optInt(t.estimateMin), t.activationCost,
               t.dueAt, t.scheduledAt, t.snoozedUntil, t.parentId, t.projectId, t.rrule, t.seriesId, t.snoozeCount,
               t.completedAt, t.skippedUntil, t.updatedAt, userId, t.id)
      .run();
}

void deleteTask(Database& db, const std::string& userId, const std::string& id) {
  db.prepare("DELETE FROM tasks WHERE user_id = ? AND id = ?").bindAll(userId, id).run();
}

std::vector<Task> listTasks(Database& db, const std::string& userId, const TaskFilter& f,
                            const std::optional<std::string>& after, int limit) {
  auto s =
      db.prepare(select("user_id = ? AND id > ? AND (?3 IS NULL OR status = ?3) AND (?4 IS NULL OR area = ?4) "
                        "AND (?5 IS NULL OR project_id = ?5) ORDER BY id LIMIT ?6"));
  s.bindAll(userId, after.value_or(""), f.status, f.area, f.projectId, limit);
  return readAll(s);
}

std::vector<Task> childTasks(Database& db, const std::string& userId, const std::string& parentId) {
  auto s = db.prepare(select("user_id = ? AND parent_id = ? ORDER BY id"));
  s.bindAll(userId, parentId);
  return readAll(s);
}

std::vector<Task> openTasks(Database& db, const std::string& userId) {
  auto s = db.prepare(select("user_id = ? AND status IN ('inbox', 'todo', 'doing') ORDER BY id"));
  s.bindAll(userId);
  return readAll(s);
}

std::vector<std::pair<std::string, Task>> tasksToWake(Database& db, Millis now) {
  auto s = db.prepare(
      "SELECT user_id, id FROM tasks WHERE status = 'snoozed' AND snoozed_until IS NOT NULL AND snoozed_until <= ?");
  s.bindAll(now);
  std::vector<std::pair<std::string, std::string>> keys;
  while (s.step()) keys.emplace_back(s.text(0), s.text(1));
  std::vector<std::pair<std::string, Task>> out;
  for (auto& [user, id] : keys) out.emplace_back(user, *findTask(db, user, id));
  return out;
}

}  // namespace devserver::store
