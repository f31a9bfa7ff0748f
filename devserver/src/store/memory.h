/*
 * Declares listing, finding, inserting and deleting an account's remembered facts, each call
 * taking the open database and the account id first.
 */
#pragma once
// Facts the assistant remembers about the user.
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"
#include "model/records.h"

namespace devserver::store {

std::vector<MemoryFact> listMemoryFacts(Database& db, const std::string& userId);
std::optional<MemoryFact> findMemoryFact(Database& db, const std::string& userId, const std::string& id);
void insertMemoryFact(Database& db, const std::string& userId, const MemoryFact& f);
void deleteMemoryFact(Database& db, const std::string& userId, const std::string& id);

}  // namespace devserver::store
