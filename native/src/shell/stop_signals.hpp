#pragma once
// SIGTERM, SIGINT and SIGHUP (the session ending, Ctrl+C, a closed terminal) ask the
// program to stop: it ends through its own exit. Their handler only notes the signal and
// wakes whoever waits for it. On a thread other than the main one it hands the signal on
// to the main thread instead, so that while the main thread holds the signals back (as it
// does to start the program again in its own process, see restart/engine_end.hpp) a
// signal stays pending there, across exec too, and is never taken where nobody looks.
#include <signal.h>

#include <chrono>
#include <iterator>
#include <memory>

#include "shell/core/result.hpp"

namespace korvane::shell {

inline constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

sigset_t stop_signal_set();

// Whether a stop signal came: noted by the handler, or pending on the calling thread,
// which holds it back.
bool stop_signal_came();

// The program's handling of its stop signals, from the main thread; one at a time.
class StopSignals {
 public:
  // Takes the stop signals, then lets through those the calling thread held back: one
  // held across the exec that started this run arrives now. A signal ignored from the
  // start (SIGHUP under nohup) stays ignored. Fails without a descriptor to spare.
  static Result<std::unique_ptr<StopSignals>> take();
  // The signals are handled as before again: a second stop signal ends the program by
  // itself, should its exit hang.
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // Readable once a stop signal came; stays readable.
  int wake_fd() const;
  // Waits until a stop signal comes, at most `limit`; whether one came.
  bool wait(std::chrono::milliseconds limit) const;

 private:
  StopSignals();

  struct sigaction before_[std::size(kStopSignals)] = {};
  bool taken_[std::size(kStopSignals)] = {};
};

}  // namespace korvane::shell
