/*
 * Reads and writes an account's integrations row with hand-written statements, binding and reading
 * columns in the member order of Integrations.
 */
#include "store/integrations.hpp"

namespace devserver::store {

Integrations load_integrations(Database& db, const std::string& user_id) {
  auto s = db.prepare(
      "SELECT calendar_connected, calendar_last_sync_at, calendar_last_error, telegram_chat_name, "
      "telegram_linked_at FROM integrations WHERE user_id = ?");
  s.bind_all(user_id);
  // An account with no row gets defaults: not connected, nothing synced or linked.
  if (!s.step()) return {};
  return {s.integer(0) != 0, s.opt_int(1), s.opt_text(2), s.opt_text(3), s.opt_int(4)};
}

void save_integrations(Database& db, const std::string& user_id, const Integrations& i) {
  // INSERT OR REPLACE writes all fields in one statement, replacing a row that collides on a
  // unique key instead of failing.
  db.prepare(
        "INSERT OR REPLACE INTO integrations (user_id, calendar_connected, calendar_last_sync_at, "
        "calendar_last_error, telegram_chat_name, telegram_linked_at) VALUES (?, ?, ?, ?, ?, ?)")
      .bind_all(user_id, i.calendar_connected, i.calendar_last_sync_at, i.calendar_last_error, i.telegram_chat_name,
                i.telegram_linked_at)
      .run();
}

}  // namespace devserver::store
