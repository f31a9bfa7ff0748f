/*
 * Declares the stored entities as plain structs whose defaults describe a new record, along with
 * the JSON writers for them. Times are Millis, optional fields use std::optional, and the small
 * predicates on Task, Reminder and FocusSession derive state from status strings and unset times.
 */
#pragma once
// The entities the service keeps, and the reply records they are written as.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "util/clock.h"

namespace devserver {

using json = nlohmann::json;
using OptMillis = std::optional<Millis>;
using OptString = std::optional<std::string>;

struct User {
  std::string id, email;
  OptString name;
  std::string locale, plan;
  bool emailVerified = false;
  Millis createdAt = 0;
};

struct Task {
  std::string id, title;
  OptString notes;
  std::string status = "todo", area = "personal";
  int priority = 2;
  std::string energy = "medium";
  std::optional<int> estimateMin;
  OptString activationCost;
  OptMillis dueAt, scheduledAt, snoozedUntil;
  OptString parentId, projectId, rrule, seriesId;
  int snoozeCount = 0;
  OptMillis completedAt, skippedUntil;
  Millis createdAt = 0, updatedAt = 0;

  bool open() const { return status == "todo" || status == "doing" || status == "inbox"; }
};

struct Reminder {
  std::string id, targetType;
  OptString targetId;
  std::string message, level, call = "auto";
  Millis fireAt = 0;
  std::string state = "pending";
  int step = 0;
  OptMillis nextStepAt, ackedAt;
  OptString ackAction;
  OptMillis firedAt, lastNudgeAt, calledAt;
  Millis createdAt = 0;

  // A reminder that has been sent or is escalating.
  bool waiting() const { return state == "sent" || state == "escalating"; }
  // pending counts as open too, so open covers three of the six reminder states, and acked,
  // expired and cancelled do not.
  bool open() const { return state == "pending" || waiting(); }
};

struct Note {
  std::string id;
  OptString title;
  std::string body;
  std::vector<std::string> tags;
  std::string source = "manual";
  OptString projectId, taskId;
  bool isPrivate = false, archived = false;
  Millis createdAt = 0, updatedAt = 0;
};

struct FocusSession {
  std::string id;
  OptString taskId, title;
  int minutes = 25;
  Millis startedAt = 0, plannedEndAt = 0;
  OptMillis endedAt;
  OptString outcome;
  OptMillis lastTickAt;

  // Running while endedAt is unset, and awaiting an outcome once it has ended without one, so a
  // session is never in both states.
  bool running() const { return !endedAt; }
  bool awaitingOutcome() const { return endedAt && !outcome; }
};

struct CalendarEvent {
  std::string id, title;
  Millis startsAt = 0, endsAt = 0;
  bool allDay = false;
  OptString location;
  int prepMinutes = 0;
  std::string importance = "normal", source = "local";
  OptString notes;
  Millis createdAt = 0, updatedAt = 0;
};

struct Settings {
  std::string timezone, locale;
  std::string quietHoursStart = "22:00", quietHoursEnd = "07:00";
  std::string morningCheckinAt = "09:00", eveningCheckinAt = "21:00";
  int weeklyReviewDay = 0;
  std::string weeklyReviewAt = "18:00";
  int proactiveBudgetPerDay = 3;
  // Expiry times in minutes: 60 for important reminders, 120 for critical ones.
  int importantExpireAfterMin = 60, criticalExpireAfterMin = 120;
  std::string callFromLevel = "critical";
  int callAfterMin = 15, snoozeShortMin = 15;
  OptString escalationPhone;
  int jobDailyGoal = 0, projectNudgeAfterDays = 7, hyperfocusBreakAfterMin = 90;
  // Starts as an empty JSON object rather than null, so a new record writes {}.
  json preferences = json::object();
  OptMillis quietUntil;
  Millis updatedAt = 0;
};

struct Checkin {
  std::optional<int> mood, energy;
  OptMillis at;
};

struct MemoryFact {
  std::string id, fact, category;
  Millis createdAt = 0;
};

struct ChatMessage {
  std::string id, role, text;
  Millis createdAt = 0;
};

struct Device {
  std::string id, userId, name, kind;
  OptMillis lastSeenAt, lastInputAt, revokedAt;
  Millis createdAt = 0;
};

json timeOrNull(const OptMillis& t);
json textOrNull(const OptString& s);

json toJson(const User& u);
json toJson(const Task& t);
json toJson(const Reminder& r);
json toJson(const Note& n);
json toJson(const FocusSession& f);
json toJson(const Settings& s);
json toJson(const Checkin& c);
json toJson(const MemoryFact& m);
json toJson(const ChatMessage& m);
json toJson(const Device& d);

// Calls the toJson overload for each item in order; an empty vector yields [] rather than null.
template <typename T>
json toJsonList(const std::vector<T>& items) {
  json out = json::array();
  for (const auto& item : items) out.push_back(toJson(item));
  return out;
}

// {"items": [...], "nextCursor": ...}: one page of a list.
template <typename T>
json listPage(const std::vector<T>& items, const OptString& nextCursor) {
  return {{"items", toJsonList(items)}, {"nextCursor", textOrNull(nextCursor)}};
}

}  // namespace devserver
