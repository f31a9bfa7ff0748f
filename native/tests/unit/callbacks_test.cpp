/*
 * Tests the program's callbacks on a FakeApp: the capture shortcut handler and its registration
 * through GlobalShortcutService with a fake hot-key backend, bringing windows back after a
 * restart, second-instance activation, and hiding windows instead of closing them. Results are
 * checked through the fake's windows, its log and emitted events, and what reaches stderr.
 */
#include "lib/callbacks.hpp"

#include <gtest/gtest.h>

#include "shell/services/global_shortcut/global_shortcut_service.hpp"
#include "support/fake_app.hpp"
#include "support/fake_hot_keys.hpp"

namespace korvane {
namespace {

using shell::services::GlobalShortcutService;
using shell::services::Shortcut;
using shell::services::ShortcutEvent;
using shell::services::ShortcutState;
using testing::FakeApp;
using testing::FakeHotKeys;

TEST(CaptureShortcut, IsShiftSuperSpace) {
  // The id combines the two fields: 0x2200 shifted left by 16 bits, with 62 (0x3E) below it, gives
  // 0x2200003E.
  EXPECT_EQ(capture_shortcut.modifiers, 0x2200u);
  EXPECT_EQ(capture_shortcut.key, 62);
  EXPECT_EQ(capture_shortcut.id, 0x2200003Eu);
}

TEST(CaptureShortcut, OnlyAPressOfExactlyThatShortcutShowsCapture) {
  FakeApp app;
  auto& capture = app.add_window("capture");
  // Answers every point with one 1920x1080 monitor at the origin.
  app.monitor_at = [](double, double) { return Result<std::optional<Monitor>>(testing::monitor(0, 0, 1920, 1080)); };
  Shortcut other_key = capture_shortcut;
  other_key.key = 63;
  Shortcut other_id = capture_shortcut;
  other_id.id = 1;
  // Each of these differs from the capture shortcut in one field only, key or id, and must not
  // show the window; neither must a release of the right one.
  for (const auto& shortcut : {other_key, other_id}) {
    on_capture_shortcut(app, shortcut, ShortcutEvent{shortcut.id, ShortcutState::Pressed});
  }
  on_capture_shortcut(app, capture_shortcut, ShortcutEvent{capture_shortcut.id, ShortcutState::Released});
  EXPECT_FALSE(capture.visible);
  on_capture_shortcut(app, capture_shortcut, ShortcutEvent{capture_shortcut.id, ShortcutState::Pressed});
  EXPECT_TRUE(capture.visible);
  // One event was sent, for the single press that showed capture.
  EXPECT_EQ(app.emitted.size(), 1u);
}

TEST(CaptureShortcut, RegisteredThroughTheServiceAndHeardThroughIt) {
  FakeApp app;
  app.add_window("capture");
  auto backend = std::make_unique<FakeHotKeys>();
  auto* keys = backend.get();
  GlobalShortcutService service(std::move(backend), on_capture_shortcut);
  app.services.push_back(&service);
  ASSERT_TRUE(service.setup(app).ok());
  ASSERT_TRUE(register_capture_shortcut(app).ok());
  // Registration asks the backend exactly once, and on_exit later releases that one grab.
  ASSERT_EQ(keys->asked.size(), 1u);
  EXPECT_TRUE(service.is_registered(capture_shortcut.id));
  // The fake's press travels through the service to on_capture_shortcut, as a real key press
  // would.
  keys->press(capture_shortcut, ShortcutState::Pressed);
  EXPECT_TRUE(app.find_window_by_label("capture")->is_visible());
  service.on_exit(app);
  EXPECT_EQ(keys->ungrabbed.size(), 1u);
}

// After the engine ended the program: main and capture come up again as the user had them;
// the alert and the widgets are the hub's to bring back.
TEST(BringBackWindows, ShowsMainAndCaptureOnlyOfTheWindowsShownBefore) {
  FakeApp app;
  for (const char* label : {"hub", "main", "capture", "alert", "widget-today"}) app.add_window(label);
  app.monitor_at = [](double, double) { return Result<std::optional<Monitor>>(testing::monitor(0, 0, 1920, 1080)); };
  bring_back_windows(app);
  // With no windows recorded as shown before, nothing is shown or logged.
  EXPECT_EQ(app.log, testing::Log{});  // a start of its own
  app.shown_before = {"main", "alert", "widget-today", "capture"};
  bring_back_windows(app);
  for (const char* label : {"main", "capture"}) EXPECT_TRUE(app.find_window_by_label(label)->is_visible()) << label;
  for (const char* label : {"hub", "alert", "widget-today"})
    EXPECT_FALSE(app.find_window_by_label(label)->is_visible()) << label;
  ASSERT_EQ(app.emitted.size(), 1u);  // capture is told it was opened, as always
  EXPECT_EQ(app.emitted[0].target, std::optional<std::string>("capture"));
}

TEST(CaptureShortcut, ARefusedRegistrationIsReportedAndStartUpGoesOn) {
  FakeApp app;
  auto backend = std::make_unique<FakeHotKeys>();
  backend->refuse = "the key combination is held by another program";
  GlobalShortcutService service(std::move(backend), on_capture_shortcut);
  app.services.push_back(&service);
  ASSERT_TRUE(service.setup(app).ok());
  ::testing::internal::CaptureStderr();
  // A refused grab still lets registration report success; the reason goes to stderr and the
  // shortcut stays unregistered.
  EXPECT_TRUE(register_capture_shortcut(app).ok());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "capture hotkey not registered: the key combination is held by another program\n");
  EXPECT_FALSE(service.is_registered(capture_shortcut.id));
}

TEST(CaptureShortcut, ADesktopThatAnswersLaterLetsStartUpGoOnAndItsRefusalIsReportedThen) {
  FakeApp app;
  auto backend = std::make_unique<FakeHotKeys>();
  auto* keys = backend.get();
  keys->answer_later = true;
  keys->refuse = "the request to allow it was declined";
  GlobalShortcutService service(std::move(backend), on_capture_shortcut);
  app.services.push_back(&service);
  ASSERT_TRUE(service.setup(app).ok());
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(register_capture_shortcut(app).ok());
  // While the answer is pending nothing is printed; the refusal is reported only when answer_now
  // delivers it.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  ::testing::internal::CaptureStderr();
  keys->answer_now();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "capture hotkey not registered: the request to allow it was declined\n");
  EXPECT_FALSE(service.is_registered(capture_shortcut.id));
}

TEST(CaptureShortcut, TheFallbackNoticeSaysWhatWorksAndWhy) {
  EXPECT_EQ(capture_shortcut_fallback_notice(Error{"this desktop does not let programs set global shortcuts"}),
            "Shift+Super+Space brings up quick capture only while a Korvane window has the focus: this desktop "
            "does not let programs set global shortcuts. Quick capture is still in the status-bar menu.");
}

TEST(SecondInstance, BringsMainUpWhateverTheArguments) {
  FakeApp app;
  auto& main = app.add_window("main");
  on_second_instance(app, {"korvane", "--whatever"}, "/tmp");
  EXPECT_TRUE(main.visible);
  // The arguments and working folder are ignored; main is shown, unminimized and focused, in that
  // order.
  EXPECT_EQ(app.log, (testing::Log{"show main", "unminimize main", "set_focus main"}));
  main.fail_show = Error{"gone"};
  on_second_instance(app, {}, "");  // the error is dropped
}

TEST(HideOnClose, CancelsTheCloseAndHidesEveryWindow) {
  FakeApp app;
  for (auto label : {"main", "hub", "capture", "alert", "widget-today"}) {
    auto& window = app.add_window(label);
    window.visible = true;
    shell::WindowEvent close(shell::WindowEvent::Kind::CloseRequested);
    // Every window, whatever its label, has the close cancelled and is hidden instead.
    hide_on_close(window, close);
    EXPECT_TRUE(close.close_prevented()) << label;
    EXPECT_FALSE(window.visible) << label;
  }
  auto& main = *static_cast<testing::FakeWindow*>(app.find_window_by_label("main"));
  main.visible = true;
  shell::WindowEvent moved(shell::WindowEvent::Kind::Moved);
  // Any event other than a close request is left alone.
  hide_on_close(main, moved);
  EXPECT_TRUE(main.visible);
  EXPECT_FALSE(moved.close_prevented());
}

}  // namespace
}  // namespace korvane
