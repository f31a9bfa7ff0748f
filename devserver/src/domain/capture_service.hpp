#pragma once
#include <optional>
#include <string>

#include "domain/work.hpp"

namespace devserver {

// Sorts the text into entities (one undo group) and gives the CaptureResult.
// With an idempotency key seen before, gives that capture's result again
// and creates nothing.
json capture_text(Work& w, const std::string& text, const std::optional<std::string>& idempotency_key);

}  // namespace devserver
