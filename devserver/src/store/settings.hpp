/*
 * Declares the settings store: insert a first row, load with defaults when absent, and save by
 * replacing the account's row.
 */
#pragma once
#include <string>

#include "db/database.hpp"
#include "model/records.hpp"

namespace devserver::store {

void insert_settings(Database& db, const std::string& user_id, const Settings& s);
Settings load_settings(Database& db, const std::string& user_id);
void save_settings(Database& db, const std::string& user_id, const Settings& s);

}  // namespace devserver::store
