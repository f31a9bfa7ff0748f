#include "shell/gtk/gtk_window.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "shell/gtk/accelerator.hpp"
#include "shell/gtk/frame_extents.hpp"
#include "shell/gtk/monitors.hpp"
#include "shell/gtk/see_through.hpp"

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace korvane::shell::gtk {
namespace {

// X11 coordinates and sizes are 16-bit.
int logical(double pixels) {
  return static_cast<int>(std::lround(std::clamp(pixels, double{G_MINSHORT}, double{G_MAXSHORT})));
}

// A size no larger than the largest screen: a page asking for more gets that.
std::pair<int, int> fitted_size(GtkWindow* window, double width, double height) {
  GdkRectangle screen = largest_screen(gtk_widget_get_display(GTK_WIDGET(window)));
  return {std::clamp(logical(width), 1, screen.width), std::clamp(logical(height), 1, screen.height)};
}

// How long a size request may wait for the window manager before it is answered anyway
// (a manager may refuse a size, or the window may already be at it).
constexpr guint kSizeWaitMs = 1000;

}  // namespace

GtkAppWindow::GtkAppWindow(WindowHost& host, const WindowConfig& config, std::unique_ptr<AppWebView> view)
    : host_(host), label_(config.label), config_(config), view_(std::move(view)) {
  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  g_object_ref_sink(window_);
  gtk_window_set_title(window_, config.title.c_str());
  gtk_window_set_role(window_, config.label.c_str());
  auto [width, height] = fitted_size(window_, config.width, config.height);
  config_.width = width;
  config_.height = height;
  gtk_window_set_default_size(window_, width, height);
  apply_size_hints();
  gtk_window_set_decorated(window_, config.decorations);
  gtk_window_set_keep_above(window_, config.always_on_top);
  gtk_window_set_keep_below(window_, config.always_on_bottom);
  gtk_window_set_skip_taskbar_hint(window_, config.skip_taskbar);
  gtk_window_set_skip_pager_hint(window_, config.skip_taskbar);
  gtk_window_set_focus_on_map(window_, config.focus);
  gtk_window_set_accept_focus(window_, config.focusable);
  gtk_window_set_deletable(window_, config.closable);
  if (config.visible_on_all_workspaces) gtk_window_stick(window_);
  if (config.maximized) gtk_window_maximize(window_);
  if (config.fullscreen) gtk_window_fullscreen(window_);
  // GTK centres on the monitor under the pointer, which it asks of the display's seat without
  // looking: a desktop with no input at all (a headless Wayland one) has none, and places
  // the window itself anyway.
  if (config.center && gdk_display_get_default_seat(gtk_widget_get_display(GTK_WIDGET(window_))) != nullptr) {
    gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
  }
  if (config.x && config.y) gtk_window_move(window_, logical(*config.x), logical(*config.y));
  if (config.transparent) {
    GdkScreen* screen = gtk_window_get_screen(window_);
    if (GdkVisual* rgba = gdk_screen_get_rgba_visual(screen)) gtk_widget_set_visual(GTK_WIDGET(window_), rgba);
    gtk_widget_set_app_paintable(GTK_WIDGET(window_), TRUE);
    g_signal_connect(window_, "draw", G_CALLBACK(on_draw), this);
    g_signal_connect(screen, "composited-changed", G_CALLBACK(on_composited_changed), this);
  }

  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_->widget()));
  gtk_widget_show(GTK_WIDGET(view_->widget()));

  g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);
  g_signal_connect(window_, "configure-event", G_CALLBACK(on_configure), this);
  g_signal_connect(window_, "map-event", G_CALLBACK(on_map), this);
  g_signal_connect(window_, "unmap-event", G_CALLBACK(on_unmap), this);
  g_signal_connect(window_, "realize", G_CALLBACK(on_realize), this);
  g_signal_connect(window_, "window-state-event", G_CALLBACK(on_state_changed), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);
  g_signal_connect(window_, "key-press-event", G_CALLBACK(on_key_press), this);
  // A framed window's outer size is known before it is first shown only when the window
  // manager is asked for its frame: the shell keeps other windows off it from the start.
  if (config.decorations) gtk_widget_realize(GTK_WIDGET(window_));
  view_->load_home();
}

GtkAppWindow::~GtkAppWindow() {
  if (size_timer_ != 0) g_source_remove(size_timer_);
  g_signal_handlers_disconnect_by_data(window_, this);
  g_signal_handlers_disconnect_by_data(gtk_window_get_screen(window_), this);
  if (!destroyed_) gtk_widget_destroy(GTK_WIDGET(window_));
  view_.reset();
  g_object_unref(window_);
}

Result<void> GtkAppWindow::destroy() {
  if (destroyed_) return success();
  gtk_widget_destroy(GTK_WIDGET(window_));
  return success();
}

void GtkAppWindow::apply_size_hints() {
  GdkGeometry hints{};
  int hint_mask = 0;
  if (!config_.resizable) {
    // A fixed size, held by the hints: GTK's own non-resizable windows follow their
    // content's natural size, and a page's content would then grow the window.
    hints.min_width = hints.max_width = logical(config_.width);
    hints.min_height = hints.max_height = logical(config_.height);
    hint_mask = GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE;
  } else {
    if (config_.min_width || config_.min_height) {
      hints.min_width = logical(config_.min_width.value_or(0));
      hints.min_height = logical(config_.min_height.value_or(0));
      hint_mask |= GDK_HINT_MIN_SIZE;
    }
    if (config_.max_width || config_.max_height) {
      hints.max_width = logical(config_.max_width.value_or(G_MAXSHORT));
      hints.max_height = logical(config_.max_height.value_or(G_MAXSHORT));
      hint_mask |= GDK_HINT_MAX_SIZE;
    }
  }
  if (hint_mask != 0) gtk_window_set_geometry_hints(window_, nullptr, &hints, static_cast<GdkWindowHints>(hint_mask));
}

int GtkAppWindow::scale() const {
  return gtk_widget_get_scale_factor(GTK_WIDGET(window_));
}

bool GtkAppWindow::is_visible() const {
  return !destroyed_ && gtk_widget_get_visible(GTK_WIDGET(window_));
}

Result<std::optional<Monitor>> GtkAppWindow::current_monitor() {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window_));
  if (gdk_window != nullptr && gtk_widget_get_mapped(GTK_WIDGET(window_))) {
    if (GdkMonitor* monitor = gdk_display_get_monitor_at_window(display, gdk_window)) {
      return std::optional<Monitor>(describe_monitor(monitor));
    }
    return std::optional<Monitor>();
  }
  auto position = outer_position();
  if (!position) return position.error();
  return monitor_containing(display, position->x, position->y);
}

Result<std::optional<Monitor>> GtkAppWindow::primary_monitor() {
  return display_primary_monitor(gtk_widget_get_display(GTK_WIDGET(window_)));
}

Result<PhysicalSize> GtkAppWindow::outer_size() {
  if (destroyed_) return Error{"the window " + label_ + " is gone"};
  int s = scale();
  if (on_screen()) {
    GdkRectangle outer{};
    gdk_window_get_frame_extents(gtk_widget_get_window(GTK_WIDGET(window_)), &outer);
    return PhysicalSize{static_cast<uint32_t>(outer.width * s), static_cast<uint32_t>(outer.height * s)};
  }
  // Not on screen yet: the size it will get, in the frame the window manager said it would get.
  auto inner = inner_size();
  if (!inner) return inner.error();
  FrameExtents around = frame();
  return PhysicalSize{inner->width + static_cast<uint32_t>(around.left + around.right),
                      inner->height + static_cast<uint32_t>(around.top + around.bottom)};
}

Result<PhysicalSize> GtkAppWindow::inner_size() {
  if (destroyed_) return Error{"the window " + label_ + " is gone"};
  int s = scale();
  int width = 0;
  int height = 0;
  gtk_window_get_size(window_, &width, &height);
  if (!config_.resizable && !on_screen()) {
    // Held at its size by the hints.
    width = logical(config_.width);
    height = logical(config_.height);
  }
  return PhysicalSize{static_cast<uint32_t>(width * s), static_cast<uint32_t>(height * s)};
}

Result<PhysicalPosition> GtkAppWindow::outer_position() {
  if (destroyed_) return Error{"the window " + label_ + " is gone"};
  // Not on screen (or not yet: a window the manager is still taking in sits in a new frame
  // at the screen's corner): where it was, or was asked to go.
  if (on_screen() || !last_position_) {
    int x = 0;
    int y = 0;
    gtk_window_get_position(window_, &x, &y);
    return PhysicalPosition{x * scale(), y * scale()};
  }
  return *last_position_;
}

Result<void> GtkAppWindow::set_position(PhysicalPosition position) {
  if (destroyed_) return Error{"the window " + label_ + " is gone"};
  int s = scale();
  // A placed window no longer centres itself when it is first shown.
  gtk_window_set_position(window_, GTK_WIN_POS_NONE);
  gtk_window_move(window_, position.x / s, position.y / s);
  last_position_ = position;
  return success();
}

Result<void> GtkAppWindow::show() {
  if (destroyed_) return Error{"the window " + label_ + " is gone"};
  host_.on_window_shown(*this);
  gtk_widget_show(GTK_WIDGET(window_));
  return success();
}

Result<void> GtkAppWindow::hide() {
  if (destroyed_) return Error{"the window " + label_ + " is gone"};
  remember_position();
  gtk_widget_hide(GTK_WIDGET(window_));
  // Shown again, it comes back where it was.
  if (last_position_) gtk_window_move(window_, last_position_->x / scale(), last_position_->y / scale());
  return success();
}

Result<void> GtkAppWindow::unminimize() {
  if (destroyed_) return Error{"the window " + label_ + " is gone"};
  gtk_window_deiconify(window_);
  return success();
}

Result<void> GtkAppWindow::set_focus() {
  if (destroyed_) return Error{"the window " + label_ + " is gone"};
  guint32 timestamp = GDK_CURRENT_TIME;
#ifdef GDK_WINDOWING_X11
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window_));
  // Window managers refuse focus requests without a real timestamp.
  if (gdk_window != nullptr && GDK_IS_X11_WINDOW(gdk_window)) timestamp = gdk_x11_get_server_time(gdk_window);
#endif
  gtk_window_present_with_time(window_, timestamp);
  return success();
}

void GtkAppWindow::set_size(double width, double height, std::function<void(Result<void>)> done) {
  if (destroyed_) return done(Error{"the window " + label_ + " is gone"});
  auto [w, h] = fitted_size(window_, width, height);
  config_.width = w;
  config_.height = h;
  if (!config_.resizable) apply_size_hints();
  gtk_window_resize(window_, w, h);
  // A window off screen takes the size when it is shown; its queries report it already.
  if (!gtk_widget_get_mapped(GTK_WIDGET(window_))) return done(success());
  // One that has the size already hears of no change: nothing to wait for.
  int now_width = 0;
  int now_height = 0;
  gtk_window_get_size(window_, &now_width, &now_height);
  if (size_requests_.empty() && now_width == w && now_height == h) return done(success());
  size_requests_.push_back(SizeRequest{w, h, std::move(done)});
  if (size_timer_ == 0) {
    size_timer_ = g_timeout_add(
        kSizeWaitMs,
        [](gpointer data) -> gboolean {
          auto* self = static_cast<GtkAppWindow*>(data);
          self->size_timer_ = 0;
          self->settle_sizes(true);
          return G_SOURCE_REMOVE;
        },
        this);
  }
}

void GtkAppWindow::settle_sizes(bool flush) {
  if (size_requests_.empty()) return;
  int width = 0;
  int height = 0;
  gtk_window_get_size(window_, &width, &height);
  // Answered in order: a later request is never answered before an earlier one.
  std::vector<std::function<void(Result<void>)>> answered;
  auto last_met = size_requests_.end();
  for (auto it = size_requests_.begin(); it != size_requests_.end(); ++it) {
    if (flush || destroyed_ || (it->width == width && it->height == height)) last_met = it;
  }
  if (last_met == size_requests_.end()) return;
  for (auto it = size_requests_.begin(); it != std::next(last_met); ++it) answered.push_back(std::move(it->done));
  size_requests_.erase(size_requests_.begin(), std::next(last_met));
  if (size_requests_.empty() && size_timer_ != 0) {
    g_source_remove(size_timer_);
    size_timer_ = 0;
  }
  for (auto& done : answered) {
    if (destroyed_) {
      done(Error{"the window " + label_ + " is gone"});
    } else {
      done(success());
    }
  }
}

Result<void> GtkAppWindow::set_always_on_top(bool on) {
  if (destroyed_) return Error{"the window " + label_ + " is gone"};
  config_.always_on_top = on;
  gtk_window_set_keep_above(window_, on);
  return success();
}

Result<void> GtkAppWindow::set_always_on_bottom(bool on) {
  if (destroyed_) return Error{"the window " + label_ + " is gone"};
  config_.always_on_bottom = on;
  gtk_window_set_keep_below(window_, on);
  return success();
}

Result<void> GtkAppWindow::set_ignore_cursor_events(bool ignore) {
  if (destroyed_) return Error{"the window " + label_ + " is gone"};
  ignore_cursor_events_ = ignore;
  apply_input_shape();
  return success();
}

Result<void> GtkAppWindow::set_opacity(double opacity) {
  if (destroyed_) return Error{"the window " + label_ + " is gone"};
  if (!config_.transparent) return Error{"the window " + label_ + " is not see-through"};
  opacity_ = std::clamp(opacity, 0.0, 1.0);
  gtk_widget_queue_draw(GTK_WIDGET(window_));
  return success();
}

gboolean GtkAppWindow::on_draw(GtkWidget* widget, cairo_t* cr, gpointer data) {
  auto* self = static_cast<GtkAppWindow*>(data);
  // Without a compositing manager nothing shows through a window: the page fills it as it is.
  if (!gdk_screen_is_composited(gtk_widget_get_screen(widget))) return FALSE;
  draw_see_through(GTK_CONTAINER(widget), cr, gtk_widget_get_allocated_width(widget),
                   gtk_widget_get_allocated_height(widget), self->config_.corner_radius, self->opacity_);
  return TRUE;
}

void GtkAppWindow::on_composited_changed(GdkScreen*, gpointer data) {
  auto* self = static_cast<GtkAppWindow*>(data);
  if (!self->destroyed_) gtk_widget_queue_draw(GTK_WIDGET(self->window_));
}

void GtkAppWindow::apply_input_shape() {
  // An empty input region: the window system hands every click to what lies
  // beneath. GTK keeps the shape and puts it back whenever the window is realized.
  if (ignore_cursor_events_) {
    cairo_region_t* empty = cairo_region_create();
    gtk_widget_input_shape_combine_region(GTK_WIDGET(window_), empty);
    cairo_region_destroy(empty);
  } else {
    gtk_widget_input_shape_combine_region(GTK_WIDGET(window_), nullptr);
  }
}

Result<void> GtkAppWindow::start_dragging() {
  if (destroyed_) return Error{"the window " + label_ + " is gone"};
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window_));
  if (gdk_window == nullptr || !gtk_widget_get_mapped(GTK_WIDGET(window_))) {
    return Error{"the window " + label_ + " is not on screen"};
  }
  GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(GTK_WIDGET(window_)));
  GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
  if (pointer == nullptr) return Error{"no pointer device"};
  int x = 0;
  int y = 0;
  GdkModifierType state{};
  gdk_device_get_position(pointer, nullptr, &x, &y);
  gdk_window_get_device_position(gdk_window, pointer, nullptr, nullptr, &state);
  int button = (state & GDK_BUTTON1_MASK) ? 1 : (state & GDK_BUTTON2_MASK) ? 2 : (state & GDK_BUTTON3_MASK) ? 3 : 0;
  // The button came up before the call arrived: a click, not a drag.
  if (button == 0) return success();
  gtk_window_begin_move_drag(window_, button, x, y, GDK_CURRENT_TIME);
  return success();
}

FrameExtents GtkAppWindow::frame() {
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window_));
  if (auto told = told_frame_extents(gdk_window)) frame_ = *told;
  return frame_;
}

bool GtkAppWindow::on_screen() const {
  return on_screen_ && gtk_widget_get_mapped(GTK_WIDGET(window_));
}

void GtkAppWindow::remember_position() {
  if (!on_screen()) return;
  int x = 0;
  int y = 0;
  gtk_window_get_position(window_, &x, &y);
  last_position_ = PhysicalPosition{x * scale(), y * scale()};
}

gboolean GtkAppWindow::on_delete(GtkWidget*, GdkEvent*, gpointer data) {
  auto* self = static_cast<GtkAppWindow*>(data);
  WindowEvent event(WindowEvent::Kind::CloseRequested);
  self->host_.on_window_event(*self, event);
  return event.close_prevented() ? TRUE : FALSE;
}

gboolean GtkAppWindow::on_configure(GtkWidget*, GdkEvent*, gpointer data) {
  auto* self = static_cast<GtkAppWindow*>(data);
  if (!gtk_widget_get_mapped(GTK_WIDGET(self->window_))) return FALSE;
  // The window system may move a window it resizes, to keep it on screen.
  bool resizing = !self->size_requests_.empty();
  self->settle_sizes(false);
  // Before the window manager has shown the window, the place the server has for it is
  // that of a frame not placed yet: nobody's move.
  if (self->on_screen()) self->report_position(resizing);
  return FALSE;
}

gboolean GtkAppWindow::on_map(GtkWidget*, GdkEvent*, gpointer data) {
  auto* self = static_cast<GtkAppWindow*>(data);
  // The window manager shows a window once it has framed and placed it.
  self->on_screen_ = true;
  self->frame();
  self->report_position(!self->size_requests_.empty());
  return FALSE;
}

gboolean GtkAppWindow::on_unmap(GtkWidget*, GdkEvent*, gpointer data) {
  auto* self = static_cast<GtkAppWindow*>(data);
  self->on_screen_ = false;
  return FALSE;
}

void GtkAppWindow::report_position(bool resizing) {
  remember_position();
  // Every move counts, the shell's own (set_position) included.
  if (last_position_ && last_position_ != reported_position_) {
    reported_position_ = last_position_;
    WindowEvent event(WindowEvent::Kind::Moved, *last_position_, resizing);
    host_.on_window_event(*this, event);
  }
}

void GtkAppWindow::on_realize(GtkWidget* widget, gpointer data) {
  auto* self = static_cast<GtkAppWindow*>(data);
  const auto& config = self->config_;
  if (config.decorations && !gtk_widget_get_mapped(widget)) ask_frame_extents(gtk_widget_get_window(widget));
  if (config.minimizable && config.maximizable && config.closable && config.resizable) return;
  // The functions the window manager may offer, listed one by one: window managers
  // such as openbox read only this form, not "all but these".
  int functions = GDK_FUNC_MOVE;
  if (config.resizable) functions |= GDK_FUNC_RESIZE;
  if (config.minimizable) functions |= GDK_FUNC_MINIMIZE;
  if (config.maximizable && config.resizable) functions |= GDK_FUNC_MAXIMIZE;
  if (config.closable) functions |= GDK_FUNC_CLOSE;
  gdk_window_set_functions(gtk_widget_get_window(widget), static_cast<GdkWMFunction>(functions));
}

gboolean GtkAppWindow::on_state_changed(GtkWidget*, GdkEventWindowState* event, gpointer data) {
  auto* self = static_cast<GtkAppWindow*>(data);
  // Not every window manager honours the functions hint (openbox keeps its
  // minimise action): a window that may not be minimised comes straight back.
  if (!self->config_.minimizable && (event->changed_mask & GDK_WINDOW_STATE_ICONIFIED) &&
      (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED)) {
    gtk_window_deiconify(self->window_);
  }
  return FALSE;
}

void GtkAppWindow::on_destroy(GtkWidget*, gpointer data) {
  auto* self = static_cast<GtkAppWindow*>(data);
  if (self->destroyed_) return;
  self->destroyed_ = true;
  self->settle_sizes(true);
  WindowEvent event(WindowEvent::Kind::Destroyed);
  self->host_.on_window_event(*self, event);
  self->host_.on_window_destroyed(*self);
}

gboolean GtkAppWindow::on_key_press(GtkWidget*, GdkEventKey* event, gpointer data) {
  auto* self = static_cast<GtkAppWindow*>(data);
  GdkKeymap* keymap = gdk_keymap_get_for_display(gtk_widget_get_display(GTK_WIDGET(self->window_)));
  if (matches_accelerator(keymap, *event, GDK_KEY_q, GDK_CONTROL_MASK)) {
    self->host_.on_quit_requested();
    return TRUE;
  }
  return FALSE;
}

}  // namespace korvane::shell::gtk
