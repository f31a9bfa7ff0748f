/*
 * Links the schema library's findings back to the schema document. issue_path turns a finding's
 * context into a dotted path, and failed_keyword names the broken keyword from the finding's
 * description. schema_message then looks that keyword up in the errorMessage of the nodes at that
 * path. fill_defaults adds schema defaults to an accepted value.
 */
#include "validation/schema_messages.hpp"

#include <utility>

namespace devserver {
namespace {

using nlohmann::json;

bool has(const std::string& s, const char* part) {
  return s.find(part) != std::string::npos;
}

// Splits on dots. "a.b" gives a and b, "" gives nothing, and "a." gives a and an empty segment.
std::vector<std::string> split(const std::string& path) {
  std::vector<std::string> out;
  size_t pos = 0;
  while (!path.empty() && pos <= path.size()) {
    size_t dot = path.find('.', pos);
    if (dot == std::string::npos) dot = path.size();
    out.push_back(path.substr(pos, dot - pos));
    pos = dot + 1;
  }
  return out;
}

// The schema nodes that describe the value at `path` (anyOf branches included).
void nodes_at(const json& node, const std::vector<std::string>& path, size_t at, std::vector<const json*>& out) {
  // A node's anyOf branches are searched at the same depth and pushed before the node itself, so a
  // branch's errorMessage wins over the enclosing node's. A segment that is not a property name
  // goes into items, so "tags.0" reaches the item schema.
  if (!node.is_object()) return;
  if (node.contains("anyOf")) {
    for (const auto& branch : node["anyOf"]) nodes_at(branch, path, at, out);
  }
  if (at == path.size()) {
    out.push_back(&node);
    return;
  }
  if (node.contains("properties") && node["properties"].contains(path[at])) {
    nodes_at(node["properties"][path[at]], path, at + 1, out);
  } else if (node.contains("items")) {
    nodes_at(node["items"], path, at + 1, out);
  }
}

}  // namespace

std::string issue_path(const std::vector<std::string>& context) {
  std::string path;
  for (const auto& part : context) {
    // Only bracketed parts name a step, and quotes around a name are removed: ["items"] followed
    // by [2] gives items.2.
    if (part.size() < 2 || part.front() != '[' || part.back() != ']') continue;
    std::string name = part.substr(1, part.size() - 2);
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
    if (!path.empty()) path += ".";
    path += name;
  }
  return path;
}

std::string failed_keyword(const std::string& d) {
  // Entries are matched as substrings in table order, and the first match wins. A description that
  // matches none gives an empty keyword.
  static const std::pair<const char*, const char*> kKeywords[] = {
      {"'pattern'", "pattern"},
      {"String should be no fewer", "minLength"},
      {"String should be no more", "maxLength"},
      {"greater than or equal", "minimum"},
      {"less than or equal", "maximum"},
      {"enum values", "enum"},
      {"'const'", "const"},
      {"'type' constraint", "type"},
      {"Missing required property", "required"},
      {"Array should contain no fewer", "minItems"},
      {"Array should contain no more", "maxItems"},
      {"additionalProperties", "additionalProperties"},
      {"anyOf", "anyOf"},
  };
  for (const auto& [part, keyword] : kKeywords) {
    if (has(d, part)) return keyword;
  }
  return "";
}

std::string schema_message(const json& schema, const std::string& path, const std::string& keyword) {
  std::vector<const json*> nodes;
  nodes_at(schema, split(path), 0, nodes);
  for (const json* node : nodes) {
    if (node->contains("errorMessage") && (*node)["errorMessage"].is_object()) {
      const json& messages = (*node)["errorMessage"];
      if (messages.contains(keyword) && messages[keyword].is_string()) return messages[keyword];
    }
  }
  // An empty result means no message, and validate then keeps the library's description.
  return "";
}

void fill_defaults(const json& schema, json& value) {
  if (!schema.is_object()) return;
  // Only absent keys get a default, and an absent object does not get its children's defaults.
  // Present keys and array elements are filled recursively. For example, a property limit with
  // default 20 turns {} into {"limit":20}.
  if (value.is_object() && schema.contains("properties")) {
    for (auto it = schema["properties"].begin(); it != schema["properties"].end(); ++it) {
      if (!value.contains(it.key())) {
        if (it.value().contains("default")) value[it.key()] = it.value()["default"];
      } else {
        fill_defaults(it.value(), value[it.key()]);
      }
    }
  } else if (value.is_array() && schema.contains("items")) {
    for (auto& element : value) fill_defaults(schema["items"], element);
  }
}

}  // namespace devserver
