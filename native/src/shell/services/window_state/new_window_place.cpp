/*
 * Finds a free spot from a grid of candidates. The x candidates are the end edge and just beside
 * each obstacle; the y candidates are the top and just below each obstacle. Candidates are tried
 * nearest the end edge first, then from the top down. The first pass avoids both the taken windows
 * and keep_off; the second avoids only the taken windows. stack_windows feeds each placed window
 * back as taken, so the next one goes around it.
 */
#include "shell/services/window_state/new_window_place.hpp"

#include <algorithm>

namespace korvane::shell::services {
namespace {

// Half-open: rectangles that only touch edges do not overlap, so with a gap of 0 windows may sit
// flush against each other.
bool overlap(const ScreenRect& a, const ScreenRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool inside(const ScreenRect& r, const ScreenRect& area) {
  return r.x >= area.x && r.y >= area.y && r.x + r.width <= area.x + area.width &&
         r.y + r.height <= area.y + area.height;
}

}  // namespace

PhysicalPosition place_new_window(const NewWindowPlace& request) {
  const auto& area = request.area;
  const int64_t width = request.size.width;
  const int64_t height = request.size.height;
  const int64_t gap = request.gap;
  // For example, area x 0 and width 1920 with gap 10 and width 400 gives 1510 left to right, or 10
  // right to left.
  const int64_t edge_x = request.right_to_left ? area.x + gap : area.x + area.width - gap - width;

  // Columns from the end edge inwards (beside each window in the way), rows from the
  // top down (below each window in the way).
  std::vector<ScreenRect> obstacles = request.taken;
  if (request.keep_off) obstacles.push_back(*request.keep_off);
  std::vector<int64_t> xs{edge_x};
  std::vector<int64_t> ys{area.y + gap};
  for (const auto& o : obstacles) {
    xs.push_back(request.right_to_left ? o.x + o.width + gap : o.x - gap - width);
    ys.push_back(o.y + o.height + gap);
  }
  // Descending for left to right and ascending for right to left, so the columns nearest the end
  // edge come first.
  std::sort(xs.begin(), xs.end(), [&](int64_t a, int64_t b) { return request.right_to_left ? a < b : a > b; });
  std::sort(ys.begin(), ys.end());

  auto free_place = [&](bool keep_off) -> std::optional<PhysicalPosition> {
    for (int64_t x : xs) {
      for (int64_t y : ys) {
        ScreenRect r{x, y, width, height};
        if (!inside(r, area)) continue;
        if (std::any_of(request.taken.begin(), request.taken.end(), [&](const auto& t) { return overlap(r, t); }))
          continue;
        if (keep_off && request.keep_off && overlap(r, *request.keep_off)) continue;
        return PhysicalPosition{static_cast<int32_t>(x), static_cast<int32_t>(y)};
      }
    }
    return std::nullopt;
  };
  if (auto place = free_place(true)) return *place;
  if (auto place = free_place(false)) return *place;
  // The max keeps a window wider than the area from starting left of it in left-to-right layout,
  // where edge_x would fall below area.x.
  return {static_cast<int32_t>(std::max(area.x, edge_x)), static_cast<int32_t>(area.y + gap)};
}

std::vector<PhysicalPosition> stack_windows(const WindowStack& stack) {
  NewWindowPlace request{stack.area, {}, stack.right_to_left, stack.taken, stack.keep_off, stack.gap};
  std::vector<PhysicalPosition> placed;
  for (const auto& size : stack.sizes) {
    request.size = size;
    auto at = place_new_window(request);
    placed.push_back(at);
    request.taken.push_back({at.x, at.y, size.width, size.height});
  }
  return placed;
}

ScreenRect centred_frame(const ScreenRect& area, PhysicalSize inner, PhysicalSize outer) {
  // Integer halving of a negative difference (content larger than the area) would start before the
  // area; max clamps it to the area's start.
  return {std::max(area.x, area.x + (area.width - static_cast<int64_t>(inner.width)) / 2),
          std::max(area.y, area.y + (area.height - static_cast<int64_t>(inner.height)) / 2), outer.width, outer.height};
}

}  // namespace korvane::shell::services
