#pragma once
// The summary of what matters now: a pure function of the account's state.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "model/records.hpp"

namespace devserver {

struct NowInputs {
  Millis now = 0;
  std::vector<Task> open_tasks;       // inbox, todo and doing
  std::vector<CalendarEvent> events;  // around now
  std::optional<FocusSession> focus;  // the running session
  std::vector<Reminder> waiting;      // sent or escalating
  std::string locale = "he";
};

// Minutes before a start (or a leave time) from which the mode is "approaching".
constexpr int kApproachingMinutes = 15;

json compute_now_next(const NowInputs& in);

// Open tasks that may be done now, best first: doing, then scheduled ones
// whose time has come (earliest first), then by due time (none last),
// priority (1 first) and age. Inbox tasks, tasks scheduled later, skipped
// ones and parents with open steps are left out.
std::vector<Task> rank_tasks_for_now(const std::vector<Task>& open, Millis now);

// The waiting reminder to show: the highest level, then the latest fire time.
std::optional<Reminder> top_waiting_reminder(const std::vector<Reminder>& waiting);

}  // namespace devserver
