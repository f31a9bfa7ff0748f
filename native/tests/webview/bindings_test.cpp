// The page-side bindings (src/shell/, the shell bridge) in a real page against the
// real services: what the pages send is what the shell takes, and what it answers
// is what the pages read.
#include <gtest/gtest.h>

#include "platform/linux/gtk_menu.hpp"
#include "shell/services/menu/menu_service.hpp"
#include "support/local_server.hpp"
#include "support/shell_harness.hpp"

namespace korvane::testing {
namespace {

using namespace std::chrono_literals;

// Each test gets a new ShellHarness. The tests are skipped without a display because the harness
// opens real windows.
class Bindings : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have_display()) GTEST_SKIP() << "needs a display (run inside scripts/test-session)";
    shell = std::make_unique<ShellHarness>();
  }
  // Runs a scenario of bindings/entry.ts in the window "main" and gives its report.
  Json run(const std::string& scenario, const std::string& query = "") {
    shell->open("main", "bindings.html?scenario=" + scenario + query);
    // The wait ends on either the scenario's own report or a "failed" report. A scenario that
    // throws then stops the wait early instead of running into the pump's timeout.
    bool reported = shell->pump_until([&] { return shell->count(scenario) + shell->count("failed") > 0; });
    EXPECT_TRUE(reported) << scenario;
    // Only the first failure report is printed, as its JSON data.
    if (shell->count("failed") > 0) ADD_FAILURE() << shell->reports_of("failed").at(0).data.dump();
    // A null Json comes back when the scenario never reported, and every field check in the test
    // then fails on its own.
    return reported && shell->count(scenario) > 0 ? shell->reports_of(scenario).at(0).data : Json();
  }

  std::unique_ptr<ShellHarness> shell;
};

TEST_F(Bindings, FetchReadsStatusHeadersAndBodyAndAnAbortStopsTheBody) {
  LocalServer server;
  // Answers 418 with two X-Kind headers and a 15-byte body, the length of "short and stout". The
  // page is expected to read the two header values joined as "first, second".
  server.handle("/teapot", [](SoupServerMessage* message, const std::string&) {
    auto* headers = soup_server_message_get_response_headers(message);
    soup_message_headers_append(headers, "X-Kind", "first");
    soup_message_headers_append(headers, "X-Kind", "second");
    soup_server_message_set_status(message, 418, "I'm a teapot");
    soup_server_message_set_response(message, "text/plain", SOUP_MEMORY_STATIC, "short and stout", 15);
  });
  // Sends one chunk of a chunked 200 response and appends no end to it. The page's body read stays
  // open until the page aborts it, and the abort is reported as "gave up".
  server.handle("/stall", [](SoupServerMessage* message, const std::string&) {
    soup_server_message_set_status(message, 200, nullptr);
    soup_message_headers_set_encoding(soup_server_message_get_response_headers(message), SOUP_ENCODING_CHUNKED);
    soup_message_body_append(soup_server_message_get_response_body(message), SOUP_MEMORY_STATIC, "first", 5);
  });
  // server.url("") is the server's base URL; the scenario builds /teapot and /stall from it. The
  // last check expects an ftp URL to be refused by the bridge's URL scope for http.fetch before
  // any request is made.
  auto seen = run("http", "&server=" + server.url(""));
  EXPECT_EQ(seen["status"], 418);
  EXPECT_EQ(seen["ok"], false);
  EXPECT_EQ(seen["statusText"], "I'm a teapot");
  EXPECT_EQ(seen["url"], server.url("/teapot"));
  EXPECT_EQ(seen["kinds"], "first, second");
  EXPECT_EQ(seen["body"], "short and stout");
  EXPECT_EQ(seen["aborted"], "gave up");
  EXPECT_EQ(seen["refused"], "call refused: ftp://127.0.0.1/ is outside the URL scope of http.fetch");
}

TEST_F(Bindings, ASocketCarriesTextBothWaysAndReportsItsClose) {
  LocalServer server;
  std::string authorization;
  // Records the Authorization header of the upgrade request, so the test can check what the page
  // sent with the socket.
  server.handle_websocket("/ws", [&](SoupWebsocketConnection* connection, SoupServerMessage* message) {
    const char* given = soup_message_headers_get_one(soup_server_message_get_request_headers(message), "Authorization");
    authorization = given != nullptr ? given : "";
    // The connection gets a reference here that is dropped only in its "closed" handler. This
    // keeps it alive for the exchange after this callback returns.
    g_object_ref(connection);
    g_signal_connect(connection, "message", G_CALLBACK(+[](SoupWebsocketConnection* c, gint, GBytes* bytes, gpointer) {
                       std::string text(static_cast<const char*>(g_bytes_get_data(bytes, nullptr)),
                                        g_bytes_get_size(bytes));
                       // Every text message is echoed back with an "echo:" prefix, so the page's
                       // one "hello" comes back as "echo:hello".
                       soup_websocket_connection_send_text(c, ("echo:" + text).c_str());
                     }),
                     nullptr);
    g_signal_connect(connection, "closed", G_CALLBACK(+[](SoupWebsocketConnection* c, gpointer) { g_object_unref(c); }),
                     nullptr);
  });
  auto seen = run("socket", "&server=" + server.ws_url("/ws"));
  EXPECT_EQ(authorization, "Bearer device-token");
  EXPECT_EQ(seen["texts"], Json::array({"echo:hello"}));
  // The page must see exactly one close event for its one socket.
  EXPECT_EQ(seen["closes"], 1);
}

TEST_F(Bindings, WindowsAreCreatedSizedPlacedAndDestroyedThroughTheBindings) {
  // The monitor values expected below are those of the test session's screen: 1920x1080 at scale
  // 1.
  auto seen = run("windows");
  EXPECT_EQ(seen["found"], "widget-focus");
  EXPECT_EQ(seen["missing"], nullptr);
  EXPECT_EQ(seen["size"], (Json{{"width", 320}, {"height", 230}}));
  EXPECT_EQ(seen["position"], (Json{{"x", 40}, {"y", 50}}));
  EXPECT_EQ(seen["monitor"]["size"], (Json{{"width", 1920}, {"height", 1080}}));
  EXPECT_EQ(seen["monitor"]["scaleFactor"], 1);
  EXPECT_EQ(seen["monitor"]["workArea"]["size"]["width"], 1920);
  EXPECT_EQ(seen["scale"], 1);
  // The move to 300,310 is searched for in the dumped list of moves rather than compared to the
  // whole list, because other moves may be reported around it.
  EXPECT_NE(seen["moves"].dump().find(R"({"x":300,"y":310})"), std::string::npos) << seen["moves"].dump();
  EXPECT_EQ(seen["duplicate"], "a window labelled \"widget-focus\" already exists");
  EXPECT_EQ(seen["gone"], nullptr);
}

TEST_F(Bindings, TheTrayMenuReportsChoicesToThePageAndTheAppTellsWhatItIs) {
  auto seen = run("tray");
  EXPECT_EQ(seen["found"], "zelto-tray");
  EXPECT_EQ(seen["duplicate"], "tray icon exists: zelto-tray");
  EXPECT_EQ(seen["name"], "Korvane");
  EXPECT_EQ(seen["version"], "0.1.0");
  EXPECT_EQ(seen["identifier"], "com.zelto.korvane");
  EXPECT_EQ(seen["icon"], (Json{{"width", 32}, {"height", 32}, {"bytes", 4096}}));
  EXPECT_EQ(seen["notified"], nullptr);

  // The menu id the page got back is looked up in the MenuService, so the test can reach the GTK
  // items directly and act as the user.
  auto* menus = shell->app().service<shell::services::MenuService>();
  auto* menu = dynamic_cast<platform::linux_desktop::GtkNativeMenu*>(menus->find(seen["menu"].get<int64_t>()));
  ASSERT_NE(menu, nullptr);
  EXPECT_STREQ(gtk_menu_item_get_label(menu->item("open")), "Open Korvane");
  EXPECT_TRUE(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(menu->item("click-through"))));
  // 100 ms gives a report caused by the page setting the check mark a chance to arrive; none may.
  shell->pump_for(100ms);
  EXPECT_EQ(shell->count("chosen"), 0u);  // setting the mark chose nothing
  // Activating the two items as a user would sends one "chosen" report each, in the order they
  // were activated.
  gtk_menu_item_activate(menu->item("click-through"));
  gtk_menu_item_activate(menu->item("quit"));
  ASSERT_TRUE(shell->pump_until([&] { return shell->count("chosen") == 2; }));
  EXPECT_EQ(shell->reports_of("chosen").at(0).data, "click-through");
  EXPECT_EQ(shell->reports_of("chosen").at(1).data, "quit");
}

}  // namespace
}  // namespace korvane::testing
