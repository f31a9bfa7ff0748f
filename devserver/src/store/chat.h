#pragma once
// The coach conversation and the actions that wait for the user's yes or no.
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"
#include "model/records.h"

namespace devserver::store {

void insertChatMessage(Database& db, const std::string& userId, const ChatMessage& m);
// The newest `limit` messages, oldest first.
std::vector<ChatMessage> recentChatMessages(Database& db, const std::string& userId, int limit);

struct Confirmation {
  std::string id, kind;
  json payload;
  bool decided = false;
};
void insertConfirmation(Database& db, const std::string& userId, const Confirmation& c, Millis at);
std::optional<Confirmation> findConfirmation(Database& db, const std::string& userId, const std::string& id);
void markConfirmationDecided(Database& db, const std::string& userId, const std::string& id);

}  // namespace devserver::store
