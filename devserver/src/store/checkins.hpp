#pragma once
#include <optional>
#include <string>

#include "db/database.hpp"
#include "model/records.hpp"

namespace devserver::store {

void insert_checkin(Database& db, const std::string& user_id, const std::string& id, const Checkin& c);
// The newest check-in at or after `since`.
std::optional<Checkin> latest_checkin(Database& db, const std::string& user_id, Millis since);

}  // namespace devserver::store
