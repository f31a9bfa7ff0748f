/*
 * Checks PhysicalPresses, which decides whether a key event should act, so that a held key does
 * not act again on the presses the display server repeats while it is held. The helper feeds one
 * key's events in order and records each verdict.
 */
#include "platform/linux/physical_presses.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace korvane::platform::linux_desktop {
namespace {

struct KeyEvent {
  bool press;
  unsigned long time;
};

// Which events of one key act, in order.
std::vector<bool> acting(const std::vector<KeyEvent>& events) {
  PhysicalPresses presses;
  std::vector<bool> acts;
  // Key 1 throughout; press and release each return whether that event acts.
  for (const auto& e : events) acts.push_back(e.press ? presses.press(1, e.time) : presses.release(1, e.time));
  return acts;
}

TEST(PhysicalPresses, AHeldKeyActsOnceWhateverTheServerRepeats) {
  struct Case {
    const char* what;
    std::vector<KeyEvent> events;
    std::vector<bool> acts;
  };
  // In classic repeat every release acts, while a press stamped with the same time as the release
  // before it does not. An unmatched release does not act.
  const Case cases[] = {
      {"one tap", {{true, 10}, {false, 90}}, {true, true}},
      {"detectable repeat: presses only",
       {{true, 10}, {true, 510}, {true, 550}, {false, 600}},
       {true, false, false, true}},
      {"classic repeat: release/press pairs with one time stamp",
       {{true, 10}, {false, 510}, {true, 510}, {false, 550}, {true, 550}, {false, 600}},
       {true, true, false, true, false, true}},
      {"two taps", {{true, 10}, {false, 90}, {true, 300}, {false, 380}}, {true, true, true, true}},
      {"a release without a press", {{false, 5}, {true, 10}}, {false, true}},
  };
  for (const auto& c : cases) EXPECT_EQ(acting(c.events), c.acts) << c.what;
}

TEST(PhysicalPresses, KeysAreTrackedApart) {
  PhysicalPresses presses;
  EXPECT_TRUE(presses.press(1, 10));
  EXPECT_TRUE(presses.press(2, 20));
  EXPECT_FALSE(presses.press(1, 30));
  EXPECT_TRUE(presses.release(2, 40));
  EXPECT_TRUE(presses.press(2, 50));
}

}  // namespace
}  // namespace korvane::platform::linux_desktop
