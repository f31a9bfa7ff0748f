/*
 * Keeps each distinct "pattern" text of a schema compiled once and checks texts against them apart
 * from the schema library. The constructor compiles the patterns, and without_patterns strips the
 * same keywords from the copy the library gets, so each pattern is judged in one place. issues
 * walks schema and value side by side through properties, additionalProperties, items, allOf,
 * anyOf and oneOf. It reports each text that its node's pattern does not find.
 */
#include "validation/patterns.hpp"

namespace devserver {
namespace {

using nlohmann::json;

// This wording is used when a node gives no message of its own. It holds 'pattern', so
// failed_keyword in schema_messages reads the same keyword from it.
constexpr const char* kLibraryWording = "Failed to match regex specified by 'pattern' constraint.";

// A node without type fits anything, and an unknown type name fits nothing. Integer needs a stored
// integer, so 2.0 fits only after whole_numbers has made it 2.
bool type_fits(const json& node, const json& value) {
  if (!node.contains("type")) return true;
  auto fits = [&](const std::string& type) {
    if (type == "string") return value.is_string();
    if (type == "object") return value.is_object();
    if (type == "array") return value.is_array();
    if (type == "null") return value.is_null();
    if (type == "boolean") return value.is_boolean();
    if (type == "integer") return value.is_number_integer() || value.is_number_unsigned();
    if (type == "number") return value.is_number();
    return false;
  };
  const json& type = node["type"];
  if (type.is_string()) return fits(type.get<std::string>());
  if (type.is_array()) {
    for (const auto& one : type) {
      if (one.is_string() && fits(one.get<std::string>())) return true;
    }
  }
  return false;
}

// The node's own message for a broken pattern (errorMessage.pattern), else the library's.
std::string own_message(const json& node) {
  auto messages = node.find("errorMessage");
  if (messages != node.end() && messages->is_object()) {
    auto pattern = messages->find("pattern");
    if (pattern != messages->end() && pattern->is_string()) return pattern->get<std::string>();
  }
  return kLibraryWording;
}

std::string child(const std::string& path, const std::string& key) {
  return path.empty() ? key : path + "." + key;
}

}  // namespace

SchemaPatterns::SchemaPatterns(const json& schema) {
  compile(schema);
}

void SchemaPatterns::compile(const json& node) {
  if (node.is_array()) {
    for (const auto& item : node) compile(item);
    return;
  }
  if (!node.is_object()) return;
  // Compiling descends into every keyword's value but reads properties as a map of names. A
  // property named pattern is therefore compiled as a schema, not taken for a pattern. Equal
  // pattern texts share one compiled regex.
  for (const auto& [key, sub] : node.items()) {
    if (key == "pattern" && sub.is_string()) {
      auto text = sub.get<std::string>();
      if (!compiled_.contains(text)) {
        compiled_.emplace(text, std::regex(text, std::regex::ECMAScript | std::regex_constants::__polynomial));
      }
    } else if (key != "properties") {
      compile(sub);
    } else if (sub.is_object()) {
      for (const auto& [name, property] : sub.items()) compile(property);
    }
  }
}

json SchemaPatterns::without_patterns(json schema) {
  if (schema.is_array()) {
    for (auto& item : schema) item = without_patterns(std::move(item));
  } else if (schema.is_object()) {
    for (auto& [key, sub] : schema.items()) {
      // A property may be called "pattern"; only the keyword goes.
      if (key == "properties" && sub.is_object()) {
        for (auto& [name, property] : sub.items()) property = without_patterns(std::move(property));
      } else if (key != "pattern") {
        sub = without_patterns(std::move(sub));
      }
    }
    // The erase happens after the loop, because erasing while items() iterates would invalidate
    // the iterator. A non-text pattern is kept, as compile ignores it too.
    if (schema.contains("pattern") && schema["pattern"].is_string()) schema.erase("pattern");
  }
  return schema;
}

std::vector<Issue> SchemaPatterns::issues(const json& schema, const json& value) const {
  std::vector<Issue> out;
  walk(schema, value, "", out);
  return out;
}

void SchemaPatterns::walk(const json& node, const json& value, const std::string& path, std::vector<Issue>& out) const {
  if (!node.is_object() || !type_fits(node, value)) return;  // a wrong type is the library's finding
  if (value.is_string() && node.contains("pattern") && node["pattern"].is_string()) {
    auto it = compiled_.find(node["pattern"].get<std::string>());
    // regex_search finds the pattern anywhere in the text, so a pattern meant to cover the whole
    // text must be anchored.
    if (it != compiled_.end() && !std::regex_search(value.get_ref<const std::string&>(), it->second)) {
      out.push_back({path, own_message(node)});
    }
  }
  if (node.contains("allOf")) {
    // Every allOf branch must pass, so the findings of all branches are kept.
    for (const auto& branch : node["allOf"]) walk(branch, value, path, out);
  }
  for (const char* keyword : {"anyOf", "oneOf"}) {
    if (!node.contains(keyword)) continue;
    // Fine when one branch of the value's type is fine; else that branch's findings.
    std::vector<Issue> first;
    bool fitted = false, passed = false;
    // oneOf is handled like anyOf here. Take branches string with pattern A and string with
    // pattern B. A text matching B passes on the second branch and adds nothing. A text matching
    // neither gets only A's issue, and a number fits no branch and gets none.
    for (const auto& branch : node[keyword]) {
      if (!branch.is_object() || !type_fits(branch, value)) continue;
      std::vector<Issue> found;
      walk(branch, value, path, found);
      if (found.empty()) {
        passed = true;
        break;
      }
      if (!fitted) first = std::move(found);
      fitted = true;
    }
    if (fitted && !passed) out.insert(out.end(), first.begin(), first.end());
  }
  if (value.is_object()) {
    const json* properties = node.contains("properties") ? &node["properties"] : nullptr;
    // A boolean additionalProperties holds no patterns, so only a schema object is followed.
    const json* additional = node.contains("additionalProperties") && node["additionalProperties"].is_object()
                                 ? &node["additionalProperties"]
                                 : nullptr;
    for (const auto& [key, member] : value.items()) {
      if (properties != nullptr && properties->contains(key)) {
        walk((*properties)[key], member, child(path, key), out);
      } else if (additional != nullptr) {
        walk(*additional, member, child(path, key), out);
      }
    }
  }
  if (value.is_array() && node.contains("items")) {
    const json& items = node["items"];
    for (std::size_t i = 0; i < value.size(); ++i) {
      // A tuple items list gives position i its own schema. Positions past its end get null, which
      // walk skips at once. Element paths read like tags.0.
      const json& item_schema = items.is_array() ? (i < items.size() ? items[i] : json()) : items;
      walk(item_schema, value[i], child(path, std::to_string(i)), out);
    }
  }
}

}  // namespace devserver
