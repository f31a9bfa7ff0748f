/*
 * Parses the launch flags and implements the builder's chained setters, which collect services,
 * hooks, the command handler and restart settings for the backend's build step.
 */
#include "shell/builder.hpp"

#include "shell/channel/launch_key.hpp"

namespace korvane::shell {

LaunchOptions parse_launch_options(const std::vector<std::string>& args, const char* inspector_server) {
  LaunchOptions options;
  // An empty inspector address counts as unset.
  bool by_driver = inspector_server != nullptr && *inspector_server != '\0';
  // Index 0 is the program name and is skipped.
  for (std::size_t i = 1; i < args.size(); ++i) {
    // Without a driver, --automation is read but leaves automation false.
    if (args[i] == "--automation") options.automation = by_driver;
  }
  return options;
}

Result<ShellBuilder> ShellBuilder::with_defaults(std::vector<std::string> args) {
  // A fresh key for each launch; if it cannot be made, no builder is returned.
  auto key = channel::generate_launch_key();
  if (!key) return key.error();
  return ShellBuilder(std::move(*key), std::move(args));
}

ShellBuilder& ShellBuilder::service(std::unique_ptr<Service> service) {
  services_.push_back(std::move(service));
  return *this;
}

ShellBuilder& ShellBuilder::setup_hook(SetupHook hook) {
  // Only one set-up hook is kept and a later call replaces it, unlike window_event_hook, which
  // appends.
  setup_hook_ = std::move(hook);
  return *this;
}

ShellBuilder& ShellBuilder::window_event_hook(WindowListener hook) {
  window_hooks_.push_back(std::move(hook));
  return *this;
}

ShellBuilder& ShellBuilder::command_handler(channel::CommandHandler handler) {
  command_handler_ = std::move(handler);
  return *this;
}

ShellBuilder& ShellBuilder::crash_back_off(CrashBackOff::Settings settings) {
  crash_back_off_ = settings;
  return *this;
}

ShellBuilder& ShellBuilder::restarter(std::unique_ptr<ProgramRestarter> restarter) {
  restarter_ = std::move(restarter);
  return *this;
}

}  // namespace korvane::shell
