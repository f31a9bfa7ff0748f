#pragma once
// Idle time from the X server's screen-saver extension.
#include <memory>

#include "platform/idle_clock.hpp"

namespace korvane::platform::linux_desktop {

class X11IdleClock final : public IdleClock {
 public:
  X11IdleClock();
  ~X11IdleClock() override;
  Result<uint64_t> idle_nanoseconds() override;

 private:
  struct Connection;
  std::unique_ptr<Connection> connection_;
};

}  // namespace korvane::platform::linux_desktop
