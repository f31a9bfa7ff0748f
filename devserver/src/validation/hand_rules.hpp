#pragma once
// The rules a contract's manifest entry states beside its schema: texts
// trimmed (and lower-cased) before their limits, query texts read as numbers,
// and "at least one of these fields" over a body.
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace devserver {

struct Issue {
  std::string path, message;
};

struct HandRule {
  std::vector<std::string> path;  // JSON pointer segments; "*" is every array element
  bool trim = false, lowercase = false, decimal = false;
  std::vector<std::string> at_least_one_of;
  std::string message;
};

// Reads a manifest's handRules list; what it cannot read goes to `unknown`.
std::vector<HandRule> read_hand_rules(const nlohmann::json& list, std::vector<std::string>& unknown);
// The code points that trimming removes, from the manifest's "U+0009" list.
std::set<char32_t> read_white_space(const nlohmann::json& list);

// Trimming, lower-casing and reading numbers, in place, before validation.
void prepare(const std::vector<HandRule>& rules, const std::set<char32_t>& white_space, nlohmann::json& value);
// The rules over the whole body, after validation.
std::optional<Issue> check_after(const std::vector<HandRule>& rules, const nlohmann::json& value);
// Whole numbers written with a zero fraction (2.0) become integers, at any depth.
void whole_numbers(nlohmann::json& value);

}  // namespace devserver
