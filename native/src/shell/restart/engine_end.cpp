/*
 * Pure helpers for starting again after the engine's fatal start-up error: they classify the
 * message, replay earlier ends through a CrashBackOff to decide the wait, keep the ends within its
 * window, vet the note read from the run before, and phrase the messages. Times are milliseconds
 * on the steady clock.
 */
#include "shell/restart/engine_end.hpp"

#include <algorithm>

namespace korvane::shell {

bool is_process_lost_at_start(std::string_view engine_message) {
  // WebKitGTK's process launcher (2.42 and later): the id never came, or not whole.
  return engine_message.starts_with("readPIDFromPeer: ") || engine_message == "Failed to read pid from child process";
}

RestartPlan plan_restart(const std::vector<std::chrono::milliseconds>& earlier, std::chrono::milliseconds now,
                         CrashBackOff::Settings settings) {
  // With same_crash at zero, ends that come close together are each counted on their own rather
  // than taken as one crash.
  settings.same_crash = std::chrono::milliseconds{0};
  CrashBackOff back_off(settings);
  auto at = [](std::chrono::milliseconds t) { return CrashBackOff::Clock::time_point(t); };
  // Replays the earlier ends only to rebuild the back-off's state; their decisions are discarded,
  // and only the decision for now is returned.
  for (auto end : earlier) (void)back_off.on_crash(at(end));
  auto decision = back_off.on_crash(at(now));
  return {decision.reload_after, decision.crashes};
}

std::vector<std::chrono::milliseconds> recent_ends(const std::vector<std::chrono::milliseconds>& earlier,
                                                   std::chrono::milliseconds now,
                                                   const CrashBackOff::Settings& settings) {
  std::vector<std::chrono::milliseconds> ends;
  // An end exactly one window old is kept: with a window of 60000 ms and now at 100000, an end at
  // 40000 stays and one at 39999 goes; now is appended last.
  std::copy_if(earlier.begin(), earlier.end(), std::back_inserter(ends),
               [&](auto end) { return now - end <= settings.window; });
  ends.push_back(now);
  return ends;
}

std::optional<RestartNote> bound_restart_note(RestartNote note, std::chrono::milliseconds now,
                                              const CrashBackOff::Settings& settings,
                                              const std::function<bool(int pid)>& is_own_child) {
  // A wait longer than the back-off's longest, or an end later than now, cannot come from the run
  // before on the same steady clock, so the note is rejected.
  if (note.wait > CrashBackOff(settings).longest_wait()) return std::nullopt;
  if (std::any_of(note.ends.begin(), note.ends.end(), [&](auto end) { return end > now; })) return std::nullopt;
  // The oldest may have left the window while this run started.
  std::erase_if(note.ends, [&](auto end) { return now - end > settings.window; });
  // Once every end has aged out of the window, the note says nothing more and the run starts
  // afresh.
  if (note.ends.empty()) return std::nullopt;
  // Helper pids that are not children of this process are dropped rather than rejecting the note,
  // so only our own children are waited for.
  std::erase_if(note.helpers, [&](int pid) { return !is_own_child(pid); });
  return note;
}

std::string restart_text(std::string_view engine_message, std::chrono::milliseconds wait) {
  std::string text = "a web process ended as it started, and the web engine ended the program with it (";
  text += engine_message;
  text += "); starting again";
  // Rounds up to whole seconds: 1500 ms reads as 2 s and 1 ms as 1 s; a zero wait adds no time.
  if (wait.count() > 0) text += " in " + std::to_string((wait.count() + 999) / 1000) + " s";
  return text;
}

std::string stayed_ended_text(std::string_view product, int ends) {
  std::string name(product);
  return "The web engine ended " + name + " " + std::to_string(ends) +
         " times within a minute, each time as a web process started, so it was not started again. Start " + name +
         " to go on.";
}

}  // namespace korvane::shell
