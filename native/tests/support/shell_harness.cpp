/*
 * Builds the real shell application in the test process, with its own XDG folders, the program's
 * services and the test pages' embedded assets. A command handler echoes ping and stores each
 * report for reports_of and count. Tests open windows by label, look up their web views, and pump
 * the default GLib main context until a condition holds.
 */
#include "support/shell_harness.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "lib/generated_context.hpp"
#include "platform/linux/gtk_menu.hpp"
#include "platform/linux/indicator_icon.hpp"
#include "platform/linux/libnotify_notifier.hpp"
#include "shell/gtk/gtk_window.hpp"
#include "shell/services/http/http_service.hpp"
#include "shell/services/menu/menu_service.hpp"
#include "shell/services/notification/notification_service.hpp"
#include "shell/services/tray/tray_service.hpp"
#include "shell/services/websocket/websocket_service.hpp"

namespace korvane::test_pages {
const shell::assets::AssetTable& embedded_assets();
}

namespace korvane::testing {

namespace fs = std::filesystem;

// DISPLAY must be both set and non-empty.
bool have_display() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && *display != '\0';
}

ShellHarness::ShellHarness(shell::CrashBackOff::Settings crash_back_off) {
  // Storage of its own, so parallel test processes never share a data folder.
  home_ = fs::temp_directory_path() / ("korvane-webview-" + std::to_string(getpid()));
  // Clears whatever an earlier process with the same pid left behind.
  fs::remove_all(home_);
  for (const char* dir : {"data", "cache", "config"}) fs::create_directories(home_ / dir);
  setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home_ / "cache").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);

  auto context = generated::build_context();
  // The generated context's windows are removed; tests open their own through open().
  context.windows.clear();
  context.assets = &test_pages::embedded_assets();

  auto builder = shell::ShellBuilder::with_defaults({"korvane-webview-tests"});
  if (!builder) throw std::runtime_error(builder.error().message);
  // The program's services that the pages call, besides the shell's own.
  builder->service(std::make_unique<shell::services::HttpService>(home_ / "data"))
      .service(std::make_unique<shell::services::WebSocketService>())
      .service(std::make_unique<shell::services::NotificationService>([](const shell::AppContext&) {
        return std::make_unique<platform::linux_desktop::LibnotifyNotifier>("Korvane tests", "com.zelto.korvane");
      }))
      .service(std::make_unique<shell::services::MenuService>(platform::linux_desktop::make_gtk_menu))
      .service(std::make_unique<shell::services::TrayService>(platform::linux_desktop::indicator_icon_factory(home_)));
  builder->crash_back_off(crash_back_off);
  // ping resolves with the args it got. report stores the label, the kind (empty if absent) and
  // the data (null if absent), then resolves with null. Any other name returns false and is not
  // handled here.
  builder->command_handler([this](shell::channel::CommandCall& call) {
    if (call.name == "ping") {
      call.reply.resolve(call.args);
      return true;
    }
    if (call.name != "report") return false;
    reports_.push_back(Report{call.caller.label, call.args.value("kind", ""), call.args.value("data", Json())});
    call.reply.resolve(nullptr);
    return true;
  });
  auto built = std::move(*builder).build(std::move(context));
  if (!built) throw std::runtime_error(built.error().message);
  application_ = std::move(*built);
}

ShellHarness::~ShellHarness() {
  // The application is destroyed before its folders are removed; errors during removal are
  // ignored.
  application_.reset();
  std::error_code ignored;
  fs::remove_all(home_, ignored);
}

shell::Window& ShellHarness::open(const std::string& label, const std::string& url) {
  shell::WindowConfig config;
  config.label = label;
  config.url = url;
  config.title = label;
  auto window = app().create_window(config);
  if (!window) throw std::runtime_error(window.error().message);
  return **window;
}

WebKitWebView* ShellHarness::view(const std::string& label) {
  // Gives nullptr, or 0 in view_id, when no window has the label or the window is not a GTK
  // window.
  auto* window = dynamic_cast<shell::gtk::GtkAppWindow*>(app().find_window_by_label(label));
  return window != nullptr ? window->view().widget() : nullptr;
}

shell::events::ViewId ShellHarness::view_id(const std::string& label) {
  auto* window = dynamic_cast<shell::gtk::GtkAppWindow*>(app().find_window_by_label(label));
  return window != nullptr ? window->view().id() : 0;
}

bool ShellHarness::pump_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    // Runs one non-blocking iteration and sleeps 2 ms only when nothing is pending, so a busy loop
    // runs at full speed while an idle one does not spin.
    g_main_context_iteration(nullptr, FALSE);
    if (!g_main_context_pending(nullptr)) g_usleep(2000);
  }
  return true;
}

void ShellHarness::pump_for(std::chrono::milliseconds duration) {
  pump_until([] { return false; }, duration);
}

std::vector<Report> ShellHarness::reports_of(const std::string& kind, const std::string& label) const {
  std::vector<Report> out;
  for (const auto& report : reports_) {
    // An empty label matches reports from every page.
    if (report.kind == kind && (label.empty() || report.label == label)) out.push_back(report);
  }
  return out;
}

}  // namespace korvane::testing
