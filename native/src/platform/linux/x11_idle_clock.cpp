/*
 * Reports how long the user has been idle by querying the X screen-saver extension over a private
 * display connection, opened on first use and closed when the clock is destroyed.
 */
#include "platform/linux/x11_idle_clock.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace korvane::platform::linux_desktop {

// A connection of our own, opened on first use, so the clock works whatever the
// toolkit's display is.
struct X11IdleClock::Connection {
  Display* display = nullptr;
  ~Connection() {
    if (display != nullptr) XCloseDisplay(display);
  }
};

X11IdleClock::X11IdleClock() : connection_(std::make_unique<Connection>()) {}
X11IdleClock::~X11IdleClock() = default;

Result<uint64_t> X11IdleClock::idle_nanoseconds() {
  // Opened on the first call and kept; a failed open is tried again on the next call.
  if (connection_->display == nullptr) connection_->display = XOpenDisplay(nullptr);
  Display* display = connection_->display;
  if (display == nullptr) return Error{"Unable to read the idle time: no X display"};
  int event_base = 0;
  int error_base = 0;
  if (!XScreenSaverQueryExtension(display, &event_base, &error_base)) {
    return Error{"Unable to read the idle time: the X server has no screen-saver extension"};
  }
  // Freed with XFree on every return path.
  std::unique_ptr<XScreenSaverInfo, int (*)(void*)> info(XScreenSaverAllocInfo(), XFree);
  if (!info || !XScreenSaverQueryInfo(display, DefaultRootWindow(display), info.get())) {
    return Error{"Unable to read the idle time: the screen-saver query failed"};
  }
  // The extension reports milliseconds: 1500 ms becomes 1,500,000,000 ns. Widening to 64 bits
  // before multiplying keeps the product from overflowing.
  return static_cast<uint64_t>(info->idle) * 1'000'000ULL;  // milliseconds
}

}  // namespace korvane::platform::linux_desktop
