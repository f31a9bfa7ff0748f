#pragma once
// Proposed breakdowns of a task into steps, waiting for the user's decision.
#include <optional>
#include <string>

#include "db/database.h"
#include "model/records.h"

namespace devserver::store {

struct Proposal {
  std::string id, taskId;
  json steps;  // [{"title", "estimateMin"}]
  bool decided = false;
};

void insertProposal(Database& db, const std::string& userId, const Proposal& p, Millis at);
std::optional<Proposal> findProposal(Database& db, const std::string& userId, const std::string& id);
void markProposalDecided(Database& db, const std::string& userId, const std::string& id);

}  // namespace devserver::store
