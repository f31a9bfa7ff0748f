/*
 * Keeps an account's remembered facts in memory_facts through one Table mapping; facts can be
 * listed, found, added and deleted but not edited.
 */
#include "store/memory.hpp"

#include "store/row_map.hpp"

namespace devserver::store {
namespace {

const Table kMemoryFacts{"memory_facts", Column{"id", &MemoryFact::id}, Column{"fact", &MemoryFact::fact},
                         Column{"category", &MemoryFact::category}, Column{"created_at", &MemoryFact::created_at}};

}  // namespace

std::vector<MemoryFact> list_memory_facts(Database& db, const std::string& user_id) {
  // Ordering by id keeps the listing stable across calls.
  return kMemoryFacts.list(db, "user_id = ? ORDER BY id", user_id);
}

std::optional<MemoryFact> find_memory_fact(Database& db, const std::string& user_id, const std::string& id) {
  return kMemoryFacts.find(db, user_id, id);
}

void insert_memory_fact(Database& db, const std::string& user_id, const MemoryFact& f) {
  kMemoryFacts.insert(db, user_id, f);
}

void delete_memory_fact(Database& db, const std::string& user_id, const std::string& id) {
  // Account and id must both match, so an id of another account removes nothing.
  kMemoryFacts.remove(db, user_id, id);
}

}  // namespace devserver::store
