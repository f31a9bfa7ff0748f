// The agenda of a time range: calendar entries, timed tasks, reminders.
#include <algorithm>
#include <set>

#include "http/api_error.hpp"
#include "model/enums.hpp"
#include "routes/all_routes.hpp"
#include "routes/context.hpp"
#include "store/events.hpp"
#include "store/reminders.hpp"
#include "store/tasks.hpp"

namespace devserver {
namespace {

// A range longer than 62 days is refused before any store query is made.
constexpr Millis kLongestRange = 62 * kDay;

// Shortened reminder form used inside agenda items: id, fire time, level and state only.
json agenda_reminders(const std::vector<Reminder>& reminders) {
  json out = json::array();
  for (const auto& r : reminders) {
    out.push_back({{"id", r.id}, {"fireAt", time_or_null(r.fire_at)}, {"level", r.level}, {"state", r.state}});
  }
  return out;
}

// The highest level among the open reminders, or nothing.
json importance_of(const std::vector<Reminder>& reminders) {
  // Levels are compared by their rank in kReminderLevel, not alphabetically, and a tie keeps the
  // first one seen; closed reminders are skipped, so a task with no open reminder gets null.
  std::optional<std::string> best;
  for (const auto& r : reminders) {
    if (!r.open()) continue;
    if (!best || enums::rank(enums::kReminderLevel, r.level) > enums::rank(enums::kReminderLevel, *best))
      best = r.level;
  }
  return best ? json(*best) : json(nullptr);
}

// The sort time is kept beside the reply object, so sorting never looks inside the JSON.
struct Item {
  Millis at;
  json value;
};

// Gathers events, then tasks, then loose reminders into one list sorted by time; from and to are
// read in the user's time zone, and both are required.
Response agenda(Ctx& ctx) {
  Body q = ctx.query("AgendaQuery");
  Work& w = ctx.work();
  TimeZone zone = w.zone();
  auto from = q.time_input("from", zone);
  auto to = q.time_input("to", zone);
  if (!from || !to) throw ApiError::validation("from and to are required");
  if (*to <= *from || *to - *from > kLongestRange) throw ApiError::validation("to must follow from, within 62 days");

  auto& db = ctx.s.db;
  const std::string& user = ctx.user_id();
  std::vector<Reminder> all = store::list_reminders(db, user, false);
  // Reminders are loaded once and filtered per target in memory; cancelled ones never appear under
  // an item.
  auto reminders_of = [&](const std::string& target_id) {
    std::vector<Reminder> out;
    for (const auto& r : all) {
      if (r.target_id == target_id && r.state != "cancelled") out.push_back(r);
    }
    return out;
  };
  std::vector<Item> items;
  // Ids of the events and tasks already listed, so a reminder attached to one is shown inside it
  // and not again as an item of its own.
  std::set<std::string> shown;

  for (const auto& e : store::events_between(db, user, *from, *to)) {
    auto reminders = reminders_of(e.id);
    items.push_back({e.starts_at,
                     {{"kind", "event"},
                      {"id", e.id},
                      {"title", e.title},
                      {"at", time_or_null(e.starts_at)},
                      {"timing", "starts"},
                      {"endsAt", time_or_null(e.ends_at)},
                      {"allDay", e.all_day},
                      {"rolledOver", false},
                      {"importance", e.importance},
                      {"reminders", agenda_reminders(reminders)}}});
    shown.insert(e.id);
  }

  bool range_holds_now = *from <= ctx.now && ctx.now < *to;
  for (const auto& t : store::list_tasks(db, user, {}, std::nullopt, 100000)) {
    // What is left of the day: a finished task has no place in it.
    if (t.status == "dropped" || t.status == "done") continue;
    // A task's time is its scheduled time if set, else its due time; a task with neither is not on
    // the agenda.
    OptMillis when = t.scheduled_at ? t.scheduled_at : t.due_at;
    if (!when) continue;
    bool in_range = *when >= *from && *when < *to;
    bool rolled_over = !in_range && range_holds_now && *when < *from && (t.status == "todo" || t.status == "doing");
    if (!in_range && !rolled_over) continue;
    auto reminders = reminders_of(t.id);
    OptMillis ends;
    // An end time needs both a schedule and an estimate: scheduled at 10:00 with 45 minutes ends
    // at 10:45; a due-only task gets null.
    if (t.scheduled_at && t.estimate_min) ends = *t.scheduled_at + *t.estimate_min * kMinute;
    items.push_back({rolled_over ? *from : *when,
                     {{"kind", "task"},
                      {"id", t.id},
                      {"title", t.title},
                      {"at", time_or_null(*when)},
                      {"timing", t.scheduled_at ? "scheduled" : "due"},
                      {"endsAt", time_or_null(ends)},
                      {"allDay", false},
                      {"rolledOver", rolled_over},
                      {"importance", importance_of(reminders)},
                      {"reminders", agenda_reminders(reminders)}}});
    shown.insert(t.id);
  }

  for (const auto& r : store::reminders_firing_between(db, user, *from, *to)) {
    // Loose reminders are skipped when cancelled or when their target was already listed above.
    if (r.state == "cancelled" || (r.target_id && shown.count(*r.target_id))) continue;
    items.push_back({r.fire_at,
                     {{"kind", "reminder"},
                      {"id", r.id},
                      {"title", r.message},
                      {"at", time_or_null(r.fire_at)},
                      {"timing", "fires"},
                      {"endsAt", nullptr},
                      {"allDay", false},
                      {"rolledOver", false},
                      {"importance", r.level},
                      {"reminders", json::array()}}});
  }

  // stable_sort keeps equal times in insertion order, so on a tie events come before tasks, and
  // tasks before reminders.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.at < b.at; });
  json out = json::array();
  for (auto& item : items) out.push_back(std::move(item.value));
  return Response::json({{"items", out}});
}

}  // namespace

void add_agenda_routes(RouteGroup& api) {
  api.add("GET", "/agenda", Access::Account, agenda);
}

}  // namespace devserver
