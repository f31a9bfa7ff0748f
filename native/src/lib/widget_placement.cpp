#include "lib/widget_placement.hpp"

#include <cmath>
#include <string_view>

#include "shell/services/window_state/new_window_place.hpp"

namespace korvane {
namespace {

using shell::services::ScreenRect;

constexpr std::string_view kMainLabel = "main";
constexpr std::string_view kWidgetPrefix = "widget";
// Logical pixels from the screen's edges and between widgets.
constexpr double kGap = 16;

bool is_widget(const shell::Window& window) {
  return window.label().starts_with(kWidgetPrefix);
}

ScreenRect work_area(const Monitor& monitor) {
  bool known = monitor.work_area_size.width > 0 && monitor.work_area_size.height > 0;
  auto at = known ? monitor.work_area_position : monitor.position;
  auto size = known ? monitor.work_area_size : monitor.size;
  return {at.x, at.y, size.width, size.height};
}

std::optional<ScreenRect> outer_rect(shell::Window& window, std::optional<PhysicalPosition> at = std::nullopt) {
  auto size = window.outer_size();
  if (!size) return std::nullopt;
  if (!at) {
    auto position = window.outer_position();
    if (!position) return std::nullopt;
    at = *position;
  }
  return ScreenRect{at->x, at->y, size->width, size->height};
}

// The main window where it is, or where it will come up: at its saved position, else
// centred on the work area (where the window system centres it).
std::optional<ScreenRect> main_rect(shell::App& app, const shell::services::SavedPosition& saved,
                                    const std::optional<Monitor>& primary) {
  shell::Window* main = app.find_window_by_label(kMainLabel);
  if (main == nullptr) return std::nullopt;
  if (main->is_visible()) return outer_rect(*main);
  if (auto at = saved(kMainLabel)) return outer_rect(*main, *at);
  auto size = main->outer_size();
  if (!size || !primary) return std::nullopt;
  auto area = work_area(*primary);
  return ScreenRect{area.x + (area.width - static_cast<int64_t>(size->width)) / 2,
                    area.y + (area.height - static_cast<int64_t>(size->height)) / 2, size->width, size->height};
}

}  // namespace

std::optional<PhysicalPosition> place_widget(shell::App& app, shell::Window& window,
                                             const shell::services::SavedPosition& saved) {
  if (!is_widget(window)) return std::nullopt;
  auto size = window.outer_size();
  if (!size) return std::nullopt;
  auto primary_answer = window.primary_monitor();
  std::optional<Monitor> primary = primary_answer ? *primary_answer : std::nullopt;
  auto main = main_rect(app, saved, primary);

  std::optional<Monitor> monitor;
  if (main) {
    if (auto found = app.monitor_at_point(main->x + main->width / 2.0, main->y + main->height / 2.0); found) {
      monitor = *found;
    }
  }
  if (!monitor) monitor = primary;
  if (!monitor) return std::nullopt;

  shell::services::NewWindowPlace request;
  request.area = work_area(*monitor);
  request.size = *size;
  request.right_to_left = window.right_to_left();
  request.keep_off = main;
  request.gap = std::lround(kGap * monitor->scale_factor);
  for (shell::Window* other : app.windows()) {
    if (other == &window || !is_widget(*other) || !other->is_visible()) continue;
    if (auto rect = outer_rect(*other)) request.taken.push_back(*rect);
  }
  return shell::services::place_new_window(request);
}

}  // namespace korvane
