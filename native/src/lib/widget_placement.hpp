#pragma once
// Where the shell puts widget windows itself: inside the work area of the monitor that
// holds the main window, along the screen edge at the end side of the reading
// direction, below or beside the other widgets, and off the main window (its frame
// included) when there is room elsewhere. A widget goes there the first time it appears
// (no saved position), and the ones still where the shell put them are stacked there
// again when sizes or the language changed; a widget someone moved stays where it was put.
#include <optional>
#include <vector>

#include "shell/app.hpp"
#include "shell/services/window_state/window_state_service.hpp"

namespace korvane {

std::optional<PhysicalPosition> place_widget(shell::App& app, shell::Window& window,
                                             const shell::services::SavedPosition& saved);

// The new places of `placed` (windows the shell placed itself), in their order, along the
// end edge of `right_to_left`; nothing for a window that is no widget, or when no
// monitor is known.
std::vector<std::optional<PhysicalPosition>> arrange_widgets(shell::App& app, const std::vector<shell::Window*>& placed,
                                                             bool right_to_left,
                                                             const shell::services::SavedPosition& saved);

}  // namespace korvane
