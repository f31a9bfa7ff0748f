/*
 * Checks parse_options on command lines given as string lists: the helper prepends a program name
 * and builds an argv whose pointers point into those strings, as main would receive it. One test
 * reads every option, checks the defaults an empty command line yields, and checks that each bad
 * command line is refused with a non-empty error message.
 */
#include "app/options.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace devserver {
namespace {

std::optional<Options> parse(std::vector<std::string> args, std::string& error) {
  args.insert(args.begin(), "korvane-devserver");
  std::vector<char*> argv;
  // The pointers point into the strings in `args`, which stay alive until parse_options returns.
  for (auto& a : args) argv.push_back(a.data());
  return parse_options(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(Options, ReadsTheCommandLine) {
  std::string error;
  auto o = parse({"--host", "127.0.0.1", "--port", "0", "--data", ":memory:", "--test-controls", "--schemas", "/s",
                  "--password-cost", "interactive"},
                 error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->config.port, 0);
  EXPECT_TRUE(o->config.test_controls);
  EXPECT_EQ(o->config.schema_dir, "/s");
  EXPECT_TRUE(o->config.schema_dir_given);
  EXPECT_EQ(o->config.password_cost, PasswordCost::Interactive);
  auto defaults = parse({}, error);
  EXPECT_EQ(defaults->config.port, 8787);
  EXPECT_FALSE(defaults->config.test_controls);
  EXPECT_FALSE(defaults->config.schema_dir_given);
  EXPECT_EQ(defaults->config.password_cost, PasswordCost::Standard);
  // Refused, in turn: a disallowed host, a port above 65535, a port that isn't a number, a flag
  // missing its value, an unknown flag and an unknown cost name.
  for (auto bad : std::vector<std::vector<std::string>>{{"--host", "0.0.0.0"},
                                                        {"--port", "70000"},
                                                        {"--port", "x"},
                                                        {"--port"},
                                                        {"--verbose"},
                                                        {"--password-cost", "minimal"}}) {
    EXPECT_FALSE(parse(bad, error)) << bad[0];
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace devserver
