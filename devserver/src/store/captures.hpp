#pragma once
// Captured texts with the reply they got, found again by idempotency key.
#include <optional>
#include <string>

#include "db/database.hpp"
#include "model/records.hpp"

namespace devserver::store {

std::optional<json> capture_result_for_key(Database& db, const std::string& user_id, const std::string& key);
void insert_capture(Database& db, const std::string& user_id, const std::string& id,
                    const std::optional<std::string>& key, const std::string& text, const json& result, Millis at);

}  // namespace devserver::store
