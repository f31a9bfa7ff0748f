/*
 * Persists an account's focus sessions through one Table mapping, so each function is a single
 * query on focus_sessions. Rows are matched by account and id, and a session counts as running
 * while its ended_at is NULL, a rule the per-account and all-account queries both use.
 */
#include "store/focus.hpp"

#include "store/row_map.hpp"

namespace devserver::store {
namespace {

const Table kFocusSessions{"focus_sessions",
                           Column{"id", &FocusSession::id},
                           Column{"task_id", &FocusSession::task_id},
                           Column{"title", &FocusSession::title},
                           Column{"minutes", &FocusSession::minutes},
                           Column{"started_at", &FocusSession::started_at},
                           Column{"planned_end_at", &FocusSession::planned_end_at},
                           Column{"ended_at", &FocusSession::ended_at},
                           Column{"outcome", &FocusSession::outcome},
                           Column{"last_tick_at", &FocusSession::last_tick_at}};

}  // namespace

std::optional<FocusSession> find_focus(Database& db, const std::string& user_id, const std::string& id) {
  return kFocusSessions.find(db, user_id, id);
}

std::optional<FocusSession> running_focus(Database& db, const std::string& user_id) {
  // Several open sessions can sit in the table; only the one with the greatest id is returned, or
  // none once all have ended.
  return kFocusSessions.first(db, "user_id = ? AND ended_at IS NULL ORDER BY id DESC LIMIT 1", user_id);
}

std::optional<FocusSession> latest_focus(Database& db, const std::string& user_id) {
  return kFocusSessions.first(db, "user_id = ? ORDER BY id DESC LIMIT 1", user_id);
}

void insert_focus(Database& db, const std::string& user_id, const FocusSession& f) {
  kFocusSessions.insert(db, user_id, f);
}

void save_focus(Database& db, const std::string& user_id, const FocusSession& f) {
  // Rewrites every mapped column but id for the row matching account and f.id; no row is added
  // when none matches.
  kFocusSessions.save(db, user_id, f);
}

std::vector<std::pair<std::string, FocusSession>> all_running_focus(Database& db) {
  // Pairs each running session with its account id, in no stated order.
  return kFocusSessions.of_every_account(db, "ended_at IS NULL");
}

}  // namespace devserver::store
