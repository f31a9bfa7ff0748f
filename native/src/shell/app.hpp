#pragma once
// The running application as services, hooks and the program's own functions see
// it. The GTK backend implements it; tests use a fake.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/core/geometry.hpp"
#include "shell/core/json.hpp"
#include "shell/core/result.hpp"
#include "shell/events/event_bus.hpp"
#include "shell/window.hpp"

namespace korvane::shell {

struct AppContext;
struct WindowConfig;
class Service;

using WindowListener = std::function<void(Window& window, WindowEvent& event)>;

class App {
 public:
  virtual ~App() = default;

  virtual const AppContext& context() const = 0;

  virtual Window* find_window_by_label(std::string_view label) = 0;
  virtual std::vector<Window*> windows() = 0;
  // Creates a window with its web view; it loads `config.url` from the embedded pages.
  virtual Result<Window*> create_window(const WindowConfig& config) = 0;

  virtual Result<CursorPosition> cursor_position() = 0;
  // The monitor containing the point (physical coordinates), if any.
  virtual Result<std::optional<Monitor>> monitor_at_point(double x, double y) = 0;

  // Emits an event to all windows (no target) or to one label, by the delivery rule.
  virtual Result<void> emit_filtered(std::string_view event, const Json& payload, const events::Target& target) = 0;

  // Sends `{kind: "callback", id, payload}` to the page of `view`, if it is still there.
  virtual void deliver_callback(events::ViewId view, uint32_t callback_id, const Json& payload) = 0;

  // Every window event of every window, in the order listeners were added.
  virtual void add_window_listener(WindowListener listener) = 0;

  // Whether a compositing manager draws the screen: only then do transparent windows
  // show what lies beneath them.
  virtual bool screen_composited() const = 0;
  // Called with the new answer whenever a compositing manager starts or stops.
  virtual void add_composited_listener(std::function<void(bool composited)> listener) = 0;

  // The language the web engine uses for its own texts and formats in every page (the
  // date and time fields' order, Intl's default); the pages' own texts are theirs.
  virtual void set_engine_language(const std::string& tag) = 0;

  // Ends the application: the services' exit handling runs, then the process exits.
  virtual void request_exit(int code) = 0;

  virtual Service* find_service(std::string_view name) = 0;

  // When the web engine ended the run before this one and the program started again
  // (shell/restart/engine_end.hpp): the labels of the windows that were on screen.
  virtual std::vector<std::string> shown_before_restart() const { return {}; }

  template <class S>
  S* service() {
    return dynamic_cast<S*>(find_service(S::kName));
  }
};

}  // namespace korvane::shell
