#pragma once
// Builds the application context on a short-lived thread with an 8 MiB stack.
#include <functional>

#include "shell/context.hpp"

namespace korvane {

inline constexpr std::size_t kContextThreadStack = 8 * 1024 * 1024;

// Waits for the thread and returns the context; on failure writes the reason to
// standard error and ends the process with status 101.
shell::AppContext build_context_on_thread(const std::function<shell::AppContext()>& build);

}  // namespace korvane
