#pragma once
// How long the user has not touched keyboard or pointer.
#include <cstdint>

#include "shell/core/result.hpp"

namespace korvane::platform {

class IdleClock {
 public:
  virtual ~IdleClock() = default;
  // Nanoseconds since the last user input, or why it cannot be read at all.
  virtual Result<uint64_t> idle_nanoseconds() = 0;
};

}  // namespace korvane::platform
