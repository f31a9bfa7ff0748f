#pragma once
// Where a window goes that has no saved position: inside a monitor's work area,
// along its edge on the end side of the reading direction (right for left-to-right
// text, left for right-to-left), below or beside the windows already there, never
// over them, and off one window to keep clear (the main window) when there is room.
#include <cstdint>
#include <optional>
#include <vector>

#include "shell/core/geometry.hpp"

namespace korvane::shell::services {

struct ScreenRect {
  int64_t x = 0;
  int64_t y = 0;
  int64_t width = 0;
  int64_t height = 0;
  bool operator==(const ScreenRect&) const = default;
};

struct NewWindowPlace {
  ScreenRect area;  // the monitor's work area
  PhysicalSize size;
  bool right_to_left = false;
  std::vector<ScreenRect> taken;       // never overlapped while a free place exists
  std::optional<ScreenRect> keep_off;  // not overlapped either, when there is room elsewhere
  int64_t gap = 0;                     // from the area's edges and between windows
};

// The nearest free place to the end edge, top first; the edge's top corner when the
// area has no free place at all.
PhysicalPosition place_new_window(const NewWindowPlace& request);

// Windows of these sizes placed one after the other, each as a new window beside `taken`
// and the ones placed before it: the stack a fresh start would make of them.
struct WindowStack {
  ScreenRect area;
  std::vector<PhysicalSize> sizes;  // in the order they are placed
  bool right_to_left = false;
  std::vector<ScreenRect> taken;
  std::optional<ScreenRect> keep_off;
  int64_t gap = 0;
};

std::vector<PhysicalPosition> stack_windows(const WindowStack& stack);

// Where a window that the window system centres on `area` comes up, its frame included:
// its content (`inner`) centred, never before the area's start, the frame's corner put
// where the content's would go; `outer` is its size with the frame.
ScreenRect centred_frame(const ScreenRect& area, PhysicalSize inner, PhysicalSize outer);

}  // namespace korvane::shell::services
