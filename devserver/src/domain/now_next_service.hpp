#pragma once
#include <string>

#include "core/services.hpp"
#include "model/records.hpp"

namespace devserver {

// The account's now/next summary at `now`.
json now_next_for(Services& s, const std::string& user_id, Millis now);
// Sends it as now_next.updated to the account's sockets.
void publish_now_next(Services& s, const std::string& user_id, Millis now);

}  // namespace devserver
