#include "store/memory.h"

namespace devserver::store {

std::vector<MemoryFact> listMemoryFacts(Database& db, const std::string& userId) {
  auto s = db.prepare("SELECT id, fact, category, created_at FROM memory_facts WHERE user_id = ? ORDER BY id");
  s.bindAll(userId);
  std::vector<MemoryFact> out;
  while (s.step()) out.push_back({s.text(0), s.text(1), s.text(2), s.integer(3)});
  return out;
}

std::optional<MemoryFact> findMemoryFact(Database& db, const std::string& userId, const std::string& id) {
  auto s = db.prepare("SELECT id, fact, category, created_at FROM memory_facts WHERE user_id = ? AND id = ?");
  s.bindAll(userId, id);
  if (!s.step()) return std::nullopt;
  return MemoryFact{s.text(0), s.text(1), s.text(2), s.integer(3)};
}

void insertMemoryFact(Database& db, const std::string& userId, const MemoryFact& f) {
  db.prepare("INSERT INTO memory_facts (id, user_id, fact, category, created_at) VALUES (?, ?, ?, ?, ?)")
      .bindAll(f.id, userId, f.fact, f.category, f.createdAt)
      .run();
}

void deleteMemoryFact(Database& db, const std::string& userId, const std::string& id) {
  db.prepare("DELETE FROM memory_facts WHERE user_id = ? AND id = ?").bindAll(userId, id).run();
}

}  // namespace devserver::store
