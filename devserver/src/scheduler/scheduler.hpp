#pragma once
// The server's own clockwork, one pass a second: reminders fire, escalate,
// call and expire; focus sessions tick and run out; snoozed tasks come back;
// connected accounts get a fresh now/next summary when it changed.
#include <map>
#include <string>

#include "core/services.hpp"

namespace devserver {

// Seconds between focus.tick events of a running session.
constexpr int kFocusTickSeconds = 30;
// Seconds between checks whether a connected account's summary changed.
constexpr int kNowNextCheckSeconds = 60;

class Scheduler {
 public:
  explicit Scheduler(Services& services) : s_(services) {}
  void tick();

 private:
  void refresh_summaries(Millis now);

  Services& s_;
  Millis lastSummaryCheck_ = 0;
  std::map<std::string, std::string> lastSummary_;  // user -> summary without its time
};

}  // namespace devserver
