/*
 * Finds the running program's executable through /proc/self/exe and builds paths to the
 * executables in its folder.
 */
#include "handover/executables.hpp"

#include <unistd.h>

namespace korvane::platform::linux_desktop {

std::filesystem::path executable_path() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  // On failure the path is empty, so beside() then gives a bare relative name such as
  // "korvane-shell".
  return error ? std::filesystem::path() : path;
}

std::filesystem::path beside(const std::filesystem::path& executable, std::string_view name) {
  return executable.parent_path() / name;
}

std::filesystem::path user_command(const std::filesystem::path& executable) {
  auto launcher = beside(executable, kLauncherName);
  // The launcher is used only when the file exists and is executable by this process.
  return access(launcher.c_str(), X_OK) == 0 ? launcher : executable;
}

}  // namespace korvane::platform::linux_desktop
