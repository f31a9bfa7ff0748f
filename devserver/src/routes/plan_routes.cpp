// The day plan: open tasks fitted into the free time of today's agenda.
#include <algorithm>
#include <set>

#include "domain/task_ops.hpp"
#include "http/api_error.hpp"
#include "routes/all_routes.hpp"
#include "routes/context.hpp"
#include "rules/day_planner.hpp"
#include "store/checkins.hpp"
#include "store/events.hpp"
#include "store/tasks.hpp"

namespace devserver {
namespace {

// The planned part of a day, local time.
constexpr int kDayStartMinutes = 9 * 60;
constexpr int kDayEndMinutes = 21 * 60;
constexpr int kMaxChosenTasks = 8;
constexpr Millis kSlot = 15 * kMinute;

// Open tasks without a time, best first: due time (none last), priority, age.
std::vector<Task> unscheduled_tasks(Work& w) {
  auto open = store::open_tasks(w.db, w.user_id);
  std::set<std::string> parents;
  for (const auto& t : open) {
    if (t.parent_id) parents.insert(*t.parent_id);
  }
  std::vector<Task> out;
  for (const auto& t : open) {
    if ((t.status == "todo" || t.status == "doing") && !t.scheduled_at && !parents.count(t.id)) out.push_back(t);
  }
  std::stable_sort(out.begin(), out.end(), [](const Task& a, const Task& b) {
    return std::make_tuple(a.due_at ? 0 : 1, a.due_at.value_or(0), a.priority, a.id) <
           std::make_tuple(b.due_at ? 0 : 1, b.due_at.value_or(0), b.priority, b.id);
  });
  if (out.size() > kMaxChosenTasks) out.resize(kMaxChosenTasks);
  return out;
}

std::vector<Interval> busy_times(Work& w, Millis day_start, Millis day_end) {
  std::vector<Interval> busy;
  for (const auto& e : store::events_between(w.db, w.user_id, day_start, day_end)) {
    if (!e.all_day) busy.emplace_back(e.starts_at - static_cast<Millis>(e.prep_minutes) * kMinute, e.ends_at);
  }
  for (const auto& t : store::open_tasks(w.db, w.user_id)) {
    if (t.scheduled_at && *t.scheduled_at >= day_start && *t.scheduled_at < day_end) {
      busy.emplace_back(*t.scheduled_at, *t.scheduled_at + t.estimate_min.value_or(kDefaultTaskMinutes) * kMinute);
    }
  }
  return busy;
}

Response day_plan(Ctx& ctx) {
  Body b = ctx.body("DayPlanRequest");
  Work& w = ctx.work();
  std::vector<Task> tasks;
  if (auto ids = b.texts("taskIds")) {
    if (ids->empty() || ids->size() > 20) throw ApiError::validation("taskIds must hold 1 to 20 ids");
    for (const auto& id : *ids) tasks.push_back(require_task(w, id));
  } else {
    tasks = unscheduled_tasks(w);
  }
  TimeZone zone = w.zone();
  Millis day_start = zone.start_of_day(ctx.now);
  Millis day_end = zone.add_days(day_start, 1);
  Millis from = std::max((ctx.now + kSlot - 1) / kSlot * kSlot, zone.at_minutes(day_start, kDayStartMinutes));
  Millis to = zone.at_minutes(day_start, kDayEndMinutes);
  auto checkin = store::latest_checkin(ctx.s.db, ctx.user_id(), day_start);
  std::string energy = energy_from_checkin(checkin ? checkin->energy : std::nullopt);
  json blocks = json::array();
  for (const auto& block : plan_day(tasks, from, std::max(from, to), busy_times(w, day_start, day_end), energy)) {
    blocks.push_back({{"taskId", block.task_id},
                      {"title", block.title},
                      {"estimateMin", block.estimate_min ? json(*block.estimate_min) : json(nullptr)},
                      {"startAt", time_or_null(block.start_at)}});
  }
  return Response::json({{"energy", energy}, {"blocks", blocks}});
}

Response apply_day_plan(Ctx& ctx) {
  Body b = ctx.body("ApplyDayPlanRequest");
  Work& w = ctx.work();
  auto blocks = b.array("blocks");
  if (!blocks || blocks->empty() || blocks->size() > 20) throw ApiError::validation("blocks must hold 1 to 20 blocks");
  TimeZone zone = w.zone();
  json tasks = json::array();
  for (const auto& item : *blocks) {
    Body block(item.is_object() ? item : json::object());
    auto id = block.ulid("taskId");
    auto start_at = block.time_input("startAt", zone);
    if (!id || !start_at) throw ApiError::validation("Each block needs taskId and startAt");
    Task before = require_task(w, *id);
    Task after = before;
    after.scheduled_at = start_at;
    if (after.status == "snoozed" || after.status == "inbox") after.status = "todo";
    after.snoozed_until = std::nullopt;
    update_task(w, before, after);
    after.updated_at = ctx.now;
    tasks.push_back(to_json(after));
  }
  return Response::json({{"tasks", tasks}, {"groupId", w.changes.require_group()}});
}

}  // namespace

void add_plan_routes(RouteGroup& api) {
  api.add("POST", "/plan/day", Access::Account, day_plan);
  api.change("POST", "/plan/day/apply", apply_day_plan);
}

}  // namespace devserver
