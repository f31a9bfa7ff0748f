#pragma once
#include <optional>
#include <string>
#include <vector>

#include "db/database.hpp"
#include "model/records.hpp"

namespace devserver::store {

std::optional<Reminder> find_reminder(Database& db, const std::string& user_id, const std::string& id);
void insert_reminder(Database& db, const std::string& user_id, const Reminder& r);
void save_reminder(Database& db, const std::string& user_id, const Reminder& r);
// Open ones (pending, sent, escalating) or all, by fire time.
std::vector<Reminder> list_reminders(Database& db, const std::string& user_id, bool open_only);
std::vector<Reminder> reminders_for(Database& db, const std::string& user_id, const std::string& target_id);
std::vector<Reminder> reminders_firing_between(Database& db, const std::string& user_id, Millis from, Millis to);
// (user, reminder) pairs the scheduler must look at now: pending ones due,
// waiting ones whose next step or expiry may have come.
std::vector<std::pair<std::string, Reminder>> reminders_to_process(Database& db, Millis now);

}  // namespace devserver::store
