#pragma once
// The simulated calendar and messenger links of an account.
#include <string>

#include "db/database.hpp"
#include "model/records.hpp"

namespace devserver::store {

struct Integrations {
  bool calendar_connected = false;
  OptMillis calendar_last_sync_at;
  OptString calendar_last_error;
  OptString telegram_chat_name;
  OptMillis telegram_linked_at;
};

Integrations load_integrations(Database& db, const std::string& user_id);
void save_integrations(Database& db, const std::string& user_id, const Integrations& i);

}  // namespace devserver::store
