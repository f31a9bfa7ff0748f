#pragma once
// The simulated calendar and messenger links of an account.
#include <string>

#include "db/database.h"
#include "model/records.h"

namespace devserver::store {

struct Integrations {
  bool calendarConnected = false;
  OptMillis calendarLastSyncAt;
  OptString calendarLastError;
  OptString telegramChatName;
  OptMillis telegramLinkedAt;
};

Integrations loadIntegrations(Database& db, const std::string& userId);
void saveIntegrations(Database& db, const std::string& userId, const Integrations& i);

}  // namespace devserver::store
