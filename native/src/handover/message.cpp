/*
 * Converts a Handover to one line of JSON holding its arguments and working directory, and parses
 * such a line back, refusing oversized input, non-objects and members of the wrong type.
 */
#include "handover/message.hpp"

#include "shell/core/json.hpp"

namespace korvane::shell::services {

std::string encode_handover(const Handover& handover) {
  // Arguments need not be UTF-8; invalid bytes are replaced rather than refused.
  return Json{{"args", handover.args}, {"cwd", handover.cwd}}.dump(-1, ' ', false, Json::error_handler_t::replace) +
         "\n";
}

Result<Handover> decode_handover(std::string_view line) {
  if (line.size() > kMaxHandoverBytes) return Error{"hand-over message too large"};
  // Parsing without exceptions yields a discarded value on malformed input.
  auto json = Json::parse(line, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return Error{"hand-over message is not a JSON object"};
  Handover handover;
  auto args = json.find("args");
  if (args == json.end() || !args->is_array()) return Error{"hand-over message has no argument list"};
  for (const auto& arg : *args) {
    if (!arg.is_string()) return Error{"hand-over argument is not a text"};
    handover.args.push_back(arg.get<std::string>());
  }
  auto cwd = json.find("cwd");
  if (cwd == json.end() || !cwd->is_string()) return Error{"hand-over message has no working directory"};
  handover.cwd = cwd->get<std::string>();
  // Members other than args and cwd are ignored.
  return handover;
}

}  // namespace korvane::shell::services
