#include "store/captures.h"

namespace devserver::store {

std::optional<json> captureResultForKey(Database& db, const std::string& userId, const std::string& key) {
  auto s = db.prepare("SELECT result FROM captures WHERE user_id = ? AND idempotency_key = ?");
  s.bindAll(userId, key);
  if (!s.step()) return std::nullopt;
  return json::parse(s.text(0));
}

void insertCapture(Database& db, const std::string& userId, const std::string& id,
                   const std::optional<std::string>& key, const std::string& text, const json& result, Millis at) {
  db.prepare("INSERT INTO captures (id, user_id, idempotency_key, text, result, created_at) VALUES (?, ?, ?, ?, ?, ?)")
      .bindAll(id, userId, key, text, result.dump(), at)
      .run();
}

}  // namespace devserver::store
