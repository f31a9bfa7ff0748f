#pragma once
// From a validator's finding to the refusal the client gets: the field's path
// and, where the schema names one (errorMessage), the contract's own message.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace devserver {

// "<root>", "[steps]", "[0]", "[title]" -> "steps.0.title"
std::string issue_path(const std::vector<std::string>& context);
// The schema keyword a finding is about, told from its description.
std::string failed_keyword(const std::string& description);
// The message the schema names for that keyword at that path, if any.
std::string schema_message(const nlohmann::json& schema, const std::string& path, const std::string& keyword);
// Fills absent keys from their property's `default`, at any depth.
void fill_defaults(const nlohmann::json& schema, nlohmann::json& value);

}  // namespace devserver
