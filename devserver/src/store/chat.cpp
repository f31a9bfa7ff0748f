/*
 * Stores the coach chat messages through a column map, plus confirmations whose JSON payload waits
 * for a yes or no.
 */
#include "store/chat.hpp"

#include <algorithm>

#include "store/row_map.hpp"

namespace devserver::store {
namespace {

// Maps each table column to its ChatMessage member, for insert and list.
const Table kChatMessages{"chat_messages", Column{"id", &ChatMessage::id}, Column{"role", &ChatMessage::role},
                          Column{"text", &ChatMessage::text}, Column{"created_at", &ChatMessage::created_at}};

}  // namespace

void insert_chat_message(Database& db, const std::string& user_id, const ChatMessage& m) {
  kChatMessages.insert(db, user_id, m);
}

std::vector<ChatMessage> recent_chat_messages(Database& db, const std::string& user_id, int limit) {
  // Takes the newest by id, then reverses: with ids 1 to 5 and limit 3, the query gives 5, 4, 3
  // and the result is 3, 4, 5.
  auto out = kChatMessages.list(db, "user_id = ? ORDER BY id DESC LIMIT ?", user_id, limit);
  std::reverse(out.begin(), out.end());
  return out;
}

void insert_confirmation(Database& db, const std::string& user_id, const Confirmation& c, Millis at) {
  // The payload is stored as dumped JSON, and each confirmation starts undecided.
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
