#pragma once
// A top-level window of the shell holding one web view. The GTK backend implements
// it; the program's own logic and the services see only this interface.
#include <functional>
#include <string>

#include "shell/core/geometry.hpp"
#include "shell/core/result.hpp"

namespace korvane::shell {

class Window {
 public:
  virtual ~Window() = default;

  virtual const std::string& label() const = 0;
  virtual bool is_visible() const = 0;
  // The reading direction its page was created with.
  virtual bool right_to_left() const = 0;

  virtual Result<std::optional<Monitor>> current_monitor() = 0;
  virtual Result<std::optional<Monitor>> primary_monitor() = 0;
  // The frame included (the window manager's title bar and borders): before the window is
  // first shown, the frame the window manager said it will get.
  virtual Result<PhysicalSize> outer_size() = 0;
  // The window's content alone.
  virtual Result<PhysicalSize> inner_size() = 0;
  virtual Result<PhysicalPosition> outer_position() = 0;

  virtual Result<void> set_position(PhysicalPosition position) = 0;
  virtual Result<void> show() = 0;
  virtual Result<void> hide() = 0;
  virtual Result<void> unminimize() = 0;
  virtual Result<void> set_focus() = 0;

  // Device pixels per logical pixel.
  virtual double scale_factor() const = 0;
  // Logical pixels. `done` runs once the window has the size (or the window system
  // had its chance to apply it), so an outer_size() from then on sees it.
  virtual void set_size(double width, double height, std::function<void(Result<void>)> done) = 0;
  virtual Result<void> set_always_on_top(bool on) = 0;
  virtual Result<void> set_always_on_bottom(bool on) = 0;
  // How much of the window shows, 0 to 1, where a compositing manager can blend it with
  // what lies beneath (a see-through window shows nothing before its page sets it).
  virtual Result<void> set_opacity(double opacity) = 0;
  // With `ignore`, pointer input passes through the window to what lies beneath.
  virtual Result<void> set_ignore_cursor_events(bool ignore) = 0;
  // Lets the window manager move the window with the pointer while a button is down.
  virtual Result<void> start_dragging() = 0;
  // Destroyed, not hidden: the label is free once this returns.
  virtual Result<void> destroy() = 0;
};

// What happened to a window. A close request can be cancelled by any listener.
class WindowEvent {
 public:
  enum class Kind { Created, CloseRequested, Moved, Destroyed };

  explicit WindowEvent(Kind kind, PhysicalPosition position = {}, bool with_new_size = false)
      : kind_(kind), position_(position), with_new_size_(with_new_size) {}

  Kind kind() const { return kind_; }
  // The window's new outer position, for Moved.
  PhysicalPosition position() const { return position_; }
  // For Moved: the move came with a size the shell asked for (the window system keeping
  // the grown window on screen), not from someone moving the window.
  bool with_new_size() const { return with_new_size_; }

  void prevent_close() { close_prevented_ = true; }
  bool close_prevented() const { return close_prevented_; }

 private:
  Kind kind_;
  PhysicalPosition position_;
  bool with_new_size_ = false;
  bool close_prevented_ = false;
};

}  // namespace korvane::shell
