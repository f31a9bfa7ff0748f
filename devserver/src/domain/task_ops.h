#pragma once
// Task changes that more than one operation makes.
#include <optional>
#include <string>

#include "domain/work.h"
#include "model/records.h"

namespace devserver {

// A new task with the defaults of a created task (todo, personal, priority 2, medium).
Task newTask(Work& w, const std::string& title);
void addTask(Work& w, const Task& task);
// Writes the task after recording its previous state.
void updateTask(Work& w, const Task& before, Task after);
// Marks it done (with its completion time); a repeating task gets its next
// occurrence as a new task of the same series. Gives the task as saved.
Task completeTask(Work& w, const Task& task);
// Deletes the task and its steps, and cancels the reminders about them.
void removeTask(Work& w, const Task& task);
// Puts it aside until `until` (status snoozed; it comes back as todo).
Task snoozeTaskUntil(Work& w, const Task& task, Millis until);
// Loads a task of the account, or refuses with 404.
Task requireTask(Work& w, const std::string& id);

}  // namespace devserver
