/*
 * Keeps each captured text with the JSON reply it got, so a repeated request with the same
 * idempotency key can get the stored reply back.
 */
#include "store/captures.hpp"

namespace devserver::store {

std::optional<json> capture_result_for_key(Database& db, const std::string& user_id, const std::string& key) {
  auto s = db.prepare("SELECT result FROM captures WHERE user_id = ? AND idempotency_key = ?");
  s.bind_all(user_id, key);
  if (!s.step()) return std::nullopt;
  // The result column holds the dumped JSON from insert_capture, parsed back here.
  return json::parse(s.text(0));
}

void insert_capture(Database& db, const std::string& user_id, const std::string& id,
                    const std::optional<std::string>& key, const std::string& text, const json& result, Millis at) {
  db.prepare("INSERT INTO captures (id, user_id, idempotency_key, text, result, created_at) VALUES (?, ?, ?, ?, ?, ?)")
      .bind_all(id, user_id, key, text, result.dump(), at)
      .run();
}

}  // namespace devserver::store
