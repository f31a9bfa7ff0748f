#pragma once
#include <string>

#include "app/services.h"
#include "model/records.h"

namespace devserver {

// The account's now/next summary at `now`.
json nowNextFor(Services& s, const std::string& userId, Millis now);
// Sends it as now_next.updated to the account's sockets.
void publishNowNext(Services& s, const std::string& userId, Millis now);

}  // namespace devserver
