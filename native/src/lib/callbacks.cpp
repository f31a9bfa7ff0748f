#include "lib/callbacks.hpp"

#include <iostream>

#include "lib/window_presentation.hpp"
#include "shell/services/global_shortcut/global_shortcut_service.hpp"

namespace korvane {

using shell::services::GlobalShortcutService;
using shell::services::ShortcutState;

void on_second_instance(shell::App& app, const std::vector<std::string>&, const std::string&) {
  (void)show_window(app, "main");
}

void on_capture_shortcut(shell::App& app, const shell::services::Shortcut& shortcut,
                         const shell::services::ShortcutEvent& event) {
  if (shortcut.modifiers == capture_shortcut.modifiers && shortcut.id == capture_shortcut.id &&
      shortcut.key == capture_shortcut.key && event.state == ShortcutState::Pressed) {
    (void)show_window(app, "capture");
  }
}

Result<void> register_capture_shortcut(shell::App& app) {
  auto* shortcuts = app.service<GlobalShortcutService>();
  Result<void> registered =
      shortcuts != nullptr ? shortcuts->register_shortcut(capture_shortcut) : Error{"no global-shortcut service"};
  if (!registered) std::cerr << "capture hotkey not registered: " << registered.error().message << "\n";
  return success();
}

void hide_on_close(shell::Window& window, shell::WindowEvent& event) {
  if (event.kind() != shell::WindowEvent::Kind::CloseRequested) return;
  event.prevent_close();
  (void)window.hide();
}

}  // namespace korvane
