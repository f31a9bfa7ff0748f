/*
 * Builds the error text for an unknown command or a bad argument, and reads a required string
 * argument. A missing key, a non-object `args` or a non-string value all give the same error,
 * which names the command and key but never the value.
 */
#include "shell/channel/call.hpp"

namespace korvane::shell::channel {

std::string command_not_found_error(std::string_view command) {
  return "command " + std::string(command) + " not found";
}

std::string invalid_arguments_error(std::string_view command, std::string_view key) {
  return "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: a string is required";
}

Result<std::string> string_argument(const Json& args, std::string_view command, std::string_view key) {
  if (args.is_object()) {
    auto it = args.find(key);
    // A number, boolean or null under the key fails just as a missing key does.
    if (it != args.end() && it->is_string()) return it->get<std::string>();
  }
  return Error{invalid_arguments_error(command, key)};
}

}  // namespace korvane::shell::channel
