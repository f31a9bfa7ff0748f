/*
 * Stands in for the shell's App and Window so tests can script answers and read back what code
 * under test did. Each FakeWindow exposes public fields a test sets beforehand and inspects
 * afterwards; its operations append to a log owned by FakeApp and then either return a scripted
 * Error or apply their effect. Because every window writes into the app's one log, that single
 * list shows the order of calls across the app and all its windows. FakeApp also records emitted
 * events and delivered callbacks, and forwards window events and compositing changes to whatever
 * listeners the code under test registered.
 */
#pragma once
// Fakes of the shell's window and application interfaces: scripted answers, and a
// log of every operation in the order it was called.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/app.hpp"
#include "shell/context.hpp"
#include "shell/service.hpp"

namespace korvane::testing {

using Log = std::vector<std::string>;

class FakeWindow final : public shell::Window {
 public:
  // The log is held by reference and must outlive the window; FakeApp passes its own log member
  // and owns its windows, which meets that.
  FakeWindow(std::string label, Log& log) : label_(std::move(label)), log_(log) {}

  const std::string& label() const override { return label_; }
  bool is_visible() const override { return visible; }
  bool right_to_left() const override { return rtl; }

  // Returns the field as it stands, so a test can script a monitor, no monitor, or an Error.
  Result<std::optional<Monitor>> current_monitor() override {
    log_.push_back("current_monitor");
    return current;
  }
  Result<std::optional<Monitor>> primary_monitor() override {
    log_.push_back("primary_monitor");
    return primary;
  }
  Result<PhysicalSize> outer_size() override {
    log_.push_back("outer_size");
    // outer_size logs before checking fail_size, so a failing query still shows up in the log.
    if (fail_size) return *fail_size;
    return size;
  }
  Result<PhysicalSize> inner_size() override {
    // inner_size never logs but shares fail_size with outer_size.
    if (fail_size) return *fail_size;
    return inner.value_or(size);
  }
  // Position reads are neither logged nor failable.
  Result<PhysicalPosition> outer_position() override { return position; }
  Result<void> set_position(PhysicalPosition p) override {
    // The requested move is logged before the failure check, so a refused move is still visible
    // while position stays unchanged.
    log_.push_back("set_position " + std::to_string(p.x) + "," + std::to_string(p.y));
    if (fail_move) return *fail_move;
    position = p;
    return success();
  }
  Result<void> show() override {
    return step("show", fail_show, [this] { visible = true; });
  }
  Result<void> hide() override {
    return step("hide", fail_hide, [this] { visible = false; });
  }
  Result<void> unminimize() override {
    return step("unminimize", fail_unminimize, [] {});
  }
  Result<void> set_focus() override {
    return step("set_focus", fail_focus, [] {});
  }
  double scale_factor() const override { return scale; }
  void set_size(double width, double height, std::function<void(Result<void>)> done) override {
    // The logged size is the logical one truncated to int; the stored size is physical, logical
    // times scale: 300x44 at scale 2 logs "set_size 300x44" and stores 600x88.
    log_.push_back("set_size " + std::to_string(static_cast<int>(width)) + "x" +
                   std::to_string(static_cast<int>(height)));
    size = {static_cast<uint32_t>(width * scale), static_cast<uint32_t>(height * scale)};
    // done runs synchronously before set_size returns, and this operation never fails.
    done(success());
  }
  Result<void> set_always_on_top(bool on) override {
    // An empty failure means these operations only log and always succeed.
    return step(on ? "on_top" : "not_on_top", {}, [] {});
  }
  Result<void> set_always_on_bottom(bool on) override {
    return step(on ? "on_bottom" : "not_on_bottom", {}, [] {});
  }
  Result<void> set_opacity(double value) override {
    // The value is stored before step, and the log entry carries no value, only "set_opacity" and
    // the label.
    opacity = value;
    return step("set_opacity", {}, [] {});
  }
  Result<void> set_ignore_cursor_events(bool ignore) override {
    return step(ignore ? "ignore_cursor" : "take_cursor", {}, [] {});
  }
  Result<void> start_dragging() override {
    return step("start_dragging", {}, [] {});
  }
  Result<void> destroy() override {
    return step("destroy", {}, [] {});
  }

  bool visible = false;
  bool rtl = false;
  double opacity = 1;
  PhysicalPosition position;
  PhysicalSize size{600, 88};         // outer, the frame included
  std::optional<PhysicalSize> inner;  // without the frame; none: no frame
  double scale = 1;
  // A Result holding an empty optional means no monitor; assigning an Error instead makes the
  // query fail.
  Result<std::optional<Monitor>> current = std::optional<Monitor>();
  Result<std::optional<Monitor>> primary = std::optional<Monitor>();
  // Each one, when set, makes its matching operation log and then return that error without
  // applying its effect.
  std::optional<Error> fail_size, fail_move, fail_show, fail_hide, fail_unminimize, fail_focus;

 private:
  template <class F>
  Result<void> step(const char* name, const std::optional<Error>& failure, F effect) {
    // Entries read as the operation then the label, for example "show main" for a window labelled
    // main.
    log_.push_back(std::string(name) + " " + label_);
    if (failure) return *failure;
    effect();
    return success();
  }
  std::string label_;
  Log& log_;
};

// One deliver_callback call, kept in the order it arrived.
struct Delivery {
  shell::events::ViewId view;
  uint32_t callback_id;
  Json payload;
};

// One successful emit_filtered call; failed emits are logged but not kept here.
struct Emission {
  std::string event;
  Json payload;
  shell::events::Target target;
};

class FakeApp final : public shell::App {
 public:
  // A fixed identifier, so code that builds names from the app's identity sees a known value.
  FakeApp() { context_.identity.identifier = "com.example.test"; }

  FakeWindow& add_window(const std::string& label) {
    // Unlike create_window, this does not notify listeners; duplicate labels are allowed, and
    // find_window_by_label then returns the first.
    windows_.push_back(std::make_unique<FakeWindow>(label, log));
    return *windows_.back();
  }

  const shell::AppContext& context() const override { return context_; }
  shell::Window* find_window_by_label(std::string_view label) override {
    for (auto& w : windows_) {
      if (w->label() == label) return w.get();
    }
    return nullptr;
  }
  std::vector<shell::Window*> windows() override {
    std::vector<shell::Window*> out;
    for (auto& w : windows_) out.push_back(w.get());
    return out;
  }
  Result<shell::Window*> create_window(const shell::WindowConfig& config) override {
    // Only the label of the config is used; the window is added before the Created event, so
    // listeners can already look it up by label.
    auto& window = add_window(config.label);
    shell::WindowEvent created(shell::WindowEvent::Kind::Created);
    for (auto& listener : listeners) listener(window, created);
    return static_cast<shell::Window*>(&window);
  }
  Result<CursorPosition> cursor_position() override {
    log.push_back("cursor_position");
    return cursor;
  }
  Result<std::optional<Monitor>> monitor_at_point(double x, double y) override {
    log.push_back("monitor_at_point " + std::to_string(static_cast<int>(x)) + "," +
                  std::to_string(static_cast<int>(y)));
    // Without a monitor_at function every point has no monitor; the logged coordinates are
    // truncated to int.
    return monitor_at ? monitor_at(x, y) : Result<std::optional<Monitor>>(std::optional<Monitor>());
  }
  Result<void> emit_filtered(std::string_view event, const Json& payload,
                             const shell::events::Target& target) override {
    // An empty target is logged as "*", for example "emit ready to *".
    log.push_back("emit " + std::string(event) + " to " + target.value_or("*"));
    if (fail_emit) return *fail_emit;
    emitted.push_back({std::string(event), payload, target});
    return success();
  }
  void deliver_callback(shell::events::ViewId view, uint32_t callback_id, const Json& payload) override {
    callbacks.push_back({view, callback_id, payload});
  }
  void add_window_listener(shell::WindowListener listener) override { listeners.push_back(std::move(listener)); }
  void set_engine_language(const std::string& tag) override { engine_language = tag; }
  bool screen_composited() const override { return composited; }
  void add_composited_listener(std::function<void(bool)> listener) override {
    composited_listeners.push_back(std::move(listener));
  }
  // A compositing manager starts or stops.
  void set_composited(bool on) {
    // Listeners are called even when the value does not change.
    composited = on;
    for (auto& listener : composited_listeners) listener(on);
  }
  // Only records the code; nothing stops.
  void request_exit(int code) override { exit_code = code; }
  std::vector<std::string> shown_before_restart() const override { return shown_before; }
  shell::Service* find_service(std::string_view name) override {
    for (auto* s : services) {
      if (s->name() == name) return s;
    }
    return nullptr;
  }

  // Sends an event of `kind` about `window` to every listener.
  shell::WindowEvent send(shell::Window& window, shell::WindowEvent event) {
    // The event is returned after every listener has seen it.
    for (auto& listener : listeners) listener(window, event);
    return event;
  }

  // Shared with every window this app creates, so one list orders all operations.
  Log log;
  Result<CursorPosition> cursor = CursorPosition{};
  std::function<Result<std::optional<Monitor>>(double, double)> monitor_at;
  std::optional<Error> fail_emit;
  std::vector<Emission> emitted;
  std::vector<Delivery> callbacks;
  std::vector<shell::WindowListener> listeners;
  bool composited = true;
  std::string engine_language;
  std::vector<std::function<void(bool)>> composited_listeners;
  std::optional<int> exit_code;
  std::vector<std::string> shown_before;
  std::vector<shell::Service*> services;
  // Public so a test can change the identity or other context the code under test reads.
  shell::AppContext context_;

 private:
  std::vector<std::unique_ptr<FakeWindow>> windows_;
};

inline Monitor monitor(int32_t x, int32_t y, uint32_t width, uint32_t height) {
  // Only position and size are set; every other Monitor field keeps its default.
  Monitor m;
  m.position = {x, y};
  m.size = {width, height};
  return m;
}

}  // namespace korvane::testing
