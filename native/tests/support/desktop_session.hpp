#pragma once
// One user's desktop for an integration test: private HOME and XDG folders on the
// test session's display, D-Bus bus and keyring, and the Korvane processes started
// in it (each stopped, by its own id, when the test ends).
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korvane::testing {

class Process {
 public:
  Process(pid_t pid, std::filesystem::path stderr_file) : pid_(pid), stderr_file_(std::move(stderr_file)) {}
  pid_t pid() const { return pid_; }
  // The exit status, or nullopt when it is still running after `limit`.
  std::optional<int> wait_exit(std::chrono::milliseconds limit);
  bool running();
  std::string stderr_text() const;
  void terminate();  // SIGTERM, then waits

 private:
  pid_t pid_;
  std::filesystem::path stderr_file_;
  std::optional<int> status_;
};

class DesktopSession {
 public:
  DesktopSession();
  ~DesktopSession();

  // Starts korvane (the real binary) with `args`; it inherits this desktop.
  Process& launch(std::vector<std::string> args = {});
  // The environment Korvane runs with here, as NAME=VALUE.
  std::vector<std::string> environment() const;
  // A variable of its own for what this desktop starts from now on (XDG_SESSION_TYPE).
  void set_variable(const std::string& name, const std::string& value) { variables_.emplace_back(name, value); }

  const std::filesystem::path& home() const { return home_; }
  std::filesystem::path runtime_dir() const { return home_ / "run"; }
  std::filesystem::path config_dir() const { return home_ / ".config"; }
  std::filesystem::path positions_file() const { return config_dir() / "com.zelto.korvane" / ".window-state.json"; }
  std::filesystem::path instance_socket() const { return runtime_dir() / "com.zelto.korvane" / "instance.sock"; }
  // Prepended to PATH, for stand-ins of system programs (xdg-open).
  std::filesystem::path bin_dir() const { return home_ / "bin"; }

  // Waits until the running instance listens for later launches.
  bool wait_listening(std::chrono::milliseconds limit = std::chrono::seconds(15));

  void add_process(pid_t pid) { extra_.push_back(pid); }

 private:
  std::filesystem::path home_;
  std::vector<std::unique_ptr<Process>> processes_;
  std::vector<pid_t> extra_;
  std::vector<std::pair<std::string, std::string>> variables_;
};

// Polls `done` every 50 ms until it holds or the time is up.
bool eventually(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10));

// Starts a program found by name, with exactly this environment, its output and
// errors into `log` and no input. Returns its pid.
pid_t spawn_process(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                    const std::filesystem::path& log);

// Runs a program to its end and returns its standard output.
std::string run_program(const std::vector<std::string>& argv);

bool have_desktop();

}  // namespace korvane::testing
