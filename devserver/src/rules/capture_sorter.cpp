#include "rules/capture_sorter.h"

#include "rules/when_parser.h"
#include "util/text.h"

namespace devserver {
namespace {

constexpr size_t kLongLine = 200;
constexpr size_t kTitleLimit = 300;

std::string dropBullet(const std::string& line) {
  std::string s = trim(line);
  for (const char* bullet : {"- ", "* ", "• ", "– "}) {
    if (startsWith(s, bullet)) return trim(s.substr(std::string(bullet).size()));
  }
  size_t digits = 0;
  while (digits < s.size() && s[digits] >= '0' && s[digits] <= '9') ++digits;
  if (digits > 0 && digits + 1 < s.size() && (s[digits] == '.' || s[digits] == ')') && s[digits + 1] == ' ') {
    return trim(s.substr(digits + 2));
  }
  return s;
}

bool hasAny(const std::string& folded, std::initializer_list<const char*> words) {
  for (const char* w : words) {
    if (contains(folded, w)) return true;
  }
  return false;
}

// Removes the first of the phrases from the text (matched without case).
std::string removePhrase(const std::string& text, std::initializer_list<const char*> phrases) {
  std::string folded = foldCase(text);
  for (const char* p : phrases) {
    auto pos = folded.find(p);
    // Folding keeps byte offsets for the scripts used here (ASCII and Hebrew).
    if (pos != std::string::npos && folded.size() == text.size()) {
      std::string out = text.substr(0, pos) + text.substr(pos + std::string(p).size());
      return trim(out);
    }
  }
  return text;
}

std::string levelOf(const std::string& folded) {
  if (hasAny(folded, {"urgent", "critical", "דחוף"})) return "critical";
  if (hasAny(folded, {"important", "חשוב"})) return "important";
  return "normal";
}

// The text after a note prefix ("note:", "idea:"), when the line has one.
std::optional<std::string> notePrefixed(const std::string& line, const std::string& folded) {
  for (const char* prefix : {"note:", "idea:", "פתק:", "רעיון:"}) {
    if (startsWith(folded, prefix) && folded.size() == line.size()) {
      return trim(line.substr(std::string(prefix).size()));
    }
  }
  return std::nullopt;
}

std::string titleOf(const std::string& text, const std::string& fallback) {
  std::string t = trim(text);
  if (t.empty()) t = fallback;
  return truncateCodePoints(t, kTitleLimit);
}

}  // namespace

std::vector<SortedItem> sortCapture(const std::string& text, Millis now, const TimeZone& zone) {
  std::vector<SortedItem> out;
  for (const auto& raw : splitLines(text)) {
    std::string line = dropBullet(raw);
    if (line.empty()) continue;
    std::string folded = foldCase(line);

    if (auto body = notePrefixed(line, folded)) {
      if (!body->empty()) out.push_back({SortedKind::Note, *body});
      continue;
    }
    if (codePoints(line) > kLongLine) {
      out.push_back({SortedKind::Note, line});
      continue;
    }
    When when = findWhen(line, now, zone);
    if (hasAny(folded, {"remind me", "reminder", "תזכיר לי", "תזכורת", "להזכיר"})) {
      std::string message = removePhrase(when.rest, {"remind me to ", "remind me ", "reminder: ", "reminder ",
                                                     "תזכיר לי ", "תזכורת: ", "תזכורת ", "להזכיר "});
      message = removePhrase(message, {"urgent ", "important ", "דחוף ", "חשוב "});
      SortedItem item{SortedKind::Reminder, titleOf(message, line)};
      item.at = when.at.value_or(now + kHour);
      item.timeOfDay = true;
      item.level = levelOf(folded);
      out.push_back(item);
      continue;
    }
    if (when.at &&
        hasAny(folded, {"meeting", "appointment", "call with", "lunch", "dinner", "פגישה", "תור ", "ארוחת"})) {
      SortedItem item{SortedKind::Event, titleOf(when.rest, line)};
      item.at = when.at;
      item.timeOfDay = true;
      item.level = levelOf(folded);
      out.push_back(item);
      continue;
    }
    bool later = hasAny(folded, {"maybe", "someday", "some day", "אולי", "מתישהו"});
    SortedItem item{later ? SortedKind::LaterTask : SortedKind::Task, titleOf(when.rest, line)};
    item.at = when.at;
    item.timeOfDay = when.hasTimeOfDay;
    item.repeat = when.repeat;
    out.push_back(item);
  }
  return out;
}

}  // namespace devserver
