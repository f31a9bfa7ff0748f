/*
 * Brings a window to the front by its label: show, unminimize, then focus, stopping at the first
 * step that fails. For the labels in centered_window_labels, the window is first moved to the
 * centre of a chosen monitor. Afterwards "window:opened" is emitted to that label. The monitor
 * comes from the pointer, then the window's own monitor, then the primary one.
 */
#include "lib/window_presentation.hpp"

#include "shell/events/event_bus.hpp"

namespace korvane {

bool is_centered_window_label(std::string_view label) {
  for (auto entry : centered_window_labels) {
    if (entry.size() == label.size() && entry == label) return true;
  }
  return false;
}

// Each source returns a Result holding an optional, so both an error and an empty answer fall
// through to the next source.
std::optional<Monitor> choose_monitor(shell::App& app, shell::Window& window) {
  if (auto cursor = app.cursor_position()) {
    if (auto monitor = app.monitor_at_point(cursor->x, cursor->y); monitor && monitor->has_value()) return **monitor;
  }
  if (auto monitor = window.current_monitor(); monitor && monitor->has_value()) return **monitor;
  if (auto monitor = window.primary_monitor(); monitor && monitor->has_value()) return **monitor;
  return std::nullopt;
}

// Example: monitor at x=1920 with width 1920 and a window 800 wide gives 1920 + 1120/2 = 2480. A
// window wider than the monitor gets negative free space, so its corner lands left of the
// monitor's origin.
PhysicalPosition centred_position(const Monitor& monitor, PhysicalSize window) {
  auto centre = [](int32_t origin, uint32_t outer, uint32_t inner) {
    int32_t free_space = static_cast<int32_t>(outer) - static_cast<int32_t>(inner);
    return static_cast<int32_t>(origin + free_space / 2);
  };
  return {centre(monitor.position.x, monitor.size.width, window.width),
          centre(monitor.position.y, monitor.size.height, window.height)};
}

Result<void> show_window(shell::App& app, std::string_view label) {
  shell::Window* window = app.find_window_by_label(label);
  if (window == nullptr) return success();
  bool centred = is_centered_window_label(label);
  // When no monitor is found at all, the window is shown wherever it already is, without an error.
  if (centred) {
    if (auto monitor = choose_monitor(app, *window)) {
      auto size = window->outer_size();
      if (!size) return size.error();
      if (auto moved = window->set_position(centred_position(*monitor, *size)); !moved) return moved;
    }
  }
  if (auto shown = window->show(); !shown) return shown;
  if (auto restored = window->unminimize(); !restored) return restored;
  if (auto focused = window->set_focus(); !focused) return focused;
  // Reached only after show, unminimize and focus have all succeeded, so a failed step sends no
  // event.
  if (centred) return emit_window_opened(app, label);
  return success();
}

Result<void> emit_window_opened(shell::App& app, std::string_view label) {
  constexpr std::string_view kEvent = "window:opened";
  if (!shell::events::validate_event_name(kEvent)) return shell::events::illegal_event_name_error(kEvent);
  return app.emit_filtered(kEvent, nullptr, std::string(label));
}

}  // namespace korvane
