#pragma once
// How the platform starts the program again in its own process (see engine_end.hpp).
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "shell/core/result.hpp"

namespace korvane::shell {

// A stop signal came before the exec: the program is to end, as asked.
struct StopAsked {};
// Why the program was not started again.
using NotRestarted = std::variant<StopAsked, Error>;

class ProgramRestarter {
 public:
  virtual ~ProgramRestarter() = default;
  // The note the run before left, when this run takes its place; read once.
  virtual std::optional<std::string> take_note() = 0;
  // The web engine's processes now: the next run waits until they are gone (the
  // network process still writes the pages' storage as it ends).
  virtual std::vector<int> helpers() = 0;
  // Whether `pid` is a child of this process, as the helpers of the run before are
  // (exec keeps the process).
  virtual bool is_own_child(int pid) = 0;
  // Those of `pids` still there; a child of ours that ended is reaped.
  virtual std::vector<int> still_there(const std::vector<int>& pids) = 0;
  // Replaces the program with a new run of itself, with `args` and `note`, keeping
  // the process (its id, parent, standard streams). A stop signal that comes from here
  // on is held back: it ends the program instead, or, once past the last look before
  // the exec, reaches the next run. Returns only when the program was not replaced.
  virtual NotRestarted restart(const std::vector<std::string>& args, const std::string& note) = 0;
};

}  // namespace korvane::shell
