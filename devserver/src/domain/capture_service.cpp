/*
 * Turns one free-text capture into tasks, reminders, events and notes. sort_capture splits the
 * text into items; each item is created through the matching helper or store call and registered
 * with w.changes, so the whole capture shares one undo group. The resulting JSON is stored under
 * the optional idempotency key, and a repeated key returns that stored result without creating
 * anything.
 */
#include "domain/capture_service.hpp"

#include <map>

#include "domain/reminder_ops.hpp"
#include "domain/task_ops.hpp"
#include "rules/capture_sorter.hpp"
#include "rules/repeat_rule.hpp"
#include "store/captures.hpp"
#include "store/events.hpp"
#include "store/notes.hpp"
#include "util/text.hpp"

namespace devserver {
namespace {

json created_ref(const char* type, const std::string& id, const std::string& title) {
  return {{"type", type}, {"id", id}, {"title", title}};
}

// Kinds appear in the fixed order of the loop, not in creation order; counts {task: 2, note: 1}
// give "Sorted: tasks 2 · notes 1", and no counts give "Saved.", with Hebrew text instead when
// hebrew is set.
std::string reply_text(const std::map<std::string, int>& counts, bool hebrew) {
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

json capture_text(Work& w, const std::string& text, const std::optional<std::string>& idempotency_key) {
  // A replay returns the stored JSON unchanged, including its original captureId and groupId.
  if (idempotency_key) {
    if (auto earlier = store::capture_result_for_key(w.db, w.user_id, *idempotency_key)) return *earlier;
  }
  TimeZone zone = w.zone();
  json created = json::array();
  std::map<std::string, int> counts;
  bool all_later = true;
  for (const auto& item : sort_capture(text, w.now, zone)) {
    switch (item.kind) {
      case SortedKind::Task:
      case SortedKind::LaterTask: {
        Task t = new_task(w, item.title);
        bool later = item.kind == SortedKind::LaterTask;
        t.status = later ? "inbox" : "todo";
        // A time with a time of day becomes scheduled_at; a date-only time becomes due_at.
        if (item.at) (item.time_of_day ? t.scheduled_at : t.due_at) = item.at;
        // The sorter's repeat text becomes a "FREQ=" rule, normalised against the item's time, or
        // against now when it has none.
        if (item.repeat) t.rrule = normalise_repeat_rule("FREQ=" + *item.repeat, item.at.value_or(w.now), zone);
        add_task(w, t);
        created.push_back(created_ref("task", t.id, t.title));
        counts[later ? "later" : "task"]++;
        // Stays true only while every created item is a later task; each other kind clears it.
        all_later = all_later && later;
        break;
      }
      case SortedKind::Reminder: {
        Reminder r;
        r.id = w.new_id();
        r.target_type = "free";
        r.message = item.title;
        r.level = item.level;
        // A reminder without a time fires one hour from now.
        r.fire_at = item.at.value_or(w.now + kHour);
        r.created_at = w.now;
        add_reminder(w, r);
        created.push_back(created_ref("reminder", r.id, r.message));
        counts["reminder"]++;
        all_later = false;
        break;
      }
      case SortedKind::Event: {
        CalendarEvent e;
        e.id = w.new_id();
        e.title = item.title;
        // Relies on every Event item from the sorter carrying a time; events always last one hour.
        e.starts_at = *item.at;
        e.ends_at = e.starts_at + kHour;
        e.importance = item.level;
        e.created_at = e.updated_at = w.now;
        store::insert_event(w.db, w.user_id, e);
        w.changes.created(Entity::Event, e.id);
        created.push_back(created_ref("event", e.id, e.title));
        counts["event"]++;
        all_later = false;
        break;
      }
      case SortedKind::Note: {
        Note n;
        n.id = w.new_id();
        n.body = item.title;
        n.source = "capture";
        n.created_at = n.updated_at = w.now;
        store::insert_note(w.db, w.user_id, n);
        w.changes.created(Entity::Note, n.id);
        // The reference shows at most the first 80 code points of the note body.
        created.push_back(created_ref("note", n.id, truncate_code_points(n.body, 80)));
        counts["note"]++;
        all_later = false;
        break;
      }
    }
  }
  std::string capture_id = w.new_id();
  // Status is "inbox" only when something was created and all of it went to later; an empty
  // capture counts as "processed" and gets a null groupId, so no undo group is required for it.
  json result = {{"captureId", capture_id},
                 {"status", !created.empty() && all_later ? "inbox" : "processed"},
                 {"created", created},
                 {"reply", reply_text(counts, w.locale() == "he")},
                 {"groupId", created.empty() ? json(nullptr) : json(w.changes.require_group())}};
  // Stored after all items exist, together with the key, so a replay with the same key finds this
  // exact result.
  store::insert_capture(w.db, w.user_id, capture_id, idempotency_key, text, result, w.now);
  return result;
}

}  // namespace devserver
