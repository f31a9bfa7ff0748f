#pragma once
// Monitor and pointer queries of the GDK display, in physical pixels.
#include <gtk/gtk.h>

#include <optional>

#include "shell/core/geometry.hpp"
#include "shell/core/result.hpp"

namespace korvane::shell::gtk {

Monitor describe_monitor(GdkMonitor* monitor);
Result<CursorPosition> cursor_position(GdkDisplay* display);
// The monitor whose rectangle contains the point, if any.
std::optional<Monitor> monitor_containing(GdkDisplay* display, double x, double y);
std::optional<Monitor> display_primary_monitor(GdkDisplay* display);
// The widest and the tallest monitor's size, in logical pixels: no window needs more.
GdkRectangle largest_screen(GdkDisplay* display);

}  // namespace korvane::shell::gtk
