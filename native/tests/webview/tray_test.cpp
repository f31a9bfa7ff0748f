// Status-bar icons and their menus: choices reach the page that built the menu,
// and only while that page is there; the icon outlives it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>

#include "korvane/glib_owners.hpp"
#include "platform/linux/gtk_menu.hpp"
#include "platform/linux/indicator_icon.hpp"
#include "platform/linux/tray_fallback.hpp"
#include "shell/services/menu/menu_service.hpp"
#include "support/service_calls.hpp"
#include "support/shell_harness.hpp"
#include "support/system_tray_probe.hpp"

namespace korvane::testing {
namespace {

using namespace std::chrono_literals;
using platform::linux_desktop::GtkNativeMenu;

// Each test starts with a shell, call helpers for the "menu" and "tray" services, and the hub page
// loaded. Every call can then name the hub's view as its caller.
class Tray : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have_display()) GTEST_SKIP() << "needs a display (run inside scripts/test-session)";
    shell = std::make_unique<ShellHarness>();
    menus = std::make_unique<ServiceCalls>(*shell->app().find_service("menu"), shell->app());
    tray = std::make_unique<ServiceCalls>(*shell->app().find_service("tray"), shell->app());
    shell->open("hub", "index.html");
    // One "loaded" report from the hub; the reload test later waits for the second.
    ASSERT_TRUE(shell->pump_until([&] { return shell->count("loaded") == 1; }));
  }

  // A call from the hub page as it is now.
  Answer from_hub(ServiceCalls& service, const std::string& operation, const Json& args) {
    // The hub's view id and label make the service treat the call as coming from that page. This
    // ties a menu to the page that built it.
    auto answer = service.call(operation, args, shell->view_id("hub"), "hub");
    // Service answers arrive asynchronously, so the main loop is pumped until the answer's count
    // shows a reply.
    EXPECT_TRUE(shell->pump_until([&] { return answer->count > 0; }));
    return *answer;
  }
  GtkNativeMenu* native(int64_t id) {
    // Null when the id is unknown, or when the menu behind it is not a GtkNativeMenu.
    return dynamic_cast<GtkNativeMenu*>(shell->app().service<shell::services::MenuService>()->find(id));
  }
  std::vector<Json> choices() {
    std::vector<Json> out;
    // Menu choices reach the page as "callback" reports. The hub's reports are collected in
    // arrival order.
    for (const auto& report : shell->reports_of("callback", "hub")) out.push_back(report.data);
    return out;
  }

  std::unique_ptr<ShellHarness> shell;
  std::unique_ptr<ServiceCalls> menus;
  std::unique_ptr<ServiceCalls> tray;
};

// One entry of each kind plus a disabled item. The separator needs neither id nor text.
const Json kEntries = Json::array({
    {{"kind", "item"}, {"id", "open"}, {"text", "Open"}},
    {{"kind", "check"}, {"id", "click-through"}, {"text", "Clicks pass through"}, {"checked", false}},
    {{"kind", "separator"}},
    {{"kind", "item"}, {"id", "quit"}, {"text", "Quit"}, {"enabled", false}},
});

TEST_F(Tray, AMenuChoiceReachesThePageThatBuiltItAndSettingAMarkCallsNothing) {
  // callback_id 99 comes back as "id" in every choice report for this menu.
  auto made = from_hub(*menus, "new", {{"items", kEntries}, {"callback_id", 99}});
  ASSERT_TRUE(made.value) << made.error.value_or("");
  auto menu = made.value->get<int64_t>();
  EXPECT_EQ(from_hub(*tray, "new", {{"id", "zelto-tray"}, {"menu", menu}, {"tooltip", "Korvane"}}).value,
            Json(nullptr));
  EXPECT_EQ(from_hub(*tray, "get_by_id", {{"id", "zelto-tray"}}).value, Json(true));
  // A second icon with the same id is refused, even without a menu.
  EXPECT_EQ(from_hub(*tray, "new", {{"id", "zelto-tray"}}).error, "tray icon exists: zelto-tray");

  GtkNativeMenu* gtk = native(menu);
  ASSERT_NE(gtk, nullptr);
  // "enabled": false on the quit entry makes its GTK item insensitive.
  EXPECT_FALSE(gtk_widget_get_sensitive(GTK_WIDGET(gtk->item("quit"))));
  gtk_menu_item_activate(gtk->item("open"));
  ASSERT_TRUE(shell->pump_until([&] { return choices().size() == 1; }));
  EXPECT_EQ(choices().at(0), (Json{{"kind", "callback"}, {"id", 99}, {"payload", {{"item", "open"}}}}));

  auto* check = GTK_CHECK_MENU_ITEM(gtk->item("click-through"));
  EXPECT_EQ(from_hub(*menus, "set_checked", {{"id", menu}, {"item", "click-through"}, {"checked", true}}).value,
            Json(nullptr));
  EXPECT_TRUE(gtk_check_menu_item_get_active(check));
  // 200 ms gives a report from the page's own set_checked a chance to arrive; the count must stay
  // at one.
  shell->pump_for(200ms);
  EXPECT_EQ(choices().size(), 1u);  // the page's own change is no choice
  gtk_menu_item_activate(GTK_MENU_ITEM(check));
  ASSERT_TRUE(shell->pump_until([&] { return choices().size() == 2; }));
  EXPECT_EQ(choices().at(1)["payload"], (Json{{"item", "click-through"}}));
  // The page had turned the mark on, so the user's activation turns it off again.
  EXPECT_FALSE(gtk_check_menu_item_get_active(check));  // choosing flipped the mark

  // A label in a non-Latin script passes through set_text and shows in the GTK item unchanged.
  EXPECT_EQ(from_hub(*menus, "set_text", {{"id", menu}, {"item", "open"}, {"text", "פתיחה"}}).value, Json(nullptr));
  EXPECT_STREQ(gtk_menu_item_get_label(gtk->item("open")), "פתיחה");
  EXPECT_EQ(from_hub(*menus, "set_text", {{"id", menu}, {"item", "nope"}, {"text", "x"}}).error,
            "menu item not found: nope");
  // Only check entries take set_checked; a plain item is refused by name.
  EXPECT_EQ(from_hub(*menus, "set_checked", {{"id", menu}, {"item", "open"}, {"checked", true}}).error,
            "not a check item: open");
  EXPECT_EQ(from_hub(*tray, "set_tooltip", {{"id", "zelto-tray"}, {"tooltip", "Now: write"}}).value, Json(nullptr));
  // A null title is accepted and answers null like the other setters.
  EXPECT_EQ(from_hub(*tray, "set_title", {{"id", "zelto-tray"}, {"title", nullptr}}).value, Json(nullptr));
  EXPECT_EQ(from_hub(*tray, "set_tooltip", {{"id", "elsewhere"}, {"tooltip", "x"}}).error,
            "tray icon not found: elsewhere");
}

TEST_F(Tray, TheIconOutlivesAReloadedPageWhoseChoicesNoLongerReachIt) {
  auto menu = from_hub(*menus, "new", {{"items", kEntries}, {"callback_id", 7}}).value.value_or(0).get<int64_t>();
  ASSERT_EQ(from_hub(*tray, "new", {{"id", "zelto-tray"}, {"menu", menu}}).value, Json(nullptr));
  GtkNativeMenu* gtk = native(menu);
  ASSERT_NE(gtk, nullptr);

  // Reloading puts a new page into the same view; the hub's "loaded" count goes to 2.
  webkit_web_view_reload(shell->view("hub"));
  ASSERT_TRUE(shell->pump_until([&] { return shell->count("loaded") == 2; }));
  // The old page's menu still exists and can be activated, but its choice reaches no page.
  gtk_menu_item_activate(gtk->item("open"));
  shell->pump_for(200ms);
  EXPECT_TRUE(choices().empty());
  // The new page finds the icon by id, but the old page's menu is not its own.
  EXPECT_EQ(from_hub(*tray, "get_by_id", {{"id", "zelto-tray"}}).value, Json(true));
  EXPECT_EQ(from_hub(*menus, "set_text", {{"id", menu}, {"item", "open"}, {"text", "x"}}).error,
            "menu not found: " + std::to_string(menu));
  // Removing the icon also removes its menu. A second removal of the same id answers null rather
  // than an error.
  EXPECT_EQ(from_hub(*tray, "remove_by_id", {{"id", "zelto-tray"}}).value, Json(nullptr));
  EXPECT_EQ(from_hub(*tray, "get_by_id", {{"id", "zelto-tray"}}).value, Json(false));
  EXPECT_EQ(native(menu), nullptr);  // the menu went with its icon
  EXPECT_EQ(from_hub(*tray, "remove_by_id", {{"id", "zelto-tray"}}).value, Json(nullptr));
}

TEST_F(Tray, MenusAndIconsRefuseWhatTheyCannotShow) {
  struct Case {
    Json items;
    std::string error;
  };
  // Each case is a menu that "new" must refuse with the given message. Entries are counted from 1,
  // so the textless item after the separator is entry 2.
  std::vector<Case> cases = {
      {Json::array({{{"kind", "item"}, {"id", "a"}, {"text", "A"}}, {{"kind", "check"}, {"id", "a"}, {"text", "B"}}}),
       "duplicate menu item id: a"},
      {Json::array({{{"kind", "submenu"}, {"id", "a"}, {"text", "A"}}}),
       "menu entry 1 is of an unknown kind: item, check or separator is required"},
      {Json::array({{{"kind", "separator"}}, {{"kind", "item"}, {"id", "a"}}}), "menu entry 2 has no text"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(from_hub(*menus, "new", {{"items", c.items}, {"callback_id", 1}}).error, c.error) << c.items.dump();
  }
  // A 2 x 2 image, then one whose bytes do not match its size.
  std::string pixels(16, '\x7f');
  // 2 x 2 pixels x 4 bytes of RGBA make the 16 bytes. They travel base64-encoded in the "rgba"
  // field.
  gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(pixels.data()), pixels.size());
  Json image{{"width", 2}, {"height", 2}, {"rgba", take_string(encoded)}};
  ASSERT_EQ(from_hub(*tray, "new", {{"id", "drawn"}, {"icon", image}}).value, Json(nullptr));
  // With height 3 the image needs 2 x 3 x 4 = 24 bytes, but only 16 are there.
  image["height"] = 3;
  EXPECT_EQ(from_hub(*tray, "set_icon", {{"id", "drawn"}, {"icon", image}}).error,
            "the image's pixels do not match its size: width x height x 4 bytes are required");
  // A null icon is accepted by set_icon.
  EXPECT_EQ(from_hub(*tray, "set_icon", {{"id", "drawn"}, {"icon", nullptr}}).value, Json(nullptr));
  // An icon cannot be created with a menu id that no menu has.
  EXPECT_EQ(from_hub(*tray, "new", {{"id", "other"}, {"menu", 12345}}).error, "menu not found: 12345");
}

// An older system tray (XEmbed, no StatusNotifier host) on the test session's
// display, for as long as it lives.
class OlderSystemTray {
 public:
  // Starts trayer only when it is on the PATH. pid_ stays 0 when trayer is missing or cannot be
  // spawned, and started() reports that.
  OlderSystemTray() {
    gchar* program = g_find_program_in_path("trayer");
    if (program == nullptr) return;
    std::string path = take_string(program);
    const char* argv[] = {path.c_str(), "--edge", "top", "--align", "right", "--widthtype", "request", nullptr};
    // G_SPAWN_DO_NOT_REAP_CHILD leaves the exit to the destructor's waitpid. The tray is then gone
    // before the display is used by the next test.
    if (!g_spawn_async(nullptr, const_cast<char**>(argv), nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, &pid_,
                       nullptr)) {
      pid_ = 0;
    }
  }
  ~OlderSystemTray() {
    // Nothing was started, so there is nothing to end.
    if (pid_ == 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    g_spawn_close_pid(pid_);
  }
  bool started() const { return pid_ != 0; }

 private:
  GPid pid_ = 0;
};

// A GLib log handler that adds one to the int behind count for each message. It still prints the
// message, so a failing run shows the warning's text.
void count_message(const gchar*, GLogLevelFlags, const gchar* message, gpointer count) {
  ++*static_cast<int*>(count);
  g_printerr("%s\n", message);
}

TEST(TrayFallback, AnIconInAnOlderSystemTrayIsEmbeddedWithoutAGdkCritical) {
  if (!have_display() || !gtk_init_check(nullptr, nullptr))
    GTEST_SKIP() << "needs a display (run inside scripts/test-session)";
  OlderSystemTray tray;
  if (!tray.started()) GTEST_SKIP() << "needs trayer";
  // No icon is made before system_tray_owned reports true for the running tray.
  ASSERT_TRUE(pump_until(system_tray_owned));
  int criticals = 0;
  // Only criticals of the "Gdk" log domain are counted, from here until the handler is removed.
  guint handler = g_log_set_handler("Gdk", G_LOG_LEVEL_CRITICAL, count_message, &criticals);
  auto parent = std::filesystem::temp_directory_path();
  {
    // The block ends the icon and its folder before the handler is removed, so criticals raised
    // while they are torn down are counted too.
    auto folder = platform::linux_desktop::IconFolder::create(parent);
    ASSERT_TRUE(folder);
    platform::linux_desktop::IndicatorIcon icon(*folder, "korvane-test", nullptr);
    // A 2 x 2 RGBA image, 16 bytes.
    ASSERT_TRUE(icon.set_image({2, 2, std::vector<uint8_t>(16, 0x7f)}));
    icon.set_tooltip("Korvane");
    // an_embedded_plug must report the icon's plug embedded within the pump's time limit.
    ASSERT_TRUE(pump_until(an_embedded_plug)) << "the icon never reached the tray";
    GtkStatusIcon* shown = platform::linux_desktop::tray_fallback_icon(icon.indicator());
    ASSERT_NE(shown, nullptr);
    // GtkStatusIcon is deprecated in GTK 3; the macros silence the warning for this one read.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    EXPECT_EQ(take_string(gtk_status_icon_get_tooltip_text(shown)), "Korvane");
    G_GNUC_END_IGNORE_DEPRECATIONS
    pump_for(500ms);  // the tray's mapping of the icon reaches GTK
  }
  g_log_remove_handler("Gdk", handler);
  EXPECT_EQ(criticals, 0);
}

}  // namespace
}  // namespace korvane::testing
