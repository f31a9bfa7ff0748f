#pragma once
// Request bodies and queries checked against the contracts the pages declare:
// the JSON Schema files exported from them (draft 7, named in a manifest) and
// the hand rules the manifest states beside each schema. The same export
// holds the records and events the server sends, which tests check replies
// against.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "validation/hand_rules.hpp"
#include "validation/patterns.hpp"

namespace valijson {
class Schema;
}

namespace devserver {

class RequestValidator {
 public:
  RequestValidator();
  ~RequestValidator();
  RequestValidator(RequestValidator&&) noexcept;
  RequestValidator& operator=(RequestValidator&&) noexcept;

  // Reads <dir>/manifest.json and the schema files it names. When the folder
  // is missing and not `required`, bodies are left to the handlers' typed
  // reads; when required, that is an error. Gives a line for the console.
  std::string load(const std::string& dir, bool required);
  bool loaded() const { return !contracts_.empty(); }
  bool has_contract(const std::string& name) const { return contracts_.count(name) != 0; }
  // Hand rules of the manifest this server does not know how to apply.
  const std::vector<std::string>& unknown_rules() const { return unknownRules_; }

  // Gives the accepted value: prepared by the hand rules, checked, with
  // absent keys filled from their defaults. A refusal is an ApiError
  // VALIDATION whose details list every issue ({path, message}).
  nlohmann::json check(const std::string& contract, nlohmann::json value) const;

  // The issues of a reply record or an event frame (for tests); empty when it passes.
  std::vector<Issue> record_issues(const std::string& record, const nlohmann::json& value) const;
  bool has_record(const std::string& record) const { return records_.count(record) != 0; }

 private:
  struct Entry {
    nlohmann::json document;
    std::unique_ptr<valijson::Schema> schema;  // the document without its patterns
    SchemaPatterns patterns;
    std::vector<HandRule> rules;
  };
  static std::vector<Issue> validate(const Entry& entry, const nlohmann::json& value);

  std::map<std::string, Entry> contracts_, records_;
  std::set<char32_t> whiteSpace_;
  std::vector<std::string> unknownRules_;
};

}  // namespace devserver
