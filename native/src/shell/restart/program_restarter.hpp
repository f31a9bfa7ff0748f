#pragma once
// How the platform starts the program again in its own process (see engine_end.hpp).
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "shell/core/result.hpp"

namespace korvane::shell {

class ProgramRestarter {
 public:
  virtual ~ProgramRestarter() = default;
  // The note the run before left, when this run takes its place; read once.
  virtual std::optional<std::string> take_note() = 0;
  // The web engine's processes now: the next run waits until they are gone (the
  // network process still writes the pages' storage as it ends).
  virtual std::vector<int> helpers() = 0;
  // Waits until each of `pids` is gone, at most `limit`.
  virtual void await_gone(const std::vector<int>& pids, std::chrono::milliseconds limit) = 0;
  // Replaces the program with a new run of itself, with `args` and `note`, keeping
  // the process (its id, parent, standard streams); returns only when that failed.
  virtual Error restart(const std::vector<std::string>& args, const std::string& note) = 0;
};

}  // namespace korvane::shell
