#pragma once
// Fits open tasks into the free time left in a day.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/records.hpp"

namespace devserver {

struct PlannedBlock {
  std::string task_id, title;
  std::optional<int> estimate_min;
  std::optional<Millis> start_at;  // none when it does not fit
};

using Interval = std::pair<Millis, Millis>;

// Default length of a task without an estimate, in minutes.
constexpr int kDefaultTaskMinutes = 30;

// Places the tasks in order, each in the first free stretch of
// [windowStart, windowEnd) long enough for it (its estimate, or 30 minutes),
// around the busy intervals and the blocks already placed. With low energy,
// tasks of high activation cost or high energy go last; with high energy they
// go first.
std::vector<PlannedBlock> plan_day(const std::vector<Task>& tasks, Millis window_start, Millis window_end,
                                   std::vector<Interval> busy, const std::string& energy);

// The energy of the day: the latest check-in's energy (1-2 low, 3 medium,
// 4-5 high), medium without one.
std::string energy_from_checkin(std::optional<int> energy);

}  // namespace devserver
