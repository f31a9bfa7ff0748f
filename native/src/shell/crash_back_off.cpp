/*
 * Decides, for each reported crash of the web process, whether and when to reload the pages.
 * Reports that arrive within `same_crash` of the last one count as a single crash. Crashes are
 * counted within a time window, and each one still reloaded waits longer than the one before. Past
 * the limit the decision is a pause instead, until `resume` starts counting again.
 */
#include "shell/crash_back_off.hpp"

#include <algorithm>

namespace korvane::shell {

CrashBackOff::Decision CrashBackOff::on_crash(Clock::time_point now) {
  // Returns the previous decision again but clears `gave_up_now`, so one crash reported by several
  // views acts only once.
  if (last_crash_ && now - *last_crash_ < settings_.same_crash) {
    Decision same = last_;
    same.gave_up_now = false;
    return same;
  }
  // The pages ran a whole window without a crash: the loop, if there was one, is over.
  if (running_since_ && now - *running_since_ > settings_.window) pauses_ = 0;
  running_since_ = now;
  last_crash_ = now;
  // While paused, a crash reloads nothing and leaves the count unchanged.
  if (gave_up_) return last_ = Decision{std::nullopt, false, crashes_};
  if (!window_start_ || now - *window_start_ > settings_.window) {
    window_start_ = now;
    crashes_ = 0;
  }
  ++crashes_;
  if (crashes_ > settings_.limit) {
    gave_up_ = true;
    // With the defaults the pauses run 5, 10, 20 and 40 minutes, then stop at the one-hour cap.
    // The shift count is capped at 16 so that the shift itself cannot overflow.
    auto pause = std::min(settings_.first_pause * (1 << std::min(pauses_, 16)), settings_.longest_pause);
    ++pauses_;
    return last_ = Decision{std::nullopt, true, crashes_, pause};
  }
  return last_ = Decision{wait_after(crashes_), false, crashes_};
}

std::chrono::milliseconds CrashBackOff::wait_after(int crashes) const {
  if (crashes <= 1) return std::chrono::milliseconds{0};
  // With the 1 s default, the second crash waits 1 s, the third 2 s and the fifth 8 s.
  return settings_.first_wait * (1 << (crashes - 2));
}

void CrashBackOff::resume(Clock::time_point now) {
  gave_up_ = false;
  running_since_ = now;
  // Clearing the window makes the next crash count as the first, which reloads at once.
  window_start_.reset();
  crashes_ = 0;
}

}  // namespace korvane::shell
