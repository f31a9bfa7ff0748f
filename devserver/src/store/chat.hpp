#pragma once
// The coach conversation and the actions that wait for the user's yes or no.
#include <optional>
#include <string>
#include <vector>

#include "db/database.hpp"
#include "model/records.hpp"

namespace devserver::store {

void insert_chat_message(Database& db, const std::string& user_id, const ChatMessage& m);
// The newest `limit` messages, oldest first.
std::vector<ChatMessage> recent_chat_messages(Database& db, const std::string& user_id, int limit);

struct Confirmation {
  std::string id, kind;
  json payload;
  bool decided = false;
};
void insert_confirmation(Database& db, const std::string& user_id, const Confirmation& c, Millis at);
std::optional<Confirmation> find_confirmation(Database& db, const std::string& user_id, const std::string& id);
void mark_confirmation_decided(Database& db, const std::string& user_id, const std::string& id);

}  // namespace devserver::store
