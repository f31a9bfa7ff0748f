/*
 * Gives each test a throwaway home folder and starts programs in it with an environment that
 * points HOME, the XDG folders and PATH there. Process polls waitpid through eventually and caches
 * the exit status, so later queries never try to reap the child twice; terminate moves from
 * SIGTERM to SIGKILL. DesktopSession keeps every launched Process and tears them down in its
 * destructor before deleting the folder. spawn_process forks and execs with an exact environment
 * and a log file, while run_program waits for a child through GLib and returns its standard
 * output.
 */
#include "support/desktop_session.hpp"

#include <fcntl.h>
#include <glib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "korvane/glib_owners.hpp"
#include "support/built_paths.hpp"

// The process's own environment, walked by environment() to copy every inherited variable it does
// not override.
extern char** environ;

namespace korvane::testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A desktop counts as present only when DISPLAY is set and non-empty and a session bus address
// exists; an empty bus address still passes.
bool have_desktop() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && *display != '\0' && std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr;
}

// done is checked before each sleep, so a condition already true returns at once even with a zero
// limit, and a slow condition can overrun the limit by one 50 ms sleep plus its own run time.
bool eventually(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

// The status is cached once seen, because waitpid reaps the child and a later call could no longer
// learn it. A normal exit gives its code; death by a signal gives 128 plus the signal number, so
// SIGTERM (15) gives 143.
std::optional<int> Process::wait_exit(std::chrono::milliseconds limit) {
  if (status_) return status_;
  eventually(
      [&] {
        int status = 0;
        // WNOHANG keeps each poll from blocking, so eventually can enforce the limit.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
          status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        return status_.has_value();
      },
      limit);
  return status_;
}

bool Process::running() {
  // With a zero limit eventually still runs its check once, so this is a single non-blocking
  // waitpid.
  return !wait_exit(0ms).has_value();
}

std::string Process::stderr_text() const {
  // A missing or unreadable log yields an empty string rather than an error.
  std::ifstream in(stderr_file_);
  return {std::istreambuf_iterator<char>(in), {}};
}

void Process::terminate() {
  if (!running()) return;
  kill(pid_, SIGTERM);
  // Gives 10 s after SIGTERM, then SIGKILL and up to 5 s more; if the child is still not reaped it
  // returns anyway.
  if (!wait_exit(10s)) {
    kill(pid_, SIGKILL);
    wait_exit(5s);
  }
}

DesktopSession::DesktopSession() {
  // Below TMPDIR, which the test session points into its own folder and removes.
  std::string pattern = (fs::temp_directory_path() / "korvane-it.XXXXXX").string();
  // mkdtemp rewrites the XXXXXX inside the string's own buffer, which is why pattern then holds
  // the real folder name.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  home_ = pattern;
  for (const auto& dir : {home_ / ".config", home_ / ".local/share", home_ / ".cache", runtime_dir(), bin_dir()}) {
    fs::create_directories(dir);
  }
  // The runtime folder is made owner-only (0700), as the XDG base directory rules expect of it.
  fs::permissions(runtime_dir(), fs::perms::owner_all, fs::perm_options::replace);
}

DesktopSession::~DesktopSession() {
  // Extra pids only receive SIGTERM; they are neither waited for nor reaped here.
  for (pid_t pid : extra_) {
    kill(pid, SIGTERM);
  }
  for (auto& process : processes_) process->terminate();
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  // KORVANE_KEEP_TEST_HOME=1 keeps the folder (logs, positions file) for a look after a failure.
  if (std::getenv("KORVANE_KEEP_TEST_HOME") == nullptr) fs::remove_all(home_, ignored);
}

std::vector<std::string> DesktopSession::environment() const {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string_view text(*entry);
    bool replaced = false;
    for (auto name : {"HOME=", "XDG_CONFIG_HOME=", "XDG_DATA_HOME=", "XDG_CACHE_HOME=", "XDG_RUNTIME_DIR=", "PATH="}) {
      // Matching includes the '=', so "HOME=" does not also drop a variable such as "HOMEDIR=".
      replaced = replaced || text.starts_with(name);
    }
    // An inherited variable with the same name as a per-test one is dropped, so the value appended
    // below is the only one.
    for (const auto& [name, value] : variables_) replaced = replaced || text.starts_with(name + "=");
    if (!replaced) env.emplace_back(text);
  }
  const char* path = std::getenv("PATH");
  env.push_back("NO_AT_BRIDGE=1");  // no accessibility bus to start for a test
  env.push_back("HOME=" + home_.string());
  env.push_back("XDG_CONFIG_HOME=" + config_dir().string());
  env.push_back("XDG_DATA_HOME=" + (home_ / ".local/share").string());
  env.push_back("XDG_CACHE_HOME=" + (home_ / ".cache").string());
  env.push_back("XDG_RUNTIME_DIR=" + runtime_dir().string());
  env.push_back("PATH=" + bin_dir().string() + ":" + (path != nullptr ? path : "/usr/bin:/bin"));
  for (const auto& [name, value] : variables_) env.push_back(name + "=" + value);
  return env;
}

pid_t spawn_process(const std::vector<std::string>& argv, const std::vector<std::string>& env, const fs::path& log) {
  // Everything the child needs is prepared before the fork.
  std::vector<std::string> args = argv, vars = env;
  std::vector<char*> cargs, cenv;
  for (auto& a : args) cargs.push_back(a.data());
  cargs.push_back(nullptr);
  for (auto& v : vars) cenv.push_back(v.data());
  cenv.push_back(nullptr);
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // The log is created or truncated with owner-only permissions, and stdin comes from /dev/null,
    // so the child never waits for input.
    int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    dup2(out, 1);
    dup2(out, 2);
    execvpe(cargs[0], cargs.data(), cenv.data());
    // Reached only when execvpe fails; 127 is the shell's "command not found" code, and _exit
    // skips the parent's atexit handlers.
    _exit(127);
  }
  return pid;
}

Process& DesktopSession::launch(std::vector<std::string> args) {
  // Logs are named by launch order inside the home folder: the first launch writes
  // korvane-0.stderr, the second korvane-1.stderr.
  auto log = home_ / ("korvane-" + std::to_string(processes_.size()) + ".stderr");
  args.insert(args.begin(), built_launcher().string());
  // unique_ptr keeps each Process at a fixed address, so the returned reference stays valid as
  // later launches grow the vector.
  processes_.push_back(std::make_unique<Process>(spawn_process(args, environment(), log), log));
  return *processes_.back();
}

bool DesktopSession::wait_listening(std::chrono::milliseconds limit) {
  // The socket file's existence is taken as the sign that the instance listens.
  return eventually([&] { return fs::exists(instance_socket()); }, limit);
}

std::string run_program(const std::vector<std::string>& argv) {
  std::vector<char*> cargs;
  std::vector<std::string> copy = argv;
  for (auto& a : copy) cargs.push_back(a.data());
  cargs.push_back(nullptr);
  gchar* out = nullptr;
  // G_SPAWN_SEARCH_PATH finds the program by name and a null envp inherits this process's
  // environment; only stdout is captured, and the exit status and spawn error are not looked at.
  g_spawn_sync(nullptr, cargs.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, &out, nullptr, nullptr, nullptr);
  return take_string(out);
}

}  // namespace korvane::testing
