#pragma once
// What kind of desktop session the program runs in, and the display it therefore
// opens. On a Wayland session with an X display (Xwayland), the windows go to X11:
// there they can be placed, kept above or below the others and their positions
// read back, which Wayland leaves to the compositor.
#include <optional>
#include <string>
#include <string_view>

namespace korvane::platform::linux_desktop {

// The variables that tell the session's kind, as the process found them ("" when unset).
struct SessionEnvironment {
  std::string session_type;     // XDG_SESSION_TYPE
  std::string wayland_display;  // WAYLAND_DISPLAY
  std::string x_display;        // DISPLAY
  std::string gdk_backend;      // GDK_BACKEND: the user's own choice
};

SessionEnvironment current_session_environment();

bool is_wayland_session(const SessionEnvironment& session);

// The GDK backends to allow, in order, or nothing to leave GDK its own choice (an
// explicit GDK_BACKEND always wins). Wayland stays second: should the X display not
// open after all, the program still starts.
std::optional<std::string> preferred_gdk_backends(const SessionEnvironment& session);

// Applies preferred_gdk_backends; before GTK opens its display.
void choose_display_backend(const SessionEnvironment& session);

// True once GTK runs on a Wayland display (no Xwayland, or the user chose it).
bool running_on_wayland_display();

// Said once when the windows run on Wayland itself: why (no X display, the user's
// GDK_BACKEND, or an X display that did not open) and what the desktop then does.
std::string wayland_display_notice(const SessionEnvironment& session);

}  // namespace korvane::platform::linux_desktop
