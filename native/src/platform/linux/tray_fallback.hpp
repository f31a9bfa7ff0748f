#pragma once
// An application indicator whose stand-in for panels without a StatusNotifier host
// (an icon in the older XEmbed system tray) is our own. The library's stand-in
// names its GtkStatusIcon after GTK has already shown it; GTK then rebuilds the
// icon's window, the tray maps the new window once more than GTK expects, and GTK
// prints a Gdk-CRITICAL (gdk_window_thaw_toplevel_updates). Ours sets nothing that
// rebuilds or hides the icon before the tray embeds it.
#include <gtk/gtk.h>

#include <string>

typedef struct _AppIndicator AppIndicator;

namespace korvane::platform::linux_desktop {

// A new indicator (a full reference), in the application-status category.
AppIndicator* new_indicator(const std::string& id);

// The icon in the older system tray while the indicator is shown there; null
// while a StatusNotifier host shows it, or before the indicator has looked.
GtkStatusIcon* tray_fallback_icon(AppIndicator* indicator);

}  // namespace korvane::platform::linux_desktop
