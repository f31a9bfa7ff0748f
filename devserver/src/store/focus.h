/*
 * Declares the focus session calls under camelCase names, each taking the open database and,
 * except the query over every account, the account id.
 */
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"
#include "model/records.h"

namespace devserver::store {

std::optional<FocusSession> findFocus(Database& db, const std::string& userId, const std::string& id);
std::optional<FocusSession> runningFocus(Database& db, const std::string& userId);
std::optional<FocusSession> latestFocus(Database& db, const std::string& userId);
void insertFocus(Database& db, const std::string& userId, const FocusSession& f);
void saveFocus(Database& db, const std::string& userId, const FocusSession& f);
// Running sessions of every account.
std::vector<std::pair<std::string, FocusSession>> allRunningFocus(Database& db);

}  // namespace devserver::store
