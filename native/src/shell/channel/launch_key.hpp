#pragma once
// The per-launch key that authenticates every page call, and the start-up script
// that hands it (and the window's label) to the application's pages.
#include <string>
#include <string_view>

#include "shell/core/result.hpp"

namespace korvane::shell::channel {

// 32 random bytes from the operating system, as 64 hex digits.
Result<std::string> generate_launch_key();

// Compares in time independent of where the texts differ.
bool keys_equal(std::string_view expected, std::string_view given);

// The script injected at document start into the application's pages: it defines
// the frozen `window.__KORVANE__` with `label`, `key` and `deliver`.
std::string bootstrap_script(std::string_view label, std::string_view key);

}  // namespace korvane::shell::channel
