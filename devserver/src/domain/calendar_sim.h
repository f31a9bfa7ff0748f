#pragma once
// The simulated calendar provider: a connection the user approves on a page
// the stand-in serves, and a fixed set of entries each sync brings in.
#include "domain/work.h"
#include "store/integrations.h"

namespace devserver {

// Replaces the provider's entries with today's and tomorrow's sample entries
// and records the sync time.
void syncSimulatedCalendar(Work& w, store::Integrations& state);
// Removes the provider's entries.
void dropSimulatedCalendar(Work& w);
json calendarStatusJson(const store::Integrations& state);

}  // namespace devserver
