// The shell in real web views: the policy, the scheme, the channel, navigation,
// hidden windows and the shared web process.
#include <gtest/gtest.h>
#include <libsoup/soup.h>

#include <set>

#include "korvane/glib_owners.hpp"
#include "shell/context.hpp"
#include "support/shell_harness.hpp"

namespace korvane::testing {
namespace {

using namespace std::chrono_literals;

// Each test gets a new ShellHarness, and is skipped without a display.
class WebViews : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have_display()) GTEST_SKIP() << "needs a display (run inside scripts/test-session)";
    shell = std::make_unique<ShellHarness>();
  }
  std::unique_ptr<ShellHarness> shell;
};

// A server on the network side of the policy: counts what reaches it.
class CountingServer {
 public:
  // Listens on localhost, IPv4 only, on port 0, so the system picks a free port. The handler
  // serves every path, answering 200 "hello" and counting the request.
  CountingServer() : server_(adopt(soup_server_new(nullptr, nullptr))) {
    soup_server_add_handler(
        server_.get(), nullptr,
        [](SoupServer*, SoupServerMessage* message, const char*, GHashTable*, gpointer self) {
          ++static_cast<CountingServer*>(self)->requests;
          soup_server_message_set_status(message, 200, nullptr);
          soup_server_message_set_response(message, "text/plain", SOUP_MEMORY_STATIC, "hello", 5);
        },
        this, nullptr);
    GErrorSlot error;
    soup_server_listen_local(server_.get(), 0, SOUP_SERVER_LISTEN_IPV4_ONLY, error.out());
    GSList* uris = soup_server_get_uris(server_.get());
    // Only the first URI the server reports is used.
    url = take_string(g_uri_to_string(static_cast<GUri*>(uris->data)));  // "http://127.0.0.1:PORT/"
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
  }
  std::string url;
  int requests = 0;

 private:
  GObjectPtr<SoupServer> server_;
};

TEST_F(WebViews, PagesGetTheirLabelAndFrozenInternalsInASecureContext) {
  shell->open("main", "index.html");
  shell->open("widget-today", "widget-page?kind=today");  // no such page: the main page serves
  // Both views report once, the one whose page does not exist as well, since the main page is
  // served for it.
  ASSERT_TRUE(shell->pump_until([&] { return shell->count("loaded") == 2; }));
  auto main = shell->reports_of("loaded", "main").at(0).data;
  EXPECT_EQ(main["label"], "main");
  EXPECT_EQ(main["frozen"], true);
  EXPECT_EQ(main["secure"], true);
  EXPECT_EQ(main["uuid"], 36);
  auto widget = shell->reports_of("loaded", "widget-today").at(0).data;
  EXPECT_EQ(widget["label"], "widget-today");
  EXPECT_EQ(widget["query"], "?kind=today");  // the query reaches the page
}

// Only WebKitWebDriver's start (--automation) hands the views to a driver.
TEST_F(WebViews, ANormalStartLeavesNoViewToAutomation) {
  shell->open("main", "index.html");
  shell->open("widget-today", "widget.html?kind=today");
  // Both views are checked, each with its context's automation flag.
  for (auto label : {"main", "widget-today"}) {
    WebKitWebView* view = shell->view(label);
    EXPECT_FALSE(webkit_web_view_is_controlled_by_automation(view)) << label;
    EXPECT_FALSE(webkit_web_context_is_automation_allowed(webkit_web_view_get_context(view))) << label;
  }
}

TEST_F(WebViews, ThePolicyBlocksInlineScriptsEvalAndTheNetworkButNotInlineStyles) {
  CountingServer remote;
  // The remote server's URL is passed in the query so the page really tries to reach it. The
  // policy must stop every attempt before a request arrives, and the server's count checks that.
  shell->open("main", "csp.html?remote=" + remote.url);
  ASSERT_TRUE(shell->pump_until([&] { return shell->count("policy") == 1; }));
  auto seen = shell->reports_of("policy").at(0).data;
  EXPECT_EQ(seen["inlineRan"], false);
  EXPECT_EQ(seen["dynamicRan"], false);
  EXPECT_EQ(seen["evalBlocked"], true);
  EXPECT_EQ(seen["fetched"]["ok"], false) << seen.dump();
  EXPECT_EQ(seen["scriptLoaded"], false);
  EXPECT_EQ(seen["sheet"], false);
  EXPECT_EQ(seen["socket"], false);
  EXPECT_EQ(seen["font"]["ok"], false);
  // The inline style attribute and the style element still apply: red and green.
  EXPECT_EQ(seen["styleAttribute"], "rgb(255, 0, 0)");
  EXPECT_EQ(seen["styleElement"], "rgb(0, 128, 0)");
  auto violations = seen["violations"].dump();
  // Each blocked kind must appear among the reported violations under its own directive.
  for (auto directive : {"script-src", "connect-src", "style-src", "font-src"}) {
    EXPECT_NE(violations.find(directive), std::string::npos) << directive << " in " << violations;
  }
  EXPECT_EQ(remote.requests, 0);
  EXPECT_NE(seen["blocked"].dump().find("http://ipc.localhost"), std::string::npos) << seen["blocked"].dump();
}

TEST_F(WebViews, TheChannelRefusesBadCallsAndPagesCannotLeave) {
  shell->open("main", "channel.html");
  shell->open("capture", "channel.html");
  shell->open("intruder", "channel.html");  // not one of the granted labels
  // All three pages, the intruder included, must say they are ready before the results are read.
  ASSERT_TRUE(shell->pump_until([&] { return shell->count("ready") == 3; }));
  auto results = shell->reports_of("channel", "main").at(0).data;
  EXPECT_EQ(results["wrongKey"]["error"], "call refused: the channel key is missing or wrong");
  EXPECT_EQ(results["noKey"]["error"], "call refused: the channel key is missing or wrong");
  EXPECT_EQ(results["notFound"]["error"], "command Ping not found");
  EXPECT_EQ(results["ping"]["value"], (Json{{"n", 1}}));
  EXPECT_EQ(results["refused"]["error"], "call refused: window.close is not allowed");
  EXPECT_EQ(results["listen"]["ok"], true);
  EXPECT_EQ(results["badEvent"]["ok"], false);
  EXPECT_EQ(results["windowOpen"], true);
  auto intruder = shell->reports_of("channel", "intruder").at(0).data;
  EXPECT_EQ(intruder["ping"]["ok"], true);  // native commands are open to every window
  EXPECT_EQ(intruder["listen"]["error"], "call refused: the window \"intruder\" may not use shell services");

  // Each subscribed page broadcasts test:hello once; each hears both, its own included.
  ASSERT_TRUE(shell->app().emit_filtered("test:go", nullptr, std::nullopt).ok());
  // Two subscribed pages each broadcast once and each hears both, so four messages in all. Both
  // pages report "still-here"; the intruder, refused the listen, hears nothing.
  ASSERT_TRUE(shell->pump_until([&] { return shell->count("still-here") == 2 && shell->count("message") == 4; }));
  for (auto label : {"main", "capture"}) {
    std::set<std::string> senders;
    for (const auto& m : shell->reports_of("message", label)) {
      EXPECT_EQ(m.data["kind"], "event");
      EXPECT_EQ(m.data["target"], nullptr);
      // Each message names its sender in the payload, so the set must hold both labels whichever
      // order they came in.
      senders.insert(m.data["payload"]["from"].get<std::string>());
    }
    EXPECT_EQ(senders, (std::set<std::string>{"main", "capture"})) << label;
  }
  EXPECT_EQ(shell->count("message", "intruder"), 0u);
  // Links and location changes to other origins are refused.
  for (const auto& still : shell->reports_of("still-here")) {
    // Every page that reports is still on channel.html on the korvane scheme after its attempts to
    // leave.
    EXPECT_EQ(still.data, "korvane://localhost/channel.html");
  }
}

TEST_F(WebViews, NativeEventsReachEverySubscribedPageWithTheirTarget) {
  shell->open("main", "channel.html");
  shell->open("capture", "channel.html");
  ASSERT_TRUE(shell->pump_until([&] { return shell->count("ready") == 2; }));
  // The event names "capture" as its target, yet both subscribed pages receive it. The target
  // travels in the message as data.
  ASSERT_TRUE(shell->app().emit_filtered("test:hello", Json{{"from", "native"}}, std::string("capture")).ok());
  ASSERT_TRUE(shell->pump_until([&] { return shell->count("message") == 2; }));
  for (auto label : {"main", "capture"}) {
    auto last = shell->reports_of("message", label).back().data;
    EXPECT_EQ(last["target"], "capture") << label;
    EXPECT_EQ(last["payload"]["from"], "native") << label;
  }
}

TEST_F(WebViews, AHiddenWindowKeepsRunningItsTimers) {
  auto& hub = shell->open("hub", "index.html?ticks=20");
  // A window opened without being shown stays hidden, and its page runs anyway.
  EXPECT_FALSE(hub.is_visible());
  // 20 ticks of 50 ms; a throttled hidden page needs at least 20 s for them.
  ASSERT_TRUE(shell->pump_until([&] { return shell->count("ticked") == 1; }, 8s));
  EXPECT_EQ(shell->reports_of("ticked").at(0).data["ticks"], 20);
}

TEST_F(WebViews, ViewsShareOneWebProcessAndReloadWhenItDies) {
  shell->open("hub", "index.html");
  shell->open("main", "index.html");
  ASSERT_TRUE(shell->pump_until([&] { return shell->count("loaded") == 2; }));
  // Terminating through the hub's view ends the one process both views share.
  webkit_web_view_terminate_web_process(shell->view("hub"));
  // One process for both: both pages load again.
  ASSERT_TRUE(shell->pump_until([&] {
    return shell->count("loaded", "hub") == 2 && shell->count("loaded", "main") == 2;
  })) << "hub "
      << shell->count("loaded", "hub") << ", main " << shell->count("loaded", "main");
}

// A page that keeps crashing the web process is left alone for a pause; then, or when
// a window is shown before, it is tried again.
TEST(WebViewCrashLoop, PagesLeftByACrashLoopLoadAgainAfterThePauseOrWhenAWindowIsShown) {
  if (!have_display()) GTEST_SKIP() << "needs a display (run inside scripts/test-session)";
  struct Case {
    const char* what;
    std::chrono::milliseconds pause;
    bool show_a_window;
  };
  // In the first case the one-hour pause can end only by showing a window. In the second the 1.5 s
  // pause runs out by itself within the 30 s wait.
  for (const auto& c : {Case{"a window shown", std::chrono::hours(1), true}, Case{"the pause over", 1500ms, false}}) {
    shell::CrashBackOff::Settings settings;
    settings.limit = 1;  // the second crash is a loop
    // A first wait of 0 ms reloads the page right after its first crash.
    settings.first_wait = 0ms;
    settings.same_crash = 100ms;
    settings.first_pause = c.pause;
    ShellHarness shell(settings);
    shell.open("hub", "index.html");
    ASSERT_TRUE(shell.pump_until([&] { return shell.count("loaded") == 1; })) << c.what;
    webkit_web_view_terminate_web_process(shell.view("hub"));
    // The first crash is reloaded once, giving the second "loaded".
    ASSERT_TRUE(shell.pump_until([&] { return shell.count("loaded") == 2; })) << c.what << ": reloaded once";
    webkit_web_view_terminate_web_process(shell.view("hub"));
    // After 1 s there is still no third load. In the 1.5 s case this check falls inside the pause.
    shell.pump_for(1000ms);
    EXPECT_EQ(shell.count("loaded"), 2u) << c.what << ": left after the loop";
    if (c.show_a_window) {
      // Showing the hub's window ends the one-hour pause at once.
      ASSERT_TRUE(shell.app().find_window_by_label("hub")->show());
    }
    EXPECT_TRUE(shell.pump_until([&] { return shell.count("loaded") == 3; }, 30s)) << c.what << ": tried again";
  }
}

}  // namespace
}  // namespace korvane::testing
