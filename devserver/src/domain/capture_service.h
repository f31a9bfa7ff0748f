#pragma once
#include <optional>
#include <string>

#include "domain/work.h"

namespace devserver {

// Sorts the text into entities (one undo group) and gives the CaptureResult.
// With an idempotency key seen before, gives that capture's result again
// and creates nothing.
json captureText(Work& w, const std::string& text, const std::optional<std::string>& idempotencyKey);

}  // namespace devserver
