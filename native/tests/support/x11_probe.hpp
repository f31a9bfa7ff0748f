#pragma once
// Looks at Korvane's windows the way the window system sees them.
#include <X11/Xlib.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace korvane::testing {

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

class X11Probe {
 public:
  X11Probe();
  ~X11Probe();
  X11Probe(const X11Probe&) = delete;
  X11Probe& operator=(const X11Probe&) = delete;

  // The client window of `pid` whose WM_WINDOW_ROLE is `label` (the shell sets it).
  std::optional<::Window> window(pid_t pid, const std::string& label);
  std::vector<::Window> windows_of(pid_t pid);
  bool viewable(::Window window);
  // The client area in root coordinates.
  Rect geometry(::Window window);
  // The outer rectangle, window-manager frame included.
  Rect frame(::Window window);
  Rect screen();
  // The size limits the window gives the window manager (0 where none is set).
  struct SizeLimits {
    int min_width = 0, min_height = 0, max_width = 0, max_height = 0;
  };
  SizeLimits size_limits(::Window window);
  // What the window manager lets the user do with it (_NET_WM_ALLOWED_ACTIONS).
  std::vector<std::string> allowed_actions(::Window window);
  void request_close(::Window window);  // WM_DELETE_WINDOW, as a close button does
  void iconify(::Window window);
  // Asks the window manager to move the frame's top-left corner to (x, y).
  void move(::Window window, int x, int y);
  // Holds a key combination on the root window, as another program would.
  bool grab_capture_keys();

  Display* display() const { return display_; }

 private:
  std::optional<std::string> text_property(::Window window, const char* name);
  std::optional<long> cardinal_property(::Window window, const char* name);
  Display* display_;
};

}  // namespace korvane::testing
