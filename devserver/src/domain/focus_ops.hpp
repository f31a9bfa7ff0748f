#pragma once
// Focus sessions: start, end with an outcome, run out.
#include <optional>
#include <string>

#include "domain/work.hpp"
#include "model/records.hpp"

namespace devserver {

constexpr int kDefaultFocusMinutes = 25;

// Starts a session on the task (or on nothing); a session already running is
// a conflict. The task becomes "doing".
FocusSession start_focus_session(Work& w, const std::optional<std::string>& task_id, std::optional<int> minutes);

struct EndedFocus {
  FocusSession session;
  std::optional<FocusSession> next;
};

// Ends a running session (or answers one that ran out) with its outcome:
//   done         the task is done
//   continue     a new session of the same length starts on the same task
//   break, interrupted  nothing more
// A session that already has its outcome is a conflict.
EndedFocus end_focus_session(Work& w, const FocusSession& session, const std::string& outcome);

// The planned end came (or a test says so): the session ends without an
// outcome, which the user is then asked for (focus.ended).
FocusSession run_out_focus_session(Work& w, const FocusSession& session);

}  // namespace devserver
