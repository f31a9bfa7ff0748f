#include <gtest/gtest.h>

#include "shell/builder.hpp"

namespace korvane::shell {
namespace {

// Automation is for WebKitWebDriver only: the flag alone, or the driver's inspector
// address alone, leaves a normal start.
TEST(LaunchOptions, AutomationOnlyWithTheFlagFromTheDriver) {
  struct Case {
    std::vector<std::string> args;
    const char* inspector_server;
    bool automation;
  };
  const Case cases[] = {
      {{"korvane"}, nullptr, false},
      {{"korvane"}, "127.0.0.1:4444", false},
      {{"korvane", "--automation"}, nullptr, false},
      {{"korvane", "--automation"}, "", false},
      {{"korvane", "--automation"}, "127.0.0.1:4444", true},
      {{"korvane", "--other", "--automation"}, "127.0.0.1:4444", true},
      {{"--automation"}, "127.0.0.1:4444", false},  // the program's own name is no flag
      {{"korvane", "--automation=1"}, "127.0.0.1:4444", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_launch_options(c.args, c.inspector_server).automation, c.automation)
        << ::testing::PrintToString(c.args) << " with " << (c.inspector_server ? c.inspector_server : "(unset)");
  }
}

}  // namespace
}  // namespace korvane::shell
