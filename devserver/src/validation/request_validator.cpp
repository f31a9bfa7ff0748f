/*
 * Loads the exported manifest into two maps of entries, contracts and records, and checks values
 * against them. Each entry keeps the schema document, a valijson schema parsed from the document
 * without its patterns, the compiled patterns and the hand rules. check runs prepare, then
 * validate (the library and the patterns together), then check_after, then fills defaults.
 * record_issues runs validate alone. validate merges the library's findings with the pattern
 * findings into one issue per field.
 */
#include "validation/request_validator.hpp"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <valijson/adapters/nlohmann_json_adapter.hpp>
#include <valijson/schema.hpp>
#include <valijson/schema_parser.hpp>
#include <valijson/validation_results.hpp>
#include <valijson/validator.hpp>

#include "http/api_error.hpp"
#include "validation/schema_messages.hpp"

namespace devserver {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json read_json_file(const fs::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  try {
    return json::parse(in);
  } catch (const json::exception& e) {
    throw std::runtime_error(path.string() + " is not JSON: " + e.what());
  }
}

// The part of a "Missing required property 'x'." finding that names the field.
std::string missing_field(const std::string& description) {
  // The name is the text between the first and last quote. "Missing required property 'email'."
  // gives email, and a description with no quotes gives an empty name.
  auto open = description.find('\'');
  auto close = description.rfind('\'');
  if (open == std::string::npos || close <= open) return "";
  return description.substr(open + 1, close - open - 1);
}

}  // namespace

// These members are defined here, where valijson::Schema is complete, because unique_ptr needs the
// full type to delete it.
RequestValidator::RequestValidator() = default;
RequestValidator::~RequestValidator() = default;
RequestValidator::RequestValidator(RequestValidator&&) noexcept = default;
RequestValidator& RequestValidator::operator=(RequestValidator&&) noexcept = default;

std::string RequestValidator::load(const std::string& dir, bool required) {
  fs::path manifest_path = fs::path(dir) / "manifest.json";
  // Without a manifest and not required, nothing is read. check then accepts a contract it has no
  // entry for after whole_numbers alone.
  if (!fs::exists(manifest_path)) {
    if (required) {
      throw std::runtime_error("no request schemas: " + manifest_path.string() +
                               " is missing (make exports them: npm run export-schemas -- DIR)");
    }
    return "request schemas not found at " + dir + "; bodies are checked by type only";
  }
  json manifest = read_json_file(manifest_path);
  whiteSpace_ = read_white_space(manifest.value("trimmedWhiteSpace", json::array()));
  auto read_all = [&](const char* list_name, std::map<std::string, Entry>& into) {
    if (!manifest.contains(list_name)) return;
    for (const auto& item : manifest[list_name]) {
      // at() throws when an item has no name or file, which stops the whole load.
      std::string name = item.at("name").get<std::string>();
      Entry entry;
      entry.document = read_json_file(fs::path(dir) / item.at("file").get<std::string>());
      // The export names draft 7, which is what this library reads.
      if (entry.document.is_object()) entry.document.erase("$schema");
      entry.schema = std::make_unique<valijson::Schema>();
      valijson::SchemaParser parser(valijson::SchemaParser::kDraft7);
      json for_library = SchemaPatterns::without_patterns(entry.document);
      valijson::adapters::NlohmannJsonAdapter adapter(for_library);
      try {
        // Pattern compiling shares the try with schema parsing, so a regex_error is reported with
        // the contract's name, just like a schema the library rejects.
        entry.patterns = SchemaPatterns(entry.document);
        parser.populateSchema(adapter, *entry.schema);
      } catch (const std::exception& e) {
        throw std::runtime_error("the schema of " + name + " cannot be read: " + e.what());
      }
      std::vector<std::string> unknown;
      entry.rules = read_hand_rules(item.value("handRules", json::array()), unknown);
      // Rules of records (such as a URL check) are the client's; only a
      // contract's rules change what the server accepts.
      if (&into == &contracts_) {
        for (auto& rule : unknown) unknownRules_.push_back(name + ": " + rule);
      }
      // A later item with the same name replaces the earlier one.
      into[name] = std::move(entry);
    }
  };
  read_all("contracts", contracts_);
  read_all("records", records_);
  if (contracts_.empty()) throw std::runtime_error(manifest_path.string() + " lists no contracts");
  std::string line = "request schemas: " + std::to_string(contracts_.size()) + " contracts from " + dir;
  for (const auto& rule : unknownRules_) line += "\nrequest schemas: a hand rule this server does not apply: " + rule;
  return line;
}

std::vector<Issue> RequestValidator::validate(const Entry& entry, const json& value) {
  valijson::Validator validator;
  valijson::ValidationResults results;
  valijson::adapters::NlohmannJsonAdapter target(value);
  bool library_passed = validator.validate(*entry.schema, target, &results);
  std::vector<Issue> broken_patterns = entry.patterns.issues(entry.document, value);
  if (library_passed && broken_patterns.empty()) return {};
  struct Finding {
    Issue issue;
    bool named;  // the message is the schema's own
  };
  std::vector<Finding> found;
  for (auto& issue : broken_patterns) {
    // own_message has already put any errorMessage.pattern into the issue. named records whether
    // one exists, for the merging below.
    bool named = !schema_message(entry.document, issue.path, "pattern").empty();
    found.push_back({std::move(issue), named});
  }
  valijson::ValidationResults::Error error;
  while (results.popError(error)) {
    std::string path = issue_path(error.context);
    std::string keyword = failed_keyword(error.description);
    // A missing-required finding points at the enclosing object. Appending the field puts the
    // issue on the field itself: at the root, 'email' gives path email.
    if (keyword == "required") path += (path.empty() ? "" : ".") + missing_field(error.description);
    std::string message = schema_message(entry.document, path, keyword);
    found.push_back({{path, message.empty() ? error.description : message}, !message.empty()});
  }
  // The library also reports every enclosing node of a failing field, and
  // each branch of an anyOf: keep one issue per field, preferring the one
  // that carries the schema's own message.
  auto encloses_another = [&](const std::string& path) {
    for (const auto& other : found) {
      const std::string& p = other.issue.path;
      // The dot in the prefix test keeps a from enclosing ab while it still encloses a.b. The
      // empty root path encloses every other path, so root findings are dropped whenever any field
      // has a finding.
      if (p.size() > path.size() && (path.empty() || p.compare(0, path.size() + 1, path + ".") == 0)) return true;
    }
    return false;
  };
  std::vector<Finding> kept;
  for (const auto& f : found) {
    if (encloses_another(f.issue.path)) continue;
    // The first finding of a path is kept. A later one replaces it only when it carries the
    // schema's message and the kept one does not. Pattern findings are listed first, so they win
    // ties.
    auto same = std::find_if(kept.begin(), kept.end(), [&](const Finding& k) { return k.issue.path == f.issue.path; });
    if (same == kept.end()) {
      kept.push_back(f);
    } else if (f.named && !same->named) {
      *same = f;
    }
  }
  std::vector<Issue> issues;
  for (auto& k : kept) issues.push_back(std::move(k.issue));
  return issues;
}

json RequestValidator::check(const std::string& contract, json value) const {
  auto it = contracts_.find(contract);
  if (it == contracts_.end()) {
    // A contract without a schema is accepted as is, apart from whole numbers.
    whole_numbers(value);
    return value;
  }
  const Entry& entry = it->second;
  // Preparing first makes length limits apply to trimmed text and number types apply to query
  // values already read as numbers.
  prepare(entry.rules, whiteSpace_, value);
  std::vector<Issue> issues = validate(entry, value);
  if (issues.empty()) {
    // Cross-field rules run only on a value the schema accepts, so their issue never mixes with
    // field issues.
    if (auto issue = check_after(entry.rules, value)) issues.push_back(*issue);
  }
  if (!issues.empty()) {
    json list = json::array();
    for (const auto& i : issues) list.push_back({{"path", i.path}, {"message", i.message}});
    throw ApiError::validation(issues.front().message, {{"issues", list}});
  }
  // Defaults are added only to an accepted value, so the defaults themselves are never checked.
  fill_defaults(entry.document, value);
  return value;
}

std::vector<Issue> RequestValidator::record_issues(const std::string& record, const json& value) const {
  auto it = records_.find(record);
  // An unknown record name comes back as one issue at the root rather than an exception. Records
  // get no hand rules and no defaults.
  if (it == records_.end()) return {{"", "no record named " + record}};
  return validate(it->second, value);
}

}  // namespace devserver
