/*
 * Implements Body's typed reads over a JSON object. Every read treats an absent or null key as
 * nothing. A present value of the wrong type, or outside its range, throws a 422 validation
 * ApiError whose details name the key. The narrower reads build on text, integer_in builds on
 * integer, and texts builds on array. Each require_ read adds a refusal when nothing came back.
 */
#include "http/body.hpp"

#include "http/api_error.hpp"
#include "util/local_time.hpp"
#include "util/text.hpp"
#include "util/timestamp.hpp"
#include "util/ulid.hpp"

namespace devserver {
namespace {

// The details hold a single issue, {"issues":[{"path":key,"message":message}]}, so the client can
// point at the field.
[[noreturn]] void refuse(const char* key, const std::string& message) {
  throw ApiError::validation(message, {{"issues", {{{"path", key}, {"message", message}}}}});
}

}  // namespace

std::optional<std::string> Body::text(const char* key) const {
  if (!has(key) || v_.at(key).is_null()) return std::nullopt;
  if (!v_.at(key).is_string()) refuse(key, std::string("Expected text for ") + key);
  return v_.at(key).get<std::string>();
}

std::optional<std::string> Body::text_within(const char* key, size_t min, size_t max) const {
  auto value = text(key);
  if (value) {
    // Length is counted with code_points rather than byte size. With min 1 and max 3, both "abcd"
    // and "" are refused, while an absent key passes.
    size_t n = code_points(*value);
    if (n < min || n > max) {
      refuse(key, std::string(key) + " must be " + std::to_string(min) + " to " + std::to_string(max) + " characters");
    }
  }
  return value;
}

std::optional<long long> Body::integer(const char* key) const {
  if (!has(key) || v_.at(key).is_null()) return std::nullopt;
  const auto& value = v_.at(key);
  // Any number that is not an integer, such as 2.5, is refused rather than rounded. No return
  // follows because refuse never returns.
  if (value.is_number_integer()) return value.get<long long>();
  refuse(key, std::string("Expected a whole number for ") + key);
}

std::optional<long long> Body::integer_in(const char* key, long long min, long long max) const {
  auto value = integer(key);
  // Both bounds are included: with 1 to 10, the value 10 passes and 11 is refused.
  if (value && (*value < min || *value > max)) {
    refuse(key, std::string(key) + " must be " + std::to_string(min) + " to " + std::to_string(max));
  }
  return value;
}

std::optional<bool> Body::boolean(const char* key) const {
  if (!has(key) || v_.at(key).is_null()) return std::nullopt;
  if (!v_.at(key).is_boolean()) refuse(key, std::string("Expected true or false for ") + key);
  return v_.at(key).get<bool>();
}

std::optional<std::string> Body::one_of(const char* key, enums::List values) const {
  auto value = text(key);
  // Only a present text is checked against the list; an absent or null key gives nothing.
  if (value && !enums::is_one_of(values, *value)) refuse(key, std::string("Invalid value for ") + key);
  return value;
}

std::optional<Millis> Body::time_input(const char* key, const TimeZone& zone) const {
  auto value = text(key);
  if (!value) return std::nullopt;
  // Unlike timestamp, this passes the account's zone to the parser.
  auto t = parse_timestamp_input(*value, zone);
  if (!t) refuse(key, std::string("Invalid date-time for ") + key);
  return t;
}

std::optional<Millis> Body::timestamp(const char* key) const {
  auto value = text(key);
  if (!value) return std::nullopt;
  auto t = parse_timestamp(*value);
  if (!t) refuse(key, std::string("Invalid date-time for ") + key);
  return t;
}

std::optional<std::string> Body::ulid(const char* key) const {
  auto value = text(key);
  if (value && !is_ulid(*value)) refuse(key, "Invalid ULID");
  return value;
}

std::optional<std::vector<std::string>> Body::texts(const char* key) const {
  auto list = array(key);
  if (!list) return std::nullopt;
  std::vector<std::string> out;
  for (const auto& item : *list) {
    // A single item that is not text refuses the whole list; nothing partial is returned.
    if (!item.is_string()) refuse(key, std::string("Expected a list of texts for ") + key);
    out.push_back(item.get<std::string>());
  }
  return out;
}

std::optional<nlohmann::json> Body::array(const char* key) const {
  if (!has(key) || v_.at(key).is_null()) return std::nullopt;
  if (!v_.at(key).is_array()) refuse(key, std::string("Expected a list for ") + key);
  return v_.at(key);
}

std::string Body::require_text(const char* key) const {
  auto value = text(key);
  // An explicit null counts as missing here, so it is refused as required.
  if (!value) refuse(key, std::string("Required: ") + key);
  return *value;
}

bool Body::require_boolean(const char* key) const {
  auto value = boolean(key);
  if (!value) refuse(key, std::string("Required: ") + key);
  return *value;
}

std::string Body::require_one_of(const char* key, enums::List values) const {
  auto value = one_of(key, values);
  if (!value) refuse(key, std::string("Required: ") + key);
  return *value;
}

}  // namespace devserver
