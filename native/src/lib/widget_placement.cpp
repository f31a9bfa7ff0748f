#include "lib/widget_placement.hpp"

#include <algorithm>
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

// The main window where it is, or where it will come up, its frame included: at its saved
// position, else where the window system centres it on the work area (its content centred,
// the frame's corner put there).
std::optional<ScreenRect> main_rect(shell::App& app, const shell::services::SavedPosition& saved,
                                    const std::optional<Monitor>& primary) {
  shell::Window* main = app.find_window_by_label(kMainLabel);
  if (main == nullptr) return std::nullopt;
  if (main->is_visible()) return outer_rect(*main);
  if (auto at = saved(kMainLabel)) return outer_rect(*main, *at);
  auto outer = main->outer_size();
  auto inner = main->inner_size();
  if (!outer || !inner || !primary) return std::nullopt;
  return shell::services::centred_frame(work_area(*primary), *inner, *outer);
}

// What widgets are placed in: the work area of the main window's monitor (else the
// primary one), the gap in its pixels, and the main window to keep clear.
struct Surroundings {
  ScreenRect area;
  int64_t gap = 0;
  std::optional<ScreenRect> main;
};

std::optional<Surroundings> surroundings(shell::App& app, shell::Window& any,
                                         const shell::services::SavedPosition& saved) {
  auto primary_answer = any.primary_monitor();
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
  return Surroundings{work_area(*monitor), std::lround(kGap * monitor->scale_factor), main};
}

// The shown widgets other than `except`, where they are.
std::vector<ScreenRect> other_widgets(shell::App& app, const std::vector<shell::Window*>& except) {
  std::vector<ScreenRect> taken;
  for (shell::Window* other : app.windows()) {
    if (!is_widget(*other) || !other->is_visible()) continue;
    if (std::find(except.begin(), except.end(), other) != except.end()) continue;
    if (auto rect = outer_rect(*other)) taken.push_back(*rect);
  }
  return taken;
}

}  // namespace

std::optional<PhysicalPosition> place_widget(shell::App& app, shell::Window& window,
                                             const shell::services::SavedPosition& saved) {
  if (!is_widget(window)) return std::nullopt;
  auto size = window.outer_size();
  if (!size) return std::nullopt;
  auto around = surroundings(app, window, saved);
  if (!around) return std::nullopt;
  shell::services::NewWindowPlace request;
  request.area = around->area;
  request.size = *size;
  request.right_to_left = window.right_to_left();
  request.keep_off = around->main;
  request.gap = around->gap;
  request.taken = other_widgets(app, {&window});
  return shell::services::place_new_window(request);
}

std::vector<std::optional<PhysicalPosition>> arrange_widgets(shell::App& app, const std::vector<shell::Window*>& placed,
                                                             bool right_to_left,
                                                             const shell::services::SavedPosition& saved) {
  std::vector<std::optional<PhysicalPosition>> places(placed.size());
  // The widgets among them whose size is known, in their order.
  std::vector<std::size_t> stacked;
  shell::services::WindowStack stack;
  for (std::size_t i = 0; i < placed.size(); ++i) {
    if (!is_widget(*placed[i])) continue;
    auto size = placed[i]->outer_size();
    if (!size) continue;
    stacked.push_back(i);
    stack.sizes.push_back(*size);
  }
  if (stacked.empty()) return places;
  auto around = surroundings(app, *placed[stacked.front()], saved);
  if (!around) return places;
  stack.area = around->area;
  stack.right_to_left = right_to_left;
  stack.keep_off = around->main;
  stack.gap = around->gap;
  stack.taken = other_widgets(app, placed);
  auto at = shell::services::stack_windows(stack);
  for (std::size_t k = 0; k < stacked.size(); ++k) places[stacked[k]] = at[k];
  return places;
}

}  // namespace korvane
