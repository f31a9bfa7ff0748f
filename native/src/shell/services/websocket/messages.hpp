#pragma once
// What a page's socket callback receives, and the checks of the socket operations'
// arguments.
#include <cstdint>
#include <string_view>

#include "shell/core/json.hpp"
#include "shell/core/result.hpp"

namespace korvane::shell::services::socket_messages {

Json text(std::string_view data);
// `type` "Binary", "Ping" or "Pong"; the payload as base64.
Json bytes(std::string_view type, std::string_view data);
// A close without a status code (0 or 1005) carries null.
Json close(uint16_t code, std::string_view reason);
Json error(std::string_view text);

// The close code a page may send: 1000, or 3000 to 4999 for its own meanings.
Result<uint16_t> close_code_argument(const Json& args, std::string_view operation);

}  // namespace korvane::shell::services::socket_messages
