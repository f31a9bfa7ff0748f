#include "shell/crash_back_off.hpp"

namespace korvane::shell {

CrashBackOff::Decision CrashBackOff::on_crash(Clock::time_point now) {
  if (last_crash_ && now - *last_crash_ < settings_.same_crash) {
    Decision same = last_;
    same.gave_up_now = false;
    return same;
  }
  last_crash_ = now;
  if (gave_up_) return last_ = Decision{std::nullopt, false, crashes_};
  if (!window_start_ || now - *window_start_ > settings_.window) {
    window_start_ = now;
    crashes_ = 0;
  }
  ++crashes_;
  if (crashes_ > settings_.limit) {
    gave_up_ = true;
    return last_ = Decision{std::nullopt, true, crashes_};
  }
  // The first crash in a while reloads at once; then 1 s, 2 s, 4 s...
  auto wait = crashes_ == 1 ? std::chrono::milliseconds{0} : settings_.first_wait * (1 << (crashes_ - 2));
  return last_ = Decision{wait, false, crashes_};
}

}  // namespace korvane::shell
