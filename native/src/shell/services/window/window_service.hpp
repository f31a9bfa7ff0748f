#pragma once
// Windows for the pages: look a window up by label, create web-view windows,
// show, hide, place, size, layer and destroy them, make them let clicks through,
// and ask where they and the monitors are. A page may follow its own window's
// moves, and whether a compositing manager draws the screen, through callbacks.
#include <map>
#include <set>
#include <string>

#include "shell/service.hpp"
#include "shell/window.hpp"

namespace korvane::shell::services {

class WindowService final : public Service {
 public:
  static constexpr std::string_view kName = "window";

  WindowService();

  std::string_view name() const override { return kName; }
  Result<void> setup(App& app) override;
  void on_page_gone(App& app, events::ViewId view) override;
  const OperationTable& operations() const override { return operations_; }

 private:
  struct MoveListeners {
    std::string label;  // the page's own window
    std::set<uint32_t> callbacks;
  };

  void on_window_event(App& app, Window& window, WindowEvent& event);

  std::map<events::ViewId, MoveListeners> moved_;
  std::map<events::ViewId, std::set<uint32_t>> composited_;
  OperationTable operations_;
};

}  // namespace korvane::shell::services
