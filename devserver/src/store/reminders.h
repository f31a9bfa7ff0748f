#pragma once
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"
#include "model/records.h"

namespace devserver::store {

std::optional<Reminder> findReminder(Database& db, const std::string& userId, const std::string& id);
void insertReminder(Database& db, const std::string& userId, const Reminder& r);
void saveReminder(Database& db, const std::string& userId, const Reminder& r);
// Open ones (pending, sent, escalating) or all, by fire time.
std::vector<Reminder> listReminders(Database& db, const std::string& userId, bool openOnly);
std::vector<Reminder> remindersFor(Database& db, const std::string& userId, const std::string& targetId);
std::vector<Reminder> remindersFiringBetween(Database& db, const std::string& userId, Millis from, Millis to);
// (user, reminder) pairs the scheduler must look at now: pending ones due,
// waiting ones whose next step or expiry may have come.
std::vector<std::pair<std::string, Reminder>> remindersToProcess(Database& db, Millis now);

}  // namespace devserver::store
