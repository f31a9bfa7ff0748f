#pragma once
// Request bodies and queries checked against the contracts the pages declare:
// JSON Schema files exported from them (one per contract, named in a
// manifest), plus the normalising and cross-field rules kept here by hand.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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
  bool loaded() const { return !schemas_.empty(); }
  bool hasContract(const std::string& name) const { return schemas_.count(name) != 0; }
  std::vector<std::string> contracts() const;

  // Gives the accepted value: trimmed and lower-cased where the contract
  // says, numbers of a query read as numbers, whole numbers written as such.
  // A refusal is an ApiError VALIDATION whose details list every issue.
  nlohmann::json check(const std::string& contract, nlohmann::json value) const;
  // The same for a query, which is not strict: parameters the contract does
  // not list are dropped first.
  nlohmann::json checkQuery(const std::string& contract, nlohmann::json value) const;

 private:
  std::map<std::string, std::unique_ptr<valijson::Schema>> schemas_;
  std::map<std::string, std::vector<std::string>> crossFieldRules_;
  std::map<std::string, std::vector<std::string>> listedFields_;
};

}  // namespace devserver
