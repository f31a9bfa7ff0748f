/*
 * Reads the session's idle time by asking each configured bus service in turn and returning the
 * first answer, converted from milliseconds to nanoseconds. A service that is absent is skipped
 * without comment; any other failure is collected into the final error.
 */
#include "platform/linux/session_idle_clock.hpp"

#include "platform/linux/session_bus.hpp"

namespace korvane::platform::linux_desktop {
namespace {

constexpr int kAnswerWithinMs = 1000;

}  // namespace

std::vector<IdleTimeSource> session_idle_sources() {
  return {
      {"org.gnome.Mutter.IdleMonitor", "/org/gnome/Mutter/IdleMonitor/Core", "org.gnome.Mutter.IdleMonitor",
       "GetIdletime", "(t)"},
      {"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver",
       "GetSessionIdleTime", "(u)"},
  };
}

SessionIdleClock::SessionIdleClock(std::vector<IdleTimeSource> sources) : sources_(std::move(sources)) {}

Result<uint64_t> SessionIdleClock::idle_nanoseconds() {
  auto bus = session_bus();
  if (!bus) return Error{"Unable to read the idle time: " + bus.error().message};
  std::string refusals;
  for (const auto& source : sources_) {
    GErrorSlot error;
    // A service that is not running is not started for this: its absence is the answer.
    GVariantPtr reply(g_dbus_connection_call_sync(
        bus->get(), source.bus_name.c_str(), source.object_path.c_str(), source.interface.c_str(),
        source.method.c_str(), nullptr, G_VARIANT_TYPE(source.reply_type.c_str()), G_DBUS_CALL_FLAGS_NO_AUTO_START,
        kAnswerWithinMs, nullptr, error.out()));
    if (!reply) {
      // Missing is expected (one desktop has the one, another the other); anything else is worth telling.
      if (!is_missing_service(error.get())) refusals += "; " + source.bus_name + ": " + bus_error_text(error.get());
      continue;
    }
    GVariantPtr value(g_variant_get_child_value(reply.get(), 0));
    // The reply was already checked against the source's reply type, so the child is a uint64 for
    // "(t)" and otherwise a uint32 for "(u)".
    uint64_t milliseconds = g_variant_is_of_type(value.get(), G_VARIANT_TYPE_UINT64)
                                ? g_variant_get_uint64(value.get())
                                : g_variant_get_uint32(value.get());
    // For example, 1500 ms becomes 1 500 000 000 ns.
    return milliseconds * 1'000'000ULL;
  }
  // Each collected refusal adds "; <bus name>: <bus error text>", so the text names every source
  // that failed for a reason other than absence.
  return Error{"Unable to read the idle time: this Wayland session has no idle-time service" + refusals,
               ErrorCategory::NotFound};
}

}  // namespace korvane::platform::linux_desktop
