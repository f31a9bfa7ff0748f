/*
 * Reads the four session variables, decides whether the session is Wayland, and steers GDK toward
 * X11 when an X display exists. It also writes the explanation shown when the windows nevertheless
 * land on Wayland. current_session_environment feeds the other functions. choose_display_backend
 * only has an effect before GTK opens its display, and running_on_wayland_display is meaningful
 * only afterwards.
 */
#include "platform/linux/desktop_session.hpp"

#include <gdk/gdk.h>

#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif

#include <cstdlib>

namespace korvane::platform::linux_desktop {
namespace {

// An unset variable and one set to an empty value both give "", so callers cannot tell them apart.
std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The first backend a GDK_BACKEND list names ("wayland" of "wayland,x11").
std::string_view first_backend(std::string_view backends) {
  // Without a comma, find returns npos and substr keeps the whole string: "x11" stays "x11".
  return backends.substr(0, backends.find(','));
}

}  // namespace

SessionEnvironment current_session_environment() {
  return {variable("XDG_SESSION_TYPE"), variable("WAYLAND_DISPLAY"), variable("DISPLAY"), variable("GDK_BACKEND")};
}

bool is_wayland_session(const SessionEnvironment& session) {
  // A compositor started from a text console leaves the type "tty"; only "x11" says no.
  if (session.session_type == "wayland") return true;
  // With XDG_SESSION_TYPE unset, WAYLAND_DISPLAY decides: "wayland-0" makes it Wayland, empty does
  // not.
  return session.session_type != "x11" && !session.wayland_display.empty();
}

std::optional<std::string> preferred_gdk_backends(const SessionEnvironment& session) {
  // GDK keeps its own choice in three cases: the user set GDK_BACKEND, the session is not Wayland,
  // or there is no DISPLAY to reach Xwayland.
  if (!session.gdk_backend.empty() || !is_wayland_session(session) || session.x_display.empty()) return std::nullopt;
  return "x11,wayland";
}

void choose_display_backend(const SessionEnvironment& session) {
  if (auto backends = preferred_gdk_backends(session)) gdk_set_allowed_backends(backends->c_str());
}

bool running_on_wayland_display() {
#ifdef GDK_WINDOWING_WAYLAND
  // Before GTK has opened a display the default is null, so this answers false.
  GdkDisplay* display = gdk_display_get_default();
  return display != nullptr && GDK_IS_WAYLAND_DISPLAY(display);
#else
  return false;
#endif
}

std::string wayland_display_notice(const SessionEnvironment& session) {
  std::string why;
  std::string remedy;
  // A missing DISPLAY is checked first. Example: GDK_BACKEND "wayland,x11" with DISPLAY ":0" takes
  // the second branch. Any other case with a DISPLAY, including an empty GDK_BACKEND, means the X
  // display failed to open.
  if (session.x_display.empty()) {
    why = "without an X display (Xwayland)";
    remedy = "in a session with Xwayland";
  } else if (first_backend(session.gdk_backend) == "wayland") {
    why = "itself, not on the X display " + session.x_display + ", as GDK_BACKEND=" + session.gdk_backend + " asks";
    remedy = "without GDK_BACKEND";
  } else {
    why = "itself: the X display " + session.x_display + " did not open";
    remedy = "where its X display opens";
  }
  return "Korvane runs on Wayland " + why +
         ", so the desktop places its windows: widgets open where the desktop puts them, cannot stay above or below "
         "other windows, and window positions are not remembered. Start Korvane " +
         remedy + " for all of these.";
}

}  // namespace korvane::platform::linux_desktop
