#pragma once
// Starts the program again in its own process: exec of its own executable, the note
// in the environment. Only the standard streams carry over: every other descriptor is
// closed by the exec, so the web engine's helpers see their connections end.
#include "shell/restart/program_restarter.hpp"

namespace korvane::platform::linux_desktop {

class ExecRestarter final : public shell::ProgramRestarter {
 public:
  std::optional<std::string> take_note() override;
  std::vector<int> helpers() override;
  void await_gone(const std::vector<int>& pids, std::chrono::milliseconds limit) override;
  Error restart(const std::vector<std::string>& args, const std::string& note) override;
};

// The child processes of this process whose command starts with `prefix`.
std::vector<int> child_processes(std::string_view prefix);

}  // namespace korvane::platform::linux_desktop
