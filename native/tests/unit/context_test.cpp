/*
 * Checks the application context from generated::build_context against fixed values: identity, the
 * window list, the content security policy, permissions, icons and bundle data, and the asset
 * pointer. All ApplicationContext tests share one copy, which is built the first time context() is
 * called. The ContextThread tests check that build_context_on_thread runs a builder on a thread
 * with room for a 4 MiB local array and returns its result. They also check that a builder that
 * throws ends the process with status 101 and a message on stderr.
 */
#include <gtest/gtest.h>

#include "lib/context_thread.hpp"
#include "lib/generated_context.hpp"

namespace korvane {
namespace {

const shell::AppContext& context() {
  // A function-local static is initialised once, even across threads, so the context is built at
  // most once per test process and the returned reference stays valid.
  static const auto built = generated::build_context();
  return built;
}

TEST(ApplicationContext, Identity) {
  const auto& id = context().identity;
  EXPECT_EQ(id.product_name, "Korvane");
  EXPECT_EQ(id.version.to_string(), "0.1.0");
  EXPECT_EQ(id.identifier, "com.zelto.korvane");
  EXPECT_EQ(id.package_name, "zelto-desktop");
  EXPECT_EQ(id.package_description, "Zelto assistant desktop app");
}

TEST(ApplicationContext, FourHiddenWindowsInOrderWithTheirProperties) {
  const auto& w = context().windows;
  // ASSERT rather than EXPECT, so a shorter vector stops the test before the loop indexes w[0..3].
  ASSERT_EQ(w.size(), 4u);
  struct Expected {
    const char* label;
    const char* url;
    const char* title;
    double width, height;
  };
  const Expected expected[] = {{"hub", "hub.html", "hub", 200, 100},
                               {"main", "index.html", "Korvane", 900, 640},
                               {"capture", "capture.html", "רישום מהיר", 600, 88},
                               {"alert", "alert.html", "תזכורת", 480, 220}};
  // These checks apply to every window: each is created at start, hidden, and has no fixed x
  // position.
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(w[i].label, expected[i].label);
    EXPECT_EQ(w[i].url, expected[i].url);
    EXPECT_EQ(w[i].title, expected[i].title);
    EXPECT_EQ(w[i].width, expected[i].width);
    EXPECT_EQ(w[i].height, expected[i].height);
    EXPECT_TRUE(w[i].create);
    EXPECT_FALSE(w[i].visible);
    EXPECT_FALSE(w[i].x.has_value());
  }
  // Flags that differ per window; for example, hub is undecorated, takes no focus and stays off
  // the taskbar.
  const auto &hub = w[0], &main = w[1], &capture = w[2], &alert = w[3];
  EXPECT_FALSE(hub.decorations);
  EXPECT_FALSE(hub.focus);
  EXPECT_TRUE(hub.skip_taskbar);
  EXPECT_TRUE(main.center);
  EXPECT_EQ(main.min_width, 640);
  EXPECT_EQ(main.min_height, 420);
  EXPECT_TRUE(main.decorations && main.resizable);
  EXPECT_FALSE(capture.resizable || capture.decorations);
  EXPECT_TRUE(capture.always_on_top && capture.skip_taskbar);
  EXPECT_FALSE(alert.resizable || alert.minimizable || alert.decorations);
  EXPECT_TRUE(alert.always_on_top);
  EXPECT_FALSE(alert.skip_taskbar);
}

TEST(ApplicationContext, ContentSecurityPolicy) {
  EXPECT_EQ(context().content_security_policy,
            "default-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data:; "
            "connect-src 'none'");
}

TEST(ApplicationContext, PermissionLabelsAndHttpScope) {
  const auto& p = context().permissions;
  // Compared as a whole vector, so order matters: the labels are sorted and include widget labels
  // that are not in the window list.
  EXPECT_EQ(p.window_labels,
            (std::vector<std::string>{"alert", "capture", "hub", "main", "widget", "widget-braindump", "widget-capture",
                                      "widget-checkin", "widget-focus", "widget-reminder", "widget-today"}));
  ASSERT_TRUE(p.url_scopes.contains("http"));
  EXPECT_EQ(p.url_scopes.at("http").allow, (std::vector<std::string>{"http://*:*", "https://*:*"}));
  EXPECT_TRUE(p.url_scopes.at("http").deny.empty());
  // Only the order of operations is checked here, not their contents.
  EXPECT_TRUE(std::is_sorted(p.operations.begin(), p.operations.end()));
}

TEST(ApplicationContext, IconsAndBundle) {
  const auto& icon = context().default_window_icon;
  EXPECT_EQ(icon.width, 32u);
  EXPECT_EQ(icon.height, 32u);
  // 32 × 32 pixels × 4 bytes of RGBA = 4096 bytes.
  EXPECT_EQ(icon.rgba.size(), 4096u);
  EXPECT_EQ(context().bundle.icons,
            (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns",
                                      "icons/icon.ico"}));
  EXPECT_EQ(context().bundle.macos_minimum_system_version, "10.13");
  // Compares addresses, so the context must refer to the same embedded asset object that
  // generated::embedded_assets() returns.
  EXPECT_EQ(context().assets, &generated::embedded_assets());
}

TEST(ContextThread, BuildsOnAThreadWithAnEightMebibyteStack) {
  auto built = build_context_on_thread([] {
    // Deep enough to overflow a typical 2 MiB thread stack, not 8 MiB.
    volatile char big[4 * 1024 * 1024];
    // Touching both ends of the volatile array keeps the compiler from dropping it, so the builder
    // really uses the stack.
    big[0] = 1;
    big[sizeof big - 1] = big[0];
    shell::AppContext c;
    c.identity.product_name = "built";
    return c;
  });
  EXPECT_EQ(built.identity.product_name, "built");
}

TEST(ContextThreadDeathTest, AFailedBuildEndsTheProcessWithStatus101) {
  // EXPECT_EXIT runs the call in a child process; the third argument is a pattern matched against
  // that child's stderr.
  EXPECT_EXIT(build_context_on_thread([]() -> shell::AppContext { throw std::runtime_error("boom"); }),
              ::testing::ExitedWithCode(101), "the generated context failed during creation");
}

}  // namespace
}  // namespace korvane
