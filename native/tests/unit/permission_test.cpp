/*
 * Checks the permission set compiled into the application and the URL pattern matching that
 * check_service_call relies on. granted() builds the generated context once, and each test reads
 * its permissions from it. The tests cover which window labels may call which operations, that
 * every configured label gets the same operations, and that the configured operation list equals a
 * service-by-service table plus this shell's additions. They also check that http.fetch URLs must
 * fall inside the allowed scope, and that a refused call fails with the Refused error category.
 */
#include "shell/channel/permission.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "lib/generated_context.hpp"
#include "shell/channel/url_pattern.hpp"

namespace korvane::shell::channel {
namespace {

// The application's own permission set, as compiled from app.config.json.
const PermissionSet& granted() {
  // A function-local static, so the context is built on first use and shared by every later test.
  static const auto context = generated::build_context();
  return context.permissions;
}

TEST(PermissionSet, ServiceOperationsByWindowAndOperation) {
  struct Case {
    const char* label;
    const char* operation;
    bool allowed;
  };
  // Allowed rows pair granted labels with granted operations. Refused rows name either an
  // operation outside the set, such as window.close, or a label outside it: widget-notes, Main in
  // the wrong case, or the empty label.
  const Case cases[] = {
      {"widget-today", "window.set_position", true},
      {"widget-today", "window.show", true},
      {"widget-today", "window.destroy", true},
      {"widget-today", "window.create", true},
      {"widget-today", "window.listen_moved", true},
      {"hub", "http.fetch_read_body", true},
      {"hub", "websocket.close", true},
      {"widget-today", "event.emit", true},
      {"hub", "tray.new", true},
      {"hub", "app.default_window_icon", true},
      {"main", "autostart.enable", true},
      {"main", "window_state.save", true},
      {"capture", "global_shortcut.register", false},
      {"capture", "global_shortcut.unregister", false},
      {"main", "window.close", false},
      {"main", "app.exit", false},
      {"main", "window.set_title", false},
      {"main", "window.set_decorations", false},
      {"main", "window.minimize", false},
      {"main", "window.set_icon", false},
      {"main", "window.set_min_size", false},
      {"widget-notes", "event.emit", false},
      {"Main", "event.emit", false},
      {"", "event.emit", false},
  };
  for (const auto& c : cases) {
    // Empty args: every granted operation passes with them, as the next test checks, so only the
    // label and operation decide here.
    auto checked = check_service_call(granted(), c.label, c.operation, Json::object());
    EXPECT_EQ(checked.ok(), c.allowed) << c.label << " " << c.operation;
    if (!checked.ok()) {
      // A refusal must carry the Refused category, not merely fail.
      EXPECT_EQ(checked.error().category, ErrorCategory::Refused) << c.label << " " << c.operation;
    }
  }
}

TEST(PermissionSet, EveryGrantedLabelGetsTheSameSet) {
  // Every pair of granted label and granted operation must pass, so the set grants no operation to
  // only some of its labels.
  for (const auto& label : granted().window_labels) {
    for (const auto& operation : granted().operations) {
      EXPECT_TRUE(check_service_call(granted(), label, operation, Json::object()).ok()) << label << " " << operation;
    }
  }
}

// The granted operations, service by service as the product's table lists them.
// Where this shell's name differs, the comment gives the table's words; the
// names are recorded in docs/architecture.md ("The permission set").
TEST(PermissionSet, TheConfiguredOperationsAreTheTableOfOperationsServiceByService) {
  // Maps each service name to its operations in this shell's naming. The map orders services by
  // name, which does not matter because expected is sorted afterwards.
  const std::map<std::string, std::vector<std::string>> table = {
      {"application information",
       {"app.name", "app.version", "app.identifier", "app.bundle_type", "app.shell_version",
        "app.supports_multiple_windows", "app.register_listener", "app.remove_listener", "app.default_window_icon"}},
      {"start at login", {"autostart.is_enabled", "autostart.enable", "autostart.disable"}},
      {"events", {"event.emit", "event.emit_to", "event.listen", "event.unlisten"}},
      {"HTTP fetch",
       {"http.fetch", "http.fetch_send", "http.fetch_read_body", "http.fetch_cancel", "http.fetch_cancel_body"}},
      {"images", {"image.new", "image.from_bytes", "image.from_path", "image.rgba", "image.size"}},
      {"menus",
       {"menu.new",
        "menu.append",
        "menu.prepend",
        "menu.insert",
        "menu.remove",
        "menu.remove_at",
        "menu.items",
        "menu.get",
        "menu.popup",
        "menu.create_default",
        "menu.set_as_app_menu",
        "menu.set_as_window_menu",
        "menu.text",
        "menu.set_text",
        "menu.is_enabled",
        "menu.set_enabled",
        "menu.set_accelerator",
        "menu.set_as_windows_menu",
        "menu.set_as_help_menu",
        "menu.is_checked",
        "menu.set_checked",
        "menu.set_icon"}},
      {"notifications",
       {"notification.is_permission_granted", "notification.request_permission", "notification.notify",
        "notification.register_action_types", "notification.register_listener", "notification.remove_listener",
        "notification.cancel", "notification.pending", "notification.remove_active", "notification.active",
        "notification.check_permissions", "notification.show", "notification.batch", "notification.list_channels",
        "notification.delete_channel", "notification.create_channel", "notification.permission_state"}},
      {"paths",
       {"path.resolve_directory", "path.resolve", "path.normalize", "path.join", "path.dirname", "path.extname",
        "path.basename", "path.is_absolute"}},
      {"resources", {"resources.close"}},
      {"status-bar icon",
       {"tray.new", "tray.get_by_id", "tray.remove_by_id", "tray.set_icon", "tray.set_menu", "tray.set_tooltip",
        "tray.set_title", "tray.set_visible", "tray.set_temp_dir_path", "tray.set_icon_as_template",
        "tray.set_icon_with_template", "tray.set_show_menu_on_left_click"}},
      {"WebSocket", {"websocket.connect", "websocket.send"}},
      {"web views",
       {"webview.all", "webview.position", "webview.size", "webview.toggle_devtools",
        "window.create"}},  // create a web-view window
      {"saved window state", {"window_state.file_name", "window_state.restore", "window_state.save"}},
      {"windows",
       {"window.exists",  // all windows: the pages look a window up by its label
        "window.scale_factor",
        "window.inner_position",
        "window.outer_position",
        "window.inner_size",
        "window.outer_size",
        "window.is_fullscreen",
        "window.is_minimized",
        "window.is_maximized",
        "window.is_focused",
        "window.is_decorated",
        "window.is_resizable",
        "window.is_maximizable",
        "window.is_minimizable",
        "window.is_closable",
        "window.is_visible",
        "window.is_enabled",
        "window.title",
        "window.current_monitor",
        "window.primary_monitor",
        "window.monitor_from_point",
        "window.available_monitors",
        "window.cursor_position",
        "window.theme",
        "window.is_always_on_top",
        "window.activity_name",
        "window.scene_identifier",
        "window.toggle_maximize",
        "window.show",
        "window.hide",
        "window.set_focus",
        "window.set_position",
        "window.set_size",
        "window.set_always_on_top",
        "window.set_always_on_bottom",
        "window.start_dragging",
        "window.destroy",
        "window.set_ignore_cursor_events"}},
  };
  // Expected sizes per service, kept apart from the table so that an entry dropped or added by
  // mistake in the table fails the size check.
  const std::map<std::string, std::size_t> counts = {{"application information", 9},
                                                     {"start at login", 3},
                                                     {"events", 4},
                                                     {"HTTP fetch", 5},
                                                     {"images", 5},
                                                     {"menus", 22},
                                                     {"notifications", 17},
                                                     {"paths", 8},
                                                     {"resources", 1},
                                                     {"status-bar icon", 12},
                                                     {"WebSocket", 2},
                                                     {"web views", 5},
                                                     {"saved window state", 3},
                                                     {"windows", 38}};
  // What this shell's services need beyond the table: the socket's close with a code, and
  // the window's moved events and the screen's compositing, which the table's shell
  // carries as a message and events; and the opacity of a see-through window, which its
  // page set on itself there and which the shell applies to the whole window here; and the
  // language of the engine's own texts and formats, which follows the pages' language here;
  // and the stacking again of the widgets the shell placed itself, after their sizes or the
  // language changed.
  const std::vector<std::string> additions = {
      "websocket.close",          "window.listen_moved",        "window.unlisten_moved",
      "window.listen_composited", "window.unlisten_composited", "window.set_opacity",
      "webview.set_language",     "window_state.arrange"};

  // The counts add up to 134 table names, so with the 8 additions expected holds 142 names.
  std::vector<std::string> expected = additions;
  // Each service's list must have its recorded size before its names join expected.
  for (const auto& [service, operations] : table) {
    EXPECT_EQ(operations.size(), counts.at(service)) << service;
    expected.insert(expected.end(), operations.begin(), operations.end());
  }
  // Sorting first lets adjacent_find spot a name given twice, whether in the table or among the
  // additions. It also makes the equality below demand that granted().operations is a sorted list
  // holding each name once.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(std::adjacent_find(expected.begin(), expected.end()), expected.end()) << "a name stands twice";
  EXPECT_EQ(granted().operations, expected);
}

// Only http and https URLs with a host pass. An uppercase scheme and host and an IPv6 literal
// still pass, and every refusal names the URL scope in its message.
TEST(PermissionSet, HttpUrlsMustLieInsideTheScope) {
  const std::pair<const char*, bool> cases[] = {
      {"http://127.0.0.1:8787/api/v1/tasks", true},
      {"https://api.example.com/", true},
      {"https://api.example.com:8443/x?y=1", true},
      {"http://[::1]:9000/", true},
      {"HTTP://Example.COM/", true},
      {"ftp://example.com/file", false},
      {"file:///etc/passwd", false},
      {"ws://example.com/socket", false},
      {"mailto:someone@example.com", false},
      {"data:text/plain,hi", false},
      {"not a url", false},
      {"https:///no-host", false},
  };
  // Every case goes through hub, a granted label with http.fetch, so only the URL decides.
  for (const auto& [url, allowed] : cases) {
    auto checked = check_service_call(granted(), "hub", "http.fetch", Json{{"url", url}});
    EXPECT_EQ(checked.ok(), allowed) << url;
    if (!allowed) {
      EXPECT_NE(checked.error().message.find("outside the URL scope"), std::string::npos) << url;
      EXPECT_EQ(checked.error().category, ErrorCategory::Refused) << url;
    }
  }
  // A numeric url is refused as well; only the failure is checked here, not its message or
  // category.
  EXPECT_FALSE(check_service_call(granted(), "hub", "http.fetch", Json{{"url", 12}}).ok());
  // Operations that carry a request id instead of a URL pass on their id.
  EXPECT_TRUE(check_service_call(granted(), "hub", "http.fetch_cancel", Json{{"rid", 3}}).ok());
}

TEST(UrlPattern, HostPortAndPathParts) {
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"https://*.example.com:*", "https://api.example.com:443/", true},
      {"https://*.example.com:*", "https://example.org/", false},
      {"https://example.com", "https://example.com/x", true},
      {"https://example.com", "https://example.com:444/x", false},
      {"http://*:8787/api/*", "http://localhost:8787/api/v1", true},
      {"http://*:8787/api/*", "http://localhost:8787/other", false},
      {"http://*:8*", "http://localhost:8787/", true},
  };
  for (const auto& [pattern, url, matches] : cases) {
    EXPECT_EQ(url_matches_pattern(url, pattern), matches) << pattern << " " << url;
  }
  // glob_match must cover the whole text: a*c*e matches abcde, but a*c fails on abcd because the
  // trailing d is left over.
  EXPECT_TRUE(glob_match("a*c*e", "abcde"));
  EXPECT_FALSE(glob_match("a*c", "abcd"));
  EXPECT_FALSE(is_valid_url_pattern("no-scheme"));
}

}  // namespace
}  // namespace korvane::shell::channel
