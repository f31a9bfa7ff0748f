#pragma once
#include <optional>
#include <string>
#include <vector>

#include "db/database.hpp"
#include "model/records.hpp"

namespace devserver::store {

std::optional<Task> find_task(Database& db, const std::string& user_id, const std::string& id);
void insert_task(Database& db, const std::string& user_id, const Task& task);
void save_task(Database& db, const std::string& user_id, const Task& task);
void delete_task(Database& db, const std::string& user_id, const std::string& id);

struct TaskFilter {
  std::optional<std::string> status, area, project_id;
};
// Tasks in id order after `after` (exclusive), at most `limit`.
std::vector<Task> list_tasks(Database& db, const std::string& user_id, const TaskFilter& filter,
                             const std::optional<std::string>& after, int limit);
std::vector<Task> child_tasks(Database& db, const std::string& user_id, const std::string& parent_id);
// Tasks in inbox, todo or doing.
std::vector<Task> open_tasks(Database& db, const std::string& user_id);
// Snoozed tasks whose time has come, of every account.
std::vector<std::pair<std::string, Task>> tasks_to_wake(Database& db, Millis now);

}  // namespace devserver::store
