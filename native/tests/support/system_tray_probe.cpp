/*
 * Asks the X server whether the default screen's tray selection has an owner, and asks GTK whether
 * any toplevel of this process is an embedded plug.
 */
#include "support/system_tray_probe.hpp"

#include <gdk/gdkx.h>
#include <gtk/gtkx.h>

#include <string>

namespace korvane::testing {

bool system_tray_owned() {
  GdkDisplay* display = gdk_display_get_default();
  // Gives false without a display and on any display that is not X11.
  if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return false;
  int screen = gdk_x11_screen_get_screen_number(gdk_display_get_default_screen(display));
  Atom selection =
      gdk_x11_get_xatom_by_name_for_display(display, ("_NET_SYSTEM_TRAY_S" + std::to_string(screen)).c_str());
  return XGetSelectionOwner(GDK_DISPLAY_XDISPLAY(display), selection) != None;
}

bool an_embedded_plug() {
  GList* windows = gtk_window_list_toplevels();
  bool found = false;
  for (GList* it = windows; it != nullptr; it = it->next) {
    if (GTK_IS_PLUG(it->data) && gtk_plug_get_embedded(GTK_PLUG(it->data))) found = true;
  }
  g_list_free(windows);
  return found;
}

}  // namespace korvane::testing
