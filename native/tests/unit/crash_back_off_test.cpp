#include "shell/crash_back_off.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace korvane::shell {
namespace {

using namespace std::chrono_literals;
using Ms = std::chrono::milliseconds;

// The reload wait of each crash, -1 for none, crashes at these times (ms).
std::vector<long> waits(const std::vector<long>& times) {
  CrashBackOff back_off;
  CrashBackOff::Clock::time_point start{};
  std::vector<long> out;
  for (long t : times) {
    auto decision = back_off.on_crash(start + Ms(t));
    out.push_back(decision.reload_after ? decision.reload_after->count() : -1);
  }
  return out;
}

TEST(CrashBackOff, RepeatedCrashesWaitLongerAndPastTheLimitStopReloading) {
  struct Case {
    const char* what;
    std::vector<long> times;
    std::vector<long> waits;
  };
  const Case cases[] = {
      {"one crash reloads at once", {0}, {0}},
      {"a crash loop backs off, then stops", {0, 100'000 + 0, 100'000 + 2'000, 100'000 + 5'000}, {0, 0, 1000, 2000}},
      {"six within a minute", {0, 1'500, 4'000, 9'000, 18'000, 30'000, 50'000}, {0, 1000, 2000, 4000, 8000, -1, -1}},
      {"crashes far apart are each the first", {0, 70'000, 140'000}, {0, 0, 0}},
      // Every view of the process reports the one crash.
      {"reports of one crash", {0, 10, 20, 2'000, 2'010}, {0, 0, 0, 1000, 1000}},
  };
  for (const auto& c : cases) EXPECT_EQ(waits(c.times), c.waits) << c.what;
}

TEST(CrashBackOff, SaysSoOnceWhenItGivesUp) {
  CrashBackOff back_off;
  CrashBackOff::Clock::time_point t{};
  int gave_up = 0;
  for (int i = 0; i < 9; ++i) {
    auto decision = back_off.on_crash(t + Ms(i * 1500));
    gave_up += decision.gave_up_now ? 1 : 0;
    if (decision.gave_up_now) {
      EXPECT_EQ(decision.crashes, 6);
    }
  }
  EXPECT_EQ(gave_up, 1);
  // Until the next try, a crash reported late changes nothing.
  EXPECT_FALSE(back_off.on_crash(t + 10min).reload_after.has_value());
  EXPECT_TRUE(back_off.paused());
}

// Each try that ends in the loop again waits twice as long, up to an hour; a calm minute starts over.
TEST(CrashBackOff, TriesAgainAfterAPauseThatGrowsWhileTheLoopGoesOn) {
  CrashBackOff back_off;
  CrashBackOff::Clock::time_point t{};
  // Six crashes 1.5 s apart: the loop; returns the pause it was given.
  auto loop = [&] {
    CrashBackOff::Decision last;
    for (int i = 0; i < 6; ++i) {
      t += 1500ms;
      last = back_off.on_crash(t);
    }
    EXPECT_TRUE(last.gave_up_now);
    EXPECT_TRUE(back_off.paused());
    t += last.pause;
    back_off.resume(t);
    EXPECT_FALSE(back_off.paused());
    return std::chrono::duration_cast<std::chrono::minutes>(last.pause).count();
  };
  std::vector<long> pauses;
  for (int i = 0; i < 6; ++i) pauses.push_back(loop());
  EXPECT_EQ(pauses, (std::vector<long>{5, 10, 20, 40, 60, 60}));
  // After a try, the first crash reloads at once again.
  t += 2min;
  EXPECT_EQ(back_off.on_crash(t).reload_after, Ms(0));
  t += 2min;
  EXPECT_EQ(loop(), 5);
}

}  // namespace
}  // namespace korvane::shell
