#include "store/breakdowns.h"

namespace devserver::store {

void insertProposal(Database& db, const std::string& userId, const Proposal& p, Millis at) {
  db.prepare(
        "INSERT INTO breakdown_proposals (id, user_id, task_id, steps, decided, created_at) "
        "VALUES (?, ?, ?, ?, 0, ?)")
      .bindAll(p.id, userId, p.taskId, p.steps.dump(), at)
      .run();
}

std::optional<Proposal> findProposal(Database& db, const std::string& userId, const std::string& id) {
  auto s = db.prepare("SELECT id, task_id, steps, decided FROM breakdown_proposals WHERE user_id = ? AND id = ?");
  s.bindAll(userId, id);
  if (!s.step()) return std::nullopt;
  return Proposal{s.text(0), s.text(1), json::parse(s.text(2)), s.integer(3) != 0};
}

void markProposalDecided(Database& db, const std::string& userId, const std::string& id) {
  db.prepare("UPDATE breakdown_proposals SET decided = 1 WHERE user_id = ? AND id = ?").bindAll(userId, id).run();
}

}  // namespace devserver::store
