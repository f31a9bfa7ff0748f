/*
 * Reads and requests a window manager's frame extents over X11. ask_frame_extents sends
 * _NET_REQUEST_FRAME_EXTENTS to the root window, and the manager later sets _NET_FRAME_EXTENTS on
 * the window, which told_frame_extents reads. Both wrap their X calls in GDK error traps, and both
 * do nothing for windows of other windowing systems or in builds without X11.
 */
#include "shell/gtk/frame_extents.hpp"

#ifdef GDK_WINDOWING_X11
#include <X11/Xatom.h>
#include <gdk/gdkx.h>
#endif

namespace korvane::shell::gtk {

std::optional<FrameExtents> told_frame_extents(GdkWindow* window) {
#ifdef GDK_WINDOWING_X11
  if (window == nullptr || !GDK_IS_X11_WINDOW(window)) return std::nullopt;
  GdkDisplay* display = gdk_window_get_display(window);
  Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long left_over = 0;
  unsigned char* data = nullptr;
  gdk_x11_display_error_trap_push(display);
  // Reads at most four 32-bit items from offset 0 and leaves the property in place.
  int status = XGetWindowProperty(xdisplay, GDK_WINDOW_XID(window),
                                  gdk_x11_get_xatom_by_name_for_display(display, "_NET_FRAME_EXTENTS"), 0, 4, False,
                                  XA_CARDINAL, &type, &format, &count, &left_over, &data);
  gdk_x11_display_error_trap_pop_ignored(display);
  std::optional<FrameExtents> told;
  // A missing property comes back with type None and no items, so it yields nothing, like any
  // other shape.
  if (status == Success && type == XA_CARDINAL && format == 32 && count == 4 && data != nullptr) {
    // Format 32 comes as longs: left, right, top, bottom.
    const auto* sides = reinterpret_cast<const long*>(data);
    told = FrameExtents{static_cast<int>(sides[0]), static_cast<int>(sides[1]), static_cast<int>(sides[2]),
                        static_cast<int>(sides[3])};
  }
  // Freed even when the shape was rejected, since Xlib may still have allocated it.
  if (data != nullptr) XFree(data);
  return told;
#else
  (void)window;
  return std::nullopt;
#endif
}

void ask_frame_extents(GdkWindow* window) {
#ifdef GDK_WINDOWING_X11
  if (window == nullptr || !GDK_IS_X11_WINDOW(window)) return;
  GdkDisplay* display = gdk_window_get_display(window);
  // The request is sent only to managers that list the hint as supported.
  if (!gdk_x11_screen_supports_net_wm_hint(gdk_window_get_screen(window),
                                           gdk_atom_intern_static_string("_NET_REQUEST_FRAME_EXTENTS"))) {
    return;
  }
  Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = GDK_WINDOW_XID(window);
  request.xclient.message_type = gdk_x11_get_xatom_by_name_for_display(display, "_NET_REQUEST_FRAME_EXTENTS");
  request.xclient.format = 32;
  gdk_x11_display_error_trap_push(display);
  XSendEvent(xdisplay, GDK_WINDOW_XID(gdk_screen_get_root_window(gdk_window_get_screen(window))), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &request);
  gdk_x11_display_error_trap_pop_ignored(display);
#else
  (void)window;
#endif
}

}  // namespace korvane::shell::gtk
