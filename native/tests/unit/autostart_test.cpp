/*
 * Tests how an autostart entry's Exec line is quoted, and how XdgAutostartEntry writes, reads and
 * removes its .desktop file.
 */
#include "platform/linux/xdg_autostart.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace korvane::platform::linux_desktop {
namespace {

namespace fs = std::filesystem;

TEST(DesktopExecLine, QuotesArgumentsByTheDesktopEntryRules) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"/usr/bin/korvane"}, "/usr/bin/korvane"},
      {{"/opt/My Apps/korvane"}, "\"/opt/My Apps/korvane\""},
      {{"/a$b/k`x\"y\\z"}, "\"/a\\$b/k\\`x\\\"y\\\\z\""},
      {{"/bin/k", "--mode=100%"}, "/bin/k --mode=100%%"},
      {{"/bin/k", ""}, "/bin/k \"\""},
      {{"/bin/k;rm"}, "\"/bin/k;rm\""},
  };
  for (const auto& [command, line] : cases) EXPECT_EQ(desktop_exec_line(command), line) << command[0];
}

TEST(XdgAutostartEntry, EnableWritesTheEntryAndDisableRemovesIt) {
  // A folder named after the process id keeps concurrent runs apart; its autostart subfolder does
  // not exist yet, so enable has to create it.
  auto folder = fs::temp_directory_path() / ("korvane-autostart-" + std::to_string(getpid()));
  fs::remove_all(folder);
  XdgAutostartEntry entry(folder / "autostart" / "com.example.test.desktop", "Korvane", {"/opt/My Apps/korvane"});
  EXPECT_EQ(entry.is_enabled().value(), false);
  ASSERT_TRUE(entry.enable().ok());
  EXPECT_EQ(entry.is_enabled().value(), true);
  std::ifstream in(entry.file());
  std::string text{std::istreambuf_iterator<char>(in), {}};
  EXPECT_NE(text.find("[Desktop Entry]"), std::string::npos);
  EXPECT_NE(text.find("Type=Application"), std::string::npos);
  EXPECT_NE(text.find("Name=Korvane"), std::string::npos);
  EXPECT_NE(text.find("Exec=\"/opt/My Apps/korvane\""), std::string::npos);
  // TryExec carries the plain, unquoted path and ends its line.
  EXPECT_NE(text.find("TryExec=/opt/My Apps/korvane\n"), std::string::npos);

  // A user who switched it off in the desktop's own settings.
  std::ofstream(entry.file()) << "[Desktop Entry]\nType=Application\nExec=k\nHidden=true\n";
  // An entry with Hidden=true counts as off even though its file is there.
  EXPECT_EQ(entry.is_enabled().value(), false);

  ASSERT_TRUE(entry.disable().ok());
  EXPECT_FALSE(fs::exists(entry.file()));
  EXPECT_TRUE(entry.disable().ok());  // already off
  fs::remove_all(folder);
}

}  // namespace
}  // namespace korvane::platform::linux_desktop
