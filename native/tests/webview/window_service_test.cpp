// The window service on real windows under the test session's window manager.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <ostream>

#include "shell/gtk/gtk_window.hpp"
#include "support/service_calls.hpp"
#include "support/shell_harness.hpp"

namespace korvane::testing {
namespace {

// Each test gets a shell and call helpers for the "window" service. These calls name no calling
// view.
class WindowService : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have_display()) GTEST_SKIP() << "needs a display (run inside scripts/test-session)";
    shell = std::make_unique<ShellHarness>();
    calls = std::make_unique<ServiceCalls>(*shell->app().find_service("window"), shell->app());
  }

  // Sends one operation, pumps until it is answered and returns a copy of the answer. A wait that
  // runs out is reported under the operation's name.
  Answer call(const std::string& operation, const Json& args) {
    Answer answer;
    auto pending = calls->call(operation, args);
    EXPECT_TRUE(shell->pump_until([&] { return pending->count > 0; })) << operation;
    return *pending;
  }
  // A successful create answers null; otherwise the service's error is printed.
  void create(Json args) {
    auto answer = call("create", args);
    ASSERT_EQ(answer.value, Json(nullptr)) << answer.error.value_or("");
  }
  // Null when no window has the label, or when its window is not a GtkAppWindow.
  GtkWidget* widget(const std::string& label) {
    auto* window = dynamic_cast<shell::gtk::GtkAppWindow*>(shell->app().find_window_by_label(label));
    return window != nullptr ? GTK_WIDGET(window->gtk_window()) : nullptr;
  }
  bool wait_mapped(const std::string& label) {
    // The widget is looked up again on every poll, because the window may not exist yet when the
    // wait begins.
    return shell->pump_until([&] { return widget(label) != nullptr && gtk_widget_get_mapped(widget(label)); });
  }
  // The window manager's state atoms of the window (titled by its label), as xprop prints them.
  std::string wm_state(const std::string& label) { return run("xprop -name " + label + " _NET_WM_STATE"); }
  // A compositing manager on the test display (0 when it could not start); `stop` ends it.
  static GPid start_compositor() {
    // G_SPAWN_SEARCH_PATH finds xcompmgr on the PATH. A pid of 0 tells the caller it did not
    // start.
    GPid pid = 0;
    const char* argv[] = {"xcompmgr", nullptr};
    if (!g_spawn_async(nullptr, const_cast<char**>(argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, &pid,
                       nullptr)) {
      return 0;
    }
    return pid;
  }
  static void stop(GPid pid) {
    // SIGTERM ends the compositing manager. It was spawned without G_SPAWN_DO_NOT_REAP_CHILD, so
    // GLib reaps it and the pid is only released here.
    kill(pid, SIGTERM);
    g_spawn_close_pid(pid);
  }
  static std::string run(const std::string& command) {
    gchar* out = nullptr;
    // Runs the command line synchronously and keeps only its standard output.
    g_spawn_command_line_sync(command.c_str(), &out, nullptr, nullptr, nullptr);
    return take_string(out);
  }

  std::unique_ptr<ShellHarness> shell;
  std::unique_ptr<ServiceCalls> calls;
};

// A frameless, transparent 300x120 window that is kept on top, stays out of the taskbar, takes no
// focus and is shown at once. Tests change single fields of it.
Json widget_options(const std::string& label, const std::string& url) {
  return Json{{"label", label},           {"url", url},          {"width", 300},    {"height", 120},
              {"decorations", false},     {"transparent", true}, {"shadow", false}, {"skip_taskbar", true},
              {"resizable", false},       {"focus", false},      {"visible", true}, {"always_on_top", true},
              {"always_on_bottom", false}};
}

TEST_F(WindowService, CreatesAWindowRefusesItsLabelTwiceAndFreesItOnDestroy) {
  create(widget_options("widget-today", "index.html?kind=today"));
  // The page gets the query given in the window's URL.
  ASSERT_TRUE(shell->pump_until([&] { return shell->count("loaded", "widget-today") == 1; }));
  EXPECT_EQ(shell->reports_of("loaded", "widget-today").at(0).data["query"], "?kind=today");
  EXPECT_EQ(call("exists", {{"label", "widget-today"}}).value, Json(true));
  EXPECT_EQ(call("create", widget_options("widget-today", "index.html")).error,
            "a window labelled \"widget-today\" already exists");
  // Only labels the application declares can be created.
  EXPECT_EQ(call("create", widget_options("intruder", "index.html")).error,
            "not a window label of the application: intruder");
  // Remote URLs and files the app does not embed are both refused.
  EXPECT_EQ(call("create", widget_options("widget-focus", "https://example.com/index.html")).error,
            "not an embedded page: https://example.com/index.html");
  EXPECT_EQ(call("create", widget_options("widget-focus", "nothing-here.html")).error,
            "not an embedded page: nothing-here.html");

  EXPECT_EQ(call("destroy", {{"label", "widget-today"}}).value, Json(nullptr));
  EXPECT_EQ(call("exists", {{"label", "widget-today"}}).value, Json(false));  // free at once
  EXPECT_EQ(call("show", {{"label", "widget-today"}}).error, "window not found: widget-today");
  // The freed label can be used again, giving the second load for "widget-today".
  create(widget_options("widget-today", "index.html?again=1"));
  ASSERT_TRUE(shell->pump_until([&] { return shell->count("loaded", "widget-today") == 2; }));
}

TEST_F(WindowService, ASizeQueryRightAfterSetSizeSeesTheNewSize) {
  create(widget_options("widget-focus", "index.html"));
  auto resizable = widget_options("main", "index.html");
  resizable["resizable"] = true;
  resizable["always_on_top"] = false;
  create(resizable);
  ASSERT_TRUE(wait_mapped("widget-focus") && wait_mapped("main"));
  for (const char* label : {"widget-focus", "main"}) {
    // Both windows are resized twice, the fixed-size widget and the resizable main window alike.
    for (auto [width, height] : {std::pair{340, 150}, std::pair{250, 90}}) {
      auto set = calls->call("set_size", {{"label", label}, {"width", width}, {"height", height}});
      // set_size and outer_size are sent back to back without pumping between them. The outer_size
      // answer must already be there.
      auto size = calls->call("outer_size", {{"label", label}});
      EXPECT_EQ(size->count, 1);
      ASSERT_TRUE(shell->pump_until([&] { return set->count > 0; }));
      EXPECT_EQ(set->value, Json(nullptr));
      // After set_size has answered, outer_size must report exactly the size set.
      EXPECT_EQ(call("outer_size", {{"label", label}}).value, (Json{{"width", width}, {"height", height}})) << label;
    }
  }
}

TEST_F(WindowService, ASizeBeyondTheScreensIsFittedToTheLargestScreen) {
  auto options = widget_options("widget-today", "index.html");
  options["width"] = 50000;  // even at creation
  create(options);
  ASSERT_TRUE(wait_mapped("widget-today"));
  GdkRectangle screen{};
  // The first monitor's geometry is the bound a fitted window must stay within.
  gdk_monitor_get_geometry(gdk_display_get_monitor(gdk_display_get_default(), 0), &screen);
  auto fits = [&] {
    // A missing answer becomes an empty object, so fits returns false instead of reading fields
    // that are not there.
    auto size = call("outer_size", {{"label", "widget-today"}}).value.value_or(Json::object());
    if (!size.contains("width")) return false;
    return size["width"].get<int>() <= screen.width && size["height"].get<int>() <= screen.height;
  };
  EXPECT_TRUE(fits());
  // 1e9 on each side still answers null, fitted to the screen rather than refused.
  auto set = calls->call("set_size", {{"label", "widget-today"}, {"width", 1e9}, {"height", 1e9}});
  ASSERT_TRUE(shell->pump_until([&] { return set->count > 0; }));
  EXPECT_EQ(set->value, Json(nullptr));
  EXPECT_TRUE(fits());
  ASSERT_TRUE(shell->pump_until([&] { return shell->count("loaded") == 1; }));  // the page lives on
}

TEST_F(WindowService, AWindowOfFixedSizeTakesTheSizeSetAndNotItsPagesHeight) {
  auto options = widget_options("widget-today", "index.html");
  options["height"] = 250;
  create(options);
  ASSERT_TRUE(shell->pump_until([&] { return shell->count("loaded") == 1; }));  // the page has its height
  auto set = calls->call("set_size", {{"label", "widget-today"}, {"width", 320}, {"height", 230}});
  ASSERT_TRUE(shell->pump_until([&] { return set->count > 0; }));
  EXPECT_EQ(call("outer_size", {{"label", "widget-today"}}).value, (Json{{"width", 320}, {"height", 230}}));
  // After 300 ms the size must still be 320x230, not changed to fit the page's content.
  shell->pump_for(std::chrono::milliseconds(300));
  EXPECT_EQ(call("outer_size", {{"label", "widget-today"}}).value, (Json{{"width", 320}, {"height", 230}}));
}

// Other windows keep clear of a framed window before it is first shown: its outer size
// counts the frame (title bar and borders) that the window manager says it will get.
TEST_F(WindowService, AFramedWindowsOuterSizeCountsItsFrameAlsoBeforeItIsFirstShown) {
  // Created hidden, with only a size among the window options.
  create(Json{{"label", "main"}, {"url", "index.html"}, {"width", 900}, {"height", 640}, {"visible", false}});
  Json told;
  // Polls for up to 5 s until outer_size differs from the bare 900x640 content size, that is,
  // until the frame is counted.
  ASSERT_TRUE(shell->pump_until(
      [&] {
        told = call("outer_size", {{"label", "main"}}).value.value_or(Json());
        return told != Json{{"width", 900}, {"height", 640}};
      },
      std::chrono::seconds(5)))
      << "only the content's size: " << told.dump();
  // The title bar and borders make the outer height more than the 640 of the content.
  EXPECT_GT(told["height"].get<int>(), 640) << told.dump();

  call("show", {{"label", "main"}});
  // xwininfo prints IsViewable once the window is on screen. The frame it got must match the size
  // told before it was shown.
  ASSERT_TRUE(shell->pump_until([&] { return run("xwininfo -name main").find("IsViewable") != std::string::npos; }));
  EXPECT_EQ(call("outer_size", {{"label", "main"}}).value, told) << "the frame it got";
}

TEST_F(WindowService, AClickThroughWindowLetsAClickReachTheWindowBeneath) {
  // main is 400x300 and not on top; widget-capture is 300x120 and on top. Both are placed at
  // 200,200, so the click at 260,240 lies inside both.
  auto beneath = widget_options("main", "index.html?clicks=1");
  beneath["always_on_top"] = false;
  beneath["width"] = 400;
  beneath["height"] = 300;
  create(beneath);
  create(widget_options("widget-capture", "index.html?clicks=1"));
  ASSERT_TRUE(wait_mapped("main") && wait_mapped("widget-capture"));
  ASSERT_TRUE(shell->pump_until([&] { return shell->count("loaded") == 2; }));
  for (const char* label : {"main", "widget-capture"})
    EXPECT_TRUE(call("set_position", {{"label", label}, {"x", 200}, {"y", 200}}).value);
  shell->pump_for(std::chrono::milliseconds(300));

  run("xdotool mousemove 260 240 click 1");
  ASSERT_TRUE(shell->pump_until([&] { return shell->count("clicked") == 1; }, std::chrono::seconds(5)));
  EXPECT_EQ(shell->count("clicked", "widget-capture"), 1u);  // on top, it takes the click

  // With cursor events ignored, the next click inside the widget's area must fall through to main
  // beneath.
  EXPECT_EQ(call("set_ignore_cursor_events", {{"label", "widget-capture"}, {"ignore", true}}).value, Json(nullptr));
  shell->pump_for(std::chrono::milliseconds(100));
  run("xdotool mousemove 262 242 click 1");
  ASSERT_TRUE(shell->pump_until([&] { return shell->count("clicked") == 2; }, std::chrono::seconds(5)));
  EXPECT_EQ(shell->count("clicked", "main"), 1u);  // passed through

  // Turning it off again makes the widget take the third click.
  EXPECT_EQ(call("set_ignore_cursor_events", {{"label", "widget-capture"}, {"ignore", false}}).value, Json(nullptr));
  shell->pump_for(std::chrono::milliseconds(100));
  run("xdotool mousemove 264 244 click 1");
  ASSERT_TRUE(shell->pump_until([&] { return shell->count("clicked") == 3; }, std::chrono::seconds(5)));
  EXPECT_EQ(shell->count("clicked", "widget-capture"), 2u);
}

TEST_F(WindowService, DraggingMovesTheWindowWithThePointerWhileTheButtonIsDown) {
  create(widget_options("widget-braindump", "index.html"));
  ASSERT_TRUE(wait_mapped("widget-braindump"));
  // The window spans 300..600 by 300..420 after this move.
  call("set_position", {{"label", "widget-braindump"}, {"x", 300}, {"y", 300}});
  shell->pump_for(std::chrono::milliseconds(300));
  // A click without a drag: the button is up by the time the call comes.
  EXPECT_EQ(call("start_dragging", {{"label", "widget-braindump"}}).value, Json(nullptr));
  EXPECT_EQ(call("outer_position", {{"label", "widget-braindump"}}).value, (Json{{"x", 300}, {"y", 300}}));

  // The button goes down at 350,340, inside the window. The pointer then moves by 100,80 to
  // 450,420, so the window must end at 300+100, 300+80 = 400,380.
  run("xdotool mousemove 350 340 mousedown 1");
  shell->pump_for(std::chrono::milliseconds(200));
  EXPECT_EQ(call("start_dragging", {{"label", "widget-braindump"}}).value, Json(nullptr));
  shell->pump_for(std::chrono::milliseconds(200));
  // Each step gets 150 ms so the window can follow before the next move.
  for (auto step : {"xdotool mousemove 400 380", "xdotool mousemove 450 420", "xdotool mouseup 1"}) {
    run(step);
    shell->pump_for(std::chrono::milliseconds(150));
  }
  ASSERT_TRUE(shell->pump_until(
      [&] {
        return call("outer_position", {{"label", "widget-braindump"}}).value == Json{{"x", 400}, {"y", 380}};
      },
      std::chrono::seconds(3)))
      << call("outer_position", {{"label", "widget-braindump"}}).value->dump();
}

TEST_F(WindowService, LayerAndTaskbarChoicesReachTheWindowManager) {
  create(widget_options("widget-reminder", "index.html"));
  ASSERT_TRUE(wait_mapped("widget-reminder"));
  // 200 ms for the window manager to set the window's state atoms.
  shell->pump_for(std::chrono::milliseconds(200));
  auto state = wm_state("widget-reminder");
  // Kept on top and out of the taskbar, the window must carry ABOVE, SKIP_TASKBAR and SKIP_PAGER.
  for (auto atom : {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
    EXPECT_NE(state.find(atom), std::string::npos) << atom << " in " << state;
  }
  // Moved to the bottom layer: the wait is for BELOW, and ABOVE must then be gone.
  call("set_always_on_bottom", {{"label", "widget-reminder"}, {"on", true}});
  call("set_always_on_top", {{"label", "widget-reminder"}, {"on", false}});
  ASSERT_TRUE(
      shell->pump_until([&] { return wm_state("widget-reminder").find("_NET_WM_STATE_BELOW") != std::string::npos; },
                        std::chrono::seconds(3)));
  EXPECT_EQ(wm_state("widget-reminder").find("_NET_WM_STATE_ABOVE"), std::string::npos);
}

TEST_F(WindowService, MovesGoToTheWindowsOwnPageAndQueriesReportWhereThingsAre) {
  auto main = widget_options("main", "index.html");
  main["always_on_top"] = false;
  create(main);
  create(widget_options("widget-checkin", "index.html"));
  ASSERT_TRUE(wait_mapped("main") && wait_mapped("widget-checkin"));
  ASSERT_TRUE(shell->pump_until([&] { return shell->count("loaded") == 2; }));
  // Registered from main's page with callback 4242. The answer is read without pumping, so it must
  // come back at once.
  auto listen = calls->call("listen_moved", {{"callback_id", 4242}}, shell->view_id("main"), "main");
  ASSERT_EQ(listen->value, Json(nullptr));

  // Moving the other window must not report anything to main's page.
  call("set_position", {{"label", "widget-checkin"}, {"x", 30}, {"y", 40}});
  call("set_position", {{"label", "main"}, {"x", 500}, {"y", 321}});
  ASSERT_TRUE(shell->pump_until([&] {
    auto moves = shell->reports_of("callback", "main");
    return !moves.empty() && moves.back().data["payload"] == Json{{"x", 500}, {"y", 321}};
  }));
  // Every callback report of any page so far must be main's, under id 4242.
  for (const auto& move : shell->reports_of("callback")) {
    EXPECT_EQ(move.label, "main");  // never the other window's page
    EXPECT_EQ(move.data["id"], 4242);
  }
  EXPECT_EQ(call("outer_position", {{"label", "main"}}).value, (Json{{"x", 500}, {"y", 321}}));
  EXPECT_EQ(call("scale_factor", {{"label", "main"}}).value, Json(1));

  auto monitor = call("current_monitor", {{"label", "main"}}).value.value_or(Json());
  // The monitor checks assume the test session's single 1920x1080 screen at the origin. The point
  // -5000,10 lies on no monitor and answers null.
  EXPECT_EQ(monitor["size"], (Json{{"width", 1920}, {"height", 1080}})) << monitor.dump();
  EXPECT_EQ(monitor["position"], (Json{{"x", 0}, {"y", 0}}));
  EXPECT_EQ(call("primary_monitor", {{"label", "main"}}).value.value_or(Json())["size"], monitor["size"]);
  EXPECT_EQ(call("monitor_from_point", {{"x", 10}, {"y", 10}}).value.value_or(Json())["size"], monitor["size"]);
  EXPECT_EQ(call("monitor_from_point", {{"x", -5000}, {"y", 10}}).value, Json(nullptr));
  run("xdotool mousemove 123 45");
  // The cursor position must be the one xdotool just set.
  EXPECT_EQ(call("cursor_position", Json::object()).value, (Json{{"x", 123}, {"y", 45}}));

  calls->call("unlisten_moved", {{"callback_id", 4242}}, shell->view_id("main"), "main");
  auto before = shell->count("callback");
  call("set_position", {{"label", "main"}, {"x", 510}, {"y", 330}});
  shell->pump_for(std::chrono::milliseconds(300));
  // After unlisten_moved, a move within 300 ms adds no callback.
  EXPECT_EQ(shell->count("callback"), before);
}

TEST_F(WindowService, APageHearsWhetherTheScreenIsComposited) {
  create(widget_options("widget-focus", "index.html"));
  auto main = widget_options("main", "index.html");
  main["transparent"] = false;
  create(main);
  ASSERT_TRUE(shell->pump_until([&] { return shell->count("loaded") == 2; }));
  // The payloads of the callbacks reaching the widget's page, in order.
  auto heard = [&] {
    std::vector<Json> values;
    for (const auto& report : shell->reports_of("callback", "widget-focus")) values.push_back(report.data["payload"]);
    return values;
  };
  // listen_composited answers the current state at once, the first value heard.
  calls->call("listen_composited", {{"callback_id", 7}}, shell->view_id("widget-focus"), "widget-focus");
  ASSERT_TRUE(shell->pump_until([&] { return heard().size() == 1; }));
  EXPECT_EQ(heard().at(0), Json(false)) << "the test desktop starts without a compositing manager";

  GPid compositor = start_compositor();
  ASSERT_NE(compositor, 0);
  bool came = shell->pump_until([&] { return heard().size() == 2; });
  // The compositing manager is stopped before the result is asserted, so a failed wait does not
  // leave it running for the next test.
  stop(compositor);
  ASSERT_TRUE(came) << "no answer when the compositing manager started";
  EXPECT_EQ(heard().at(1), Json(true));
  // Stopping it sends a third value, false again.
  ASSERT_TRUE(shell->pump_until([&] { return heard().size() == 3; }));
  EXPECT_EQ(heard().at(2), Json(false));

  calls->call("unlisten_composited", {{"callback_id", 7}}, shell->view_id("widget-focus"), "widget-focus");
  EXPECT_EQ(call("exists", {{"label", "widget-focus"}}).value, Json(true));
}

// The colour the screen shows at a point, as a user sees it (a compositing manager's picture included).
struct Colour {
  int r = 0, g = 0, b = 0;
  // Each channel may differ by at most tolerance. With the default 6, 0x20 (32) matches 38 but not
  // 39.
  bool near(const Colour& other, int tolerance = 6) const {
    return std::abs(r - other.r) <= tolerance && std::abs(g - other.g) <= tolerance &&
           std::abs(b - other.b) <= tolerance;
  }
};

std::ostream& operator<<(std::ostream& out, const Colour& c) {
  return out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Colour screen_colour(int x, int y) {
  GdkPixbuf* pixel = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), x, y, 1, 1);
  // {-1, -1, -1} marks a failed read.
  if (pixel == nullptr) return {-1, -1, -1};
  const guchar* p = gdk_pixbuf_get_pixels(pixel);
  // A 1x1 pixbuf: its first three bytes are the red, green and blue of the pixel read.
  Colour colour{p[0], p[1], p[2]};
  g_object_unref(pixel);
  return colour;
}

TEST_F(WindowService, ASeeThroughWindowShowsItsPageWithRoundedCornersAtTheOpacityItsPageSets) {
  // The colour surface.html is expected to show.
  const Colour page{0x20, 0x60, 0xa0};
  auto options = widget_options("widget-today", "surface.html");
  options["corner_radius"] = 24;
  create(options);
  auto main = widget_options("main", "surface.html");
  main["transparent"] = false;
  create(main);
  ASSERT_TRUE(wait_mapped("widget-today"));
  ASSERT_TRUE(shell->pump_until([&] { return shell->count("loaded") == 2; }));
  // main is hidden, so only the widget lies over the desktop.
  call("hide", {{"label", "main"}});
  // At 100,100 the 300x120 widget spans 100..400 by 100..220. Its middle is 250,160, and 40,40 is
  // outside it on the desktop.
  call("set_position", {{"label", "widget-today"}, {"x", 100}, {"y", 100}});
  ASSERT_TRUE(shell->pump_until([&] {
    return call("outer_position", {{"label", "widget-today"}}).value == Json{{"x", 100}, {"y", 100}};
  }));

  GPid compositor = start_compositor();
  ASSERT_NE(compositor, 0);
  // Waits until the shell sees the compositing manager before judging any colours.
  ASSERT_TRUE(shell->pump_until([&] { return shell->app().screen_composited(); }));
  const int cx = 250, cy = 160;  // the window's middle
  // One pixel inside the top-left corner, well within the 24 px radius that is cut away.
  const int corner = 101;        // inside the window, outside its rounded corner
  auto desktop = [] { return screen_colour(40, 40); };
  auto settle = [&](const std::function<bool()>& shown) { return shell->pump_until(shown, std::chrono::seconds(5)); };

  // Before the page sets an opacity the window shows nothing, so its middle shows the desktop.
  EXPECT_TRUE(settle([&] { return screen_colour(cx, cy).near(desktop()); }))
      << "nothing shows before the page sets its opacity: " << screen_colour(cx, cy);
  EXPECT_EQ(call("set_opacity", {{"label", "widget-today"}, {"opacity", 1}}).value, Json(nullptr));
  // The compositing manager may first show the window's last picture from before it started (drawn
  // square); wait for the page's own frame, corners and middle together.
  EXPECT_TRUE(settle([&] { return screen_colour(cx, cy).near(page) && screen_colour(corner, corner).near(desktop()); }))
      << screen_colour(cx, cy) << ", a rounded corner: " << screen_colour(corner, corner);

  call("set_opacity", {{"label", "widget-today"}, {"opacity", 0.5}});
  Colour back = desktop();
  // Half opacity averages each channel of page and desktop. Over a black desktop this gives
  // rgb(16, 48, 80).
  Colour half{(page.r + back.r) / 2, (page.g + back.g) / 2, (page.b + back.b) / 2};
  EXPECT_TRUE(settle([&] { return screen_colour(cx, cy).near(half); })) << screen_colour(cx, cy) << " for " << half;

  // Without a compositing manager nothing can show through: the page fills its window, corners too.
  stop(compositor);
  // Once the shell sees the compositing manager gone, the page must fill its whole window.
  ASSERT_TRUE(shell->pump_until([&] { return !shell->app().screen_composited(); }));
  EXPECT_TRUE(settle([&] { return screen_colour(cx, cy).near(page) && screen_colour(corner, corner).near(page); }))
      << screen_colour(cx, cy) << " " << screen_colour(corner, corner);

  // 1.5 is outside the range 0 to 1 and is refused.
  EXPECT_EQ(call("set_opacity", {{"label", "widget-today"}, {"opacity", 1.5}}).error,
            "invalid args `opacity` for command `window.set_opacity`: a number from 0 to 1 is required");
  // main was created with transparent off, so it takes no opacity.
  EXPECT_EQ(call("set_opacity", {{"label", "main"}, {"opacity", 0.5}}).error, "the window main is not see-through");
  auto crooked = widget_options("widget-focus", "surface.html");
  // A negative corner radius is refused at creation.
  crooked["corner_radius"] = -1;
  EXPECT_EQ(call("create", crooked).error,
            "invalid args `corner_radius` for command `window.create`: a radius in pixels is required");
}

}  // namespace
}  // namespace korvane::testing
