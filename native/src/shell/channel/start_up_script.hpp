#pragma once
// The start-up script that the web view injects at document start into the
// application's own pages: it hands the page its window's label and the launch key,
// and gives the shell a way to deliver messages to it.
#include <string>
#include <string_view>

namespace korvane::shell::channel {

// Defines the frozen `window.__KORVANE__` with `label`, `key` and `deliver`.
std::string start_up_script(std::string_view label, std::string_view key);

}  // namespace korvane::shell::channel
