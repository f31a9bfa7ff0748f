#pragma once
// The simulated calendar provider: a connection the user approves on a page
// the stand-in serves, and a fixed set of entries each sync brings in.
#include "domain/work.hpp"
#include "store/integrations.hpp"

namespace devserver {

// Replaces the provider's entries with today's and tomorrow's sample entries
// and records the sync time.
void sync_simulated_calendar(Work& w, store::Integrations& state);
// Removes the provider's entries.
void drop_simulated_calendar(Work& w);
json calendar_status_json(const store::Integrations& state);
// The user's answer to the consent `secret_id` (used up here): approval
// connects and syncs, a denial leaves the error `auth`. Returns the new state.
store::Integrations answer_calendar_consent(Work& w, const std::string& secret_id, bool approved);

}  // namespace devserver
