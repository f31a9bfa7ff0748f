/*
 * Keeps each key's down state and last release time, made on first use, so repeated presses can be
 * told from physical ones.
 */
#include "platform/linux/physical_presses.hpp"

namespace korvane::platform::linux_desktop {

bool PhysicalPresses::press(uint32_t key, unsigned long time) {
  KeyState& state = keys_[key];
  // A release and a press both at 500 are a repeat pair.
  bool repeat = state.down || (state.released_once && state.released_at == time);
  state.down = true;
  return !repeat;
}

bool PhysicalPresses::release(uint32_t key, unsigned long time) {
  KeyState& state = keys_[key];
  bool was_down = state.down;
  state.down = false;
  state.released_once = true;
  state.released_at = time;
  return was_down;
}

}  // namespace korvane::platform::linux_desktop
