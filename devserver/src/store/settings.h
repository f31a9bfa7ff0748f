/*
 * Declares inserting, loading and saving the one settings record of an account, each call taking
 * the open database and the account id.
 */
#pragma once
#include <string>

#include "db/database.h"
#include "model/records.h"

namespace devserver::store {

void insertSettings(Database& db, const std::string& userId, const Settings& s);
Settings loadSettings(Database& db, const std::string& userId);
void saveSettings(Database& db, const std::string& userId, const Settings& s);

}  // namespace devserver::store
