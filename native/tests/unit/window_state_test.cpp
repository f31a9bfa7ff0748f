#include "shell/services/window_state/window_state_service.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "support/fake_app.hpp"
#include "support/text_file.hpp"

namespace korvane::shell::services {
namespace {

namespace fs = std::filesystem;
using korvane::testing::FakeApp;

class TempFolder {
 public:
  TempFolder()
      : path_(fs::temp_directory_path() /
              ("korvane-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++))) {
    fs::create_directories(path_);
  }
  ~TempFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  static inline int counter_ = 0;
  fs::path path_;
};

WindowConfig labelled(const std::string& label) {
  WindowConfig config;
  config.label = label;
  return config;
}

using korvane::testing::read_text_file;

TEST(WindowStateFile, RoundTripsRecordsAndToleratesMissingFields) {
  WindowStates states;
  states["main"] = WindowStateRecord{900, 640, -50, 30, 1, 2, true, false, true, false};
  states["widget-today"].x = 10;
  auto text = serialize_window_states(states);
  EXPECT_NE(text.find("\n  \"main\": {\n"), std::string::npos);  // pretty-printed
  auto parsed = parse_window_states(text);
  ASSERT_TRUE(parsed.ok());
  EXPECT_EQ(*parsed, states);

  auto partial = parse_window_states(R"({"main": {"x": 5, "y": "oops", "width": -3}, "bad": 7})");
  ASSERT_TRUE(partial.ok());
  EXPECT_EQ(partial->at("main").x, 5);
  EXPECT_EQ(partial->at("main").y, 0);
  EXPECT_EQ(partial->at("main").width, 0u);
  EXPECT_FALSE(partial->contains("bad"));
  EXPECT_FALSE(parse_window_states("[1,2]").ok());
  EXPECT_FALSE(parse_window_states("{broken").ok());
}

class WindowStateServiceTest : public ::testing::Test {
 protected:
  WindowStateServiceTest() {
    app.context_.identity.identifier = "com.example.test";
    service = std::make_unique<WindowStateService>(
        WindowStateSettings{{"capture", "alert", "hub"}, state_flags::kPosition}, folder.path());
  }
  fs::path file() const { return folder.path() / "com.example.test" / ".window-state.json"; }

  TempFolder folder;
  FakeApp app;
  std::unique_ptr<WindowStateService> service;
};

TEST_F(WindowStateServiceTest, SavesPositionsOfShownWindowsButNeverTheDeniedOnes) {
  ASSERT_TRUE(service->setup(app).ok());
  for (auto label : {"hub", "main", "capture", "alert", "widget-today"}) {
    auto& window = *(*app.create_window(labelled(label)));
    static_cast<korvane::testing::FakeWindow&>(window).visible = true;
    static_cast<korvane::testing::FakeWindow&>(window).position = {100, 200};
  }
  // A window that was never on screen has no position yet.
  (*app.create_window(labelled("widget-focus")));
  service->on_exit(app);
  auto saved = parse_window_states(read_text_file(file()));
  ASSERT_TRUE(saved.ok()) << read_text_file(file());
  EXPECT_EQ(saved->size(), 2u);
  EXPECT_EQ(saved->at("main").x, 100);
  EXPECT_EQ(saved->at("main").y, 200);
  EXPECT_EQ(saved->at("main").width, 0u);  // POSITION only: the rest keeps new-record values
  EXPECT_TRUE(saved->contains("widget-today"));
  EXPECT_FALSE(saved->contains("widget-focus"));
}

TEST_F(WindowStateServiceTest, RestoresRememberedPositionsWhenWindowsAreCreated) {
  fs::create_directories(file().parent_path());
  std::ofstream(file()) << R"({"main": {"x": -300, "y": 40}, "capture": {"x": 1, "y": 2},
                              "widget-checkin": {"x": 7, "y": 8}})";
  ASSERT_TRUE(service->setup(app).ok());
  auto& main = static_cast<korvane::testing::FakeWindow&>(**app.create_window(labelled("main")));
  auto& capture = static_cast<korvane::testing::FakeWindow&>(**app.create_window(labelled("capture")));
  EXPECT_EQ(main.position, (PhysicalPosition{-300, 40}));
  EXPECT_EQ(capture.position, (PhysicalPosition{0, 0}));

  // Moves are followed while the window is hidden again later.
  app.send(main, WindowEvent(WindowEvent::Kind::Moved, {12, 34}));
  service->on_exit(app);
  auto saved = parse_window_states(read_text_file(file()));
  ASSERT_TRUE(saved.ok());
  EXPECT_EQ(saved->at("main").x, 12);
  EXPECT_EQ(saved->at("main").y, 34);
  EXPECT_TRUE(saved->contains("widget-checkin"));  // not opened this run, still kept
  EXPECT_FALSE(saved->contains("capture"));
}

// The shell's own places, told from others' by the moves it asked for: arranged again
// while the windows stand there, never saved; a move by anyone else is a choice, kept.
TEST_F(WindowStateServiceTest, WhereTheShellPutAWindowItMayPutItAgainUntilSomeoneElseMovesIt) {
  std::vector<std::vector<std::string>> arranged;  // the labels each arrangement was given
  WindowStateSettings settings{{"capture", "alert", "hub"}, state_flags::kPosition};
  settings.place_new = [](App&, Window& window, SavedPosition) -> std::optional<PhysicalPosition> {
    if (window.label() == "main") return std::nullopt;
    return PhysicalPosition{1000, window.label() == "widget" ? 10 : 200};
  };
  // A stack along the left or right edge, 300 pixels apart.
  settings.arrange = [&](App&, const std::vector<Window*>& placed, bool rtl, SavedPosition) {
    arranged.emplace_back();
    std::vector<std::optional<PhysicalPosition>> places;
    for (auto* window : placed) {
      arranged.back().push_back(window->label());
      places.push_back(PhysicalPosition{rtl ? 0 : 1000, 10 + 300 * static_cast<int32_t>(places.size())});
    }
    return places;
  };
  WindowStateService placing(settings, folder.path());
  ASSERT_TRUE(placing.setup(app).ok());
  auto open = [&](const char* label) -> korvane::testing::FakeWindow& {
    auto& window = static_cast<korvane::testing::FakeWindow&>(**app.create_window(labelled(label)));
    window.visible = true;
    app.send(window, WindowEvent(WindowEvent::Kind::Moved, window.position));  // shown where it was put
    return window;
  };
  auto& strip = open("widget");
  auto& today = open("widget-today");
  auto& main = open("main");
  EXPECT_EQ(strip.position, (PhysicalPosition{1000, 10}));
  EXPECT_EQ(today.position, (PhysicalPosition{1000, 200}));

  placing.arrange(true);
  EXPECT_EQ(arranged.back(), (std::vector<std::string>{"widget", "widget-today"}));
  EXPECT_EQ(today.position, (PhysicalPosition{0, 310}));
  // Arranged again before the first move was seen: its event arrives late, then the second's.
  placing.arrange(false);
  app.send(today, WindowEvent(WindowEvent::Kind::Moved, {0, 310}));
  app.send(today, WindowEvent(WindowEvent::Kind::Moved, {1000, 310}));
  placing.arrange(false);
  EXPECT_EQ(arranged.back(), (std::vector<std::string>{"widget", "widget-today"})) << "still the shell's";
  // The window manager moves a widget that grew to keep it on screen: still the shell's to place.
  today.position = {960, 290};
  app.send(today, WindowEvent(WindowEvent::Kind::Moved, today.position, /*with_new_size=*/true));
  placing.arrange(false);
  EXPECT_EQ(arranged.back(), (std::vector<std::string>{"widget", "widget-today"}));
  EXPECT_EQ(today.position, (PhysicalPosition{1000, 310})) << "put back in the stack";
  app.send(today, WindowEvent(WindowEvent::Kind::Moved, {1000, 310}));

  // The user drags the today widget away: it stays there, and is the one saved.
  app.send(today, WindowEvent(WindowEvent::Kind::Moved, {640, 480}));
  today.position = {640, 480};
  placing.arrange(true);
  EXPECT_EQ(arranged.back(), (std::vector<std::string>{"widget"}));
  EXPECT_EQ(today.position, (PhysicalPosition{640, 480}));
  main.position = {50, 60};
  placing.on_exit(app);
  auto saved = parse_window_states(read_text_file(file()));
  ASSERT_TRUE(saved.ok());
  EXPECT_FALSE(saved->contains("widget")) << "placed anew at the next start";
  EXPECT_EQ(saved->at("widget-today").x, 640);
  EXPECT_EQ(saved->at("main").x, 50);

  // The strip moved away to stay on screen and back: the shell's again.
  app.send(strip, WindowEvent(WindowEvent::Kind::Moved, {900, 0}));
  placing.arrange(true);
  EXPECT_EQ(arranged.back(), std::vector<std::string>{});
  app.send(strip, WindowEvent(WindowEvent::Kind::Moved, {0, 10}));
  placing.arrange(true);
  EXPECT_EQ(arranged.back(), (std::vector<std::string>{"widget"}));

  // A widget that goes is no longer arranged; made again, the shell places it anew.
  app.send(strip, WindowEvent(WindowEvent::Kind::Destroyed));
  placing.arrange(true);
  EXPECT_EQ(arranged.back(), std::vector<std::string>{});
  EXPECT_EQ(open("widget").position, (PhysicalPosition{1000, 10}));
  placing.arrange(true);
  EXPECT_EQ(arranged.back(), (std::vector<std::string>{"widget"}));
}

// The window system answers the shell's moves late: after the next ones were asked (a
// size pass, a change of language), and not always in the order they were asked. Every
// answer is still the shell's own: the widget stays the shell's to place and is not saved.
TEST_F(WindowStateServiceTest, TheShellsOwnMovesAnsweredLateAndInAnyOrderAreNeverSaved) {
  const std::vector<PhysicalPosition> asked{{1604, 16}, {1524, 16}, {16, 16}};  // placed, grown, Hebrew
  std::vector<std::vector<PhysicalPosition>> orders;
  std::vector<std::size_t> order{0, 1, 2};
  do {
    orders.emplace_back();
    for (auto i : order) orders.back().push_back(asked[i]);
  } while (std::next_permutation(order.begin(), order.end()));
  orders.push_back({asked[2]});  // only the last one answered
  for (const auto& answers : orders) {
    std::string what;
    for (auto at : answers) what += std::to_string(at.x) + "," + std::to_string(at.y) + " ";
    TempFolder run_folder;
    FakeApp run;
    run.context_.identity.identifier = "com.example.test";
    std::size_t next = 1;
    std::vector<std::string> arranged;
    WindowStateSettings settings{{"capture", "alert", "hub"}, state_flags::kPosition};
    settings.place_new = [&](App&, Window&, SavedPosition) -> std::optional<PhysicalPosition> { return asked[0]; };
    settings.arrange = [&](App&, const std::vector<Window*>& placed, bool, SavedPosition) {
      arranged.clear();
      for (auto* window : placed) arranged.push_back(window->label());
      std::vector<std::optional<PhysicalPosition>> places(placed.size(), asked[std::min(next, asked.size() - 1)]);
      ++next;
      return places;
    };
    WindowStateService placing(settings, run_folder.path());
    ASSERT_TRUE(placing.setup(run).ok());
    auto& strip = static_cast<korvane::testing::FakeWindow&>(**run.create_window(labelled("widget")));
    strip.visible = true;
    placing.arrange(false);
    placing.arrange(true);
    for (auto at : answers) run.send(strip, WindowEvent(WindowEvent::Kind::Moved, at));
    placing.on_exit(run);
    auto saved = parse_window_states(read_text_file(run_folder.path() / "com.example.test" / ".window-state.json"));
    ASSERT_TRUE(saved.ok()) << what;
    EXPECT_FALSE(saved->contains("widget")) << what;
    placing.arrange(true);
    EXPECT_EQ(arranged, std::vector<std::string>{"widget"}) << what << "still the shell's to place";
  }
}

TEST_F(WindowStateServiceTest, AnUnreadableFileIsReplacedAtExit) {
  fs::create_directories(file().parent_path());
  std::ofstream(file()) << "{ not json";
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(service->setup(app).ok());
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("window state"), std::string::npos);
  service->on_exit(app);
  EXPECT_TRUE(parse_window_states(read_text_file(file())).ok());
}

TEST_F(WindowStateServiceTest, WhatIsNoSmallRegularFileIsNotReadAndIsReplacedAtExit) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"a FIFO", [](const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }},
      {"a link to /dev/zero", [](const fs::path& at) { fs::create_symlink("/dev/zero", at); }},
      {"a link to a good file",
       [](const fs::path& at) {
         std::ofstream(at.string() + ".real") << R"({"main": {"x": 5, "y": 6}})";
         fs::create_symlink(at.string() + ".real", at);
       }},
      {"a file over the size cap",
       [](const fs::path& at) {
         std::ofstream out(at);
         out << "{";
         for (int i = 0; i < 20000; ++i) out << "\"w" << i << "\": {\"x\": 1, \"y\": 2}, ";
         out << "\"main\": {\"x\": 5, \"y\": 6}}";
       }},
  };
  for (const auto& c : cases) {
    fs::remove_all(file().parent_path());
    fs::create_directories(file().parent_path());
    c.make(file());
    WindowStateService fresh(WindowStateSettings{{"capture", "alert", "hub"}, state_flags::kPosition}, folder.path());
    FakeApp run;
    run.context_.identity.identifier = "com.example.test";
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(fresh.setup(run).ok()) << c.what;
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("window state"), std::string::npos) << c.what;
    auto& main = static_cast<korvane::testing::FakeWindow&>(**run.create_window(labelled("main")));
    EXPECT_EQ(main.position, (PhysicalPosition{0, 0})) << c.what;  // nothing restored from it
    fresh.on_exit(run);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file()))) << c.what;
    EXPECT_TRUE(parse_window_states(read_text_file(file())).ok()) << c.what;
  }
  EXPECT_EQ(read_window_state_file("/dev/zero").error().message, "not a regular file");
}

// An empty folder in the file's place is replaced; one with something in it is left
// alone, reported once at the start, and nothing is saved. Either way the program's
// folder around it becomes the user's alone, as it is when the file is saved.
TEST_F(WindowStateServiceTest, AFolderInTheFilesPlaceIsReplacedOnlyWhenEmpty) {
  for (bool empty : {true, false}) {
    fs::remove_all(file().parent_path());
    fs::create_directories(file());
    fs::permissions(file().parent_path(), fs::perms(0755));
    if (!empty) std::ofstream(file() / "kept.txt") << "someone's";
    WindowStateSettings settings;
    settings.flags = state_flags::kPosition;
    WindowStateService fresh(settings, folder.path());
    FakeApp run;
    run.context_.identity.identifier = "com.example.test";
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(fresh.setup(run).ok());
    auto& main = static_cast<korvane::testing::FakeWindow&>(**run.create_window(labelled("main")));
    main.visible = true;
    fresh.on_exit(run);
    fresh.on_exit(run);
    auto said = ::testing::internal::GetCapturedStderr();
    if (empty) {
      EXPECT_EQ(said, "");
      EXPECT_TRUE(parse_window_states(read_text_file(file())).ok());
    } else {
      EXPECT_EQ(said.find("is a folder"), said.rfind("is a folder")) << "once: " << said;
      EXPECT_NE(said.find("is a folder"), std::string::npos) << said;
      EXPECT_EQ(read_text_file(file() / "kept.txt"), "someone's");
    }
    EXPECT_EQ(fs::status(file().parent_path()).permissions(), fs::perms::owner_all) << (empty ? "empty" : "kept");
  }
}

TEST_F(WindowStateServiceTest, ARestoredWindowIsFittedOntoAMonitorsWorkArea) {
  fs::create_directories(file().parent_path());
  // Saved on a larger screen; this one is 1280 x 800 with a 30 pixel panel on top.
  std::ofstream(file()) << R"({"main": {"x": 510, "y": 220}, "widget-today": {"x": 4000, "y": -900},
                              "widget-focus": {"x": 100, "y": 300}})";
  Monitor screen = korvane::testing::monitor(0, 0, 1280, 800);
  screen.work_area_position = {0, 30};
  screen.work_area_size = {1280, 770};
  app.monitor_at = [&](double x, double y) -> Result<std::optional<Monitor>> {
    if (x >= 0 && x < 1280 && y >= 0 && y < 800) return std::optional<Monitor>(screen);
    return std::optional<Monitor>();
  };
  ASSERT_TRUE(service->setup(app).ok());
  struct Case {
    const char* label;
    PhysicalSize size;
    PhysicalPosition placed;
  };
  const Case cases[] = {
      {"main", {900, 640}, {380, 160}},            // ran off the right and bottom edges
      {"widget-today", {300, 120}, {4000, -900}},  // on no monitor, and no primary one known
      {"widget-focus", {300, 120}, {100, 300}},    // fits as it is
  };
  for (const auto& c : cases) {
    auto config = labelled(c.label);
    auto& window = static_cast<korvane::testing::FakeWindow&>(**app.create_window(config));
    window.size = c.size;
    service->restore(window, state_flags::kPosition);
    EXPECT_EQ(window.position, c.placed) << c.label;
  }
  // With a primary monitor, a window on none comes onto it.
  auto& lost = static_cast<korvane::testing::FakeWindow&>(*app.find_window_by_label("widget-today"));
  lost.primary = std::optional<Monitor>(screen);
  service->restore(lost, state_flags::kPosition);
  EXPECT_EQ(lost.position, (PhysicalPosition{980, 30}));
}

}  // namespace
}  // namespace korvane::shell::services
