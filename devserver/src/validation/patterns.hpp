#pragma once
// The schemas' "pattern" keywords, run by a linear-time engine. The schema
// library runs patterns with std::regex's backtracking engine, which recurses
// once per character: a long enough text overflows the stack. So the patterns
// are taken out of what the library sees and checked here instead, with the
// engine's breadth-first mode (no recursion per character, time linear in the
// text for these patterns).
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "validation/hand_rules.hpp"

namespace devserver {

class SchemaPatterns {
 public:
  // Compiles every pattern of the schema; throws std::regex_error on one this
  // engine cannot run.
  explicit SchemaPatterns(const nlohmann::json& schema);
  SchemaPatterns() = default;

  // The schema as the library gets it: the same, without "pattern".
  static nlohmann::json without_patterns(nlohmann::json schema);

  // Where a text breaks the pattern its schema node gives it: (path, the
  // node's own message or the library's wording).
  std::vector<Issue> issues(const nlohmann::json& schema, const nlohmann::json& value) const;

 private:
  void compile(const nlohmann::json& node);
  void walk(const nlohmann::json& node, const nlohmann::json& value, const std::string& path,
            std::vector<Issue>& out) const;

  std::map<std::string, std::regex> compiled_;
};

}  // namespace devserver
