/*
 * Table-driven tests of Linux desktop session detection. Each SessionEnvironment holds four
 * strings: session type, Wayland display, X display and the user's GDK_BACKEND choice. The first
 * test checks whether the session counts as Wayland and which GDK backend list, if any, is
 * preferred. The second test checks the opening of the notice that explains why the desktop places
 * the windows.
 */
#include "platform/linux/desktop_session.hpp"

#include <gtest/gtest.h>

namespace korvane::platform::linux_desktop {
namespace {

TEST(DesktopSession, AWaylandSessionWithAnXDisplayRunsTheWindowsOnX11UnlessTheUserChose) {
  struct Case {
    const char* what;
    SessionEnvironment session;
    bool wayland;
    std::optional<std::string> backends;
  };
  // A session counts as Wayland when its type is wayland, or when the type is not x11 and a
  // Wayland display is named; tty and empty types both qualify. "x11,wayland" is preferred only
  // when a Wayland session also names an X display and the user set no backend.
  for (const auto& c : {
           Case{"X11 session", {"x11", "", ":0", ""}, false, std::nullopt},
           Case{"X11 session with a stray Wayland socket", {"x11", "wayland-0", ":0", ""}, false, std::nullopt},
           Case{"GNOME or KDE on Wayland, Xwayland there", {"wayland", "wayland-0", ":0", ""}, true, "x11,wayland"},
           Case{"a compositor started from a console", {"tty", "wayland-1", ":1", ""}, true, "x11,wayland"},
           Case{"no session type, a Wayland display", {"", "wayland-0", ":0", ""}, true, "x11,wayland"},
           Case{"Wayland without Xwayland", {"wayland", "wayland-0", "", ""}, true, std::nullopt},
           Case{"the user chose Wayland", {"wayland", "wayland-0", ":0", "wayland"}, true, std::nullopt},
           Case{"the user chose X11", {"wayland", "wayland-0", ":0", "x11"}, true, std::nullopt},
           Case{"nothing set", {"", "", "", ""}, false, std::nullopt},
       }) {
    // The stray-socket case shows that session type x11 wins over a named Wayland display.
    EXPECT_EQ(is_wayland_session(c.session), c.wayland) << c.what;
    EXPECT_EQ(preferred_gdk_backends(c.session), c.backends) << c.what;
  }
}

TEST(DesktopSession, TheNoticeOnWaylandSaysWhyTheWindowsAreThere) {
  struct Case {
    const char* what;
    SessionEnvironment session;
    const char* why;
  };
  // A user choice is echoed exactly in the notice (wayland or wayland,x11); a missing X display
  // gives the Xwayland wording whatever the choice.
  for (const auto& c : {
           Case{"no Xwayland",
                {"wayland", "wayland-0", "", ""},
                "Korvane runs on Wayland without an X display (Xwayland), so the desktop places its windows: "},
           Case{"no Xwayland and the user chose Wayland",
                {"wayland", "wayland-0", "", "wayland"},
                "Korvane runs on Wayland without an X display (Xwayland), so the desktop places its windows: "},
           Case{"the user chose Wayland",
                {"wayland", "wayland-0", ":0", "wayland"},
                "Korvane runs on Wayland itself, not on the X display :0, as GDK_BACKEND=wayland asks, so the desktop "
                "places its windows: "},
           Case{"the user chose Wayland first",
                {"", "wayland-1", ":1", "wayland,x11"},
                "Korvane runs on Wayland itself, not on the X display :1, as GDK_BACKEND=wayland,x11 asks, so the "
                "desktop places its windows: "},
           Case{"the X display did not open",
                {"wayland", "wayland-0", ":9", ""},
                "Korvane runs on Wayland itself: the X display :9 did not open, so the desktop places its windows: "},
       }) {
    // With an X display named and no backend chosen, the text says the display did not open, so
    // the :9 case relies on no X server answering at :9 where the tests run.
    auto notice = wayland_display_notice(c.session);
    // Only the reason prefix is fixed per case; every notice must also say that window positions
    // are not remembered.
    EXPECT_TRUE(notice.starts_with(c.why)) << c.what << ": " << notice;
    EXPECT_TRUE(notice.find("window positions are not remembered") != std::string::npos) << c.what;
  }
}

}  // namespace
}  // namespace korvane::platform::linux_desktop
