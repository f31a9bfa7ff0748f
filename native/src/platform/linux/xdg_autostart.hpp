#pragma once
// Start at login through an XDG autostart entry
// ($XDG_CONFIG_HOME/autostart/<identifier>.desktop).
#include <filesystem>
#include <string>
#include <vector>

#include "shell/services/autostart/autostart_service.hpp"

namespace korvane::platform::linux_desktop {

class XdgAutostartEntry final : public shell::services::LoginItem {
 public:
  XdgAutostartEntry(std::filesystem::path file, std::string name, std::vector<std::string> command);

  Result<bool> is_enabled() override;
  Result<void> enable() override;
  Result<void> disable() override;

  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  std::string name_;
  std::vector<std::string> command_;
};

// The Exec value for a command line, quoted by the desktop-entry rules (before the
// key file's own escaping of backslashes).
std::string desktop_exec_line(const std::vector<std::string>& command);

}  // namespace korvane::platform::linux_desktop
