#include "lib/start_up.hpp"

#include <sys/stat.h>

#include <cstdlib>
#include <iostream>

#include "handover/executables.hpp"
#include "handover/instance_socket.hpp"
#include "lib/callbacks.hpp"
#include "lib/context_thread.hpp"
#include "lib/generated_context.hpp"
#include "lib/native_commands.hpp"
#include "lib/widget_placement.hpp"
#include "platform/linux/desktop_session.hpp"
#include "platform/linux/exec_restarter.hpp"
#include "platform/linux/gtk_menu.hpp"
#include "platform/linux/indicator_icon.hpp"
#include "platform/linux/libnotify_notifier.hpp"
#include "platform/linux/portal_global_shortcuts.hpp"
#include "platform/linux/secret_service_store.hpp"
#include "platform/linux/session_idle_clock.hpp"
#include "platform/linux/unix_instance_lock.hpp"
#include "platform/linux/user_dirs.hpp"
#include "platform/linux/x11_hot_keys.hpp"
#include "platform/linux/x11_idle_clock.hpp"
#include "platform/linux/xdg_autostart.hpp"
#include "platform/linux/xdg_link_opener.hpp"
#include "shell/builder.hpp"
#include "shell/services/autostart/autostart_service.hpp"
#include "shell/services/global_shortcut/fallback_hot_keys.hpp"
#include "shell/services/global_shortcut/global_shortcut_service.hpp"
#include "shell/services/http/http_service.hpp"
#include "shell/services/menu/menu_service.hpp"
#include "shell/services/notification/notification_service.hpp"
#include "shell/services/single_instance/single_instance_service.hpp"
#include "shell/services/tray/tray_service.hpp"
#include "shell/services/websocket/websocket_service.hpp"
#include "shell/services/window_state/window_state_service.hpp"

namespace korvane {
namespace {

namespace linux_desktop = platform::linux_desktop;
using namespace shell::services;

[[noreturn]] void fail(const std::string& message) {
  std::cerr << message << "\n";
  std::exit(101);
}

std::unique_ptr<LoginItem> make_autostart_entry(const shell::AppContext& context) {
  // A per-user login item that starts the program through its launcher, without arguments.
  return std::make_unique<linux_desktop::XdgAutostartEntry>(
      linux_desktop::autostart_file(context.identity.identifier), context.identity.product_name,
      std::vector<std::string>{linux_desktop::user_command(linux_desktop::executable_path()).string()});
}

// On a Wayland session the desktop's shortcut portal, else (or where it fails) the
// X11 hot key, which under Xwayland hears the keys only while one of our windows
// has the focus. The portal knows the program by its identifier, the name of its
// desktop entry.
std::unique_ptr<HotKeyBackend> make_hot_keys(const linux_desktop::SessionEnvironment& session) {
  auto x11 = std::make_unique<linux_desktop::X11HotKeys>();
  if (!linux_desktop::is_wayland_session(session)) return x11;
  auto portal = std::make_unique<linux_desktop::PortalGlobalShortcuts>(
      [](const Shortcut&) {
        return linux_desktop::PortalShortcut{"quick-capture", "Quick capture"};
      },
      KORVANE_APP_IDENTIFIER);
  return std::make_unique<FallbackHotKeys>(std::move(portal), std::move(x11), [](const Shortcut&, const Error& why) {
    std::cerr << capture_shortcut_fallback_notice(why) << "\n";
  });
}

// The X server's idle time misses input to Wayland windows: a Wayland session asks its services.
std::unique_ptr<platform::IdleClock> make_idle_clock(const linux_desktop::SessionEnvironment& session) {
  if (linux_desktop::is_wayland_session(session)) return std::make_unique<linux_desktop::SessionIdleClock>();
  return std::make_unique<linux_desktop::X11IdleClock>();
}

}  // namespace

[[noreturn]] void run(int argc, char** argv) {
  // What the program and its web processes write (storage, cache, positions, cookies) is
  // the user's alone; programs it starts for the user (the browser) get the user's mask back.
  const mode_t users_umask = umask(077);
  std::vector<std::string> args(argv, argv + argc);
  auto builder = shell::ShellBuilder::with_defaults(args);
  if (!builder) fail(builder.error().message);

  auto runtime_root = linux_desktop::runtime_root();
  if (!runtime_root) fail("no runtime folder for the instance socket: neither XDG_RUNTIME_DIR nor a home is set");

  // Before GTK opens its display: on a Wayland session the windows go to Xwayland where it is there.
  auto session = linux_desktop::current_session_environment();
  linux_desktop::choose_display_backend(session);

  // Live until the process ends: run() never returns.
  linux_desktop::SecretServiceStore credentials;
  auto idle = make_idle_clock(session);
  linux_desktop::XdgLinkOpener links("xdg-open", users_umask);
  NativePlatform native_platform{credentials, *idle, links};

  builder
      ->service(
          std::make_unique<SingleInstanceService>(std::make_unique<linux_desktop::UnixInstanceLock>(*runtime_root),
                                                  Handover{args, linux_desktop::current_directory()},
                                                  on_second_instance, [](int status) { std::exit(status); }))
      .service(std::make_unique<WindowStateService>(WindowStateSettings{{"capture", "alert", "hub"},
                                                                        state_flags::kPosition,
                                                                        std::string(kDefaultWindowStateFile),
                                                                        place_widget,
                                                                        arrange_widgets},
                                                    linux_desktop::config_root()))
      .service(std::make_unique<AutostartService>(make_autostart_entry))
      .service(std::make_unique<HttpService>(linux_desktop::data_root()))
      .service(std::make_unique<WebSocketService>())
      .service(std::make_unique<NotificationService>([](const shell::AppContext& context) {
        return std::make_unique<linux_desktop::LibnotifyNotifier>(context.identity.product_name,
                                                                  context.identity.identifier);
      }))
      .service(std::make_unique<GlobalShortcutService>(make_hot_keys(session), on_capture_shortcut))
      // The status-bar menus and icons the pages build.
      .service(std::make_unique<MenuService>(linux_desktop::make_gtk_menu))
      .service(std::make_unique<TrayService>(linux_desktop::indicator_icon_factory(*runtime_root)))
      .setup_hook([](shell::App& app) {
        bring_back_windows(app);
        return register_capture_shortcut(app);
      })
      .window_event_hook(hide_on_close)
      .command_handler([&native_platform](shell::channel::CommandCall& call) {
        return handle_native_command(call, native_platform);
      })
      .restarter(std::make_unique<linux_desktop::ExecRestarter>(users_umask));

  auto context = build_context_on_thread(generated::build_context);
  auto application = std::move(*builder).build(std::move(context));
  if (!application) fail("error while running the desktop app: " + application.error().message);
  if (linux_desktop::running_on_wayland_display()) std::cerr << linux_desktop::wayland_display_notice(session) << "\n";
  (*application)->run();
  __builtin_unreachable();  // run() ends the process itself
}

}  // namespace korvane
