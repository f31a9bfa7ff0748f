#pragma once
// Where a widget window goes the first time it appears (no saved position): inside
// the work area of the monitor that holds the main window, along the screen edge at
// the end side of its page's reading direction, below or beside the widgets already
// there, and off the main window when there is room elsewhere.
#include <optional>

#include "shell/app.hpp"
#include "shell/services/window_state/window_state_service.hpp"

namespace korvane {

std::optional<PhysicalPosition> place_widget(shell::App& app, shell::Window& window,
                                             const shell::services::SavedPosition& saved);

}  // namespace korvane
