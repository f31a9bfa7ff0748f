/*
 * Stores proposed step breakdowns of a task per user, with the steps kept as JSON text and a flag
 * for whether the user has decided.
 */
#include "store/breakdowns.hpp"

namespace devserver::store {

// Steps are written as dumped JSON text, and every new proposal starts undecided.
void insert_proposal(Database& db, const std::string& user_id, const Proposal& p, Millis at) {
  db.prepare(
        "INSERT INTO breakdown_proposals (id, user_id, task_id, steps, decided, created_at) "
        "VALUES (?, ?, ?, ?, 0, ?)")
      .bind_all(p.id, user_id, p.task_id, p.steps.dump(), at)
      .run();
}

// Both conditions apply, so another user's proposal id gives nullopt.
std::optional<Proposal> find_proposal(Database& db, const std::string& user_id, const std::string& id) {
  auto s = db.prepare("SELECT id, task_id, steps, decided FROM breakdown_proposals WHERE user_id = ? AND id = ?");
  s.bind_all(user_id, id);
  if (!s.step()) return std::nullopt;
  // Parses the stored text back into JSON; any nonzero `decided` counts as decided.
  return Proposal{s.text(0), s.text(1), json::parse(s.text(2)), s.integer(3) != 0};
}

void mark_proposal_decided(Database& db, const std::string& user_id, const std::string& id) {
  db.prepare("UPDATE breakdown_proposals SET decided = 1 WHERE user_id = ? AND id = ?").bind_all(user_id, id).run();
}

}  // namespace devserver::store
