/*
 * Turns window-system geometry into the JSON objects the pages receive. `monitor_json` nests
 * `position_json` and `size_json` both for the monitor and for its work area.
 */
#include "shell/services/window/window_json.hpp"

namespace korvane::shell::services {

Json position_json(PhysicalPosition position) {
  return Json{{"x", position.x}, {"y", position.y}};
}

Json size_json(PhysicalSize size) {
  return Json{{"width", size.width}, {"height", size.height}};
}

Json monitor_json(const Monitor& monitor) {
  // A monitor without a name gives a null name instead of omitting the key.
  return Json{{"name", monitor.name ? Json(*monitor.name) : Json(nullptr)},
              {"position", position_json(monitor.position)},
              {"size", size_json(monitor.size)},
              {"work_area",
               {{"position", position_json(monitor.work_area_position)}, {"size", size_json(monitor.work_area_size)}}},
              {"scale_factor", monitor.scale_factor}};
}

Json monitor_json(const std::optional<Monitor>& monitor) {
  // No monitor gives null instead of an object.
  return monitor ? monitor_json(*monitor) : Json(nullptr);
}

}  // namespace korvane::shell::services
