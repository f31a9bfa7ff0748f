#pragma once
// A saved position may come from another screen arrangement: a restored window
// is fitted onto the work area of a monitor the user can see.
#include <optional>

#include "shell/core/geometry.hpp"

namespace korvane::shell::services {

// The position that keeps a window of `size` inside the monitor's work area (its
// whole rectangle when the work area is unknown), as near to `position` as it can.
// A window larger than the area goes to the area's top-left corner.
PhysicalPosition fit_on_monitor(PhysicalPosition position, PhysicalSize size, const Monitor& monitor);

}  // namespace korvane::shell::services
