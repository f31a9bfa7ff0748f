#include "domain/capture_service.h"

#include <map>

#include "domain/reminder_ops.h"
#include "domain/task_ops.h"
#include "rules/capture_sorter.h"
#include "rules/repeat_rule.h"
#include "store/captures.h"
#include "store/events.h"
#include "store/notes.h"
#include "util/text.h"

namespace devserver {
namespace {

json createdRef(const char* type, const std::string& id, const std::string& title) {
  return {{"type", type}, {"id", id}, {"title", title}};
}

std::string replyText(const std::map<std::string, int>& counts, bool hebrew) {
  static const std::map<std::string, std::pair<const char*, const char*>> kNames = {
      {"task", {"tasks", "משימות"}},
      {"later", {"for later", "לבהמשך"}},
      {"reminder", {"reminders", "תזכורות"}},
      {"event", {"calendar", "ביומן"}},
      {"note", {"notes", "פתקים"}}};
  std::string parts;
  for (const char* kind : {"task", "later", "reminder", "event", "note"}) {
    auto it = counts.find(kind);
    if (it == counts.end()) continue;
    if (!parts.empty()) parts += " · ";
    const auto& names = kNames.at(kind);
    parts += std::string(hebrew ? names.second : names.first) + " " + std::to_string(it->second);
  }
  if (parts.empty()) return hebrew ? "נשמר." : "Saved.";
  return (hebrew ? "מיינתי: " : "Sorted: ") + parts;
}

}  // namespace

json captureText(Work& w, const std::string& text, const std::optional<std::string>& idempotencyKey) {
  if (idempotencyKey) {
    if (auto earlier = store::captureResultForKey(w.db, w.userId, *idempotencyKey)) return *earlier;
  }
  TimeZone zone = w.zone();
  json created = json::array();
  std::map<std::string, int> counts;
  bool allLater = true;
  for (const auto& item : sortCapture(text, w.now, zone)) {
    switch (item.kind) {
      case SortedKind::Task:
      case SortedKind::LaterTask: {
        Task t = newTask(w, item.title);
        bool later = item.kind == SortedKind::LaterTask;
        t.status = later ? "inbox" : "todo";
        if (item.at) (item.timeOfDay ? t.scheduledAt : t.dueAt) = item.at;
        if (item.repeat) t.rrule = normaliseRepeatRule("FREQ=" + *item.repeat, item.at.value_or(w.now), zone);
        addTask(w, t);
        created.push_back(createdRef("task", t.id, t.title));
        counts[later ? "later" : "task"]++;
        allLater = allLater && later;
        break;
      }
      case SortedKind::Reminder: {
        Reminder r;
        r.id = w.newId();
        r.targetType = "free";
        r.message = item.title;
        r.level = item.level;
        r.fireAt = item.at.value_or(w.now + kHour);
        r.createdAt = w.now;
        addReminder(w, r);
        created.push_back(createdRef("reminder", r.id, r.message));
        counts["reminder"]++;
        allLater = false;
        break;
      }
      case SortedKind::Event: {
        CalendarEvent e;
        e.id = w.newId();
        e.title = item.title;
        e.startsAt = *item.at;
        e.endsAt = e.startsAt + kHour;
        e.importance = item.level;
        e.createdAt = e.updatedAt = w.now;
        store::insertEvent(w.db, w.userId, e);
        w.changes.created(Entity::Event, e.id);
        created.push_back(createdRef("event", e.id, e.title));
        counts["event"]++;
        allLater = false;
        break;
      }
      case SortedKind::Note: {
        Note n;
        n.id = w.newId();
        n.body = item.title;
        n.source = "capture";
        n.createdAt = n.updatedAt = w.now;
        store::insertNote(w.db, w.userId, n);
        w.changes.created(Entity::Note, n.id);
        created.push_back(createdRef("note", n.id, truncateCodePoints(n.body, 80)));
        counts["note"]++;
        allLater = false;
        break;
      }
    }
  }
  std::string captureId = w.newId();
  json result = {{"captureId", captureId},
                 {"status", !created.empty() && allLater ? "inbox" : "processed"},
                 {"created", created},
                 {"reply", replyText(counts, w.locale() == "he")},
                 {"groupId", created.empty() ? json(nullptr) : json(w.changes.requireGroup())}};
  store::insertCapture(w.db, w.userId, captureId, idempotencyKey, text, result, w.now);
  return result;
}

}  // namespace devserver
