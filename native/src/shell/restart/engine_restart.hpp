#pragma once
// The program's side of an end by the web engine (engine_end.hpp): at the start, taking
// over from a run the engine ended; on the engine's fatal message, ending this run and
// starting the next, or, past the back-off's limit, telling the user it stays ended.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/app.hpp"
#include "shell/crash_back_off.hpp"
#include "shell/restart/program_restarter.hpp"

namespace korvane::shell {

class EngineRestart {
 public:
  using Clock = std::function<std::chrono::milliseconds()>;  // the steady clock's time since boot
  // Waits at most the time given, or until a stop signal comes: then true.
  using Pause = std::function<bool(std::chrono::milliseconds)>;
  // Ends the process with a status (std::exit).
  using Exit = std::function<void(int status)>;
  struct Parts {
    std::unique_ptr<ProgramRestarter> restarter;
    std::vector<std::string> args;  // the program's arguments, its name first
    CrashBackOff::Settings back_off;
    Clock now;
    Pause pause;
    Exit exit;
  };
  // How long a new run waits at most for the helpers of the run before it, and how
  // often it looks.
  static constexpr std::chrono::seconds kHelpersLimit{5};
  static constexpr std::chrono::milliseconds kHelpersLook{20};
  // How long the word to the user may take before the program ends.
  static constexpr std::chrono::seconds kLastWordLimit{5};

  explicit EngineRestart(Parts parts);

  // Before the web engine starts, with the stop signals taken: when this run takes the
  // place of one the engine ended, waits until that run's helpers are gone and for the
  // back-off's wait. False when a stop signal came meanwhile: the program is to end.
  bool resume();
  // The labels of the windows on screen when the engine ended the run before.
  const std::vector<std::string>& shown_before() const { return shown_before_; }

  // The engine's fatal `message`. When the engine is ending the program over a web
  // process lost at its start, ends this run (`end_run`: the services' exit handling)
  // and starts the next, or, when a stop signal came by then, ends the program (status
  // 0); past the back-off's limit tells the user and only ends this run. Returns unless
  // the next run started or the program ended. On the main thread only.
  void on_engine_error(std::string_view message, App& app, const std::function<void()>& end_run);

 private:
  // Until the helpers of the run before are gone, at most kHelpersLimit; false when a
  // stop signal came meanwhile.
  bool await_helpers(std::vector<int> pids);

  Parts parts_;
  std::vector<std::chrono::milliseconds> ends_;
  std::vector<std::string> shown_before_;
};

// The steady clock as EngineRestart counts it.
std::chrono::milliseconds steady_now();

}  // namespace korvane::shell
