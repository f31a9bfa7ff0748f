#include "shell/channel/permission.hpp"

#include <gtest/gtest.h>

#include "lib/generated_context.hpp"
#include "shell/channel/url_pattern.hpp"

namespace korvane::shell::channel {
namespace {

// The application's own permission set, as compiled from app.config.json.
const PermissionSet& granted() {
  static const auto context = generated::build_context();
  return context.permissions;
}

TEST(PermissionSet, ServiceOperationsByWindowAndOperation) {
  struct Case {
    const char* label;
    const char* operation;
    bool allowed;
  };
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
    EXPECT_EQ(check_service_call(granted(), c.label, c.operation, Json::object()).ok(), c.allowed)
        << c.label << " " << c.operation;
  }
}

TEST(PermissionSet, EveryGrantedLabelGetsTheSameSet) {
  for (const auto& label : granted().window_labels) {
    for (const auto& operation : granted().operations) {
      EXPECT_TRUE(check_service_call(granted(), label, operation, Json::object()).ok()) << label << " " << operation;
    }
  }
}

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
  for (const auto& [url, allowed] : cases) {
    auto checked = check_service_call(granted(), "hub", "http.fetch", Json{{"url", url}});
    EXPECT_EQ(checked.ok(), allowed) << url;
    if (!allowed) {
      EXPECT_NE(checked.error().message.find("outside the URL scope"), std::string::npos) << url;
    }
  }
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
  EXPECT_TRUE(glob_match("a*c*e", "abcde"));
  EXPECT_FALSE(glob_match("a*c", "abcd"));
  EXPECT_FALSE(is_valid_url_pattern("no-scheme"));
}

}  // namespace
}  // namespace korvane::shell::channel
