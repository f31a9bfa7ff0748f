#pragma once
// System-wide shortcuts on X11: XGrabKey on the root window (once per Caps Lock /
// Num Lock combination), key events taken from the GDK event stream.
#include <gdk/gdk.h>

#include <vector>

#include "platform/linux/physical_presses.hpp"
#include "shell/services/global_shortcut/global_shortcut_service.hpp"

namespace korvane::platform::linux_desktop {

class X11HotKeys final : public shell::services::HotKeyBackend {
 public:
  X11HotKeys() = default;
  ~X11HotKeys() override;

  void set_listener(Listener listener) override { listener_ = std::move(listener); }
  void grab(const shell::services::Shortcut& shortcut, Granted done) override;
  void ungrab(const shell::services::Shortcut& shortcut) override;

 private:
  struct Grab {
    shell::services::Shortcut shortcut;
    unsigned keycode;
    unsigned modifiers;
  };
  Result<void> grab_now(const shell::services::Shortcut& shortcut);
  static GdkFilterReturn filter(GdkXEvent* xevent, GdkEvent* event, gpointer self);

  Listener listener_;
  std::vector<Grab> grabs_;
  PhysicalPresses presses_;
  bool filtering_ = false;
};

// The X modifier mask for a modifier set of the shortcut service.
unsigned x11_modifier_mask(uint32_t modifier_set);

}  // namespace korvane::platform::linux_desktop
