#include "store/chat.hpp"

#include <algorithm>

namespace devserver::store {

void insert_chat_message(Database& db, const std::string& user_id, const ChatMessage& m) {
  db.prepare("INSERT INTO chat_messages (id, user_id, role, text, created_at) VALUES (?, ?, ?, ?, ?)")
      .bind_all(m.id, user_id, m.role, m.text, m.created_at)
      .run();
}

std::vector<ChatMessage> recent_chat_messages(Database& db, const std::string& user_id, int limit) {
  auto s =
      db.prepare("SELECT id, role, text, created_at FROM chat_messages WHERE user_id = ? ORDER BY id DESC LIMIT ?");
  s.bind_all(user_id, limit);
  std::vector<ChatMessage> out;
  while (s.step()) out.push_back({s.text(0), s.text(1), s.text(2), s.integer(3)});
  std::reverse(out.begin(), out.end());
  return out;
}

void insert_confirmation(Database& db, const std::string& user_id, const Confirmation& c, Millis at) {
  db.prepare("INSERT INTO confirmations (id, user_id, kind, payload, decided, created_at) VALUES (?, ?, ?, ?, 0, ?)")
      .bind_all(c.id, user_id, c.kind, c.payload.dump(), at)
      .run();
}

std::optional<Confirmation> find_confirmation(Database& db, const std::string& user_id, const std::string& id) {
  auto s = db.prepare("SELECT id, kind, payload, decided FROM confirmations WHERE user_id = ? AND id = ?");
  s.bind_all(user_id, id);
  if (!s.step()) return std::nullopt;
  return Confirmation{s.text(0), s.text(1), json::parse(s.text(2)), s.integer(3) != 0};
}

void mark_confirmation_decided(Database& db, const std::string& user_id, const std::string& id) {
  db.prepare("UPDATE confirmations SET decided = 1 WHERE user_id = ? AND id = ?").bind_all(user_id, id).run();
}

}  // namespace devserver::store
