#pragma once
// The frame a window manager puts around a top-level window: its title bar and borders,
// which the window's outer size and place include.
#include <gtk/gtk.h>

#include <optional>

namespace korvane::shell::gtk {

// Device pixels on each side of the window's content.
struct FrameExtents {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  bool operator==(const FrameExtents&) const = default;
};

// What the window manager says the window's frame is (on screen, or the one it will get
// once shown when asked before); nothing when it has not said, or where none is told.
std::optional<FrameExtents> told_frame_extents(GdkWindow* window);

// Asks the window manager to tell the frame a window not shown yet will get; the answer
// comes later, for told_frame_extents.
void ask_frame_extents(GdkWindow* window);

}  // namespace korvane::shell::gtk
