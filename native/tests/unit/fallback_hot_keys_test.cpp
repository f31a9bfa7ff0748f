/*
 * Checks the hot-key wrapper that asks a preferred grabber first and falls back to a second one:
 * the preferred one is kept alone when it grants, the fallback holds the shortcut when it refuses,
 * and both reasons come back when both refuse. Keys hands two FakeHotKeys to the wrapper and keeps
 * raw pointers to them, so the tests can refuse, delay answers and press keys. It also records
 * fallback notices and the shortcuts heard. Ungrab has to go to whichever grabber holds the
 * shortcut.
 */
#include "shell/services/global_shortcut/fallback_hot_keys.hpp"

#include <gtest/gtest.h>

#include "support/fake_hot_keys.hpp"

namespace korvane::shell::services {
namespace {

using testing::FakeHotKeys;

// Two distinct shortcuts, so a second grab can show that the notice is given only once.
constexpr Shortcut kCapture = make_shortcut(modifiers::kShift | modifiers::kSuper, keys::kSpace);
constexpr Shortcut kOther = make_shortcut(modifiers::kControl, keys::kSpace);

struct Keys {
  Keys() {
    auto first = std::make_unique<FakeHotKeys>();
    auto second = std::make_unique<FakeHotKeys>();
    portal = first.get();
    x11 = second.get();
    // The wrapper owns both fakes after the move, so portal and x11 stay valid only while keys
    // lives. The third argument receives the shortcut and the preferred way's refusal whenever a
    // fallback happens.
    keys = std::make_unique<FallbackHotKeys>(std::move(first), std::move(second),
                                             [this](const Shortcut& shortcut, const Error& why) {
                                               notices.push_back(std::to_string(shortcut.id) + " " + why.message);
                                             });
    keys->set_listener([this](const Shortcut& shortcut, ShortcutState) { heard.push_back(shortcut); });
  }
  // Holds a value only if the callback ran before grab returned; an empty optional means the
  // answer is still pending.
  std::optional<Result<void>> grab(const Shortcut& shortcut) {
    std::optional<Result<void>> outcome;
    keys->grab(shortcut, [&](Result<void> result) { outcome = std::move(result); });
    return outcome;
  }
  FakeHotKeys* portal;
  FakeHotKeys* x11;
  std::unique_ptr<FallbackHotKeys> keys;
  std::vector<std::string> notices;
  std::vector<Shortcut> heard;
};

TEST(FallbackHotKeys, ThePreferredWayAloneWhenItGrants) {
  Keys k;
  auto granted = k.grab(kCapture);
  ASSERT_TRUE(granted && granted->ok());
  EXPECT_TRUE(k.x11->asked.empty());
  EXPECT_TRUE(k.notices.empty());
  k.portal->press(kCapture, ShortcutState::Pressed);
  EXPECT_EQ(k.heard, std::vector<Shortcut>{kCapture});
  k.keys->ungrab(kCapture);
  EXPECT_EQ(k.portal->ungrabbed, std::vector<Shortcut>{kCapture});
  EXPECT_TRUE(k.x11->ungrabbed.empty());
}

TEST(FallbackHotKeys, WhenThePreferredWayRefusesTheFallbackHoldsItAndTheUserIsToldOnce) {
  Keys k;
  k.portal->refuse = "the request to allow it was declined";
  k.portal->answer_later = true;  // a desktop that asks its user first
  std::optional<Result<void>> outcome;
  k.keys->grab(kCapture, [&](Result<void> result) { outcome = std::move(result); });
  // With answer_later the preferred fake holds back its answer, so the wrapper cannot decide yet
  // and the callback runs only after answer_now.
  EXPECT_FALSE(outcome.has_value());
  k.portal->answer_now();
  ASSERT_TRUE(outcome && outcome->ok());
  EXPECT_EQ(k.x11->asked, std::vector<Shortcut>{kCapture});
  EXPECT_EQ(k.notices, std::vector<std::string>{std::to_string(kCapture.id) + " the request to allow it was declined"});

  k.portal->answer_later = false;
  ASSERT_TRUE(k.grab(kOther)->ok());
  // The second shortcut falls back too, yet the notice list stays at one entry.
  EXPECT_EQ(k.notices.size(), 1u);  // once, however many shortcuts fall back
  k.x11->press(kOther, ShortcutState::Pressed);
  EXPECT_EQ(k.heard, std::vector<Shortcut>{kOther});
  // Ungrab goes to the fallback that holds the shortcut and leaves the preferred way untouched.
  k.keys->ungrab(kCapture);
  EXPECT_EQ(k.x11->ungrabbed, std::vector<Shortcut>{kCapture});
  EXPECT_TRUE(k.portal->ungrabbed.empty());
}

TEST(FallbackHotKeys, FailsWithBothReasonsWhenBothWaysFail) {
  Keys k;
  k.portal->refuse = "this desktop does not let programs set global shortcuts";
  k.x11->refuse = "global shortcuts need the windows on an X11 display";
  auto granted = k.grab(kCapture);
  ASSERT_TRUE(granted && !granted->ok());
  // The two reasons are joined with a comma and "and", the preferred way's first.
  EXPECT_EQ(granted->error().message,
            "this desktop does not let programs set global shortcuts, and global shortcuts need the windows on an X11 "
            "display");
  // No notice is sent, since nothing fell back successfully.
  EXPECT_TRUE(k.notices.empty());
  k.keys->ungrab(kCapture);  // nothing holds it: nothing to let go
  EXPECT_TRUE(k.portal->ungrabbed.empty());
  EXPECT_TRUE(k.x11->ungrabbed.empty());
}

}  // namespace
}  // namespace korvane::shell::services
