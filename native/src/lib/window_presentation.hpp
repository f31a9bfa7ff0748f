#pragma once
// Bringing a window up by its label. "capture" and "alert" pop up over the user's
// work: they are centred on the monitor under the pointer and told `window:opened`.
#include <array>
#include <optional>
#include <string_view>

#include "shell/app.hpp"

namespace korvane {

inline constexpr std::array<std::string_view, 2> centered_window_labels = {"capture", "alert"};

bool is_centered_window_label(std::string_view label);

// Success, or the error of the first window operation that failed. A label without a
// window is a success that does nothing.
Result<void> show_window(shell::App& app, std::string_view label);

// Sends `window:opened` (payload null) to the label.
Result<void> emit_window_opened(shell::App& app, std::string_view label);

// The monitor under the pointer, else the window's current one, else the primary one.
std::optional<Monitor> choose_monitor(shell::App& app, shell::Window& window);

// The outer top-left corner that centres `window` on the monitor's full rectangle,
// halving toward zero in signed 32-bit arithmetic.
PhysicalPosition centred_position(const Monitor& monitor, PhysicalSize window);

}  // namespace korvane
