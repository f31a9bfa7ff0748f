#pragma once
// The entities the service keeps, and the reply records they are written as.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "util/clock.hpp"

namespace devserver {

using json = nlohmann::json;
using OptMillis = std::optional<Millis>;
using OptString = std::optional<std::string>;

struct User {
  std::string id, email;
  OptString name;
  std::string locale, plan;
  bool email_verified = false;
  Millis created_at = 0;
};

struct Task {
  std::string id, title;
  OptString notes;
  std::string status = "todo", area = "personal";
  int priority = 2;
  std::string energy = "medium";
  std::optional<int> estimate_min;
  OptString activation_cost;
  OptMillis due_at, scheduled_at, snoozed_until;
  OptString parent_id, project_id, rrule, series_id;
  int snooze_count = 0;
  OptMillis completed_at, skipped_until;
  Millis created_at = 0, updated_at = 0;

  bool open() const { return status == "todo" || status == "doing" || status == "inbox"; }
};

struct Reminder {
  std::string id, target_type;
  OptString target_id;
  std::string message, level, call = "auto";
  Millis fire_at = 0;
  std::string state = "pending";
  int step = 0;
  OptMillis next_step_at, acked_at;
  OptString ack_action;
  OptMillis fired_at, last_nudge_at, called_at;
  Millis created_at = 0;

  // A reminder waits for an answer once it is "sent" or "escalating"; open also counts "pending",
  // so a reminder that has not fired yet is open.
  bool waiting() const { return state == "sent" || state == "escalating"; }
  bool open() const { return state == "pending" || waiting(); }
};

struct Note {
  std::string id;
  OptString title;
  std::string body;
  std::vector<std::string> tags;
  std::string source = "manual";
  OptString project_id, task_id;
  bool is_private = false, archived = false;
  Millis created_at = 0, updated_at = 0;
};

struct FocusSession {
  std::string id;
  OptString task_id, title;
  int minutes = 25;
  Millis started_at = 0, planned_end_at = 0;
  OptMillis ended_at;
  OptString outcome;
  OptMillis last_tick_at;

  // A session is running while it has no end time and awaits an outcome once ended without one;
  // one that is ended and has an outcome is neither.
  bool running() const { return !ended_at; }
  bool awaiting_outcome() const { return ended_at && !outcome; }
};

struct CalendarEvent {
  std::string id, title;
  Millis starts_at = 0, ends_at = 0;
  bool all_day = false;
  OptString location;
  int prep_minutes = 0;
  std::string importance = "normal", source = "local";
  OptString notes;
  Millis created_at = 0, updated_at = 0;
};

struct Settings {
  std::string timezone, locale;
  std::string quiet_hours_start = "22:00", quiet_hours_end = "07:00";
  std::string morning_checkin_at = "09:00", evening_checkin_at = "21:00";
  int weekly_review_day = 0;
  std::string weekly_review_at = "18:00";
  int proactive_budget_per_day = 3;
  int important_expire_after_min = 60, critical_expire_after_min = 120;
  std::string call_from_level = "critical";
  int call_after_min = 15, snooze_short_min = 15;
  OptString escalation_phone;
  int job_daily_goal = 0, project_nudge_after_days = 7, hyperfocus_break_after_min = 90;
  // Free-form preferences, an empty JSON object by default.
  json preferences = json::object();
  OptMillis quiet_until;
  Millis updated_at = 0;
};

struct Checkin {
  std::optional<int> mood, energy;
  OptMillis at;
};

struct MemoryFact {
  std::string id, fact, category;
  Millis created_at = 0;
};

struct ChatMessage {
  std::string id, role, text;
  Millis created_at = 0;
};

struct Device {
  std::string id, user_id, name, kind;
  OptMillis last_seen_at, last_input_at, revoked_at;
  Millis created_at = 0;
};

// Writes an empty optional as JSON null, so absent reply fields appear as null rather than being
// left out.
json time_or_null(const OptMillis& t);
json text_or_null(const OptString& s);

json to_json(const User& u);
json to_json(const Task& t);
json to_json(const Reminder& r);
json to_json(const Note& n);
json to_json(const FocusSession& f);
json to_json(const Settings& s);
json to_json(const Checkin& c);
json to_json(const MemoryFact& m);
json to_json(const ChatMessage& m);
json to_json(const Device& d);

// Picks the to_json overload for T, so T needs one declared above; an empty vector gives [].
template <typename T>
json to_json_list(const std::vector<T>& items) {
  json out = json::array();
  for (const auto& item : items) out.push_back(to_json(item));
  return out;
}

// {"items": [...], "nextCursor": ...}: one page of a list.
template <typename T>
json list_page(const std::vector<T>& items, const OptString& next_cursor) {
  // nextCursor is written as null when next_cursor is empty.
  return {{"items", to_json_list(items)}, {"nextCursor", text_or_null(next_cursor)}};
}

}  // namespace devserver
