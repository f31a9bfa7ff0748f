#pragma once
// A GTK top-level window holding one web view, configured from a WindowConfig.
#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "shell/context.hpp"
#include "shell/gtk/frame_extents.hpp"
#include "shell/gtk/web_view.hpp"
#include "shell/window.hpp"

namespace korvane::shell::gtk {

class GtkAppWindow;

// What a window reports to the application that owns it.
class WindowHost {
 public:
  virtual ~WindowHost() = default;
  virtual void on_window_event(GtkAppWindow& window, WindowEvent& event) = 0;
  virtual void on_window_destroyed(GtkAppWindow& window) = 0;
  // The window is about to be shown (by the user, through a launch or the shortcut, or by a page).
  virtual void on_window_shown(GtkAppWindow& window) = 0;
  // The Quit accelerator (Ctrl+Q), the application menu's Quit on this platform.
  virtual void on_quit_requested() = 0;
};

class GtkAppWindow final : public Window {
 public:
  GtkAppWindow(WindowHost& host, const WindowConfig& config, std::unique_ptr<AppWebView> view);
  ~GtkAppWindow() override;
  GtkAppWindow(const GtkAppWindow&) = delete;
  GtkAppWindow& operator=(const GtkAppWindow&) = delete;

  const std::string& label() const override { return label_; }
  bool is_visible() const override;
  bool right_to_left() const override { return config_.right_to_left; }

  Result<std::optional<Monitor>> current_monitor() override;
  Result<std::optional<Monitor>> primary_monitor() override;
  Result<PhysicalSize> outer_size() override;
  Result<PhysicalSize> inner_size() override;
  Result<PhysicalPosition> outer_position() override;

  Result<void> set_position(PhysicalPosition position) override;
  Result<void> show() override;
  Result<void> hide() override;
  Result<void> unminimize() override;
  Result<void> set_focus() override;

  double scale_factor() const override { return scale(); }
  void set_size(double width, double height, std::function<void(Result<void>)> done) override;
  Result<void> set_always_on_top(bool on) override;
  Result<void> set_always_on_bottom(bool on) override;
  Result<void> set_opacity(double opacity) override;
  Result<void> set_ignore_cursor_events(bool ignore) override;
  Result<void> start_dragging() override;
  // Destroys the window without asking its listeners (application exit, page request).
  Result<void> destroy() override;

  AppWebView& view() { return *view_; }
  GtkWindow* gtk_window() const { return window_; }

 private:
  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean on_configure(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean on_map(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean on_unmap(GtkWidget*, GdkEvent*, gpointer self);
  static void on_realize(GtkWidget*, gpointer self);
  static gboolean on_state_changed(GtkWidget*, GdkEventWindowState* event, gpointer self);
  static void on_destroy(GtkWidget*, gpointer self);
  static gboolean on_key_press(GtkWidget*, GdkEventKey* event, gpointer self);
  static gboolean on_draw(GtkWidget*, cairo_t* cr, gpointer self);
  static void on_composited_changed(GdkScreen*, gpointer self);

  int scale() const;
  // Shown by the window system: the window manager has framed and placed it.
  bool on_screen() const;
  // The frame the window manager said it gives the window (none said: no frame).
  FrameExtents frame();
  void remember_position();
  // Tells the moved listeners where the window is, when that changed.
  void report_position(bool resizing);
  void apply_input_shape();
  void apply_size_hints();
  // Answers the size requests that the window now fulfils (all of them with `flush`).
  void settle_sizes(bool flush);

  struct SizeRequest {
    int width;
    int height;
    std::function<void(Result<void>)> done;
  };

  WindowHost& host_;
  std::string label_;
  WindowConfig config_;
  std::unique_ptr<AppWebView> view_;
  GtkWindow* window_ = nullptr;
  bool destroyed_ = false;
  std::optional<PhysicalPosition> last_position_;
  std::optional<PhysicalPosition> reported_position_;  // the last one moved listeners heard
  bool on_screen_ = false;                             // mapped on the server, between its map and unmap
  FrameExtents frame_;                                 // the last frame the window manager told
  bool ignore_cursor_events_ = false;
  double opacity_ = 0;  // of a see-through window: nothing shows before its page sets it
  std::vector<SizeRequest> size_requests_;
  guint size_timer_ = 0;
};

}  // namespace korvane::shell::gtk
