#pragma once
// Calendar events (local ones from capture, and the simulated calendar's).
#include <optional>
#include <string>
#include <vector>

#include "db/database.hpp"
#include "model/records.hpp"

namespace devserver::store {

std::optional<CalendarEvent> find_event(Database& db, const std::string& user_id, const std::string& id);
void insert_event(Database& db, const std::string& user_id, const CalendarEvent& e);
// Events that overlap [from, to), by start.
std::vector<CalendarEvent> events_between(Database& db, const std::string& user_id, Millis from, Millis to);
std::vector<std::string> event_ids_from_source(Database& db, const std::string& user_id, const std::string& source);
void delete_event(Database& db, const std::string& user_id, const std::string& id);

}  // namespace devserver::store
