#include "store/memory.hpp"

namespace devserver::store {

std::vector<MemoryFact> list_memory_facts(Database& db, const std::string& user_id) {
  auto s = db.prepare("SELECT id, fact, category, created_at FROM memory_facts WHERE user_id = ? ORDER BY id");
  s.bind_all(user_id);
  std::vector<MemoryFact> out;
  while (s.step()) out.push_back({s.text(0), s.text(1), s.text(2), s.integer(3)});
  return out;
}

std::optional<MemoryFact> find_memory_fact(Database& db, const std::string& user_id, const std::string& id) {
  auto s = db.prepare("SELECT id, fact, category, created_at FROM memory_facts WHERE user_id = ? AND id = ?");
  s.bind_all(user_id, id);
  if (!s.step()) return std::nullopt;
  return MemoryFact{s.text(0), s.text(1), s.text(2), s.integer(3)};
}

void insert_memory_fact(Database& db, const std::string& user_id, const MemoryFact& f) {
  db.prepare("INSERT INTO memory_facts (id, user_id, fact, category, created_at) VALUES (?, ?, ?, ?, ?)")
      .bind_all(f.id, user_id, f.fact, f.category, f.created_at)
      .run();
}

void delete_memory_fact(Database& db, const std::string& user_id, const std::string& id) {
  db.prepare("DELETE FROM memory_facts WHERE user_id = ? AND id = ?").bind_all(user_id, id).run();
}

}  // namespace devserver::store
