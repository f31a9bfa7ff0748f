#pragma once
// Typed reads of a request body or query that has passed its contract.
// Each read still refuses a value of the wrong type, so a handler never
// stores what it cannot write back as its record.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "model/enums.hpp"
#include "util/clock.hpp"

namespace devserver {

class TimeZone;

class Body {
 public:
  explicit Body(nlohmann::json value) : v_(std::move(value)) {}

  bool has(const char* key) const { return v_.contains(key); }
  bool is_null(const char* key) const { return has(key) && v_.at(key).is_null(); }
  const nlohmann::json& raw() const { return v_; }

  // Absent or null give nothing; another type is refused.
  std::optional<std::string> text(const char* key) const;
  // A text of `min` to `max` code points.
  std::optional<std::string> text_within(const char* key, size_t min, size_t max) const;
  std::optional<long long> integer(const char* key) const;
  // A whole number from `min` to `max`, both included.
  std::optional<long long> integer_in(const char* key, long long min, long long max) const;
  std::optional<bool> boolean(const char* key) const;
  std::optional<std::string> one_of(const char* key, enums::List values) const;
  std::optional<Millis> time_input(const char* key, const TimeZone& zone) const;
  std::optional<Millis> timestamp(const char* key) const;
  std::optional<std::string> ulid(const char* key) const;
  std::optional<std::vector<std::string>> texts(const char* key) const;
  std::optional<nlohmann::json> array(const char* key) const;

  std::string require_text(const char* key) const;
  bool require_boolean(const char* key) const;
  std::string require_one_of(const char* key, enums::List values) const;

 private:
  nlohmann::json v_;
};

}  // namespace devserver
