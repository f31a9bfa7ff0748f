/*
 * Builds a day plan. The tasks are first ordered by energy and then placed one by one into the
 * free time of a window. Each placed block is added to the busy list, so later tasks are fitted
 * around both the calendar and the earlier blocks.
 */
#include "rules/day_planner.hpp"

#include <algorithm>

namespace devserver {
namespace {

// Counts 0 to 2: one for high activation cost, one for high energy.
int demand(const Task& t) {
  int d = 0;
  if (t.activation_cost == std::optional<std::string>("high")) ++d;
  if (t.energy == "high") ++d;
  return d;
}

}  // namespace

std::string energy_from_checkin(std::optional<int> energy) {
  if (!energy) return "medium";
  if (*energy <= 2) return "low";
  if (*energy >= 4) return "high";
  return "medium";
}

std::vector<PlannedBlock> plan_day(const std::vector<Task>& tasks, Millis window_start, Millis window_end,
                                   std::vector<Interval> busy, const std::string& energy) {
  // The sorts are stable, so tasks of equal demand keep the order they came in. Medium energy
  // keeps the input order.
  std::vector<Task> order = tasks;
  if (energy == "low") {
    std::stable_sort(order.begin(), order.end(), [](const Task& a, const Task& b) { return demand(a) < demand(b); });
  } else if (energy == "high") {
    std::stable_sort(order.begin(), order.end(), [](const Task& a, const Task& b) { return demand(a) > demand(b); });
  }
  std::vector<PlannedBlock> out;
  for (const auto& task : order) {
    Millis length = static_cast<Millis>(task.estimate_min.value_or(kDefaultTaskMinutes)) * kMinute;
    std::sort(busy.begin(), busy.end());
    std::optional<Millis> start;
    Millis cursor = window_start;
    // Example: window from 9:00, busy 9:00–10:00 and 10:30–11:00. A 60-minute task moves the
    // cursor to 10:00, then to 11:00. A 30-minute task stops at 10:30 and starts at 10:00.
    for (const auto& [from, to] : busy) {
      if (to <= cursor) continue;
      if (from >= cursor + length) break;
      cursor = std::max(cursor, to);
    }
    // A task that does not fit gets no start and reserves no time, so later, shorter tasks can
    // still be placed.
    if (cursor + length <= window_end) start = cursor;
    if (start) busy.emplace_back(*start, *start + length);
    out.push_back({task.id, task.title, task.estimate_min, start});
  }
  return out;
}

}  // namespace devserver
