/*
 * Builds the launcher's Settings from this process and chooses between handing over and starting
 * the full program. handed_over tries the socket only when a runtime root exists and the instance
 * folder is owned by the user with mode exactly 0700. launch returns 0 after an acknowledged
 * hand-over; otherwise exec replaces the process and returns only on failure.
 */
#include "launcher/launcher.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "handover/executables.hpp"
#include "handover/instance_socket.hpp"
#include "handover/system_error.hpp"

#ifndef KORVANE_APP_IDENTIFIER
#error "KORVANE_APP_IDENTIFIER is the application identifier of app.config.json"
#endif

namespace korvane::launcher {

namespace linux_desktop = platform::linux_desktop;

std::string_view app_identifier() {
  return KORVANE_APP_IDENTIFIER;
}

Settings Settings::of_this_process() {
  Settings settings;
  settings.runtime_root = linux_desktop::runtime_root();
  settings.identifier = std::string(app_identifier());
  settings.user = getuid();
  settings.cwd = linux_desktop::current_directory();
  // With an unreadable executable path this is the bare name, which execv resolves against the
  // working directory.
  settings.shell = linux_desktop::beside(linux_desktop::executable_path(), linux_desktop::kShellName);
  return settings;
}

bool handed_over(const Settings& settings, int argc, char** argv) {
  if (!settings.runtime_root) return false;
  auto folder = linux_desktop::instance_folder(*settings.runtime_root, settings.identifier);
  // The same folder the full program accepts, and none it would first have to repair.
  auto mode = linux_desktop::owned_folder_mode(folder, settings.user);
  if (!mode || *mode != 0700) return false;
  // argv is copied whole, argv[0] included.
  shell::services::Handover ours{std::vector<std::string>(argv, argv + argc), settings.cwd};
  auto outcome = linux_desktop::hand_over(linux_desktop::instance_socket(folder), ours, settings.user);
  // Unacknowledged, NobodyListening and errors all return false, so the program starts itself.
  return outcome && *outcome == linux_desktop::HandOverOutcome::Acknowledged;
}

void exec_program(const std::filesystem::path& program, char** argv) {
  execv(program.c_str(), argv);
}

int launch(const Settings& settings, int argc, char** argv, const Exec& exec) {
  if (handed_over(settings, argc, argv)) return 0;
  exec(settings.shell, argv);
  // errno is saved at once, because the calls below may change it.
  int error = errno;
  std::fprintf(stderr, "cannot start %s: %s\n", settings.shell.c_str(), platform::system_error_text(error).c_str());
  return 101;
}

}  // namespace korvane::launcher
