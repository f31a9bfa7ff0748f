#pragma once
// Per-user folders of the XDG base-directory layout.
#include <filesystem>
#include <string>

namespace korvane::platform::linux_desktop {

std::filesystem::path config_root();  // $XDG_CONFIG_HOME, else ~/.config
std::filesystem::path data_root();    // $XDG_DATA_HOME, else ~/.local/share
std::filesystem::path autostart_file(const std::string& identifier);

}  // namespace korvane::platform::linux_desktop
