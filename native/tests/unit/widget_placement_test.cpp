// Where widgets go the first time they appear, and again when the ones the shell placed
// are stacked anew: the pure arithmetic, then the program's choice of area, neighbours
// and main window.
#include "lib/widget_placement.hpp"

#include <gtest/gtest.h>

#include "shell/services/window_state/new_window_place.hpp"
#include "support/fake_app.hpp"

namespace korvane {
namespace {

using shell::services::centred_frame;
using shell::services::NewWindowPlace;
using shell::services::place_new_window;
using shell::services::ScreenRect;
using shell::services::stack_windows;
using shell::services::WindowStack;
using testing::FakeApp;
using testing::FakeWindow;

TEST(NewWindowPlace, GoesAlongTheEndEdgeBesideWhatIsThereAndOffTheWindowToKeepClear) {
  const ScreenRect screen{0, 30, 1280, 770};  // a 30 pixel panel on top
  struct Case {
    const char* what;
    bool rtl;
    std::vector<ScreenRect> taken;
    std::optional<ScreenRect> keep_off;
    PhysicalSize size;
    PhysicalPosition placed;
  };
  const Case cases[] = {
      {"an empty screen, left to right: the top right corner", false, {}, {}, {340, 110}, {924, 46}},
      {"an empty screen, right to left: the top left corner", true, {}, {}, {340, 110}, {16, 46}},
      {"below the widget already there", false, {{924, 46, 340, 110}}, {}, {300, 230}, {964, 172}},
      {"a full column: the next one inwards", false, {{924, 46, 340, 600}}, {}, {300, 230}, {608, 46}},
      {"the main window in the corner: below it", false, {}, ScreenRect{800, 30, 480, 400}, {340, 110}, {924, 446}},
      {"no room off the main window: over it, still apart from the widgets",
       false,
       {{16, 46, 300, 700}},
       ScreenRect{0, 30, 1280, 770},
       {340, 110},
       {924, 46}},
      {"no free place at all: the edge's top corner", false, {{0, 30, 1280, 770}}, {}, {340, 110}, {924, 46}},
      {"larger than the area: its start", false, {}, {}, {1400, 110}, {0, 46}},
  };
  for (const auto& c : cases) {
    NewWindowPlace request{screen, c.size, c.rtl, c.taken, c.keep_off, 16};
    EXPECT_EQ(place_new_window(request), c.placed) << c.what;
  }
}

TEST(WindowStack, EachGoesWhereANewWindowWouldBesideTheOnesBeforeIt) {
  const ScreenRect screen{0, 30, 1280, 770};  // a 30 pixel panel on top
  struct Case {
    const char* what;
    std::vector<PhysicalSize> sizes;
    bool rtl;
    std::vector<ScreenRect> taken;
    std::optional<ScreenRect> keep_off;
    std::vector<PhysicalPosition> placed;
  };
  const Case cases[] = {
      {"a grown strip: the widget below it moves down",
       {{380, 150}, {300, 230}},
       false,
       {},
       {},
       {{884, 46}, {964, 212}}},
      {"the strip back to its size: the widget moves up again",
       {{340, 110}, {300, 230}},
       false,
       {},
       {},
       {{924, 46}, {964, 172}}},
      {"right to left: the same stack along the left edge",
       {{380, 150}, {300, 230}},
       true,
       {},
       {},
       {{16, 46}, {16, 212}}},
      {"a widget someone put in the way: around it",
       {{340, 110}, {300, 230}},
       false,
       {{924, 46, 340, 110}},
       {},
       {{924, 172}, {964, 298}}},
      {"a full column: the next one inwards, inside the area",
       {{340, 400}, {340, 400}},
       false,
       {},
       {},
       {{924, 46}, {568, 46}}},
      {"the main window in the corner: below it", {{340, 110}}, false, {}, ScreenRect{800, 30, 480, 400}, {{924, 446}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(stack_windows(WindowStack{screen, c.sizes, c.rtl, c.taken, c.keep_off, 16}), c.placed) << c.what;
  }
}

TEST(CentredFrame, TheContentIsCentredAndTheFrameGrowsFromItsCorner) {
  const ScreenRect area{0, 30, 1920, 1050};  // a 30 pixel panel on top
  struct Case {
    const char* what;
    PhysicalSize inner;
    PhysicalSize outer;
    ScreenRect placed;
  };
  const Case cases[] = {
      {"no frame", {900, 640}, {900, 640}, {510, 235, 900, 640}},
      {"a title bar and borders: the content's place, the frame's size", {900, 640}, {902, 665}, {510, 235, 902, 665}},
      {"an odd leftover: the halving truncates", {901, 641}, {903, 666}, {509, 234, 903, 666}},
      {"larger than the area: its start", {2000, 1100}, {2002, 1125}, {0, 30, 2002, 1125}},
  };
  for (const auto& c : cases) EXPECT_EQ(centred_frame(area, c.inner, c.outer), c.placed) << c.what;
}

class PlaceWidget : public ::testing::Test {
 protected:
  PlaceWidget() {
    screen.work_area_position = {0, 30};
    screen.work_area_size = {1920, 1050};
    app.monitor_at = [this](double x, double y) -> Result<std::optional<Monitor>> {
      if (x >= 0 && x < 1920 && y >= 0 && y < 1080) return std::optional<Monitor>(screen);
      return std::optional<Monitor>();
    };
    main = &app.add_window("main");
    main->size = {900, 640};
    main->primary = std::optional<Monitor>(screen);
  }
  FakeWindow& widget(const std::string& label, PhysicalSize size, bool rtl = false) {
    auto& w = app.add_window(label);
    w.size = size;
    w.rtl = rtl;
    w.primary = std::optional<Monitor>(screen);
    return w;
  }
  std::optional<PhysicalPosition> place(FakeWindow& w) { return place_widget(app, w, saved); }

  Monitor screen = testing::monitor(0, 0, 1920, 1080);
  FakeApp app;
  FakeWindow* main = nullptr;
  shell::services::SavedPosition saved = [](std::string_view) { return std::optional<PhysicalPosition>(); };
};

TEST_F(PlaceWidget, TheFirstStartsStripStaysOffTheMainWindowWhereverThatComesUp) {
  // Not shown yet, nothing saved: it will be centred on the work area, (510, 235) to
  // (1410, 875); the strip goes to the top corner at the end of right-to-left text.
  auto& strip = widget("widget", {340, 110}, true);
  EXPECT_EQ(place(strip), (PhysicalPosition{16, 46}));
  // Saved in that corner: the strip goes below it.
  saved = [](std::string_view label) {
    return label == "main" ? std::optional<PhysicalPosition>(PhysicalPosition{0, 30}) : std::nullopt;
  };
  EXPECT_EQ(place(strip), (PhysicalPosition{16, 686}));
  EXPECT_EQ(place(app.add_window("capture")), std::nullopt) << "only widgets are placed";
}

// The main window is not shown yet: the window manager's frame (a title bar and borders) is
// part of what widgets keep clear of, where it will come up centred.
TEST_F(PlaceWidget, AWidgetBelowTheMainWindowClearsItsFrame) {
  main->inner = PhysicalSize{900, 640};
  main->size = {902, 665};  // (510, 235) to (1412, 900)
  auto& strip = widget("widget", {340, 110});
  strip.position = {1564, 46};
  strip.visible = true;
  // Too wide to pass beside the main window under the strip: below the frame.
  auto& checkin = widget("widget-checkin", {600, 104});
  EXPECT_EQ(place(checkin), (PhysicalPosition{1304, 916}));
  std::vector<shell::Window*> placed{&checkin};
  EXPECT_EQ(arrange_widgets(app, placed, false, saved),
            (std::vector<std::optional<PhysicalPosition>>{PhysicalPosition{1304, 916}}));
  // Saved where it was: the frame from there.
  saved = [](std::string_view label) {
    return label == "main" ? std::optional<PhysicalPosition>(PhysicalPosition{510, 200}) : std::nullopt;
  };
  EXPECT_EQ(place(checkin), (PhysicalPosition{1304, 881}));
}

TEST_F(PlaceWidget, WidgetsStackApartOnTheMainWindowsMonitorAtTheEndOfTheReadingDirection) {
  main->visible = true;
  main->position = {300, 100};
  auto& strip = widget("widget", {340, 110});
  strip.position = *place(strip);
  strip.visible = true;
  EXPECT_EQ(strip.position, (PhysicalPosition{1564, 46}));
  auto& today = widget("widget-today", {300, 230});
  EXPECT_EQ(place(today), (PhysicalPosition{1604, 172})) << "below the strip";

  // A saved main position on another monitor takes the widgets there.
  Monitor left = testing::monitor(-1920, 0, 1920, 1080);
  app.monitor_at = [&](double x, double) -> Result<std::optional<Monitor>> {
    return std::optional<Monitor>(x < 0 ? left : screen);
  };
  main->visible = false;
  saved = [](std::string_view label) {
    return label == "main" ? std::optional<PhysicalPosition>(PhysicalPosition{-1500, 200}) : std::nullopt;
  };
  auto& focus = widget("widget-focus", {300, 250}, true);
  EXPECT_EQ(place(focus), (PhysicalPosition{-1904, 16}));
}

TEST_F(PlaceWidget, TheWidgetsTheShellPlacedStackAgainAroundTheOnesPlacedElsewhere) {
  // The main window is not shown and has no saved place: it comes up centred, clear of both edges.
  auto& strip = widget("widget", {380, 150});
  auto& today = widget("widget-today", {300, 230});
  auto& focus = widget("widget-focus", {300, 250});
  std::vector<shell::Window*> placed{&strip, &today};
  using Places = std::vector<std::optional<PhysicalPosition>>;
  EXPECT_EQ(arrange_widgets(app, placed, false, saved),
            (Places{PhysicalPosition{1524, 46}, PhysicalPosition{1604, 212}}));
  EXPECT_EQ(arrange_widgets(app, placed, true, saved), (Places{PhysicalPosition{16, 46}, PhysicalPosition{16, 212}}));

  // Someone put the focus widget where the today widget stood: the today widget goes below it.
  focus.visible = true;
  focus.position = {1604, 212};
  EXPECT_EQ(arrange_widgets(app, placed, false, saved),
            (Places{PhysicalPosition{1524, 46}, PhysicalPosition{1604, 478}}));

  placed.push_back(main);
  EXPECT_EQ(arrange_widgets(app, placed, false, saved).back(), std::nullopt) << "only widgets are placed";
  EXPECT_EQ(arrange_widgets(app, {}, false, saved), Places{});
}

}  // namespace
}  // namespace korvane
