/*
 * Holds per-contract normalisation rules, applies them to request JSON, and maps schema error text
 * to user messages. contractRules looks a contract name up in a static table. normalise trims text
 * fields, trims and lower-cases emails, trims fields inside list elements, turns numeric strings
 * into numbers and finally collapses whole floats into integers, so later contract checks see the
 * cleaned values. crossFieldIssue reports when none of a set of optional fields is present.
 */
#include "validation/contract_rules.h"

#include <cmath>
#include <map>

#include "util/text.h"

namespace devserver {
namespace {

const std::map<std::string, ContractRules>& table() {
  // Built once on first call; the pointers contractRules hands out stay valid for the rest of the
  // program.
  static const std::map<std::string, ContractRules> rules = {
      {"SignUpRequest", {.trimmed = {"name", "deviceName"}, .emails = {"email"}}},
      {"SignInRequest", {.trimmed = {"deviceName"}, .emails = {"email"}}},
      {"UpdateMeRequest", {.trimmed = {"name"}}},
      {"ForgotPasswordRequest", {.emails = {"email"}}},
      {"ResetPasswordRequest", {.trimmed = {"code"}, .emails = {"email"}}},
      {"BreakdownStepsRequest", {.trimmedInList = {{"steps", "title"}}}},
      {"CaptureRequest", {.trimmed = {"text"}}},
      {"ChatRequest", {.trimmed = {"text"}}},
      {"ReminderCreateRequest", {.trimmed = {"message"}}},
      {"TaskListQuery", {.numbers = {"limit"}}},
      {"PageQuery", {.numbers = {"limit"}}},
      {"ChatMessagesQuery", {.numbers = {"limit"}}},
      {"ReminderUpdateRequest",
       {.atLeastOneOf = {"level", "call", "fireAt"}, .atLeastOneMessage = "Nothing to update"}},
      {"SettingsUpdateRequest",
       {.atLeastOneOf = {"importantExpireAfterMin", "criticalExpireAfterMin", "callFromLevel", "callAfterMin",
                         "snoozeShortMin", "escalationPhone"},
        .atLeastOneMessage = "Nothing to update"}},
      {"CheckinRequest", {.atLeastOneOf = {"mood", "energy"}, .atLeastOneMessage = "mood or energy"}},
  };
  return rules;
}

void trimField(nlohmann::json& object, const std::string& key, bool lower) {
  // Missing keys and non-string values are left alone for the contract to judge.
  if (!object.is_object() || !object.contains(key) || !object[key].is_string()) return;
  std::string value = trim(object[key].get<std::string>());
  object[key] = lower ? foldCase(value) : value;
}

}  // namespace

const ContractRules* contractRules(const std::string& contract) {
  auto it = table().find(contract);
  // nullptr for a contract with no rules.
  return it == table().end() ? nullptr : &it->second;
}

void normalise(const ContractRules& rules, nlohmann::json& value) {
  if (!value.is_object()) return;
  for (const auto& key : rules.trimmed) trimField(value, key, false);
  for (const auto& key : rules.emails) trimField(value, key, true);
  for (const auto& [list, field] : rules.trimmedInList) {
    if (!value.contains(list) || !value[list].is_array()) continue;
    for (auto& element : value[list]) trimField(element, field, false);
  }
  for (const auto& key : rules.numbers) {
    if (!value.contains(key) || !value[key].is_string()) continue;
    // Surrounding white space is ignored; anything else that is not a
    // number stays text, and the contract refuses it.
    std::string text = trim(value[key].get<std::string>());
    if (text.empty()) continue;
    try {
      size_t used = 0;
      // " 25 " becomes 25; "25kg" stays text because not all of it was used, and "inf" parses but
      // stays text because it is not finite. stod throws on text with no leading number or out of
      // range, which the catch swallows.
      double number = std::stod(text, &used);
      if (used == text.size() && std::isfinite(number)) value[key] = number;
    } catch (const std::exception&) {
    }
  }
  // Runs over the whole body, so a number like 5.0 anywhere, not only a converted field, becomes
  // the integer 5.
  wholeNumbers(value);
}

std::optional<Issue> crossFieldIssue(const ContractRules& rules, const nlohmann::json& value) {
  if (rules.atLeastOneOf.empty() || !value.is_object()) return std::nullopt;
  for (const auto& key : rules.atLeastOneOf) {
    // Presence is enough: a key holding null still counts.
    if (value.contains(key)) return std::nullopt;
  }
  return Issue{"", rules.atLeastOneMessage};
}

void wholeNumbers(nlohmann::json& value) {
  if (value.is_number_float()) {
    double d = value.get<double>();
    // 9007199254740992 is 2^53, past which doubles no longer hold every integer; 3.0 becomes 3
    // while 3.5 and 1e300 stay doubles.
    if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9007199254740992.0) {
      value = static_cast<std::int64_t>(d);
    }
  } else if (value.is_structured()) {
    for (auto& element : value) wholeNumbers(element);
  }
}

std::optional<std::string> fieldMessage(const std::string& field, const std::string& schemaError) {
  if (field == "email") return "Invalid email";
  if (field == "escalationPhone") return "Use international form, e.g. +972501234567";
  // Only length errors on password get a message here; other password errors get none.
  if (field == "password" && contains(schemaError, "length")) return "At least 8 characters";
  // Matches "id", names ending in Id such as taskId, and names ending in Ids; "Id" alone passes
  // neither suffix test.
  bool idField = field == "id" || (field.size() > 2 && field.compare(field.size() - 2, 2, "Id") == 0) ||
                 (field.size() > 3 && field.compare(field.size() - 3, 3, "Ids") == 0);
  if (idField &&
      (contains(schemaError, "regex") || contains(schemaError, "pattern") || contains(schemaError, "length"))) {
    return "Invalid ULID";
  }
  return std::nullopt;
}

}  // namespace devserver
