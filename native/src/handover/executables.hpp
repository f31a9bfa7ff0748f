#pragma once
// The program is two executables side by side: `korvane`, the small launcher that
// users, scripts and the autostart entry start, and `korvane-shell`, the full
// program, which the launcher runs in its own process when it cannot hand over.
#include <filesystem>
#include <string_view>

namespace korvane::platform::linux_desktop {

inline constexpr std::string_view kLauncherName = "korvane";
inline constexpr std::string_view kShellName = "korvane-shell";

// The running program's own executable (empty when /proc cannot tell).
std::filesystem::path executable_path();

// The executable called `name` in the folder of `executable`.
std::filesystem::path beside(const std::filesystem::path& executable, std::string_view name);

// What starts the program for the user: the launcher beside `executable` when there
// is one, else `executable` itself.
std::filesystem::path user_command(const std::filesystem::path& executable);

}  // namespace korvane::platform::linux_desktop
