#include "rules/day_planner.h"

#include <algorithm>

namespace devserver {
namespace {

int demand(const Task& t) {
  int d = 0;
  if (t.activationCost == std::optional<std::string>("high")) ++d;
  if (t.energy == "high") ++d;
  return d;
}

}  // namespace

std::string energyFromCheckin(std::optional<int> energy) {
  if (!energy) return "medium";
  if (*energy <= 2) return "low";
  if (*energy >= 4) return "high";
  return "medium";
}

std::vector<PlannedBlock> planDay(const std::vector<Task>& tasks, Millis windowStart, Millis windowEnd,
                                  std::vector<Interval> busy, const std::string& energy) {
  std::vector<Task> order = tasks;
  if (energy == "low") {
    std::stable_sort(order.begin(), order.end(), [](const Task& a, const Task& b) { return demand(a) < demand(b); });
  } else if (energy == "high") {
    std::stable_sort(order.begin(), order.end(), [](const Task& a, const Task& b) { return demand(a) > demand(b); });
  }
  std::vector<PlannedBlock> out;
  for (const auto& task : order) {
    Millis length = static_cast<Millis>(task.estimateMin.value_or(kDefaultTaskMinutes)) * kMinute;
    std::sort(busy.begin(), busy.end());
    std::optional<Millis> start;
    Millis cursor = windowStart;
    for (const auto& [from, to] : busy) {
      if (to <= cursor) continue;
      if (from >= cursor + length) break;
      cursor = std::max(cursor, to);
    }
    if (cursor + length <= windowEnd) start = cursor;
    if (start) busy.emplace_back(*start, *start + length);
    out.push_back({task.id, task.title, task.estimateMin, start});
  }
  return out;
}

}  // namespace devserver
