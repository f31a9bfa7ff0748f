#include "shell/services/window_state/window_state_service.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fakes/fake_app.hpp"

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

std::string read(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), {}};
}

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
  auto saved = parse_window_states(read(file()));
  ASSERT_TRUE(saved.ok()) << read(file());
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
  auto saved = parse_window_states(read(file()));
  ASSERT_TRUE(saved.ok());
  EXPECT_EQ(saved->at("main").x, 12);
  EXPECT_EQ(saved->at("main").y, 34);
  EXPECT_TRUE(saved->contains("widget-checkin"));  // not opened this run, still kept
  EXPECT_FALSE(saved->contains("capture"));
}

TEST_F(WindowStateServiceTest, AnUnreadableFileIsReplacedAtExit) {
  fs::create_directories(file().parent_path());
  std::ofstream(file()) << "{ not json";
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(service->setup(app).ok());
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("window state"), std::string::npos);
  service->on_exit(app);
  EXPECT_TRUE(parse_window_states(read(file())).ok());
}

}  // namespace
}  // namespace korvane::shell::services
