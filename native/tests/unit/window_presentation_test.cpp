/*
 * Tests how the shell shows a window by label: only "capture" and "alert" are moved to the centre
 * of a monitor before being shown, unminimized and focused, and only they get a window:opened
 * event. The monitor comes from the pointer, then the window's current monitor, then the primary
 * one. FakeApp logs every query and step in order, so each expected log fixes both the fallback
 * order and the sequence of steps. The first step that fails stops the sequence, and its error is
 * what show_window returns.
 */
#include "lib/window_presentation.hpp"

#include <gtest/gtest.h>

#include "support/fake_app.hpp"

namespace korvane {
namespace {

using testing::FakeApp;
using testing::Log;
using testing::monitor;

// The match is exact. A different case, a trailing space, a prefix, a longer label that contains
// the word, and the empty string all fail.
TEST(CenteredWindowLabels, AreExactlyCaptureAndAlert) {
  EXPECT_TRUE(is_centered_window_label("capture"));
  EXPECT_TRUE(is_centered_window_label("alert"));
  for (auto label : {"Capture", "capture ", "captur", "main", "hub", "widget-capture", ""}) {
    EXPECT_FALSE(is_centered_window_label(label)) << label;
  }
}

struct CentringCase {
  Monitor monitor;
  PhysicalSize window;
  PhysicalPosition expected;
};

// x is position.x + (monitor width − window width) / 2, and y is worked out the same way. For
// example, -1280 + (1280 − 480) / 2 = -880, and 1920 + (2560 − 600) / 2 = 2900. C++ integer
// division truncates a negative leftover toward zero.
TEST(CentredPosition, UsesTheFullMonitorRectangleAndTruncatesTowardZero) {
  const CentringCase cases[] = {
      {monitor(0, 0, 1920, 1080), {481, 221}, {719, 429}},
      {monitor(-1280, 0, 1280, 1024), {480, 220}, {-880, 402}},
      {monitor(0, 0, 800, 600), {1001, 100}, {-100, 250}},  // -201 / 2 is -100, not -101
      {monitor(1920, -300, 2560, 1440), {600, 88}, {2900, 376}},
      {monitor(0, 0, 600, 88), {600, 88}, {0, 0}},
  };
  for (const auto& c : cases) {
    auto got = centred_position(c.monitor, c.window);
    EXPECT_EQ(got, c.expected) << "monitor at " << c.monitor.position.x << "," << c.monitor.position.y;
  }
}

// An unknown label is not an error. It makes no window call and emits nothing.
TEST(ShowWindow, LabelWithoutAWindowSucceedsAndDoesNothing) {
  FakeApp app;
  EXPECT_TRUE(show_window(app, "widget-today").ok());
  EXPECT_TRUE(app.log.empty());
  EXPECT_TRUE(app.emitted.empty());
}

// A label that only contains "capture" or "focus" gets the plain path: no monitor queries and no
// move.
TEST(ShowWindow, PlainWindowsAreShownWhereTheyAreWithoutEvent) {
  for (auto label : {"main", "hub", "widget-focus"}) {
    FakeApp app;
    app.add_window(label);
    ASSERT_TRUE(show_window(app, label).ok());
    std::string l(label);
    EXPECT_EQ(app.log, (Log{"show " + l, "unminimize " + l, "set_focus " + l}));
    EXPECT_TRUE(app.emitted.empty());
  }
}

// The pointer at (2500, 300) picks the monitor at x 1920, so the window's current monitor is never
// queried. The move is to 1920 + (2560 − 600) / 2 = 2900 and (1440 − 88) / 2 = 676. The event's
// payload is JSON null.
TEST(ShowWindow, CentresOnTheMonitorUnderThePointerThenShowsAndTellsThePage) {
  FakeApp app;
  auto& capture = app.add_window("capture");
  capture.size = {600, 88};
  capture.current = std::optional<Monitor>(monitor(0, 0, 1920, 1080));
  app.cursor = CursorPosition{2500, 300};
  app.monitor_at = [](double, double) { return Result<std::optional<Monitor>>(monitor(1920, 0, 2560, 1440)); };

  ASSERT_TRUE(show_window(app, "capture").ok());
  EXPECT_EQ(app.log, (Log{"cursor_position", "monitor_at_point 2500,300", "outer_size", "set_position 2900,676",
                          "show capture", "unminimize capture", "set_focus capture", "emit window:opened to capture"}));
  ASSERT_EQ(app.emitted.size(), 1u);
  EXPECT_EQ(app.emitted[0].payload, Json(nullptr));
}

// Each query that fails, or that answers with no monitor, is passed over for the next one. A
// failed pointer query skips the monitor_at_point lookup entirely.
TEST(ShowWindow, MonitorChoiceFallsBackInOrderAndDropsErrors) {
  struct Case {
    const char* name;
    Result<CursorPosition> cursor;
    bool pointer_monitor;
    Result<std::optional<Monitor>> current;
    Result<std::optional<Monitor>> primary;
    std::optional<PhysicalPosition> expected;  // none: not moved
    Log queries;
  };
  // some is a monitor found, none is a query that succeeded with no monitor, and broken is a query
  // that failed.
  auto some = [](Monitor m) { return Result<std::optional<Monitor>>(std::optional<Monitor>(m)); };
  auto none = Result<std::optional<Monitor>>(std::optional<Monitor>());
  auto broken = Result<std::optional<Monitor>>(Error{"query failed"});
  // Centring the 600 x 200 alert gives 100 + (1000 − 600) / 2 = 300 and (1000 − 200) / 2 = 400 on
  // the current monitor, and (2000 − 600) / 2 = 700 on the primary one.
  const Monitor current = monitor(100, 0, 1000, 1000);
  const Monitor primary = monitor(0, 0, 2000, 1000);
  Case cases[] = {
      {"pointer query fails: current monitor",
       Error{"no pointer"},
       false,
       some(current),
       some(primary),
       PhysicalPosition{300, 400},
       {"cursor_position", "current_monitor"}},
      {"no monitor under pointer: current",
       CursorPosition{5, 5},
       false,
       some(current),
       some(primary),
       PhysicalPosition{300, 400},
       {"cursor_position", "monitor_at_point 5,5", "current_monitor"}},
      {"current fails: primary",
       CursorPosition{5, 5},
       false,
       broken,
       some(primary),
       PhysicalPosition{700, 400},
       {"cursor_position", "monitor_at_point 5,5", "current_monitor", "primary_monitor"}},
      {"none at all: left where it is",
       Error{"no pointer"},
       false,
       none,
       broken,
       std::nullopt,
       {"cursor_position", "current_monitor", "primary_monitor"}},
  };
  for (auto& c : cases) {
    FakeApp app;
    auto& alert = app.add_window("alert");
    alert.size = {600, 200};
    alert.position = {11, 22};
    alert.current = c.current;
    alert.primary = c.primary;
    app.cursor = c.cursor;
    ASSERT_TRUE(show_window(app, "alert").ok()) << c.name;
    Log expected = c.queries;
    // The size is read and the move made only when some monitor was found. With none, the window
    // stays at (11, 22) and is still shown, focused and told.
    if (c.expected) {
      expected.push_back("outer_size");
      expected.push_back("set_position " + std::to_string(c.expected->x) + "," + std::to_string(c.expected->y));
    }
    for (const char* step : {"show alert", "unminimize alert", "set_focus alert", "emit window:opened to alert"}) {
      expected.push_back(step);
    }
    EXPECT_EQ(app.log, expected) << c.name;
    EXPECT_EQ(alert.position, c.expected.value_or(PhysicalPosition{11, 22})) << c.name;
  }
}

// For each step made to fail, the log stops at that step and the returned message is the case's
// name. The window counts as visible only once show has succeeded. Nothing is recorded as emitted,
// even when emit itself fails.
TEST(ShowWindow, ReturnsTheFirstFailureAndSkipsTheStepsAfterIt) {
  struct Case {
    const char* name;
    std::function<void(testing::FakeWindow&, FakeApp&)> break_it;
    Log expected_tail;
    bool shown;
  };
  Case cases[] = {
      {"size", [](auto& w, auto&) { w.fail_size = Error{"size"}; }, {"outer_size"}, false},
      {"move", [](auto& w, auto&) { w.fail_move = Error{"move"}; }, {"outer_size", "set_position 660,496"}, false},
      {"show",
       [](auto& w, auto&) { w.fail_show = Error{"show"}; },
       {"outer_size", "set_position 660,496", "show capture"},
       false},
      {"unminimize",
       [](auto& w, auto&) { w.fail_unminimize = Error{"unminimize"}; },
       {"outer_size", "set_position 660,496", "show capture", "unminimize capture"},
       true},
      {"focus",
       [](auto& w, auto&) { w.fail_focus = Error{"focus"}; },
       {"outer_size", "set_position 660,496", "show capture", "unminimize capture", "set_focus capture"},
       true},
      {"emit",
       [](auto&, auto& app) { app.fail_emit = Error{"emit"}; },
       {"outer_size", "set_position 660,496", "show capture", "unminimize capture", "set_focus capture",
        "emit window:opened to capture"},
       true},
  };
  for (auto& c : cases) {
    FakeApp app;
    auto& capture = app.add_window("capture");
    app.monitor_at = [](double, double) { return Result<std::optional<Monitor>>(monitor(0, 0, 1920, 1080)); };
    c.break_it(capture, app);
    auto result = show_window(app, "capture");
    ASSERT_FALSE(result.ok()) << c.name;
    EXPECT_EQ(result.error().message, c.name);
    // The cursor is not set here, so the log shows it read as (0, 0) before the monitor is looked
    // up.
    Log expected{"cursor_position", "monitor_at_point 0,0"};
    expected.insert(expected.end(), c.expected_tail.begin(), c.expected_tail.end());
    EXPECT_EQ(app.log, expected) << c.name;
    EXPECT_EQ(capture.visible, c.shown) << c.name;
    EXPECT_TRUE(app.emitted.empty()) << c.name;
  }
}

}  // namespace
}  // namespace korvane
