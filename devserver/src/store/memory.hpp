/*
 * Declares the memory fact store over memory_facts: list in id order, find by id, insert and
 * delete, with no call that edits a fact.
 */
#pragma once
// Facts the assistant remembers about the user.
#include <optional>
#include <string>
#include <vector>

#include "db/database.hpp"
#include "model/records.hpp"

namespace devserver::store {

std::vector<MemoryFact> list_memory_facts(Database& db, const std::string& user_id);
std::optional<MemoryFact> find_memory_fact(Database& db, const std::string& user_id, const std::string& id);
void insert_memory_fact(Database& db, const std::string& user_id, const MemoryFact& f);
void delete_memory_fact(Database& db, const std::string& user_id, const std::string& id);

}  // namespace devserver::store
