#include "rules/now_next.h"

#include <algorithm>

#include "model/enums.h"

namespace devserver {
namespace {

std::set<std::string> parentsWithOpenSteps(const std::vector<Task>& open) {
  std::set<std::string> out;
  for (const auto& t : open) {
    if (t.parentId) out.insert(*t.parentId);
  }
  return out;
}

json taskItem(const Task& t, bool hasSteps) {
  json item = {{"kind", "task"},     {"id", t.id},
               {"title", t.title},   {"startsAt", timeOrNull(t.scheduledAt)},
               {"leaveAt", nullptr}, {"estimateMin", t.estimateMin ? json(*t.estimateMin) : json(nullptr)}};
  bool big = (t.estimateMin && *t.estimateMin >= 60) || t.activationCost == std::optional<std::string>("high");
  item["suggestBreakdown"] = big && !hasSteps && !t.parentId;
  return item;
}

OptMillis leaveTime(const CalendarEvent& e) {
  if (e.prepMinutes <= 0) return std::nullopt;
  return e.startsAt - static_cast<Millis>(e.prepMinutes) * kMinute;
}

json eventItem(const CalendarEvent& e) {
  return {{"kind", "event"},
          {"id", e.id},
          {"title", e.title},
          {"startsAt", timeOrNull(e.startsAt)},
          {"leaveAt", timeOrNull(leaveTime(e))},
          {"estimateMin", (e.endsAt - e.startsAt) / kMinute}};
}

bool he(const NowInputs& in) { return in.locale != "en"; }

}  // namespace

std::vector<Task> rankTasksForNow(const std::vector<Task>& open, Millis now) {
  auto parents = parentsWithOpenSteps(open);
  std::vector<Task> out;
  for (const auto& t : open) {
    if (t.status != "todo" && t.status != "doing") continue;
    if (t.scheduledAt && *t.scheduledAt > now) continue;
    if (t.skippedUntil && *t.skippedUntil > now) continue;
    if (parents.count(t.id)) continue;
    out.push_back(t);
  }
  auto key = [](const Task& t) {
    return std::make_tuple(t.status == "doing" ? 0 : 1, t.scheduledAt ? 0 : 1, t.scheduledAt.value_or(0),
                           t.dueAt ? 0 : 1, t.dueAt.value_or(0), t.priority, t.id);
  };
  std::stable_sort(out.begin(), out.end(), [&](const Task& a, const Task& b) { return key(a) < key(b); });
  return out;
}

std::optional<Reminder> topWaitingReminder(const std::vector<Reminder>& waiting) {
  std::optional<Reminder> best;
  for (const auto& r : waiting) {
    if (!r.waiting()) continue;
    if (!best) {
      best = r;
      continue;
    }
    int a = enums::rank(enums::kReminderLevel, r.level), b = enums::rank(enums::kReminderLevel, best->level);
    if (a > b || (a == b && r.firedAt.value_or(r.fireAt) > best->firedAt.value_or(best->fireAt))) best = r;
  }
  return best;
}

json computeNowNext(const NowInputs& in) {
  const Millis now = in.now;
  auto ranked = rankTasksForNow(in.openTasks, now);
  auto parents = parentsWithOpenSteps(in.openTasks);
  auto itemOf = [&](const Task& t) { return taskItem(t, parents.count(t.id) != 0); };

  json nowItem = nullptr;
  std::optional<std::string> nowTaskId;
  const CalendarEvent* current = nullptr;
  for (const auto& e : in.events) {
    if (!e.allDay && e.startsAt <= now && now < e.endsAt) {
      current = &e;
      break;
    }
  }
  if (in.focus) {
    const auto& f = *in.focus;
    auto task = std::find_if(in.openTasks.begin(), in.openTasks.end(),
                             [&](const Task& t) { return f.taskId && t.id == *f.taskId; });
    if (task != in.openTasks.end()) {
      nowItem = itemOf(*task);
      nowItem["startsAt"] = timeOrNull(f.startedAt);
      nowTaskId = task->id;
    } else {
      nowItem = {{"kind", "block"},
                 {"id", f.id},
                 {"title", f.title.value_or(he(in) ? "פוקוס" : "Focus")},
                 {"startsAt", timeOrNull(f.startedAt)},
                 {"leaveAt", nullptr},
                 {"estimateMin", f.minutes}};
    }
  } else if (current) {
    nowItem = eventItem(*current);
  } else if (!ranked.empty()) {
    nowItem = itemOf(ranked.front());
    nowTaskId = ranked.front().id;
  }

  // Next: the earliest thing that starts later; else the next task in line.
  json nextItem = nullptr;
  OptMillis nextStart;
  for (const auto& e : in.events) {
    if (e.allDay || e.startsAt <= now) continue;
    if (!nextStart || e.startsAt < *nextStart) {
      nextStart = e.startsAt;
      nextItem = eventItem(e);
    }
  }
  for (const auto& t : in.openTasks) {
    if ((t.status != "todo" && t.status != "doing") || !t.scheduledAt || *t.scheduledAt <= now) continue;
    if (!nextStart || *t.scheduledAt < *nextStart) {
      nextStart = t.scheduledAt;
      nextItem = itemOf(t);
    }
  }
  if (nextItem.is_null()) {
    for (const auto& t : ranked) {
      if (nowTaskId && t.id == *nowTaskId) continue;
      nextItem = itemOf(t);
      break;
    }
  }

  json focus = nullptr;
  if (in.focus) {
    focus = {{"sessionId", in.focus->id},
             {"plannedEndAt", timeOrNull(in.focus->plannedEndAt)},
             {"remainingSec", (in.focus->plannedEndAt - now) / kSecond}};
  }
  json openReminder = nullptr;
  auto top = topWaitingReminder(in.waiting);
  if (top) {
    openReminder = {{"id", top->id}, {"level", top->level}, {"step", top->step}, {"message", top->message}};
  }

  std::string mode = "normal", reason;
  OptMillis approachAt;
  if (nextItem.is_object() && !nextItem["startsAt"].is_null()) {
    for (const auto& e : in.events) {
      if (e.id == nextItem["id"]) approachAt = leaveTime(e).value_or(e.startsAt);
    }
    if (!approachAt) approachAt = nextStart;
  }
  if (top && (top->level == "critical" || top->level == "important")) {
    mode = top->level;
    reason = (he(in) ? "תזכורת ממתינה: " : "Reminder waiting: ") + top->message;
  } else if (in.focus) {
    mode = "focus";
    reason = he(in) ? "בפוקוס עכשיו" : "Focus session in progress";
  } else if (approachAt && *approachAt - now <= kApproachingMinutes * kMinute) {
    mode = "approaching";
    long minutes = static_cast<long>(std::max<Millis>(0, (*approachAt - now + kMinute - 1) / kMinute));
    std::string title = nextItem["title"].get<std::string>();
    reason = he(in) ? title + " בעוד " + std::to_string(minutes) + " דק'"
                    : title + " in " + std::to_string(minutes) + " min";
  } else if (current) {
    reason = he(in) ? "קורה עכשיו ביומן" : "Happening now on your calendar";
  } else if (!nowItem.is_null()) {
    reason = he(in) ? "הכי דחוף מהמשימות הפתוחות" : "Most pressing of your open tasks";
  } else {
    reason = he(in) ? "אין כרגע משהו פתוח" : "Nothing open right now";
  }

  return {{"now", nowItem},
          {"next", nextItem},
          {"focus", focus},
          {"openReminder", openReminder},
          {"mode", mode},
          {"reason", reason},
          {"computedAt", timeOrNull(now)}};
}

}  // namespace devserver
