/*
 * Opens session-bus connections and turns GDBus failures into readable text or a test for an
 * absent service, for the clients of desktop services.
 */
#include "platform/linux/session_bus.hpp"

namespace korvane::platform::linux_desktop {

Result<GObjectPtr<GDBusConnection>> session_bus() {
  GErrorSlot error;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, error.out());
  if (bus == nullptr) return Error{"no session bus: " + error.message()};
  return adopt(bus);
}

Result<GObjectPtr<GDBusConnection>> own_session_bus() {
  GErrorSlot error;
  // The address is resolved and dialled directly instead of through g_bus_get, so the connection
  // is a new one rather than GIO's shared one; the message-bus flag makes it register with the bus
  // and get a unique name of its own.
  GCharPtr address(g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, error.out()));
  if (!address) return Error{"no session bus: " + error.message()};
  GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
      address.get(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, error.out());
  if (bus == nullptr) return Error{"no session bus: " + error.message()};
  return adopt(bus);
}

std::string bus_error_text(const GError* error) {
  if (error == nullptr) return {};
  // Stripping edits an error in place, so a copy is stripped and the caller's error stays as it
  // was.
  GErrorPtr copy(g_error_copy(error));
  g_dbus_error_strip_remote_error(copy.get());
  return copy->message;
}

bool is_missing_service(const GError* error) {
  if (error == nullptr) return false;
  for (auto code : {G_DBUS_ERROR_SERVICE_UNKNOWN, G_DBUS_ERROR_NAME_HAS_NO_OWNER, G_DBUS_ERROR_UNKNOWN_METHOD,
                    G_DBUS_ERROR_UNKNOWN_OBJECT, G_DBUS_ERROR_UNKNOWN_INTERFACE}) {
    if (g_error_matches(error, G_DBUS_ERROR, code)) return true;
  }
  return false;
}

}  // namespace korvane::platform::linux_desktop
