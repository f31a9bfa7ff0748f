#pragma once
// After a crash of the web process the shell reloads the pages. A page that
// crashes it again at once would make that an endless loop, so repeated crashes
// within a minute are reloaded after a growing wait, and past a limit not at all
// for a pause: then (or when the user opens a window) the shell tries again. A loop
// that goes on makes each pause twice as long as the one before.
#include <chrono>
#include <optional>

namespace korvane::shell {

class CrashBackOff {
 public:
  using Clock = std::chrono::steady_clock;
  struct Settings {
    std::chrono::milliseconds window{60'000};  // crashes older than this are forgotten
    int limit = 5;                             // crashes within the window that are still reloaded
    std::chrono::milliseconds first_wait{1000};
    // Every view of the one process reports its end; reports this close are one crash.
    std::chrono::milliseconds same_crash{1000};
    std::chrono::milliseconds first_pause{std::chrono::minutes(5)};  // past the limit, until the next try
    std::chrono::milliseconds longest_pause{std::chrono::hours(1)};
  };
  struct Decision {
    std::optional<std::chrono::milliseconds> reload_after;  // none: pages stay as they are
    bool gave_up_now = false;                               // the first decision not to reload
    int crashes = 0;                                        // within the window, this one included
    // With gave_up_now: when to try the pages again (unless the user opens a window first).
    std::chrono::milliseconds pause{0};
  };

  CrashBackOff() : CrashBackOff(Settings{}) {}
  explicit CrashBackOff(Settings settings) : settings_(settings) {}

  Decision on_crash(Clock::time_point now);
  // The longest wait before a reload: the one after the last crash still reloaded.
  std::chrono::milliseconds longest_wait() const { return wait_after(settings_.limit); }
  // Given up and waiting for the next try.
  bool paused() const { return gave_up_; }
  // The next try: the pages are reloaded and crashes count from none again.
  void resume(Clock::time_point now);

 private:
  // The wait after the `crashes`-th crash within the window: the first reloads at once,
  // then after 1 s, 2 s, 4 s...
  std::chrono::milliseconds wait_after(int crashes) const;

  Settings settings_;
  std::optional<Clock::time_point> last_crash_;
  std::optional<Clock::time_point> window_start_;
  Decision last_;
  int crashes_ = 0;
  bool gave_up_ = false;
  int pauses_ = 0;                                  // given up this many times in a row, without a calm window between
  std::optional<Clock::time_point> running_since_;  // the last crash, or the last try after a pause
};

}  // namespace korvane::shell
