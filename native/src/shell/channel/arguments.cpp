/*
 * Reads typed values out of a command's JSON argument object. Each reader returns the value or an
 * invalid-arguments error naming the command, the key and the expected type.
 */
#include "shell/channel/arguments.hpp"

#include <cmath>

#include "shell/channel/errors.hpp"

namespace korvane::shell::channel {

// A missing key and a JSON null both count as absent.
bool argument_absent(const Json& args, std::string_view key) {
  auto it = args.find(key);
  return it == args.end() || it->is_null();
}

Result<std::string> string_argument(const Json& args, std::string_view command, std::string_view key) {
  auto it = args.find(key);
  if (it != args.end() && it->is_string()) return it->get<std::string>();
  return invalid_arguments_error(command, key, "a string");
}

Result<std::optional<std::string>> optional_string_argument(const Json& args, std::string_view command,
                                                            std::string_view key) {
  // Example: {"a": null} and {} both give an empty optional; {"a": 1} is an error.
  if (argument_absent(args, key)) return std::optional<std::string>();
  const auto& value = *args.find(key);
  if (!value.is_string()) return invalid_arguments_error(command, key, "a string or null");
  return std::optional<std::string>(value.get<std::string>());
}

Result<int64_t> integer_argument(const Json& args, std::string_view command, std::string_view key) {
  auto it = args.find(key);
  if (it != args.end() && it->is_number_integer()) {
    // Unsigned values above INT64_MAX cannot fit an int64_t and are refused.
    if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) {
      return invalid_arguments_error(command, key, "an integer");
    }
    return it->get<int64_t>();
  }
  if (it != args.end() && it->is_number_float()) {
    double value = it->get<double>();
    // Whole floats such as 3.0 are accepted; the bound stays below 2^53, where a double still
    // holds every integer exactly.
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 9.0e15) {
      return static_cast<int64_t>(value);
    }
  }
  return invalid_arguments_error(command, key, "an integer");
}

Result<double> number_argument(const Json& args, std::string_view command, std::string_view key) {
  auto it = args.find(key);
  // NaN and infinity are refused; integers come back as doubles.
  if (it != args.end() && it->is_number() && std::isfinite(it->get<double>())) return it->get<double>();
  return invalid_arguments_error(command, key, "a number");
}

Result<bool> bool_argument(const Json& args, std::string_view command, std::string_view key) {
  auto it = args.find(key);
  if (it != args.end() && it->is_boolean()) return it->get<bool>();
  return invalid_arguments_error(command, key, "a boolean");
}

Result<bool> bool_argument(const Json& args, std::string_view command, std::string_view key, bool fallback) {
  // A null or missing key gives the fallback; a present non-boolean value still fails.
  if (argument_absent(args, key)) return fallback;
  return bool_argument(args, command, key);
}

Result<uint32_t> callback_id_argument(const Json& args, std::string_view command) {
  auto id = integer_argument(args, command, "callback_id");
  // Example: 0, -1 and 4294967296 fail, while 1.0 passes because integer_argument accepts whole
  // floats. Any error from integer_argument is replaced by this callback-id message.
  if (!id || *id < 1 || *id > static_cast<int64_t>(UINT32_MAX)) {
    return invalid_arguments_error(command, "callback_id", "a callback id (an integer from 1 to 4294967295)");
  }
  return static_cast<uint32_t>(*id);
}

}  // namespace korvane::shell::channel
