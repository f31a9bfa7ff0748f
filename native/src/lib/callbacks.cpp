/*
 * The shell callbacks. The second-launch and shortcut callbacks show windows by label and discard
 * the result; register_capture_shortcut registers without waiting and only logs failure;
 * bring_back_windows restores the two known windows; hide_on_close turns close requests into
 * hides.
 */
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
  // All three fields and the Pressed state must match, so releases and other shortcuts do nothing.
  if (shortcut.modifiers == capture_shortcut.modifiers && shortcut.id == capture_shortcut.id &&
      shortcut.key == capture_shortcut.key && event.state == ShortcutState::Pressed) {
    (void)show_window(app, "capture");
  }
}

Result<void> register_capture_shortcut(shell::App& app) {
  // The same reporter serves the missing-service case and the asynchronous answer, so both
  // failures are logged the same way.
  auto report = [](const Result<void>& registered) {
    if (!registered) std::cerr << "capture hotkey not registered: " << registered.error().message << "\n";
  };
  auto* shortcuts = app.service<GlobalShortcutService>();
  if (shortcuts == nullptr) {
    report(Error{"no global-shortcut service"});
  } else {
    // A desktop that asks the user first answers later; start-up goes on meanwhile.
    shortcuts->register_shortcut(capture_shortcut, report);
  }
  // Success is returned whatever the outcome, since a failed registration must not stop start-up.
  return success();
}

void bring_back_windows(shell::App& app) {
  for (const auto& label : app.shown_before_restart()) {
    // Any other labels in the restored list are skipped.
    if (label == "main" || label == "capture") (void)show_window(app, label);
  }
}

std::string capture_shortcut_fallback_notice(const Error& why) {
  return "Shift+Super+Space brings up quick capture only while a Korvane window has the focus: " + why.message +
         ". Quick capture is still in the status-bar menu.";
}

void hide_on_close(shell::Window& window, shell::WindowEvent& event) {
  if (event.kind() != shell::WindowEvent::Kind::CloseRequested) return;
  // The close is cancelled before hiding, so the window is only hidden.
  event.prevent_close();
  (void)window.hide();
}

}  // namespace korvane
