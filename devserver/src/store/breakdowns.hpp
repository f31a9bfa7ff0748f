#pragma once
// Proposed breakdowns of a task into steps, waiting for the user's decision.
#include <optional>
#include <string>

#include "db/database.hpp"
#include "model/records.hpp"

namespace devserver::store {

struct Proposal {
  std::string id, task_id;
  json steps;  // [{"title", "estimateMin"}]
  bool decided = false;
};

void insert_proposal(Database& db, const std::string& user_id, const Proposal& p, Millis at);
std::optional<Proposal> find_proposal(Database& db, const std::string& user_id, const std::string& id);
void mark_proposal_decided(Database& db, const std::string& user_id, const std::string& id);

}  // namespace devserver::store
