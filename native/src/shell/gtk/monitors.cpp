/*
 * Turns GDK monitors into the shell's Monitor records in physical pixels, multiplying GDK's
 * logical geometry by each monitor's own scale factor. The pointer, point-lookup, primary-monitor
 * and largest-screen queries all build on that conversion, so their results share the same
 * physical coordinates.
 */
#include "shell/gtk/monitors.hpp"

#include <algorithm>
#include <cmath>

namespace korvane::shell::gtk {
namespace {

PhysicalPosition scaled(int x, int y, int scale) {
  return {x * scale, y * scale};
}
// Negative extents count as 0 before scaling, so the cast to unsigned cannot wrap: width -5 at
// scale 2 gives 0.
PhysicalSize scaled_size(int width, int height, int scale) {
  return {static_cast<uint32_t>(std::max(width, 0) * scale), static_cast<uint32_t>(std::max(height, 0) * scale)};
}

}  // namespace

Monitor describe_monitor(GdkMonitor* monitor) {
  int scale = gdk_monitor_get_scale_factor(monitor);
  GdkRectangle geometry{};
  GdkRectangle workarea{};
  gdk_monitor_get_geometry(monitor, &geometry);
  gdk_monitor_get_workarea(monitor, &workarea);
  Monitor out;
  // A monitor with no model string keeps the Monitor's default name.
  if (const char* model = gdk_monitor_get_model(monitor)) out.name = model;
  out.position = scaled(geometry.x, geometry.y, scale);
  out.size = scaled_size(geometry.width, geometry.height, scale);
  out.work_area_position = scaled(workarea.x, workarea.y, scale);
  out.work_area_size = scaled_size(workarea.width, workarea.height, scale);
  out.scale_factor = scale;
  return out;
}

Result<CursorPosition> cursor_position(GdkDisplay* display) {
  GdkSeat* seat = display != nullptr ? gdk_display_get_default_seat(display) : nullptr;
  GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
  if (pointer == nullptr) return Error{"no pointer device"};
  int x = 0;
  int y = 0;
  gdk_device_get_position(pointer, nullptr, &x, &y);
  GdkMonitor* monitor = gdk_display_get_monitor_at_point(display, x, y);
  // With no monitor under the pointer, the position stays in logical pixels (scale 1); at (100,
  // 50) on a scale-2 monitor it becomes (200, 100).
  int scale = monitor != nullptr ? gdk_monitor_get_scale_factor(monitor) : 1;
  return CursorPosition{static_cast<double>(x) * scale, static_cast<double>(y) * scale};
}

std::optional<Monitor> monitor_containing(GdkDisplay* display, double x, double y) {
  int count = gdk_display_get_n_monitors(display);
  for (int i = 0; i < count; ++i) {
    Monitor monitor = describe_monitor(gdk_display_get_monitor(display, i));
    double left = monitor.position.x;
    double top = monitor.position.y;
    // Edges are half-open: for a monitor at x 0 and 1920 wide, x 1920 falls outside it and into a
    // neighbour, if any.
    if (x >= left && y >= top && x < left + monitor.size.width && y < top + monitor.size.height) return monitor;
  }
  return std::nullopt;
}

std::optional<Monitor> display_primary_monitor(GdkDisplay* display) {
  GdkMonitor* primary = gdk_display_get_primary_monitor(display);
  if (primary == nullptr) return std::nullopt;
  return describe_monitor(primary);
}

GdkRectangle largest_screen(GdkDisplay* display) {
  GdkRectangle largest{0, 0, 0, 0};
  int count = display != nullptr ? gdk_display_get_n_monitors(display) : 0;
  for (int i = 0; i < count; ++i) {
    GdkRectangle geometry{};
    gdk_monitor_get_geometry(gdk_display_get_monitor(display, i), &geometry);
    largest.width = std::max(largest.width, geometry.width);
    // Width and height are maximised separately, so the pair may come from two different monitors.
    largest.height = std::max(largest.height, geometry.height);
  }
  // With no monitors, or only zero-sized ones, the full 16-bit range stands in, so callers
  // clamping to it limit nothing beyond that range.
  if (largest.width == 0 || largest.height == 0) largest = {0, 0, G_MAXSHORT, G_MAXSHORT};
  return largest;
}

}  // namespace korvane::shell::gtk
