#pragma once
// Shortcuts inside the program's windows, matched as GTK's accelerators are: by
// the key's value in the active keyboard group, else by the physical key that
// carries it in another group, so Ctrl+Q also quits with a Hebrew layout active.
#include <gdk/gdk.h>

namespace korvane::shell::gtk {

// True when the event is `keyval` with exactly `modifiers` (Caps Lock and Num Lock
// aside).
bool matches_accelerator(GdkKeymap* keymap, const GdkEventKey& event, guint keyval, GdkModifierType modifiers);

}  // namespace korvane::shell::gtk
