/*
 * Builds the now/next summary from an account's open tasks, events, running focus session and
 * waiting reminders. rank_tasks_for_now filters and orders the tasks. compute_now_next picks "now"
 * and "next" from those pieces, then derives a mode and a reason. The reason comes from the top
 * waiting reminder, the focus session, or how near the next start is. task_item and event_item
 * turn rows into JSON items of one shared shape: kind, id, title, startsAt, leaveAt and
 * estimateMin. Strings are Hebrew unless the locale is exactly "en".
 */
#include "rules/now_next.hpp"

#include <algorithm>

#include "model/enums.hpp"

namespace devserver {
namespace {

// Collects every id that some task in the list names as its parent. Such a parent has at least one
// open step, so it is left out of ranking and counts as having steps in task_item. Repeated parent
// ids collapse in the set.
std::set<std::string> parents_with_open_steps(const std::vector<Task>& open) {
  std::set<std::string> out;
  for (const auto& t : open) {
    if (t.parent_id) out.insert(*t.parent_id);
  }
  return out;
}

// A task is big when its estimate is 60 minutes or more, or its activation cost is "high".
// Breakdown is suggested only for a big task that has no open steps and is not itself a step.
// Example: a top-level 90-minute task with no children gets true; the same task as a step gets
// false.
json task_item(const Task& t, bool has_steps) {
  json item = {{"kind", "task"},     {"id", t.id},
               {"title", t.title},   {"startsAt", time_or_null(t.scheduled_at)},
               {"leaveAt", nullptr}, {"estimateMin", t.estimate_min ? json(*t.estimate_min) : json(nullptr)}};
  bool big = (t.estimate_min && *t.estimate_min >= 60) || t.activation_cost == std::optional<std::string>("high");
  item["suggestBreakdown"] = big && !has_steps && !t.parent_id;
  return item;
}

// The leave time is the start minus the prep minutes; there is none when prep is zero or negative.
// Example: a start at 10:00 with 20 prep minutes gives 09:40.
OptMillis leave_time(const CalendarEvent& e) {
  if (e.prep_minutes <= 0) return std::nullopt;
  return e.starts_at - static_cast<Millis>(e.prep_minutes) * kMinute;
}

// estimateMin is the event's length in whole minutes, truncated by integer division.
json event_item(const CalendarEvent& e) {
  return {{"kind", "event"},
          {"id", e.id},
          {"title", e.title},
          {"startsAt", time_or_null(e.starts_at)},
          {"leaveAt", time_or_null(leave_time(e))},
          {"estimateMin", (e.ends_at - e.starts_at) / kMinute}};
}

// True for every locale except exactly "en", so the default "he" and any other locale get the
// Hebrew strings.
bool he(const NowInputs& in) {
  return in.locale != "en";
}

}  // namespace

std::vector<Task> rank_tasks_for_now(const std::vector<Task>& open, Millis now) {
  auto parents = parents_with_open_steps(open);
  std::vector<Task> out;
  for (const auto& t : open) {
    if (t.status != "todo" && t.status != "doing") continue;
    if (t.scheduled_at && *t.scheduled_at > now) continue;
    if (t.skipped_until && *t.skipped_until > now) continue;
    if (parents.count(t.id)) continue;
    out.push_back(t);
  }
  auto key = [](const Task& t) {
    return std::make_tuple(t.status == "doing" ? 0 : 1, t.scheduled_at ? 0 : 1, t.scheduled_at.value_or(0),
                           t.due_at ? 0 : 1, t.due_at.value_or(0), t.priority, t.id);
  };
  // stable_sort keeps the input order of tasks whose keys compare equal.
  std::stable_sort(out.begin(), out.end(), [&](const Task& a, const Task& b) { return key(a) < key(b); });
  return out;
}

// Scans once and keeps the reminder with the highest level rank. Ties go to the later of fired_at,
// or fire_at when it never fired. Entries whose waiting() is false are skipped, so an empty or
// fully settled list yields nothing. Comparisons are strict, so on a full tie the first one seen
// stays.
std::optional<Reminder> top_waiting_reminder(const std::vector<Reminder>& waiting) {
  std::optional<Reminder> best;
  for (const auto& r : waiting) {
    if (!r.waiting()) continue;
    if (!best) {
      best = r;
      continue;
    }
    int a = enums::rank(enums::kReminderLevel, r.level), b = enums::rank(enums::kReminderLevel, best->level);
    if (a > b || (a == b && r.fired_at.value_or(r.fire_at) > best->fired_at.value_or(best->fire_at))) best = r;
  }
  return best;
}

// For "now", a focus session wins over the current calendar event, which wins over the top ranked
// task.
json compute_now_next(const NowInputs& in) {
  const Millis now = in.now;
  auto ranked = rank_tasks_for_now(in.open_tasks, now);
  auto parents = parents_with_open_steps(in.open_tasks);
  auto item_of = [&](const Task& t) { return task_item(t, parents.count(t.id) != 0); };

  json now_item = nullptr;
  std::optional<std::string> now_task_id;
  const CalendarEvent* current = nullptr;
  // Takes the first timed event in list order that covers now. The end is exclusive, so an event
  // ending exactly now is no longer current.
  for (const auto& e : in.events) {
    if (!e.all_day && e.starts_at <= now && now < e.ends_at) {
      current = &e;
      break;
    }
  }
  // A session on an open task shows that task, with startsAt replaced by the session start. A
  // session with no task, or whose task is not in the open list, shows a "block" item titled by
  // the session title or a default.
  if (in.focus) {
    const auto& f = *in.focus;
    auto task = std::find_if(in.open_tasks.begin(), in.open_tasks.end(),
                             [&](const Task& t) { return f.task_id && t.id == *f.task_id; });
    if (task != in.open_tasks.end()) {
      now_item = item_of(*task);
      now_item["startsAt"] = time_or_null(f.started_at);
      now_task_id = task->id;
    } else {
      now_item = {{"kind", "block"},
                  {"id", f.id},
                  {"title", f.title.value_or(he(in) ? "פוקוס" : "Focus")},
                  {"startsAt", time_or_null(f.started_at)},
                  {"leaveAt", nullptr},
                  {"estimateMin", f.minutes}};
    }
  } else if (current) {
    now_item = event_item(*current);
  } else if (!ranked.empty()) {
    now_item = item_of(ranked.front());
    now_task_id = ranked.front().id;
  }

  // Next: the earliest thing that starts later; else the next task in line.
  json next_item = nullptr;
  // next_start holds the earliest later start seen so far, first across events and then across
  // scheduled tasks. A task replaces an event only when it starts strictly earlier, so an event
  // wins a tie.
  OptMillis next_start;
  for (const auto& e : in.events) {
    if (e.all_day || e.starts_at <= now) continue;
    if (!next_start || e.starts_at < *next_start) {
      next_start = e.starts_at;
      next_item = event_item(e);
    }
  }
  for (const auto& t : in.open_tasks) {
    if ((t.status != "todo" && t.status != "doing") || !t.scheduled_at || *t.scheduled_at <= now) continue;
    if (!next_start || *t.scheduled_at < *next_start) {
      next_start = t.scheduled_at;
      next_item = item_of(t);
    }
  }
  // Falls back to the ranked list and skips the task already shown as now. When nothing else is in
  // line, next stays null.
  if (next_item.is_null()) {
    for (const auto& t : ranked) {
      if (now_task_id && t.id == *now_task_id) continue;
      next_item = item_of(t);
      break;
    }
  }

  // remainingSec is truncated to whole seconds and goes negative once the planned end has passed.
  json focus = nullptr;
  if (in.focus) {
    focus = {{"sessionId", in.focus->id},
             {"plannedEndAt", time_or_null(in.focus->planned_end_at)},
             {"remainingSec", (in.focus->planned_end_at - now) / kSecond}};
  }
  json open_reminder = nullptr;
  auto top = top_waiting_reminder(in.waiting);
  if (top) {
    open_reminder = {{"id", top->id}, {"level", top->level}, {"step", top->step}, {"message", top->message}};
  }

  std::string mode = "normal", reason;
  OptMillis approach_at;
  // For an event, the approach time is its leave time, or its start when there is no prep. For a
  // scheduled task, it is next_start. A next item taken from the ranked fallback leaves next_start
  // empty, so it never triggers "approaching".
  if (next_item.is_object() && !next_item["startsAt"].is_null()) {
    for (const auto& e : in.events) {
      if (e.id == next_item["id"]) approach_at = leave_time(e).value_or(e.starts_at);
    }
    if (!approach_at) approach_at = next_start;
  }
  // Order of modes: a waiting critical or important reminder, then a focus session, then a start
  // within kApproachingMinutes, then a current event, then any now item. Only the first three
  // change the mode from "normal".
  if (top && (top->level == "critical" || top->level == "important")) {
    mode = top->level;
    reason = (he(in) ? "תזכורת ממתינה: " : "Reminder waiting: ") + top->message;
  } else if (in.focus) {
    mode = "focus";
    reason = he(in) ? "בפוקוס עכשיו" : "Focus session in progress";
  } else if (approach_at && *approach_at - now <= kApproachingMinutes * kMinute) {
    mode = "approaching";
    // Minutes round up and never go below zero. Example: 61 seconds left gives 2; an approach time
    // already passed gives 0.
    long minutes = static_cast<long>(std::max<Millis>(0, (*approach_at - now + kMinute - 1) / kMinute));
    std::string title = next_item["title"].get<std::string>();
    reason = he(in) ? title + " בעוד " + std::to_string(minutes) + " דק'"
                    : title + " in " + std::to_string(minutes) + " min";
  } else if (current) {
    reason = he(in) ? "קורה עכשיו ביומן" : "Happening now on your calendar";
  } else if (!now_item.is_null()) {
    reason = he(in) ? "הכי דחוף מהמשימות הפתוחות" : "Most pressing of your open tasks";
  } else {
    reason = he(in) ? "אין כרגע משהו פתוח" : "Nothing open right now";
  }

  return {{"now", now_item},
          {"next", next_item},
          {"focus", focus},
          {"openReminder", open_reminder},
          {"mode", mode},
          {"reason", reason},
          {"computedAt", time_or_null(now)}};
}

}  // namespace devserver
