#pragma once
// Reminder changes shared by the REST operations, the coach and the scheduler.
#include <optional>
#include <string>

#include "domain/work.h"
#include "model/records.h"

namespace devserver {

Reminder requireReminder(Work& w, const std::string& id);
void addReminder(Work& w, const Reminder& r);
// Writes the reminder after recording its previous state.
void updateReminder(Work& w, const Reminder& before, const Reminder& after);

// The user's answer to a reminder:
//   done       acked; a task it reminds of is done too
//   snooze     back to pending, firing again after the snooze (preset or minutes)
//   on_my_way  acked
//   cancel     cancelled
// A reminder that was answered, expired or cancelled before is a conflict.
// Emits reminder.resolved when it was waiting for an answer.
Reminder ackReminder(Work& w, const Reminder& r, const std::string& action, const std::optional<std::string>& preset,
                     const std::optional<long long>& minutes, const std::optional<std::string>& channel);

// Fires it now, whatever its time (the scheduler fires due ones by itself).
Reminder fireReminderNow(Work& w, const Reminder& r);
// The reminder.fired payload.
json firedPayload(const Reminder& r);

}  // namespace devserver
