#pragma once
// WebKit ends the whole program (a fatal GLib error) when a web process it has just
// started dies before telling it its process id: it learns the id over a socket pair,
// and an end of file there is fatal. No setting or API of the engine avoids that, so
// the program starts again in the same process, signed in, with the windows it showed.
// A run of such ends backs off as the pages' reloads after a crash do (CrashBackOff),
// and past its limit the program is left ended, with word to the user.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/crash_back_off.hpp"
#include "shell/restart/restart_note.hpp"

namespace korvane::shell {

// Whether the engine's fatal message is its process launcher failing to hear from a
// process it has just started.
bool is_process_lost_at_start(std::string_view engine_message);

struct RestartPlan {
  std::optional<std::chrono::milliseconds> start_after;  // none: past the limit, stay ended
  int ends = 0;                                          // within the back-off's window, this one included
};

// The ends before this one (`earlier`, as in the note) and this one (`now`), on the
// steady clock. Every end counts on its own: unlike a crash that every view reports,
// each is a different run.
RestartPlan plan_restart(const std::vector<std::chrono::milliseconds>& earlier, std::chrono::milliseconds now,
                         CrashBackOff::Settings settings);

// The ends worth handing on: those within the back-off's window of `now`, and `now`.
std::vector<std::chrono::milliseconds> recent_ends(const std::vector<std::chrono::milliseconds>& earlier,
                                                   std::chrono::milliseconds now,
                                                   const CrashBackOff::Settings& settings);

// The note as far as the run before could have written it, read `now` (on the steady
// clock): its ends within the back-off's window and none after now, a wait no longer than
// the back-off's longest, as helpers only children of this process (`is_own_child`). None
// when it cannot be such a note: the run starts afresh.
std::optional<RestartNote> bound_restart_note(RestartNote note, std::chrono::milliseconds now,
                                              const CrashBackOff::Settings& settings,
                                              const std::function<bool(int pid)>& is_own_child);

// The line on standard error before the program starts again.
std::string restart_text(std::string_view engine_message, std::chrono::milliseconds wait);
// What the user is told when the program stays ended (`product`: its name).
std::string stayed_ended_text(std::string_view product, int ends);

}  // namespace korvane::shell
