#pragma once
#include <optional>
#include <string>

#include "db/database.h"
#include "model/records.h"

namespace devserver::store {

void insertCheckin(Database& db, const std::string& userId, const std::string& id, const Checkin& c);
// The newest check-in at or after `since`.
std::optional<Checkin> latestCheckin(Database& db, const std::string& userId, Millis since);

}  // namespace devserver::store
