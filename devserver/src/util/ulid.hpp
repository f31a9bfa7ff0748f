#pragma once
// Entity identifiers: 26 upper-case Crockford base-32 characters, strictly
// increasing within one process, so ordering by id is ordering by creation.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "util/clock.hpp"

namespace devserver {

class UlidGenerator {
 public:
  std::string next(Millis now);

 private:
  Millis lastTime_ = -1;
  std::array<std::uint8_t, 10> lastRandom_{};
};

bool is_ulid(std::string_view text);

}  // namespace devserver
