#pragma once
// The steps the stand-in proposes for breaking a task down.
#include <optional>
#include <string>
#include <vector>

#include "model/records.hpp"

namespace devserver {

struct ProposedStep {
  std::string title;
  std::optional<int> estimate_min;
};

// A title that lists parts ("buy paint, tape and brushes") gives one step per
// part (2 to 8); any other gives three steps: prepare, the first part,
// finish and check. The task's estimate (45 minutes when it has none) is
// shared evenly, in whole 5 minutes, at least 5 per step.
std::vector<ProposedStep> propose_steps(const Task& task, const std::string& locale);

}  // namespace devserver
