#include "validation/request_validator.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <valijson/adapters/nlohmann_json_adapter.hpp>
#include <valijson/schema.hpp>
#include <valijson/schema_parser.hpp>
#include <valijson/validation_results.hpp>
#include <valijson/validator.hpp>

#include "http/api_error.h"
#include "validation/contract_rules.h"

namespace devserver {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json readJsonFile(const fs::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  try {
    return json::parse(in);
  } catch (const json::exception& e) {
    throw std::runtime_error(path.string() + " is not JSON: " + e.what());
  }
}

// "<root>", "[steps]", "[0]", "[title]" -> "steps.0.title"
std::string issuePath(const std::vector<std::string>& context) {
  std::string path;
  for (const auto& part : context) {
    if (part.size() < 2 || part.front() != '[' || part.back() != ']') continue;
    std::string name = part.substr(1, part.size() - 2);
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
    if (!path.empty()) path += ".";
    path += name;
  }
  return path;
}

std::string lastField(const std::string& path) {
  auto dot = path.rfind('.');
  return dot == std::string::npos ? path : path.substr(dot + 1);
}

}  // namespace

RequestValidator::RequestValidator() = default;
RequestValidator::~RequestValidator() = default;
RequestValidator::RequestValidator(RequestValidator&&) noexcept = default;
RequestValidator& RequestValidator::operator=(RequestValidator&&) noexcept = default;

std::string RequestValidator::load(const std::string& dir, bool required) {
  fs::path manifestPath = fs::path(dir) / "manifest.json";
  if (!fs::exists(manifestPath)) {
    if (required) throw std::runtime_error("no request schemas: " + manifestPath.string() + " is missing");
    return "request schemas not found at " + dir + "; bodies are checked by type only";
  }
  json manifest = readJsonFile(manifestPath);
  if (!manifest.contains("contracts") || !manifest["contracts"].is_array()) {
    throw std::runtime_error(manifestPath.string() + " has no \"contracts\" list");
  }
  for (const auto& entry : manifest["contracts"]) {
    std::string name = entry.at("name").get<std::string>();
    json document = readJsonFile(fs::path(dir) / entry.at("file").get<std::string>());
    // The draft this library reads (7) has no "$schema" of the newer drafts.
    if (document.is_object()) document.erase("$schema");
    auto schema = std::make_unique<valijson::Schema>();
    valijson::SchemaParser parser(valijson::SchemaParser::kDraft7);
    valijson::adapters::NlohmannJsonAdapter adapter(document);
    try {
      parser.populateSchema(adapter, *schema);
    } catch (const std::exception& e) {
      throw std::runtime_error("schema of " + name + " cannot be read: " + e.what());
    }
    schemas_[name] = std::move(schema);
    if (document.contains("properties") && document["properties"].is_object()) {
      for (auto field = document["properties"].begin(); field != document["properties"].end(); ++field) {
        listedFields_[name].push_back(field.key());
      }
    }
    std::vector<std::string> rules;
    if (entry.contains("crossFieldRules") && entry["crossFieldRules"].is_array()) {
      for (const auto& rule : entry["crossFieldRules"])
        rules.push_back(rule.is_string() ? rule.get<std::string>() : rule.dump());
    }
    crossFieldRules_[name] = std::move(rules);
  }
  return "request schemas: " + std::to_string(schemas_.size()) + " contracts from " + dir;
}

std::vector<std::string> RequestValidator::contracts() const {
  std::vector<std::string> out;
  for (const auto& [name, schema] : schemas_) out.push_back(name);
  return out;
}

json RequestValidator::check(const std::string& contract, json value) const {
  const ContractRules* rules = contractRules(contract);
  if (rules) {
    normalise(*rules, value);
  } else {
    wholeNumbers(value);
  }
  json issues = json::array();
  auto it = schemas_.find(contract);
  if (it != schemas_.end()) {
    valijson::Validator validator;
    valijson::ValidationResults results;
    valijson::adapters::NlohmannJsonAdapter target(value);
    if (!validator.validate(*it->second, target, &results)) {
      std::vector<std::pair<std::string, std::string>> found;
      valijson::ValidationResults::Error error;
      while (results.popError(error)) {
        std::string path = issuePath(error.context);
        found.emplace_back(path, fieldMessage(lastField(path), error.description).value_or(error.description));
      }
      // The library also reports every enclosing object of a failing field;
      // keep only the innermost issue of each field.
      auto enclosesAnother = [&](const std::string& path) {
        for (const auto& [other, message] : found) {
          if (other.size() > path.size() && (path.empty() || other.compare(0, path.size() + 1, path + ".") == 0)) {
            return true;
          }
        }
        return false;
      };
      for (const auto& [path, message] : found) {
        if (enclosesAnother(path)) continue;
        bool seen = false;
        for (const auto& issue : issues) seen = seen || issue["path"] == path;
        if (!seen) issues.push_back({{"path", path}, {"message", message}});
      }
    }
  } else if (!value.is_object()) {
    issues.push_back({{"path", ""}, {"message", "Expected an object"}});
  }
  if (issues.empty() && rules) {
    if (auto issue = crossFieldIssue(*rules, value))
      issues.push_back({{"path", issue->path}, {"message", issue->message}});
  }
  if (!issues.empty()) {
    throw ApiError::validation(issues.front()["message"].get<std::string>(), {{"issues", issues}});
  }
  return value;
}

json RequestValidator::checkQuery(const std::string& contract, json value) const {
  auto listed = listedFields_.find(contract);
  if (listed != listedFields_.end() && value.is_object()) {
    json kept = json::object();
    for (const auto& field : listed->second) {
      if (value.contains(field)) kept[field] = value[field];
    }
    value = std::move(kept);
  }
  return check(contract, std::move(value));
}

}  // namespace devserver
