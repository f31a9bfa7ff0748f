/*
 * Reads a manifest entry's hand rules and trimming code points, and applies the rules to a request
 * value. A rule's path is a list of segments, and visit calls a function on every value that path
 * reaches, fanning out over an array's elements at "*". prepare normalises texts and numbers
 * before schema validation. check_after looks for objects that hold none of a rule's listed
 * fields.
 */
#include "validation/hand_rules.hpp"

#include <glib.h>

#include <cmath>
#include <functional>

#include "util/text.hpp"

namespace devserver {
namespace {

std::vector<std::string> pointer(const std::string& text) {
  std::vector<std::string> out;
  size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == '/') ++pos;
    size_t end = text.find('/', pos);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(pos, end - pos));
    pos = end;
  }
  return out;
}

// Calls `fn` on every value the path reaches.
template <typename Json>
void visit(Json& value, const std::vector<std::string>& path, size_t at, const std::function<void(Json&)>& fn) {
  if (at == path.size()) {
    fn(value);
    return;
  }
  const std::string& step = path[at];
  // A "*" step on a non-array matches only a member literally named "*". A step that reaches
  // nothing calls nothing.
  if (step == "*" && value.is_array()) {
    for (auto& element : value) visit(element, path, at + 1, fn);
  } else if (value.is_object() && value.contains(step)) {
    visit(value.at(step), path, at + 1, fn);
  }
}

// Trims only the given code points, from both ends, reading the text as UTF-8. A byte that is not
// valid UTF-8 counts as not white space and stops the trimming on that side.
std::string trim_set(const std::string& s, const std::set<char32_t>& ws) {
  const char* begin = s.data();
  const char* end = s.data() + s.size();
  auto is_space = [&](const char* p, const char* limit) {
    gunichar c = g_utf8_get_char_validated(p, limit - p);
    return c != static_cast<gunichar>(-1) && c != static_cast<gunichar>(-2) && ws.count(c);
  };
  while (begin < end && is_space(begin, end)) begin = g_utf8_next_char(begin);
  while (end > begin) {
    const char* prev = g_utf8_find_prev_char(begin, end);
    if (!prev || !is_space(prev, end)) break;
    end = prev;
  }
  return std::string(begin, end);
}

}  // namespace

// An entry is kept only when each key besides path is trim, lowercase, decimal or an object
// atLeastOneOf. Any other key, or path alone, sends the entry's JSON text to unknown. Only the
// value true sets a flag.
std::vector<HandRule> read_hand_rules(const nlohmann::json& list, std::vector<std::string>& unknown) {
  std::vector<HandRule> out;
  if (!list.is_array()) return out;
  for (const auto& entry : list) {
    HandRule rule;
    rule.path = pointer(entry.value("path", ""));
    bool understood = false;
    for (auto it = entry.begin(); it != entry.end(); ++it) {
      const std::string& key = it.key();
      if (key == "path") continue;
      if (key == "trim" || key == "lowercase" || key == "decimal") {
        (key == "trim" ? rule.trim : key == "lowercase" ? rule.lowercase : rule.decimal) = it.value() == true;
        understood = true;
      } else if (key == "atLeastOneOf" && it.value().is_object()) {
        rule.at_least_one_of = it.value().value("fields", std::vector<std::string>{});
        rule.message = it.value().value("message", "");
        understood = true;
      } else {
        understood = false;
        break;
      }
    }
    if (understood) {
      out.push_back(std::move(rule));
    } else {
      unknown.push_back(entry.dump());
    }
  }
  return out;
}

// "U+0009" gives 9. Non-text items and a bare "U+" are skipped, while text with no hex digits
// after the prefix makes stoul throw.
std::set<char32_t> read_white_space(const nlohmann::json& list) {
  std::set<char32_t> out;
  if (!list.is_array()) return out;
  for (const auto& item : list) {
    std::string text = item.is_string() ? item.get<std::string>() : "";
    if (text.size() > 2 && text.compare(0, 2, "U+") == 0)
      out.insert(static_cast<char32_t>(std::stoul(text.substr(2), nullptr, 16)));
  }
  return out;
}

void prepare(const std::vector<HandRule>& rules, const std::set<char32_t>& white_space, nlohmann::json& value) {
  for (const auto& rule : rules) {
    if (!rule.trim && !rule.lowercase && !rule.decimal) continue;
    visit<nlohmann::json>(value, rule.path, 0, [&](nlohmann::json& v) {
      if (!v.is_string()) return;
      std::string text = v.get<std::string>();
      if (rule.trim) text = white_space.empty() ? trim(text) : trim_set(text, white_space);
      if (rule.lowercase) text = fold_case(text);
      // The text is stored before the number attempt, so text that stays text is still trimmed and
      // lower-cased.
      v = text;
      if (!rule.decimal) return;
      std::string number = trim(text);
      if (number.empty()) return;
      try {
        size_t used = 0;
        // "12" becomes 12.0. "12abc" stops at used 2 and stays text. "inf" fails isfinite. "1e999"
        // throws out_of_range, which the catch swallows.
        double d = std::stod(number, &used);
        // Text that is not a number stays text, and its type refuses it.
        if (used == number.size() && std::isfinite(d)) v = d;
      } catch (const std::exception&) {}
    });
  }
  // This runs over the whole value, not only the rule paths, so a body's 3.0 becomes 3 and passes
  // an integer type.
  whole_numbers(value);
}

// The first rule that finds an issue ends the search. Within one rule, when "*" reaches several
// failing objects, the last one visited is reported.
std::optional<Issue> check_after(const std::vector<HandRule>& rules, const nlohmann::json& value) {
  for (const auto& rule : rules) {
    if (rule.at_least_one_of.empty()) continue;
    std::optional<Issue> issue;
    visit<const nlohmann::json>(value, rule.path, 0, [&](const nlohmann::json& v) {
      if (!v.is_object()) return;
      for (const auto& field : rule.at_least_one_of) {
        if (v.contains(field)) return;
      }
      std::string path;
      // Segments are joined as they stand, so a "*" step shows literally, as in items.*.address.
      for (const auto& step : rule.path) path += (path.empty() ? "" : ".") + step;
      issue = Issue{path, rule.message};
    });
    if (issue) return issue;
  }
  return std::nullopt;
}

void whole_numbers(nlohmann::json& value) {
  if (value.is_number_float()) {
    double d = value.get<double>();
    // 9007199254740992 is 2 to the 53rd. Below it every whole double is exact and fits int64, so
    // 2.0 becomes 2, while 2.5 and 1e16 stay floats.
    if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9007199254740992.0) {
      value = static_cast<std::int64_t>(d);
    }
  } else if (value.is_structured()) {
    for (auto& element : value) whole_numbers(element);
  }
}

}  // namespace devserver
