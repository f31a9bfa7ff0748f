#include "store/integrations.h"

namespace devserver::store {

Integrations loadIntegrations(Database& db, const std::string& userId) {
  auto s = db.prepare(
      "SELECT calendar_connected, calendar_last_sync_at, calendar_last_error, telegram_chat_name, "
      "telegram_linked_at FROM integrations WHERE user_id = ?");
  s.bindAll(userId);
  if (!s.step()) return {};
  return {s.integer(0) != 0, s.optInt(1), s.optText(2), s.optText(3), s.optInt(4)};
}

void saveIntegrations(Database& db, const std::string& userId, const Integrations& i) {
  db.prepare(
        "INSERT OR REPLACE INTO integrations (user_id, calendar_connected, calendar_last_sync_at, "
        "calendar_last_error, telegram_chat_name, telegram_linked_at) VALUES (?, ?, ?, ?, ?, ?)")
      .bindAll(userId, i.calendarConnected, i.calendarLastSyncAt, i.calendarLastError, i.telegramChatName,
               i.telegramLinkedAt)
      .run();
}

}  // namespace devserver::store
