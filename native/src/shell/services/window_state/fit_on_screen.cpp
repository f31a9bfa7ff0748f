/*
 * Clamps a position on each axis so a window of the given size lies within a monitor's work area,
 * or within the whole monitor when the work area has a zero dimension.
 */
#include "shell/services/window_state/fit_on_screen.hpp"

#include <algorithm>
#include <cstdint>

namespace korvane::shell::services {
namespace {

// For example, at 1800 with length 400 in area 0..1920 gives min(1800, 1520) = 1520, and length
// 2000 gives max(0, -80) = 0.
int64_t fit_axis(int64_t at, int64_t length, int64_t area_start, int64_t area_length) {
  return std::max(area_start, std::min(at, area_start + area_length - length));
}

}  // namespace

PhysicalPosition fit_on_monitor(PhysicalPosition position, PhysicalSize size, const Monitor& monitor) {
  bool has_work_area = monitor.work_area_size.width > 0 && monitor.work_area_size.height > 0;
  PhysicalPosition area_at = has_work_area ? monitor.work_area_position : monitor.position;
  PhysicalSize area = has_work_area ? monitor.work_area_size : monitor.size;
  return {static_cast<int32_t>(fit_axis(position.x, size.width, area_at.x, area.width)),
          static_cast<int32_t>(fit_axis(position.y, size.height, area_at.y, area.height))};
}

}  // namespace korvane::shell::services
