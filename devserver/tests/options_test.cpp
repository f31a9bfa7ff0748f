#include "app/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace devserver {
namespace {

std::optional<Options> parse(std::vector<std::string> args, std::string& error) {
  args.insert(args.begin(), "korvane-devserver");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return parseOptions(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(Options, ReadsTheCommandLine) {
  std::string error;
  auto o =
      parse({"--host", "127.0.0.1", "--port", "0", "--data", ":memory:", "--test-controls", "--schemas", "/s"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->config.port, 0);
  EXPECT_TRUE(o->config.testControls);
  EXPECT_EQ(o->config.schemaDir, "/s");
  EXPECT_TRUE(o->config.schemaDirGiven);
  auto defaults = parse({}, error);
  EXPECT_EQ(defaults->config.port, 8787);
  EXPECT_FALSE(defaults->config.testControls);
  EXPECT_FALSE(defaults->config.schemaDirGiven);
  for (auto bad : std::vector<std::vector<std::string>>{
           {"--host", "0.0.0.0"}, {"--port", "70000"}, {"--port", "x"}, {"--port"}, {"--verbose"}}) {
    EXPECT_FALSE(parse(bad, error)) << bad[0];
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace devserver
