#pragma once
// A system-wide shortcut: a modifier set and a key, in the shortcut service's own
// numbering (independent of any window system).
#include <cstdint>

namespace korvane::shell::services {

namespace modifiers {
inline constexpr uint32_t kShift = 0x200;
inline constexpr uint32_t kControl = 0x400;
inline constexpr uint32_t kAlt = 0x800;
inline constexpr uint32_t kSuper = 0x2000;
}  // namespace modifiers

namespace keys {
inline constexpr uint8_t kSpace = 62;
}  // namespace keys

constexpr uint32_t shortcut_id(uint32_t modifier_set, uint8_t key) {
  return (modifier_set << 16) | key;
}

struct Shortcut {
  uint32_t modifiers = 0;
  uint8_t key = 0;
  uint32_t id = 0;
  bool operator==(const Shortcut&) const = default;
};

constexpr Shortcut make_shortcut(uint32_t modifier_set, uint8_t key) {
  return Shortcut{modifier_set, key, shortcut_id(modifier_set, key)};
}

enum class ShortcutState { Pressed, Released };

struct ShortcutEvent {
  uint32_t id = 0;
  ShortcutState state = ShortcutState::Pressed;
};

}  // namespace korvane::shell::services
