/*
 * Declares the focus session store over focus_sessions: lookup by id, the running and the latest
 * session, insert, save, and the running sessions of every account.
 */
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "db/database.hpp"
#include "model/records.hpp"

namespace devserver::store {

std::optional<FocusSession> find_focus(Database& db, const std::string& user_id, const std::string& id);
// Running means ended_at is NULL; with several, the greatest id wins.
std::optional<FocusSession> running_focus(Database& db, const std::string& user_id);
std::optional<FocusSession> latest_focus(Database& db, const std::string& user_id);
void insert_focus(Database& db, const std::string& user_id, const FocusSession& f);
void save_focus(Database& db, const std::string& user_id, const FocusSession& f);
// Running sessions of every account.
std::vector<std::pair<std::string, FocusSession>> all_running_focus(Database& db);

}  // namespace devserver::store
