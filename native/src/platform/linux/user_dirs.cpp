/*
 * Resolves the per-user XDG config and data folders through GLib and places autostart entries
 * under the config folder.
 */
#include "platform/linux/user_dirs.hpp"

#include <glib.h>

namespace korvane::platform::linux_desktop {

std::filesystem::path config_root() {
  return g_get_user_config_dir();
}

std::filesystem::path data_root() {
  return g_get_user_data_dir();
}

// Example: identifier "app" gives <config>/autostart/app.desktop.
std::filesystem::path autostart_file(const std::string& identifier) {
  return config_root() / "autostart" / (identifier + ".desktop");
}

}  // namespace korvane::platform::linux_desktop
