// The real program on the test session's desktop: single instance, windows,
// the capture shortcut, saved positions, the native commands and quitting.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "shell/services/window_state/window_state_file.hpp"
#include "support/built_paths.hpp"
#include "support/desktop_session.hpp"
#include "support/fake_portal.hpp"
#include "support/text_file.hpp"
#include "support/webdriver.hpp"
#include "support/x11_probe.hpp"

namespace korvane::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// What of `root` (a folder and all below it) others could read or enter.
std::vector<std::string> open_to_others(const fs::path& root) {
  std::vector<std::string> open;
  const auto others = fs::perms::group_all | fs::perms::others_all;
  auto check = [&](const fs::path& path) {
    if ((fs::symlink_status(path).permissions() & others) != fs::perms::none) open.push_back(path.string());
  };
  if (!fs::exists(root)) return {root.string() + " (missing)"};
  check(root);
  for (const auto& entry : fs::recursive_directory_iterator(root)) check(entry.path());
  return open;
}

class Korvane : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have_desktop()) GTEST_SKIP() << "needs the test session's desktop (scripts/test-session)";
    desktop = std::make_unique<DesktopSession>();
    x11 = std::make_unique<X11Probe>();
  }

  // Starts the first instance and waits until it takes later launches.
  Process& start() {
    auto& process = desktop->launch();
    EXPECT_TRUE(desktop->wait_listening()) << process.stderr_text();
    return process;
  }

  // A later launch: it must hand over and end with status 0.
  void launch_again() {
    auto& later = desktop->launch({"--from-test"});
    ASSERT_EQ(later.wait_exit(15s), 0) << later.stderr_text();
    EXPECT_TRUE(x11->windows_of(later.pid()).empty());
  }

  ::Window wait_for_window(pid_t pid, const std::string& label, bool visible = true) {
    std::optional<::Window> window;
    bool seen = eventually([&] {
      window = x11->window(pid, label);
      return window && x11->viewable(*window) == visible;
    });
    EXPECT_TRUE(seen) << label << (visible ? " never came up" : " never went away");
    return window.value_or(0);
  }

  std::unique_ptr<DesktopSession> desktop;
  std::unique_ptr<X11Probe> x11;
};

TEST_F(Korvane, StartsWithItsWindowsHiddenAndASecondLaunchBringsMainUp) {
  auto& first = start();
  // The hub page opens main by itself when nobody is signed in; give it the time.
  bool opened = eventually([&] { return x11->window(first.pid(), "main").has_value(); }, 3s);
  for (auto label : {"hub", "capture", "alert"}) {
    auto window = x11->window(first.pid(), label);
    EXPECT_FALSE(window && x11->viewable(*window)) << label;
  }
  if (opened) {
    x11->request_close(*x11->window(first.pid(), "main"));
    wait_for_window(first.pid(), "main", false);
  }

  launch_again();
  ::Window main = wait_for_window(first.pid(), "main");
  EXPECT_TRUE(first.running());
  auto limits = x11->size_limits(main);
  EXPECT_EQ(limits.min_width, 640);  // main cannot be made smaller than 640 x 420
  EXPECT_EQ(limits.min_height, 420);

  // Also when main was minimised.
  x11->iconify(main);
  wait_for_window(first.pid(), "main", false);
  launch_again();
  wait_for_window(first.pid(), "main");
}

TEST_F(Korvane, ClosingAWindowHidesIt) {
  auto& first = start();
  launch_again();
  ::Window main = wait_for_window(first.pid(), "main");
  x11->request_close(main);
  wait_for_window(first.pid(), "main", false);
  EXPECT_TRUE(first.running());
  launch_again();
  EXPECT_EQ(wait_for_window(first.pid(), "main"), main);  // the same window, shown again
}

TEST_F(Korvane, MainKeepsItsPlaceAcrossARestartAndCaptureIsNeverSaved) {
  auto& first = start();
  launch_again();
  ::Window main = wait_for_window(first.pid(), "main");
  x11->move(main, 137, 211);
  ASSERT_TRUE(eventually([&] { return x11->frame(main).x == 137 && x11->frame(main).y == 211; }))
      << x11->frame(main).x << "," << x11->frame(main).y;
  Rect before = x11->geometry(main);

  // Held past the X server's repeat delay: its repeats are not new presses.
  run_program({"xdotool", "keydown", "shift+super+space"});
  std::this_thread::sleep_for(1200ms);
  run_program({"xdotool", "keyup", "shift+super+space"});
  ::Window capture = wait_for_window(first.pid(), "capture");
  x11->move(capture, 20, 30);
  std::this_thread::sleep_for(300ms);

  first.terminate();
  EXPECT_EQ(first.wait_exit(0ms), 0);
  auto saved = shell::services::parse_window_states(read_text_file(desktop->positions_file()));
  ASSERT_TRUE(saved.ok()) << read_text_file(desktop->positions_file());
  ASSERT_TRUE(saved->contains("main"));
  EXPECT_EQ(saved->at("main").x, 137);
  EXPECT_EQ(saved->at("main").y, 211);
  for (auto denied : {"capture", "alert", "hub"}) EXPECT_FALSE(saved->contains(denied)) << denied;

  auto& second = start();
  launch_again();
  main = wait_for_window(second.pid(), "main");
  EXPECT_EQ(x11->geometry(main), before);
}

TEST_F(Korvane, AnotherProgramHoldingTheShortcutDoesNotStopStartUp) {
  X11Probe holder;
  ASSERT_TRUE(holder.grab_capture_keys());
  auto& first = start();
  EXPECT_TRUE(eventually([&] {
    return first.stderr_text().find("capture hotkey not registered: ") != std::string::npos;
  })) << first.stderr_text();
  launch_again();
  wait_for_window(first.pid(), "main");
}

TEST_F(Korvane, AFatalStartUpFailureOfTheFullProgramReachesTheCallerAsStatus101) {
  // Something that is not a socket where the instance socket belongs: the launcher
  // cannot hand over, and the full program it becomes refuses to start.
  auto folder = desktop->instance_socket().parent_path();
  fs::create_directories(folder);
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
  std::ofstream(desktop->instance_socket()) << "not a socket";
  auto& process = desktop->launch();
  ASSERT_EQ(process.wait_exit(15s), 101) << process.stderr_text();
  EXPECT_NE(process.stderr_text().find("error while running the desktop app: single instance: "), std::string::npos)
      << process.stderr_text();
  EXPECT_TRUE(x11->windows_of(process.pid()).empty());
}

// Through WebDriver: the pages see what the shell does.
class KorvanePages : public Korvane {
 protected:
  void SetUp() override {
    Korvane::SetUp();
    if (IsSkipped()) return;
    driver = std::make_unique<WebDriver>(*desktop);
  }
  std::unique_ptr<WebDriver> driver;
};

TEST_F(KorvanePages, TheShortcutShowsCaptureCentredAndTellsItsPage) {
  ASSERT_TRUE(driver->switch_to_label("capture"));
  driver->execute(
      "window.__opened = [];"
      "window.addEventListener('korvane:message', (e) => {"
      "  if (e.detail.event === 'window:opened') window.__opened.push(e.detail);"
      "});");
  ASSERT_EQ(driver->invoke("event.listen", {{"event", "window:opened"}})["ok"], true);

  run_program({"xdotool", "mousemove", "40", "40"});
  // Held past the X server's repeat delay: its repeats are not new presses.
  run_program({"xdotool", "keydown", "shift+super+space"});
  std::this_thread::sleep_for(1200ms);
  run_program({"xdotool", "keyup", "shift+super+space"});
  ::Window capture = wait_for_window(driver->program_pid(), "capture");
  Rect screen = x11->screen();
  Rect frame = x11->frame(capture);
  EXPECT_EQ(frame.x, (screen.width - frame.width) / 2);
  EXPECT_EQ(frame.y, (screen.height - frame.height) / 2);
  EXPECT_EQ(frame.width, 600);  // no title bar or border
  EXPECT_EQ(frame.height, 88);
  auto limits = x11->size_limits(capture);  // and it cannot be resized
  EXPECT_EQ(limits.min_width, 600);
  EXPECT_EQ(limits.max_width, 600);
  EXPECT_EQ(limits.min_height, 88);
  EXPECT_EQ(limits.max_height, 88);

  Json opened;
  ASSERT_TRUE(eventually([&] { return !(opened = driver->execute("return window.__opened;")).empty(); }));
  std::this_thread::sleep_for(300ms);  // neither the repeats nor the release bring more
  opened = driver->execute("return window.__opened;");
  ASSERT_EQ(opened.size(), 1u) << opened.dump();
  EXPECT_EQ(opened[0],
            (Json{{"kind", "event"}, {"event", "window:opened"}, {"payload", nullptr}, {"target", "capture"}}));
}

// A Wayland session (its X display is the test session's Xvfb) whose desktop portal
// is a stand-in, as current portals are: it binds the capture shortcut for a program
// that registered its app id, or declines as a user may.
class KorvaneOnWayland : public Korvane {
 protected:
  void start_with_portal(unsigned bind_response) {
    portal = std::make_unique<FakeGlobalShortcutsPortal>("org.freedesktop.portal.Desktop", bind_response);
    ASSERT_TRUE(portal->owns_name()) << "another desktop portal holds the name on the test session's bus";
    desktop->set_variable("XDG_SESSION_TYPE", "wayland");
    driver = std::make_unique<WebDriver>(*desktop);
  }
  std::string program_stderr() { return read_text_file(desktop->home() / "webdriver-korvane.stderr"); }

  std::unique_ptr<FakeGlobalShortcutsPortal> portal;
  std::unique_ptr<WebDriver> driver;
};

TEST_F(KorvaneOnWayland, TheShortcutIsBoundThroughThePortalAndAHeldPressBringsCaptureUpOnce) {
  start_with_portal(0);
  ASSERT_TRUE(eventually([&] { return !portal->bound().empty(); })) << program_stderr();
  auto bound = portal->bound();
  ASSERT_EQ(bound.size(), 1u);
  EXPECT_EQ(bound[0].preferred_trigger, "SHIFT+LOGO+space");
  EXPECT_EQ(bound[0].description, "Quick capture");
  // Named as its desktop entry, which the current portal asks of a program outside a sandbox.
  EXPECT_EQ(portal->registered(), std::vector<std::string>{"com.zelto.korvane"});

  ASSERT_TRUE(driver->switch_to_label("capture"));
  driver->execute(
      "window.__opened = 0;"
      "window.addEventListener('korvane:message', (e) => { if (e.detail.event === 'window:opened') window.__opened++; "
      "});");
  ASSERT_EQ(driver->invoke("event.listen", {{"event", "window:opened"}})["ok"], true);
  portal->press(bound[0], /*held=*/true);  // the desktop repeats the held key
  portal->release(bound[0]);
  wait_for_window(driver->program_pid(), "capture");
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(driver->execute("return window.__opened;"), 1);
  EXPECT_EQ(program_stderr().find("capture hotkey"), std::string::npos) << program_stderr();

  // No idle-time service on this bus: unavailable, never the X server's figure.
  EXPECT_EQ(driver->invoke("idle_seconds")["error"],
            "Unable to read the idle time: this Wayland session has no idle-time service");
}

TEST_F(KorvaneOnWayland, WhereThePortalDeclinesTheX11HotKeyTakesOverAndTheUserIsToldOnce) {
  start_with_portal(1);
  ASSERT_TRUE(eventually([&] { return program_stderr().find("Shift+Super+Space brings up") != std::string::npos; }))
      << program_stderr();
  auto text = program_stderr();
  auto notice = text.find(
      "Shift+Super+Space brings up quick capture only while a Korvane window has the focus: "
      "the request to allow it was declined. Quick capture is still in the status-bar menu.\n");
  EXPECT_NE(notice, std::string::npos) << text;
  EXPECT_EQ(text.find("Shift+Super+Space brings up", notice + 1), std::string::npos) << text;
  run_program({"xdotool", "key", "shift+super+space"});
  wait_for_window(driver->program_pid(), "capture");
}

TEST_F(KorvanePages, TokenCommandsUseOneSecretServiceItem) {
  ASSERT_TRUE(driver->switch_to_label("main"));
  auto secret_items = [] {
    auto listing =
        run_program({"secret-tool", "search", "--all", "service", "zelto-assistant", "account", "device-token"});
    std::size_t count = 0;
    for (std::size_t at = listing.find("[/"); at != std::string::npos; at = listing.find("[/", at + 1)) ++count;
    return count;
  };
  EXPECT_EQ(driver->invoke("token_delete")["ok"], true);
  EXPECT_EQ(driver->invoke("token_get"), (Json{{"ok", true}, {"value", nullptr}}));
  EXPECT_EQ(driver->invoke("token_set", {{"token", "first-device-token-0123456789012345678901234"}})["ok"], true);
  EXPECT_EQ(driver->invoke("token_get")["value"], "first-device-token-0123456789012345678901234");
  EXPECT_EQ(driver->invoke("token_set", {{"token", "second-device-token-שלום"}})["ok"], true);
  EXPECT_EQ(driver->invoke("token_get")["value"], "second-device-token-שלום");
  EXPECT_EQ(secret_items(), 1u);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(driver->invoke("token_delete"), (Json{{"ok", true}, {"value", nullptr}}));
  EXPECT_EQ(driver->invoke("token_get")["value"], nullptr);
  EXPECT_EQ(secret_items(), 0u);
  EXPECT_EQ(driver->invoke("token_set")["error"], "invalid args `token` for command `token_set`: a string is required");
}

TEST_F(KorvanePages, LinksIdleTimeAndWindowsFromAPage) {
  // A stand-in xdg-open that writes down its arguments, one a line.
  auto record = desktop->home() / "opened.txt";
  std::ofstream(desktop->bin_dir() / "xdg-open")
      << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> \"" << record.string() << "\"; done\necho \"#$#\" >> \""
      << record.string() << "\"\n";
  fs::permissions(desktop->bin_dir() / "xdg-open", fs::perms::owner_all);
  ASSERT_TRUE(driver->switch_to_label("main"));

  const std::string url = "https://example.com/a b?c=1&d=$(touch /tmp/nope);x";
  EXPECT_EQ(driver->invoke("open_url", {{"url", url}}), (Json{{"ok", true}, {"value", nullptr}}));
  ASSERT_TRUE(eventually([&] { return read_text_file(record).find("#1") != std::string::npos; }));
  EXPECT_EQ(read_text_file(record), url + "\n#1\n");  // one argument, exactly the URL, no shell
  // The finished opener does not linger as a zombie child.
  EXPECT_TRUE(eventually([&] {
    auto children = run_program({"ps", "--ppid", std::to_string(driver->program_pid()), "-o", "stat="});
    return children.find('Z') == std::string::npos;
  }));
  EXPECT_EQ(driver->invoke("open_url", {{"url", "ftp://example.com/"}})["error"],
            "only http(s) and mailto URLs can be opened");

  run_program({"xdotool", "mousemove_relative", "3", "3"});
  auto idle = driver->invoke("idle_seconds");
  ASSERT_EQ(idle["ok"], true) << idle.dump();
  EXPECT_LE(idle["value"].get<int>(), 5);

  EXPECT_EQ(driver->invoke("open_window", {{"label", "alert"}})["ok"], true);
  ::Window alert = wait_for_window(driver->program_pid(), "alert");
  auto actions = x11->allowed_actions(alert);
  EXPECT_EQ(std::find(actions.begin(), actions.end(), "_NET_WM_ACTION_RESIZE"), actions.end());
  x11->iconify(alert);  // the alert cannot be minimised: it comes straight back
  std::this_thread::sleep_for(300ms);
  wait_for_window(driver->program_pid(), "alert");
  EXPECT_EQ(driver->invoke("open_window", {{"label", "widget-never-made"}})["ok"], true);
  EXPECT_EQ(driver->invoke("Quit")["error"], "command Quit not found");
}

TEST_F(KorvanePages, StartAtLoginStartsTheProgramAsUsersDo) {
  ASSERT_TRUE(driver->switch_to_label("main"));
  ASSERT_EQ(driver->invoke("autostart.enable")["ok"], true);
  auto entry = read_text_file(desktop->config_dir() / "autostart" / "com.zelto.korvane.desktop");
  // The launcher, not the full program behind it: a login while an instance runs hands over.
  EXPECT_NE(entry.find("\nExec=" + fs::canonical(built_launcher()).string() + "\n"), std::string::npos) << entry;
  EXPECT_EQ(driver->invoke("autostart.disable")["ok"], true);
}

TEST_F(KorvanePages, LocalStorageIsSharedByTheWindowsAndKeptAcrossRestarts) {
  ASSERT_TRUE(driver->switch_to_label("main"));
  driver->execute("localStorage.setItem('korvane-test', 'kept'); return true;");
  ASSERT_TRUE(driver->switch_to_label("capture"));
  EXPECT_EQ(driver->execute("return localStorage.getItem('korvane-test');"), "kept");
  driver->execute(
      "window.webkit.messageHandlers.korvane.postMessage({ key: window.__KORVANE__.key, cmd: 'quit', args: {} })"
      ".catch(() => {}); return true;");
  ASSERT_TRUE(eventually([&] { return driver->program_status().has_value(); }, 15s));

  // Made open to others, as an earlier version left it: the next start closes it again.
  const auto cache = desktop->home() / ".cache" / "com.zelto.korvane";
  fs::permissions(cache, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec);
  driver = std::make_unique<WebDriver>(*desktop);  // the same user, a new run
  ASSERT_TRUE(driver->switch_to_label("hub"));
  EXPECT_EQ(driver->execute("return localStorage.getItem('korvane-test');"), "kept");
  EXPECT_EQ(fs::status(cache).permissions(), fs::perms::owner_all);
}

TEST_F(KorvanePages, QuitEndsWithStatusZeroAfterWritingThePositions) {
  ASSERT_TRUE(driver->switch_to_label("main"));
  ASSERT_EQ(driver->invoke("open_window", {{"label", "main"}})["ok"], true);
  ::Window main = wait_for_window(driver->program_pid(), "main");
  x11->move(main, 90, 120);
  ASSERT_TRUE(eventually([&] { return x11->frame(main).x == 90; }));
  std::this_thread::sleep_for(200ms);
  // The answer may never arrive: the program is ending.
  driver->execute(
      "window.webkit.messageHandlers.korvane.postMessage({ key: window.__KORVANE__.key, cmd: 'quit', args: {} })"
      ".catch(() => {}); return true;");
  ASSERT_TRUE(eventually([&] { return driver->program_status().has_value(); }, 15s));
  EXPECT_EQ(driver->program_status(), 0);
  auto saved = shell::services::parse_window_states(read_text_file(desktop->positions_file()));
  ASSERT_TRUE(saved.ok());
  EXPECT_EQ(saved->at("main").x, 90);
  EXPECT_EQ(saved->at("main").y, 120);
  // What it keeps (positions, local storage, the web cache) is the user's alone.
  for (const auto& root : {desktop->config_dir(), desktop->home() / ".local/share", desktop->home() / ".cache"}) {
    EXPECT_EQ(open_to_others(root / "com.zelto.korvane"), std::vector<std::string>{}) << root;
  }
}

}  // namespace
}  // namespace korvane::testing
