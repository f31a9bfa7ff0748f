// Shortcuts inside the windows against the display's real keymap.
#include "shell/gtk/accelerator.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "support/shell_harness.hpp"

namespace korvane::testing {
namespace {

// Looks up every key that can produce keyval and keeps the first one's hardware keycode; 0 means
// the layout has no such key. The array GDK returns is freed before returning.
guint16 keycode_of(GdkKeymap* keymap, guint keyval) {
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  if (!gdk_keymap_get_entries_for_keyval(keymap, keyval, &keys, &count)) return 0;
  guint16 keycode = static_cast<guint16>(keys[0].keycode);
  g_free(keys);
  return keycode;
}

TEST(Accelerators, CtrlQIsThePhysicalKeyInAnyKeyboardGroup) {
  if (!have_display()) GTEST_SKIP() << "needs a display (run inside scripts/test-session)";
  gtk_init(nullptr, nullptr);
  GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default());
  guint16 q = keycode_of(keymap, GDK_KEY_q);
  guint16 w = keycode_of(keymap, GDK_KEY_w);
  // Without a Q key every case built on q would carry keycode 0 and prove nothing about the
  // physical key.
  ASSERT_NE(q, 0);
  struct Case {
    const char* what;
    guint keyval;
    guint16 keycode;
    guint state;
    bool quits;
  };
  // Expected results for Ctrl+Q on the Q key: the key counts when the group gives a non-Latin
  // keyval there ("/"), or when Caps Lock is also on. It does not count for a Latin keyval other
  // than q, for another key, without Control, or with Shift added.
  const Case cases[] = {
      {"Latin q", GDK_KEY_q, q, GDK_CONTROL_MASK, true},
      {"with Caps Lock", GDK_KEY_Q, q, GDK_CONTROL_MASK | GDK_LOCK_MASK, true},
      // The Hebrew group gives "/" on the Q key.
      {"Hebrew group, the Q key", GDK_KEY_slash, q, GDK_CONTROL_MASK, true},
      {"Hebrew group, another key", GDK_KEY_hebrew_qoph, w, GDK_CONTROL_MASK, false},
      {"a Latin layout's own letter on the Q key", GDK_KEY_a, q, GDK_CONTROL_MASK, false},
      {"no Control", GDK_KEY_slash, q, 0, false},
      {"Control and Shift", GDK_KEY_Q, q, GDK_CONTROL_MASK | GDK_SHIFT_MASK, false},
  };
  for (const auto& c : cases) {
    GdkEventKey event{};
    event.type = GDK_KEY_PRESS;
    event.keyval = c.keyval;
    event.hardware_keycode = c.keycode;
    event.state = c.state;
    // Every case claims group 1, a second keyboard group, so the keyval alone does not show which
    // key was pressed.
    event.group = 1;
    EXPECT_EQ(shell::gtk::matches_accelerator(keymap, event, GDK_KEY_q, GDK_CONTROL_MASK), c.quits) << c.what;
  }
}

}  // namespace
}  // namespace korvane::testing
