#pragma once
// Captured texts with the reply they got, found again by idempotency key.
#include <optional>
#include <string>

#include "db/database.h"
#include "model/records.h"

namespace devserver::store {

std::optional<json> captureResultForKey(Database& db, const std::string& userId, const std::string& key);
void insertCapture(Database& db, const std::string& userId, const std::string& id,
                   const std::optional<std::string>& key, const std::string& text, const json& result, Millis at);

}  // namespace devserver::store
