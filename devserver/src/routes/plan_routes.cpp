// The day plan: open tasks fitted into the free time of today's agenda.
#include <algorithm>
#include <set>

#include "domain/task_ops.h"
#include "http/api_error.h"
#include "routes/all_routes.h"
#include "routes/context.h"
#include "rules/day_planner.h"
#include "store/checkins.h"
#include "store/events.h"
#include "store/tasks.h"

namespace devserver {
namespace {

// The planned part of a day, local time.
constexpr int kDayStartMinutes = 9 * 60;
constexpr int kDayEndMinutes = 21 * 60;
constexpr int kMaxChosenTasks = 8;
constexpr Millis kSlot = 15 * kMinute;

// Open tasks without a time, best first: due time (none last), priority, age.
std::vector<Task> unscheduledTasks(Work& w) {
  auto open = store::openTasks(w.db, w.userId);
  std::set<std::string> parents;
  for (const auto& t : open) {
    if (t.parentId) parents.insert(*t.parentId);
  }
  std::vector<Task> out;
  for (const auto& t : open) {
    if ((t.status == "todo" || t.status == "doing") && !t.scheduledAt && !parents.count(t.id)) out.push_back(t);
  }
  std::stable_sort(out.begin(), out.end(), [](const Task& a, const Task& b) {
    return std::make_tuple(a.dueAt ? 0 : 1, a.dueAt.value_or(0), a.priority, a.id) <
           std::make_tuple(b.dueAt ? 0 : 1, b.dueAt.value_or(0), b.priority, b.id);
  });
  if (out.size() > kMaxChosenTasks) out.resize(kMaxChosenTasks);
  return out;
}

std::vector<Interval> busyTimes(Work& w, Millis dayStart, Millis dayEnd) {
  std::vector<Interval> busy;
  for (const auto& e : store::eventsBetween(w.db, w.userId, dayStart, dayEnd)) {
    if (!e.allDay) busy.emplace_back(e.startsAt - static_cast<Millis>(e.prepMinutes) * kMinute, e.endsAt);
  }
  for (const auto& t : store::openTasks(w.db, w.userId)) {
    if (t.scheduledAt && *t.scheduledAt >= dayStart && *t.scheduledAt < dayEnd) {
      busy.emplace_back(*t.scheduledAt, *t.scheduledAt + t.estimateMin.value_or(kDefaultTaskMinutes) * kMinute);
    }
  }
  return busy;
}

Response dayPlan(Ctx& ctx) {
  Body b = ctx.body("DayPlanRequest");
  Work& w = ctx.work();
  std::vector<Task> tasks;
  if (auto ids = b.texts("taskIds")) {
    if (ids->empty() || ids->size() > 20) throw ApiError::validation("taskIds must hold 1 to 20 ids");
    for (const auto& id : *ids) tasks.push_back(requireTask(w, id));
  } else {
    tasks = unscheduledTasks(w);
  }
  TimeZone zone = w.zone();
  Millis dayStart = zone.startOfDay(ctx.now);
  Millis dayEnd = zone.addDays(dayStart, 1);
  Millis from = std::max((ctx.now + kSlot - 1) / kSlot * kSlot, zone.atMinutes(dayStart, kDayStartMinutes));
  Millis to = zone.atMinutes(dayStart, kDayEndMinutes);
  auto checkin = store::latestCheckin(ctx.s.db, ctx.userId(), dayStart);
  std::string energy = energyFromCheckin(checkin ? checkin->energy : std::nullopt);
  json blocks = json::array();
  for (const auto& block : planDay(tasks, from, std::max(from, to), busyTimes(w, dayStart, dayEnd), energy)) {
    blocks.push_back({{"taskId", block.taskId},
                      {"title", block.title},
                      {"estimateMin", block.estimateMin ? json(*block.estimateMin) : json(nullptr)},
                      {"startAt", timeOrNull(block.startAt)}});
  }
  return Response::json({{"energy", energy}, {"blocks", blocks}});
}

Response applyDayPlan(Ctx& ctx) {
  Body b = ctx.body("ApplyDayPlanRequest");
  Work& w = ctx.work();
  auto blocks = b.array("blocks");
  if (!blocks || blocks->empty() || blocks->size() > 20) throw ApiError::validation("blocks must hold 1 to 20 blocks");
  TimeZone zone = w.zone();
  json tasks = json::array();
  for (const auto& item : *blocks) {
    Body block(item.is_object() ? item : json::object());
    auto id = block.ulid("taskId");
    auto startAt = block.timeInput("startAt", zone);
    if (!id || !startAt) throw ApiError::validation("Each block needs taskId and startAt");
    Task before = requireTask(w, *id);
    Task after = before;
    after.scheduledAt = startAt;
    if (after.status == "snoozed" || after.status == "inbox") after.status = "todo";
    after.snoozedUntil = std::nullopt;
    updateTask(w, before, after);
    after.updatedAt = ctx.now;
    tasks.push_back(toJson(after));
  }
  return Response::json({{"tasks", tasks}, {"groupId", w.changes.requireGroup()}});
}

}  // namespace

void addPlanRoutes(RouteGroup& api) {
  api.add("POST", "/plan/day", Access::Account, dayPlan);
  api.change("POST", "/plan/day/apply", applyDayPlan);
}

}  // namespace devserver
