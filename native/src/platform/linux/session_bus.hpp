#pragma once
// The pieces every client of a desktop service on the session bus needs: the bus,
// signal subscriptions that end with their owner, and error texts without GDBus's
// wire prefix.
#include <gio/gio.h>

#include <string>

#include "korvane/glib_owners.hpp"
#include "shell/core/result.hpp"

namespace korvane::platform::linux_desktop {

// The session bus (GIO's shared connection), or why there is none.
Result<GObjectPtr<GDBusConnection>> session_bus();

// A connection to the session bus of the caller's own, with a unique name of its own, for
// a service that tells its clients apart by their connection.
Result<GObjectPtr<GDBusConnection>> own_session_bus();

// The text of a failed bus call, as people read it ("The name ... was not provided
// by any .service files").
std::string bus_error_text(const GError* error);

// True when a call failed because the name, object, interface or method is not there.
bool is_missing_service(const GError* error);

// One signal subscription, ended when this goes away.
class SignalSubscription {
 public:
  SignalSubscription() = default;
  SignalSubscription(GDBusConnection* bus, guint id) : bus_(retain(bus)), id_(id) {}
  SignalSubscription(SignalSubscription&& other) noexcept : bus_(std::move(other.bus_)), id_(other.id_) {
    other.id_ = 0;
  }
  SignalSubscription& operator=(SignalSubscription&& other) noexcept {
    if (this != &other) {
      reset();
      bus_ = std::move(other.bus_);
      id_ = other.id_;
      other.id_ = 0;
    }
    return *this;
  }
  SignalSubscription(const SignalSubscription&) = delete;
  SignalSubscription& operator=(const SignalSubscription&) = delete;
  ~SignalSubscription() { reset(); }

  void reset() {
    if (id_ != 0 && bus_) g_dbus_connection_signal_unsubscribe(bus_.get(), id_);
    id_ = 0;
    bus_.reset();
  }

 private:
  GObjectPtr<GDBusConnection> bus_;
  guint id_ = 0;
};

}  // namespace korvane::platform::linux_desktop
