#pragma once
// What JSON Schema cannot say about a contract: which texts are trimmed or
// lower-cased before their limits apply, which query parameters are numbers,
// and the rules over the whole body.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

struct Issue {
  std::string path, message;
};

struct ContractRules {
  std::vector<std::string> trimmed = {};                                // top-level texts
  std::vector<std::string> emails = {};                                 // trimmed, then lower-cased
  std::vector<std::pair<std::string, std::string>> trimmedInList = {};  // {list, field of each element}
  std::vector<std::string> numbers = {};                                // query values read as numbers
  std::vector<std::string> atLeastOneOf = {};                           // the body must hold one of them
  std::string atLeastOneMessage = {};
};

// The rules of a contract by name; nothing for contracts that need none.
const ContractRules* contractRules(const std::string& contract);
// Applies the normalising rules in place.
void normalise(const ContractRules& rules, nlohmann::json& value);
// The cross-field issue, if the body breaks it.
std::optional<Issue> crossFieldIssue(const ContractRules& rules, const nlohmann::json& value);
// Whole numbers written with a fraction of zero (2.0) become integers, at any depth.
void wholeNumbers(nlohmann::json& value);
// The message a refusal of this field carries when its contract defines one.
std::optional<std::string> fieldMessage(const std::string& field, const std::string& schemaError);

}  // namespace devserver
