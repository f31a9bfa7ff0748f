#pragma once
// Reminder changes shared by the REST operations, the coach and the scheduler.
#include <optional>
#include <string>

#include "domain/work.hpp"
#include "model/records.hpp"

namespace devserver {

Reminder require_reminder(Work& w, const std::string& id);
void add_reminder(Work& w, const Reminder& r);
// Writes the reminder after recording its previous state.
void update_reminder(Work& w, const Reminder& before, const Reminder& after);

// The user's answer to a reminder:
//   done       acked; a task it reminds of is done too
//   snooze     back to pending, firing again after the snooze (preset or minutes)
//   on_my_way  acked
//   cancel     cancelled
// A reminder that was answered, expired or cancelled before is a conflict.
// Emits reminder.resolved when it was waiting for an answer.
Reminder ack_reminder(Work& w, const Reminder& r, const std::string& action, const std::optional<std::string>& preset,
                      const std::optional<long long>& minutes, const std::optional<std::string>& channel);

// Fires it now, whatever its time (the scheduler fires due ones by itself).
Reminder fire_reminder_now(Work& w, const Reminder& r);
// The reminder.fired payload.
json fired_payload(const Reminder& r);

}  // namespace devserver
