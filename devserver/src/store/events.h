#pragma once
// Calendar events (local ones from capture, and the simulated calendar's).
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"
#include "model/records.h"

namespace devserver::store {

std::optional<CalendarEvent> findEvent(Database& db, const std::string& userId, const std::string& id);
void insertEvent(Database& db, const std::string& userId, const CalendarEvent& e);
// Events that overlap [from, to), by start.
std::vector<CalendarEvent> eventsBetween(Database& db, const std::string& userId, Millis from, Millis to);
std::vector<std::string> eventIdsFromSource(Database& db, const std::string& userId, const std::string& source);
void deleteEvent(Database& db, const std::string& userId, const std::string& id);

}  // namespace devserver::store
