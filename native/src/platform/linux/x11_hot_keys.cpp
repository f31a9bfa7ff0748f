/*
 * Registers system-wide key shortcuts on an X11 display by grabbing each key combination on the
 * root window, then turns the matching key events into listener calls. grab_now checks the key,
 * converts the modifiers and grabs under a GDK error trap; its first success installs a
 * root-window filter. The grab list it keeps is what the filter matches events against and what
 * ungrab consults. Presses and releases pass through PhysicalPresses, which decides whether each
 * one acts before the listener is called.
 */
#include "platform/linux/x11_hot_keys.hpp"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <string>

namespace korvane::platform::linux_desktop {
namespace {

namespace mods = shell::services::modifiers;

// Caps Lock is LockMask and Num Lock is commonly Mod2Mask; the X server matches modifier state
// exactly, so each shortcut is grabbed under all four combinations to fire whichever lock keys are
// on.
constexpr unsigned kLockVariants[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};
// The only modifiers filter compares; lock bits and any others are masked out of the event state.
constexpr unsigned kRelevant = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;

// Only the space key has an X keysym here; any other key code gives NoSymbol, which grab_now
// reports as an error.
KeySym keysym_for(uint8_t key) {
  switch (key) {
    case shell::services::keys::kSpace:
      return XK_space;
    default:
      return NoSymbol;
  }
}

Display* x_display(GdkDisplay* display) {
  return GDK_DISPLAY_XDISPLAY(display);
}
::Window root_of(GdkDisplay* display) {
  return DefaultRootWindow(x_display(display));
}

// The trap swallows any X error, so ungrabbing variants that were never granted raises nothing to
// the application.
void ungrab_variants(GdkDisplay* display, unsigned keycode, unsigned modifiers) {
  gdk_x11_display_error_trap_push(display);
  for (unsigned lock : kLockVariants)
    XUngrabKey(x_display(display), static_cast<int>(keycode), modifiers | lock, root_of(display));
  gdk_x11_display_error_trap_pop_ignored(display);
}

}  // namespace

// Example: Control plus Alt gives ControlMask | Mod1Mask; bits outside the four known modifiers
// are dropped.
unsigned x11_modifier_mask(uint32_t modifier_set) {
  unsigned mask = 0;
  if (modifier_set & mods::kShift) mask |= ShiftMask;
  if (modifier_set & mods::kControl) mask |= ControlMask;
  if (modifier_set & mods::kAlt) mask |= Mod1Mask;
  if (modifier_set & mods::kSuper) mask |= Mod4Mask;
  return mask;
}

X11HotKeys::~X11HotKeys() {
  // The filter was installed with this object as its data, so it has to be removed before the
  // object goes.
  if (filtering_) gdk_window_remove_filter(gdk_get_default_root_window(), filter, this);
}

// Completes at once: done is called before grab returns.
void X11HotKeys::grab(const shell::services::Shortcut& shortcut, Granted done) {
  done(grab_now(shortcut));
}

Result<void> X11HotKeys::grab_now(const shell::services::Shortcut& shortcut) {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr || !GDK_IS_X11_DISPLAY(display))
    return Error{"global shortcuts need the windows on an X11 display"};
  KeySym sym = keysym_for(shortcut.key);
  if (sym == NoSymbol) return Error{"key code " + std::to_string(shortcut.key) + " has no X11 key"};
  KeyCode keycode = XKeysymToKeycode(x_display(display), sym);
  if (keycode == 0) return Error{"the keyboard has no key for key code " + std::to_string(shortcut.key)};
  unsigned modifiers = x11_modifier_mask(shortcut.modifiers);

  // XGrabKey reports failure as an X error; the trap collects it across all four grabs, so a
  // partial grant can be undone as a whole.
  gdk_x11_display_error_trap_push(display);
  for (unsigned lock : kLockVariants) {
    XGrabKey(x_display(display), keycode, modifiers | lock, root_of(display), False, GrabModeAsync, GrabModeAsync);
  }
  int error = gdk_x11_display_error_trap_pop(display);
  if (error != 0) {
    // Some variants may have been granted before the error; ungrabbing all four leaves none of
    // them held.
    ungrab_variants(display, keycode, modifiers);
    if (error == BadAccess) return Error{"the key combination is held by another program (X error BadAccess)"};
    return Error{"the X server refused the key grab (X error " + std::to_string(error) + ")"};
  }
  // One filter serves every grab; it is added on the first successful grab and stays until
  // destruction.
  if (!filtering_) {
    gdk_window_add_filter(gdk_get_default_root_window(), filter, this);
    filtering_ = true;
  }
  // Grabbing an id again replaces its entry rather than adding a second one.
  std::erase_if(grabs_, [&](const Grab& g) { return g.shortcut.id == shortcut.id; });
  grabs_.push_back(Grab{shortcut, keycode, modifiers});
  return success();
}

// Unknown ids are ignored; the keycode and mask stored at grab time are what get ungrabbed.
void X11HotKeys::ungrab(const shell::services::Shortcut& shortcut) {
  GdkDisplay* display = gdk_display_get_default();
  auto it = std::find_if(grabs_.begin(), grabs_.end(), [&](const Grab& g) { return g.shortcut.id == shortcut.id; });
  if (it == grabs_.end() || display == nullptr) return;
  ungrab_variants(display, it->keycode, it->modifiers);
  grabs_.erase(it);
}

// Sees every X event on the root window; returning GDK_FILTER_REMOVE keeps a matched key event
// from reaching GDK.
GdkFilterReturn X11HotKeys::filter(GdkXEvent* xevent, GdkEvent*, gpointer data) {
  auto* self = static_cast<X11HotKeys*>(data);
  auto* event = static_cast<XEvent*>(xevent);
  if (event->type != KeyPress && event->type != KeyRelease) return GDK_FILTER_CONTINUE;
  bool pressed = event->type == KeyPress;
  // Example: Ctrl+Space with Num Lock on has state ControlMask | Mod2Mask, masked to ControlMask,
  // which matches a grab made with ControlMask.
  unsigned state = event->xkey.state & kRelevant;
  for (const auto& grab : self->grabs_) {
    if (event->xkey.keycode != grab.keycode) continue;
    // The key's release ends its press even when a modifier was let go first.
    if (pressed && state != grab.modifiers) continue;
    // PhysicalPresses decides whether this press or release acts, keyed by shortcut id and the
    // event's server time.
    bool acts = pressed ? self->presses_.press(grab.shortcut.id, event->xkey.time)
                        : self->presses_.release(grab.shortcut.id, event->xkey.time);
    if (acts && self->listener_) {
      auto kind = pressed ? shell::services::ShortcutState::Pressed : shell::services::ShortcutState::Released;
      auto shortcut = grab.shortcut;  // the listener may change the grab list
      self->listener_(shortcut, kind);
    }
    // A matched event is consumed even when PhysicalPresses says it does not act.
    return GDK_FILTER_REMOVE;
  }
  return GDK_FILTER_CONTINUE;
}

}  // namespace korvane::platform::linux_desktop
