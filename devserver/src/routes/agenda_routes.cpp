// The agenda of a time range: calendar entries, timed tasks, reminders.
#include <algorithm>
#include <set>

#include "http/api_error.h"
#include "model/enums.h"
#include "routes/all_routes.h"
#include "routes/context.h"
#include "store/events.h"
#include "store/reminders.h"
#include "store/tasks.h"

namespace devserver {
namespace {

constexpr Millis kLongestRange = 62 * kDay;

json agendaReminders(const std::vector<Reminder>& reminders) {
  json out = json::array();
  for (const auto& r : reminders) {
    out.push_back({{"id", r.id}, {"fireAt", timeOrNull(r.fireAt)}, {"level", r.level}, {"state", r.state}});
  }
  return out;
}

// The highest level among the open reminders, or nothing.
json importanceOf(const std::vector<Reminder>& reminders) {
  std::optional<std::string> best;
  for (const auto& r : reminders) {
    if (!r.open()) continue;
    if (!best || enums::rank(enums::kReminderLevel, r.level) > enums::rank(enums::kReminderLevel, *best))
      best = r.level;
  }
  return best ? json(*best) : json(nullptr);
}

struct Item {
  Millis at;
  json value;
};

Response agenda(Ctx& ctx) {
  Body q = ctx.query("AgendaQuery");
  Work& w = ctx.work();
  TimeZone zone = w.zone();
  auto from = q.timeInput("from", zone);
  auto to = q.timeInput("to", zone);
  if (!from || !to) throw ApiError::validation("from and to are required");
  if (*to <= *from || *to - *from > kLongestRange) throw ApiError::validation("to must follow from, within 62 days");

  auto& db = ctx.s.db;
  const std::string& user = ctx.userId();
  std::vector<Reminder> all = store::listReminders(db, user, false);
  auto remindersOf = [&](const std::string& targetId) {
    std::vector<Reminder> out;
    for (const auto& r : all) {
      if (r.targetId == targetId && r.state != "cancelled") out.push_back(r);
    }
    return out;
  };
  std::vector<Item> items;
  std::set<std::string> shown;

  for (const auto& e : store::eventsBetween(db, user, *from, *to)) {
    auto reminders = remindersOf(e.id);
    items.push_back({e.startsAt,
                     {{"kind", "event"},
                      {"id", e.id},
                      {"title", e.title},
                      {"at", timeOrNull(e.startsAt)},
                      {"timing", "starts"},
                      {"endsAt", timeOrNull(e.endsAt)},
                      {"allDay", e.allDay},
                      {"rolledOver", false},
                      {"importance", e.importance},
                      {"reminders", agendaReminders(reminders)}}});
    shown.insert(e.id);
  }

  bool rangeHoldsNow = *from <= ctx.now && ctx.now < *to;
  for (const auto& t : store::listTasks(db, user, {}, std::nullopt, 100000)) {
    if (t.status == "dropped") continue;
    OptMillis when = t.scheduledAt ? t.scheduledAt : t.dueAt;
    if (!when) continue;
    bool inRange = *when >= *from && *when < *to;
    bool rolledOver = !inRange && rangeHoldsNow && *when < *from && (t.status == "todo" || t.status == "doing");
    if (!inRange && !rolledOver) continue;
    auto reminders = remindersOf(t.id);
    OptMillis ends;
    if (t.scheduledAt && t.estimateMin) ends = *t.scheduledAt + *t.estimateMin * kMinute;
    items.push_back({rolledOver ? *from : *when,
                     {{"kind", "task"},
                      {"id", t.id},
                      {"title", t.title},
                      {"at", timeOrNull(*when)},
                      {"timing", t.scheduledAt ? "scheduled" : "due"},
                      {"endsAt", timeOrNull(ends)},
                      {"allDay", false},
                      {"rolledOver", rolledOver},
                      {"importance", importanceOf(reminders)},
                      {"reminders", agendaReminders(reminders)}}});
    shown.insert(t.id);
  }

  for (const auto& r : store::remindersFiringBetween(db, user, *from, *to)) {
    if (r.state == "cancelled" || (r.targetId && shown.count(*r.targetId))) continue;
    items.push_back({r.fireAt,
                     {{"kind", "reminder"},
                      {"id", r.id},
                      {"title", r.message},
                      {"at", timeOrNull(r.fireAt)},
                      {"timing", "fires"},
                      {"endsAt", nullptr},
                      {"allDay", false},
                      {"rolledOver", false},
                      {"importance", r.level},
                      {"reminders", json::array()}}});
  }

  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.at < b.at; });
  json out = json::array();
  for (auto& item : items) out.push_back(std::move(item.value));
  return Response::json({{"items", out}});
}

}  // namespace

void addAgendaRoutes(RouteGroup& api) { api.add("GET", "/agenda", Access::Account, agenda); }

}  // namespace devserver
