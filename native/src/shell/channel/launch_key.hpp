#pragma once
// The per-launch key that authenticates every page call (the pages receive it from
// the start-up script, `shell/channel/start_up_script.hpp`).
#include <string>
#include <string_view>

#include "shell/core/result.hpp"

namespace korvane::shell::channel {

// 32 random bytes from the operating system, as 64 hex digits.
Result<std::string> generate_launch_key();

// Compares in time independent of where the texts differ.
bool keys_equal(std::string_view expected, std::string_view given);

}  // namespace korvane::shell::channel
