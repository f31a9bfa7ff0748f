#pragma once
// The errors the channel answers a page's call with, each with its category. Their
// texts are what the page receives; handlers build every invalid-arguments error here.
#include <string_view>

#include "shell/core/result.hpp"

namespace korvane::shell::channel {

// "command <name> not found": no native command and no service answers to the name.
Error command_not_found_error(std::string_view name);

// "invalid args `<key>` for command `<command>`: <wanted> is required". It names the
// key and never the value, which may be a credential.
Error invalid_arguments_error(std::string_view command, std::string_view key, std::string_view wanted);

// "call refused: <reason>": the call's key, its page or the permission set refuses it.
Error call_refused_error(std::string_view reason);

}  // namespace korvane::shell::channel
