#pragma once
// System-wide shortcuts the way a Wayland desktop offers them: the
// org.freedesktop.portal.GlobalShortcuts portal. Each shortcut gets a portal
// session of its own and is bound there with its preferred trigger (the desktop or
// the user may choose another); its presses come as the portal's Activated and
// Deactivated signals, heard only from the portal's own connection. A held key
// acts once, as with the X11 hot key.
//
// Current portals make sessions only for a program with an app id; one outside a
// sandbox names itself through the host registry (org.freedesktop.host.portal.Registry)
// before its first portal call on that connection. So the client speaks to the portal
// on a bus connection of its own, registers first, and goes on without where the
// portal has no registry.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/linux/physical_presses.hpp"
#include "platform/linux/session_bus.hpp"
#include "shell/services/global_shortcut/global_shortcut_service.hpp"

namespace korvane::platform::linux_desktop {

inline constexpr std::string_view kDesktopPortal = "org.freedesktop.portal.Desktop";

// How the desktop shows a shortcut to the user.
struct PortalShortcut {
  std::string id;  // kept across starts: the desktop remembers the user's trigger under it
  std::string description;
};

// The trigger as the shortcuts specification writes it: modifiers, then the key's
// XKB name, joined by "+" ("SHIFT+LOGO+space"); "" for a key it cannot name.
std::string portal_trigger(const shell::services::Shortcut& shortcut);

class PortalGlobalShortcuts final : public shell::services::HotKeyBackend {
 public:
  using Describe = std::function<PortalShortcut(const shell::services::Shortcut&)>;

  // `app_id`: the name of the installed desktop entry, without ".desktop".
  // `portal`: the bus name of the portal (another only for tests).
  PortalGlobalShortcuts(Describe describe, std::string app_id, std::string portal = std::string(kDesktopPortal));
  ~PortalGlobalShortcuts() override;
  PortalGlobalShortcuts(const PortalGlobalShortcuts&) = delete;
  PortalGlobalShortcuts& operator=(const PortalGlobalShortcuts&) = delete;

  void set_listener(Listener listener) override { listener_ = std::move(listener); }
  // Fails when the desktop has no such portal, when the user or the desktop declines,
  // or when the portal fails on the way.
  void grab(const shell::services::Shortcut& shortcut, Granted done) override;
  void ungrab(const shell::services::Shortcut& shortcut) override;

 private:
  struct Binding;

  static void on_registered(GObject* source, GAsyncResult* result, gpointer self);
  static void on_version(GObject* source, GAsyncResult* result, gpointer binding);
  static void on_owner(GObject* source, GAsyncResult* result, gpointer binding);
  static void on_request_sent(GObject* source, GAsyncResult* result, gpointer binding);
  static void on_response(GDBusConnection* bus, const char* sender, const char* path, const char* interface,
                          const char* signal, GVariant* parameters, gpointer self);
  static void on_key(GDBusConnection* bus, const char* sender, const char* path, const char* interface,
                     const char* signal, GVariant* parameters, gpointer self);

  void register_app();
  void ask_version(Binding& binding);
  void listen_to(const std::string& owner);
  void create_session(Binding& binding);
  void bind(Binding& binding);
  void call_for_request(Binding& binding, const char* method, GVariant* parameters);
  std::string next_token();
  void fail(Binding& binding, Error why);
  void close_session(Binding& binding);

  Describe describe_;
  std::string app_id_;
  std::string portal_;
  GObjectPtr<GDBusConnection> bus_;  // ours alone: nothing else has called a portal on it
  enum class Registration { NotAsked, Asking, Done } registration_ = Registration::NotAsked;
  std::string registration_error_;  // why the registry refused, told if the portal then refuses too
  GObjectPtr<GCancellable> cancellable_{g_cancellable_new()};  // the registration, ended with the client
  std::string owner_;  // the portal's unique name: requests go there, signals are heard only from it
  SignalSubscription responses_, activations_, deactivations_;
  std::vector<std::unique_ptr<Binding>> bindings_;
  Listener listener_;
  PhysicalPresses presses_;
  std::map<uint32_t, guint64> last_activation_;  // by shortcut id, the portal's time
  unsigned tokens_ = 0;
};

}  // namespace korvane::platform::linux_desktop
