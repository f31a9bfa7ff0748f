#pragma once
// The arguments of the HTTP and WebSocket operations, read and checked before
// anything reaches the network. Error texts name the argument, never its value:
// header values and bodies may hold credentials.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/core/json.hpp"
#include "shell/core/result.hpp"

namespace korvane::shell::services {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  int64_t rid = 0;
  std::string method;
  std::string url;
  HeaderList headers;
  std::optional<std::string> body;
  std::optional<uint32_t> connect_timeout_ms;
};

// RFC 9110 token characters (method and header names).
bool is_http_token(std::string_view text);
// No CR, LF or NUL: a value that cannot smuggle another header line.
bool is_header_value(std::string_view text);

// A list of [name, value] pairs of text, in order.
Result<HeaderList> header_list_argument(const Json& args, std::string_view operation, std::string_view key);

Result<HttpRequest> parse_http_request(const Json& args, std::string_view operation);

// The body bytes as UTF-8 text, each invalid sequence replaced by U+FFFD.
std::string utf8_text(std::string_view bytes);

}  // namespace korvane::shell::services
