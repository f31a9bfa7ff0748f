#include "store/chat.h"

#include <algorithm>

namespace devserver::store {

void insertChatMessage(Database& db, const std::string& userId, const ChatMessage& m) {
  db.prepare("INSERT INTO chat_messages (id, user_id, role, text, created_at) VALUES (?, ?, ?, ?, ?)")
      .bindAll(m.id, userId, m.role, m.text, m.createdAt)
      .run();
}

std::vector<ChatMessage> recentChatMessages(Database& db, const std::string& userId, int limit) {
  auto s =
      db.prepare("SELECT id, role, text, created_at FROM chat_messages WHERE user_id = ? ORDER BY id DESC LIMIT ?");
  s.bindAll(userId, limit);
  std::vector<ChatMessage> out;
  while (s.step()) out.push_back({s.text(0), s.text(1), s.text(2), s.integer(3)});
  std::reverse(out.begin(), out.end());
  return out;
}

void insertConfirmation(Database& db, const std::string& userId, const Confirmation& c, Millis at) {
  db.prepare("INSERT INTO confirmations (id, user_id, kind, payload, decided, created_at) VALUES (?, ?, ?, ?, 0, ?)")
      .bindAll(c.id, userId, c.kind, c.payload.dump(), at)
      .run();
}

std::optional<Confirmation> findConfirmation(Database& db, const std::string& userId, const std::string& id) {
  auto s = db.prepare("SELECT id, kind, payload, decided FROM confirmations WHERE user_id = ? AND id = ?");
  s.bindAll(userId, id);
  if (!s.step()) return std::nullopt;
  return Confirmation{s.text(0), s.text(1), json::parse(s.text(2)), s.integer(3) != 0};
}

void markConfirmationDecided(Database& db, const std::string& userId, const std::string& id) {
  db.prepare("UPDATE confirmations SET decided = 1 WHERE user_id = ? AND id = ?").bindAll(userId, id).run();
}

}  // namespace devserver::store
