#pragma once
// Reading the arguments of a page's call, native command or service operation alike.
// A failure is the invalid-arguments error naming the command and the key, never the
// value (it may be a credential).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shell/core/json.hpp"
#include "shell/core/result.hpp"

namespace korvane::shell::channel {

// True when the key is missing or null: the operation's default applies.
bool argument_absent(const Json& args, std::string_view key);

Result<std::string> string_argument(const Json& args, std::string_view command, std::string_view key);
// Absent or null gives nullopt.
Result<std::optional<std::string>> optional_string_argument(const Json& args, std::string_view command,
                                                            std::string_view key);
Result<int64_t> integer_argument(const Json& args, std::string_view command, std::string_view key);
Result<double> number_argument(const Json& args, std::string_view command, std::string_view key);
Result<bool> bool_argument(const Json& args, std::string_view command, std::string_view key);
// Absent or null gives `fallback`.
Result<bool> bool_argument(const Json& args, std::string_view command, std::string_view key, bool fallback);
// A callback id that the page registered: an integer from 1 to 2^32 - 1.
Result<uint32_t> callback_id_argument(const Json& args, std::string_view command);

}  // namespace korvane::shell::channel
