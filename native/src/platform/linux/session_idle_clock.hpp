#pragma once
// Idle time on a Wayland session. The X screen-saver extension of Xwayland sees only
// the input that reaches X11 windows, so typing in any other window would count as
// idleness; the time comes from a service that watches the whole session instead:
// GNOME's idle monitor, else the screen saver's session idle time. Where neither
// answers, the time is unavailable, never guessed.
#include <string>
#include <vector>

#include "platform/idle_clock.hpp"

namespace korvane::platform::linux_desktop {

// One service on the session bus whose method answers the idle time in milliseconds.
struct IdleTimeSource {
  std::string bus_name;
  std::string object_path;
  std::string interface;
  std::string method;
  std::string reply_type;  // "(t)" or "(u)"
};

// org.gnome.Mutter.IdleMonitor, then org.freedesktop.ScreenSaver.
std::vector<IdleTimeSource> session_idle_sources();

class SessionIdleClock final : public IdleClock {
 public:
  explicit SessionIdleClock(std::vector<IdleTimeSource> sources = session_idle_sources());
  // Asks the sources in order, each for at most a second: the command holds the
  // main loop while it waits.
  Result<uint64_t> idle_nanoseconds() override;

 private:
  std::vector<IdleTimeSource> sources_;
};

}  // namespace korvane::platform::linux_desktop
