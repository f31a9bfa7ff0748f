#pragma once
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"
#include "model/records.h"

namespace devserver::store {

std::optional<Task> findTask(Database& db, const std::string& userId, const std::string& id);
void insertTask(Database& db, const std::string& userId, const Task& task);
void saveTask(Database& db, const std::string& userId, const Task& task);
void deleteTask(Database& db, const std::string& userId, const std::string& id);

struct TaskFilter {
  std::optional<std::string> status, area, projectId;
};
// Tasks in id order after `after` (exclusive), at most `limit`.
std::vector<Task> listTasks(Database& db, const std::string& userId, const TaskFilter& filter,
                            const std::optional<std::string>& after, int limit);
std::vector<Task> childTasks(Database& db, const std::string& userId, const std::string& parentId);
// Tasks in inbox, todo or doing.
std::vector<Task> openTasks(Database& db, const std::string& userId);
// Snoozed tasks whose time has come, of every account.
std::vector<std::pair<std::string, Task>> tasksToWake(Database& db, Millis now);

}  // namespace devserver::store
