#include "shell/channel/arguments.hpp"

#include <cmath>

namespace korvane::shell::channel {

std::string argument_error(std::string_view operation, std::string_view key, std::string_view wanted) {
  return "invalid args `" + std::string(key) + "` for command `" + std::string(operation) +
         "`: " + std::string(wanted) + " is required";
}

bool argument_absent(const Json& args, std::string_view key) {
  auto it = args.find(key);
  return it == args.end() || it->is_null();
}

Result<int64_t> integer_argument(const Json& args, std::string_view operation, std::string_view key) {
  auto it = args.find(key);
  if (it != args.end() && it->is_number_integer()) {
    if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) {
      return Error{argument_error(operation, key, "an integer")};
    }
    return it->get<int64_t>();
  }
  if (it != args.end() && it->is_number_float()) {
    double value = it->get<double>();
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 9.0e15) {
      return static_cast<int64_t>(value);
    }
  }
  return Error{argument_error(operation, key, "an integer")};
}

Result<double> number_argument(const Json& args, std::string_view operation, std::string_view key) {
  auto it = args.find(key);
  if (it != args.end() && it->is_number() && std::isfinite(it->get<double>())) return it->get<double>();
  return Error{argument_error(operation, key, "a number")};
}

Result<bool> bool_argument(const Json& args, std::string_view operation, std::string_view key) {
  auto it = args.find(key);
  if (it != args.end() && it->is_boolean()) return it->get<bool>();
  return Error{argument_error(operation, key, "a boolean")};
}

Result<bool> bool_argument(const Json& args, std::string_view operation, std::string_view key, bool fallback) {
  if (argument_absent(args, key)) return fallback;
  return bool_argument(args, operation, key);
}

Result<std::optional<std::string>> optional_string_argument(const Json& args, std::string_view operation,
                                                            std::string_view key) {
  if (argument_absent(args, key)) return std::optional<std::string>();
  const auto& value = *args.find(key);
  if (!value.is_string()) return Error{argument_error(operation, key, "a string or null")};
  return std::optional<std::string>(value.get<std::string>());
}

Result<uint32_t> callback_id_argument(const Json& args, std::string_view operation) {
  auto id = integer_argument(args, operation, "callback_id");
  if (!id || *id < 1 || *id > static_cast<int64_t>(UINT32_MAX)) {
    return Error{argument_error(operation, "callback_id", "a callback id (an integer from 1 to 4294967295)")};
  }
  return static_cast<uint32_t>(*id);
}

}  // namespace korvane::shell::channel
