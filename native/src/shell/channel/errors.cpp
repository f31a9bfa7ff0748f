/*
 * Builds the channel's three errors, each pairing the text the page receives with a category for
 * code to act on. For example, ("open", "path", "a string") gives "invalid args `path` for command
 * `open`: a string is required" in the InvalidArguments category.
 */
#include "shell/channel/errors.hpp"

#include <string>

namespace korvane::shell::channel {

Error command_not_found_error(std::string_view name) {
  return Error{"command " + std::string(name) + " not found", ErrorCategory::NotFound};
}

Error invalid_arguments_error(std::string_view command, std::string_view key, std::string_view wanted) {
  return Error{"invalid args `" + std::string(key) + "` for command `" + std::string(command) +
                   "`: " + std::string(wanted) + " is required",
               ErrorCategory::InvalidArguments};
}

Error call_refused_error(std::string_view reason) {
  return Error{"call refused: " + std::string(reason), ErrorCategory::Refused};
}

}  // namespace korvane::shell::channel
