#pragma once
// Task changes that more than one operation makes.
#include <optional>
#include <string>

#include "domain/work.hpp"
#include "model/records.hpp"

namespace devserver {

// A new task with the defaults of a created task (todo, personal, priority 2, medium).
Task new_task(Work& w, const std::string& title);
void add_task(Work& w, const Task& task);
// Writes the task after recording its previous state.
void update_task(Work& w, const Task& before, Task after);
// Marks it done (with its completion time); a repeating task gets its next
// occurrence as a new task of the same series. Gives the task as saved.
Task complete_task(Work& w, const Task& task);
// Deletes the task and its steps, and cancels the reminders about them.
void remove_task(Work& w, const Task& task);
// Puts it aside until `until` (status snoozed; it comes back as todo).
Task snooze_task_until(Work& w, const Task& task, Millis until);
// Loads a task of the account, or refuses with 404.
Task require_task(Work& w, const std::string& id);

}  // namespace devserver
