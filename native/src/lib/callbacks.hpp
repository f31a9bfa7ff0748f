#pragma once
// The program's hooks into the shell: the second-launch and shortcut callbacks, the
// set-up hook that registers the capture shortcut (after a restart by the shell it first
// brings back the windows the user had up), and hide-on-close.
#include <string>
#include <vector>

#include "shell/app.hpp"
#include "shell/services/global_shortcut/shortcut.hpp"

namespace korvane {

// Shift+Super+Space.
inline constexpr shell::services::Shortcut capture_shortcut = shell::services::make_shortcut(
    shell::services::modifiers::kShift | shell::services::modifiers::kSuper, shell::services::keys::kSpace);
static_assert(capture_shortcut.modifiers == 0x2200 && capture_shortcut.key == 62 && capture_shortcut.id == 0x2200003E);

// A later launch: brings "main" up, whatever its arguments.
void on_second_instance(shell::App& app, const std::vector<std::string>& args, const std::string& cwd);

// Every press and release of a registered shortcut: a press of the capture shortcut
// brings "capture" up.
void on_capture_shortcut(shell::App& app, const shell::services::Shortcut& shortcut,
                         const shell::services::ShortcutEvent& event);

// Registers the capture shortcut; when that fails, says so on standard error and
// lets start-up go on. Always succeeds.
Result<void> register_capture_shortcut(shell::App& app);

// After the web engine ended the program and it started again: the windows the user had
// brought up ("main", "capture") come up again. The hub brings back the widgets and the
// alert itself, from its settings and the server's state.
void bring_back_windows(shell::App& app);

// What a user is told once when the desktop would not take the capture shortcut
// and only the X11 hot key holds it, which hears the keys only while one of the
// program's windows has the focus.
std::string capture_shortcut_fallback_notice(const Error& why);

// Closing any window only hides it.
void hide_on_close(shell::Window& window, shell::WindowEvent& event);

}  // namespace korvane
