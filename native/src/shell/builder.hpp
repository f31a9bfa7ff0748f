#pragma once
// Assembles the shell: services in registration order, the program's hooks, the
// native command handler. `build` makes the application from the builder and the
// application context (the window system is opened, then every service is set up in
// the order it was registered); `Application::run` runs the event loop for good.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/app.hpp"
#include "shell/channel/call.hpp"
#include "shell/context.hpp"
#include "shell/crash_back_off.hpp"
#include "shell/restart/program_restarter.hpp"
#include "shell/service.hpp"

namespace korvane::shell {

struct LaunchOptions {
  // Let a WebDriver (WebKitWebDriver) session drive the windows.
  bool automation = false;
};
// `--automation` counts only when WebKitWebDriver started the program: the driver
// hands it the address of its inspector server (`inspector_server`, from
// WEBKIT_INSPECTOR_SERVER; null when unset). A normal start never allows automation.
LaunchOptions parse_launch_options(const std::vector<std::string>& args, const char* inspector_server);

class Application {
 public:
  virtual ~Application() = default;
  virtual App& app() = 0;
  // Runs the event loop. When it is ready the configured windows are created
  // (hidden) and the set-up hook runs. Ends the process when the application exits.
  [[noreturn]] virtual void run() = 0;
};

using SetupHook = std::function<Result<void>(App& app)>;

class ShellBuilder {
 public:
  // The defaults include the per-launch channel key; fails without random bytes.
  static Result<ShellBuilder> with_defaults(std::vector<std::string> args);

  ShellBuilder& service(std::unique_ptr<Service> service);
  ShellBuilder& setup_hook(SetupHook hook);
  ShellBuilder& window_event_hook(WindowListener hook);
  ShellBuilder& command_handler(channel::CommandHandler handler);
  // How the shell backs off reloading pages that keep crashing the web process.
  ShellBuilder& crash_back_off(CrashBackOff::Settings settings);
  // Starts the program again when the web engine ends it over a web process lost at
  // its start (shell/restart/engine_end.hpp); without one that end stands.
  ShellBuilder& restarter(std::unique_ptr<ProgramRestarter> restarter);

  // Implemented by the window-system backend.
  Result<std::unique_ptr<Application>> build(AppContext context) &&;

  const std::string& launch_key() const { return key_; }

 private:
  ShellBuilder(std::string key, std::vector<std::string> args) : key_(std::move(key)), args_(std::move(args)) {}

  std::string key_;
  std::vector<std::string> args_;
  std::vector<std::unique_ptr<Service>> services_;
  SetupHook setup_hook_;
  std::vector<WindowListener> window_hooks_;
  channel::CommandHandler command_handler_;
  CrashBackOff::Settings crash_back_off_;
  std::unique_ptr<ProgramRestarter> restarter_;
};

}  // namespace korvane::shell
