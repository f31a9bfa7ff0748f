/*
 * Stores an account's tasks in the tasks table through one Table mapping. Single tasks go through
 * find, insert, save and delete by account and id. The list queries return tasks in id order,
 * filtered or paged, and one query over every account finds snoozed tasks that are due to wake.
 */
#include "store/tasks.hpp"

#include "store/row_map.hpp"

namespace devserver::store {
namespace {

const Table kTasks{"tasks",
                   Column{"id", &Task::id},
                   Column{"title", &Task::title},
                   Column{"notes", &Task::notes},
                   Column{"status", &Task::status},
                   Column{"area", &Task::area},
                   Column{"priority", &Task::priority},
                   Column{"energy", &Task::energy},
                   Column{"estimate_min", &Task::estimate_min},
                   Column{"activation_cost", &Task::activation_cost},
                   Column{"due_at", &Task::due_at},
                   Column{"scheduled_at", &Task::scheduled_at},
                   Column{"snoozed_until", &Task::snoozed_until},
                   Column{"parent_id", &Task::parent_id},
                   Column{"project_id", &Task::project_id},
                   Column{"rrule", &Task::rrule},
                   Column{"series_id", &Task::series_id},
                   Column{"snooze_count", &Task::snooze_count},
                   Column{"completed_at", &Task::completed_at},
                   Column{"skipped_until", &Task::skipped_until},
                   Column{"created_at", &Task::created_at},
                   Column{"updated_at", &Task::updated_at}};

}  // namespace

std::optional<Task> find_task(Database& db, const std::string& user_id, const std::string& id) {
  return kTasks.find(db, user_id, id);
}

void insert_task(Database& db, const std::string& user_id, const Task& t) {
  kTasks.insert(db, user_id, t);
}

void save_task(Database& db, const std::string& user_id, const Task& t) {
  // Rewrites all columns but id and created_at, so updated_at and any status change must already
  // be on t.
  kTasks.save(db, user_id, t);
}

void delete_task(Database& db, const std::string& user_id, const std::string& id) {
  kTasks.remove(db, user_id, id);
}

std::vector<Task> list_tasks(Database& db, const std::string& user_id, const TaskFilter& f,
                             const std::optional<std::string>& after, int limit) {
  return kTasks.list(db,
                     "user_id = ? AND id > ? AND (?3 IS NULL OR status = ?3) AND (?4 IS NULL OR area = ?4) "
                     "AND (?5 IS NULL OR project_id = ?5) ORDER BY id LIMIT ?6",
                     user_id, after.value_or(""), f.status, f.area, f.project_id, limit);
}

std::vector<Task> child_tasks(Database& db, const std::string& user_id, const std::string& parent_id) {
  // Direct children only; grandchildren need a further call per child.
  return kTasks.list(db, "user_id = ? AND parent_id = ? ORDER BY id", user_id, parent_id);
}

std::vector<Task> open_tasks(Database& db, const std::string& user_id) {
  return kTasks.list(db, "user_id = ? AND status IN ('inbox', 'todo', 'doing') ORDER BY id", user_id);
}

std::vector<std::pair<std::string, Task>> tasks_to_wake(Database& db, Millis now) {
  // The comparison is inclusive, so a task snoozed until exactly now wakes on this pass.
  return kTasks.of_every_account(db, "status = 'snoozed' AND snoozed_until IS NOT NULL AND snoozed_until <= ?", now);
}

}  // namespace devserver::store
