#pragma once
// Starts the program again in its own process: exec of its own executable, the note
// in the environment. Only the standard streams carry over: every other descriptor is
// closed by the exec, so the web engine's helpers see their connections end.
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/restart/program_restarter.hpp"

namespace korvane::platform::linux_desktop {

class ExecRestarter final : public shell::ProgramRestarter {
 public:
  // `users_umask`: the file mask the program was started with, which the next run gets
  // as its own (the program narrows its mask at start, and exec keeps a mask).
  explicit ExecRestarter(mode_t users_umask) : users_umask_(users_umask) {}
  std::optional<std::string> take_note() override;
  std::vector<int> helpers() override;
  bool is_own_child(int pid) override;
  std::vector<int> still_there(const std::vector<int>& pids) override;
  shell::NotRestarted restart(const std::vector<std::string>& args, const std::string& note) override;

 private:
  mode_t users_umask_;
};

struct ProcessStat {
  int parent = 0;
  std::string command;  // as the kernel keeps it: its first 15 characters
};
// What /proc says of process `pid`; none once it is gone.
std::optional<ProcessStat> read_process_stat(int pid);

// The child processes of this process whose command starts with `prefix`.
std::vector<int> child_processes(std::string_view prefix);

}  // namespace korvane::platform::linux_desktop
