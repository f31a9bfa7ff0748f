#pragma once
// After a crash of the web process the shell reloads the pages. A page that
// crashes it again at once would make that an endless loop, so repeated crashes
// within a minute are reloaded after a growing wait, and past a limit not at all.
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
  };
  struct Decision {
    std::optional<std::chrono::milliseconds> reload_after;  // none: pages stay as they are
    bool gave_up_now = false;                               // the first decision not to reload
    int crashes = 0;                                        // within the window, this one included
  };

  CrashBackOff() : CrashBackOff(Settings{}) {}
  explicit CrashBackOff(Settings settings) : settings_(settings) {}

  Decision on_crash(Clock::time_point now);

 private:
  Settings settings_;
  std::optional<Clock::time_point> last_crash_;
  std::optional<Clock::time_point> window_start_;
  Decision last_;
  int crashes_ = 0;
  bool gave_up_ = false;
};

}  // namespace korvane::shell
