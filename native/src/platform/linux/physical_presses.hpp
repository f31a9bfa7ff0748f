#pragma once
// The X server repeats a held key: with detectable auto-repeat as more presses,
// without it as release/press pairs that share one time stamp. A shortcut acts
// once per physical press, so the repeats are told apart here.
#include <cstdint>
#include <map>

namespace korvane::platform::linux_desktop {

class PhysicalPresses {
 public:
  // True when the press starts a physical press of the key, false for a repeat.
  bool press(uint32_t key, unsigned long time);
  // True when the key was down: the release ends its press (or a repeat pair's
  // first half, which cannot be told apart yet).
  bool release(uint32_t key, unsigned long time);

 private:
  struct KeyState {
    bool down = false;
    bool released_once = false;
    unsigned long released_at = 0;
  };
  std::map<uint32_t, KeyState> keys_;
};

}  // namespace korvane::platform::linux_desktop
