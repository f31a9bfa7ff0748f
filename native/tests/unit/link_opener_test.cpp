/*
 * Checks that XdgLinkOpener reports each way the opener program can fail to start as an error
 * whose message is the system's text followed by its error number, and that a program which starts
 * and exits successfully counts as opened. A per-process temporary folder holds a script without
 * execute permission for the permission case.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/linux/xdg_link_opener.hpp"

namespace korvane::platform::linux_desktop {
namespace {

namespace fs = std::filesystem;

TEST(XdgLinkOpener, EveryFailureToStartReadsAsASystemError) {
  auto folder = fs::temp_directory_path() / ("korvane-opener-" + std::to_string(getpid()));
  fs::create_directories(folder);
  auto not_executable = folder / "opener";
  std::ofstream(not_executable) << "#!/bin/sh\n";
  // Only read and write for the owner, so starting it fails with permission denied.
  fs::permissions(not_executable, fs::perms::owner_read | fs::perms::owner_write);

  struct Case {
    std::string program;
    std::string url;
    std::string error;
  };
  const Case cases[] = {
      {"korvane-no-such-opener", "https://example.com", "No such file or directory (os error 2)"},
      {not_executable.string(), "https://example.com", "Permission denied (os error 13)"},
      // Longer than the kernel takes as one argument.
      {"true", "https://example.com/" + std::string(300'000, 'a'), "Argument list too long (os error 7)"},
  };
  for (const auto& c : cases) {
    auto opened = XdgLinkOpener(c.program).open(c.url);
    ASSERT_FALSE(opened.ok()) << c.program;
    EXPECT_EQ(opened.error().message, c.error) << c.program;
  }
  EXPECT_TRUE(XdgLinkOpener("true").open("https://example.com").ok());
  fs::remove_all(folder);
}

}  // namespace
}  // namespace korvane::platform::linux_desktop
