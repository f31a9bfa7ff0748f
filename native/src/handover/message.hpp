#pragma once
// What a later launch hands over to the running instance: its arguments and its
// working directory, sent as one line of JSON.
#include <string>
#include <string_view>
#include <vector>

#include "shell/core/result.hpp"

namespace korvane::shell::services {

struct Handover {
  std::vector<std::string> args;
  std::string cwd;
  bool operator==(const Handover&) const = default;
};

// Larger messages are refused unread.
inline constexpr std::size_t kMaxHandoverBytes = 64 * 1024;
// The running instance's answer once it has read a hand-over.
inline constexpr std::string_view kHandoverAcknowledgement = "ok\n";

std::string encode_handover(const Handover& handover);
Result<Handover> decode_handover(std::string_view line);

}  // namespace korvane::shell::services
