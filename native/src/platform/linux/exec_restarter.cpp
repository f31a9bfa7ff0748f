#include "platform/linux/exec_restarter.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <linux/close_range.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "handover/system_error.hpp"
#include "shell/restart/restart_note.hpp"
#include "shell/stop_signals.hpp"

namespace korvane::platform::linux_desktop {
namespace {

// WebKitNetworkProcess, WebKitWebProcess (the kernel keeps 15 characters of a command).
constexpr std::string_view kEngineHelpers = "WebKit";

// Every descriptor past the standard streams closes at exec, whoever opened it.
void close_all_at_exec() {
  if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
  // A kernel before 5.11.
  if (DIR* folder = opendir("/proc/self/fd")) {
    while (dirent* entry = readdir(folder)) {
      int fd = std::atoi(entry->d_name);
      if (fd > 2) fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
    }
    closedir(folder);
  }
}

// Whether the process is gone; one of ours is reaped.
bool gone(int pid) {
  int reaped = waitpid(pid, nullptr, WNOHANG);
  if (reaped == pid) return true;
  if (reaped == -1 && errno == ECHILD) return kill(pid, 0) == -1 && errno == ESRCH;
  return false;
}

}  // namespace

std::optional<std::string> ExecRestarter::take_note() {
  const char* note = std::getenv(shell::kRestartNoteVariable);
  if (note == nullptr) return std::nullopt;
  std::string text(note);
  // Not for the programs this run starts.
  unsetenv(shell::kRestartNoteVariable);
  return text;
}

std::optional<ProcessStat> read_process_stat(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return std::nullopt;
  // "pid (command) state parent ...": the command may hold spaces and parentheses.
  auto open = line.find('(');
  auto close = line.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return std::nullopt;
  std::istringstream rest(line.substr(close + 1));
  std::string state;
  int parent = 0;
  if (!(rest >> state >> parent)) return std::nullopt;
  return ProcessStat{parent, line.substr(open + 1, close - open - 1)};
}

std::vector<int> child_processes(std::string_view prefix) {
  std::vector<int> children;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return children;
  while (dirent* entry = readdir(proc)) {
    int pid = std::atoi(entry->d_name);
    if (pid <= 0) continue;
    auto stat = read_process_stat(pid);
    if (stat && stat->parent == getpid() && stat->command.starts_with(prefix)) children.push_back(pid);
  }
  closedir(proc);
  return children;
}

std::vector<int> ExecRestarter::helpers() {
  return child_processes(kEngineHelpers);
}

bool ExecRestarter::is_own_child(int pid) {
  auto stat = read_process_stat(pid);
  return stat && stat->parent == getpid();
}

std::vector<int> ExecRestarter::still_there(const std::vector<int>& pids) {
  std::vector<int> left = pids;
  std::erase_if(left, gone);
  return left;
}

shell::NotRestarted ExecRestarter::restart(const std::vector<std::string>& args, const std::string& note) {
  // From here a stop signal waits on this thread; the next run gets any held back as soon
  // as its own stop handling is up, and no other signal held back.
  const sigset_t stops = shell::stop_signal_set();
  sigset_t held;
  pthread_sigmask(SIG_SETMASK, &stops, &held);
  if (shell::stop_signal_came()) return shell::StopAsked{};
  auto failed = [&](int error) {
    pthread_sigmask(SIG_SETMASK, &held, nullptr);
    return Error{"cannot run the program again: " + system_error_text(error)};
  };
  if (setenv(shell::kRestartNoteVariable, note.c_str(), 1) != 0) return failed(errno);
  std::vector<char*> argv;
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  close_all_at_exec();
  // The new run starts with the user's file mask, as a fresh start does.
  const mode_t ours = umask(users_umask_);
  execv("/proc/self/exe", argv.data());
  const int error = errno;
  umask(ours);
  return failed(error);
}

}  // namespace korvane::platform::linux_desktop
