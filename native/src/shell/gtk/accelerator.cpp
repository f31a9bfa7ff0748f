/*
 * Decides whether a key event matches a shortcut. The modifiers must be equal, and then the key's
 * value is compared case-insensitively. Only a non-Latin value falls back to asking the keymap
 * whether the same physical key carries the shortcut's value in some group.
 */
#include "shell/gtk/accelerator.hpp"

#include <gtk/gtk.h>

#include <span>

namespace korvane::shell::gtk {
namespace {

bool is_latin_letter(guint keyval) {
  return (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z) || (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z);
}

bool key_carries(GdkKeymap* keymap, guint16 keycode, guint keyval) {
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  if (keymap == nullptr || !gdk_keymap_get_entries_for_keyval(keymap, keyval, &keys, &count)) return false;
  bool found = false;
  // Every entry is scanned, and the array is freed with g_free whatever the result.
  for (const auto& key : std::span(keys, static_cast<std::size_t>(count))) found = found || key.keycode == keycode;
  g_free(keys);
  return found;
}

}  // namespace

bool matches_accelerator(GdkKeymap* keymap, const GdkEventKey& event, guint keyval, GdkModifierType modifiers) {
  if ((event.state & gtk_accelerator_get_default_mod_mask()) != modifiers) return false;
  if (gdk_keyval_to_lower(event.keyval) == gdk_keyval_to_lower(keyval)) return true;
  // A Latin letter of the active group is that letter, not the key's letter elsewhere.
  if (is_latin_letter(event.keyval)) return false;
  return key_carries(keymap, event.hardware_keycode, gdk_keyval_to_lower(keyval));
}

}  // namespace korvane::shell::gtk
