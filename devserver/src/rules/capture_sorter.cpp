/*
 * Turns free captured text into sorted items, one line at a time. Each line has its bullet or
 * number dropped, is folded to lower case for matching, and then goes through fixed checks in
 * order: note prefix, long line, reminder words, meeting words with a time, and finally a task or
 * a later task. Times are found by find_when, and titles are taken from the text it leaves behind.
 */
#include "rules/capture_sorter.hpp"

#include "rules/when_parser.hpp"
#include "util/text.hpp"

namespace devserver {
namespace {

constexpr size_t kLongLine = 200;
constexpr size_t kTitleLimit = 300;

std::string drop_bullet(const std::string& line) {
  std::string s = trim(line);
  for (const char* bullet : {"- ", "* ", "• ", "– "}) {
    if (starts_with(s, bullet)) return trim(s.substr(std::string(bullet).size()));
  }
  // Example: "12. buy milk" has two digits, then '.', then a space, so it becomes "buy milk". "3.5
  // kg" keeps its number because no space follows the '.'.
  size_t digits = 0;
  while (digits < s.size() && s[digits] >= '0' && s[digits] <= '9') ++digits;
  if (digits > 0 && digits + 1 < s.size() && (s[digits] == '.' || s[digits] == ')') && s[digits + 1] == ' ') {
    return trim(s.substr(digits + 2));
  }
  return s;
}

// Removes the first of the phrases from the text (matched without case).
std::string remove_phrase(const std::string& text, std::initializer_list<const char*> phrases) {
  std::string folded = fold_case(text);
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

std::string level_of(const std::string& folded) {
  if (contains_any(folded, {"urgent", "critical", "דחוף"})) return "critical";
  if (contains_any(folded, {"important", "חשוב"})) return "important";
  return "normal";
}

// The text after a note prefix ("note:", "idea:"), when the line has one.
std::optional<std::string> note_prefixed(const std::string& line, const std::string& folded) {
  for (const char* prefix : {"note:", "idea:", "פתק:", "רעיון:"}) {
    // As in remove_phrase, the prefix is cut from the original line only when folding kept the
    // length.
    if (starts_with(folded, prefix) && folded.size() == line.size()) {
      return trim(line.substr(std::string(prefix).size()));
    }
  }
  return std::nullopt;
}

// When removing time words and phrases leaves nothing, the whole line becomes the title, cut to
// 300 code points.
std::string title_of(const std::string& text, const std::string& fallback) {
  std::string t = trim(text);
  if (t.empty()) t = fallback;
  return truncate_code_points(t, kTitleLimit);
}

}  // namespace

std::vector<SortedItem> sort_capture(const std::string& text, Millis now, const TimeZone& zone) {
  std::vector<SortedItem> out;
  for (const auto& raw : split_lines(text)) {
    std::string line = drop_bullet(raw);
    if (line.empty()) continue;
    std::string folded = fold_case(line);

    // A note prefix with nothing after it drops the line entirely instead of making an empty note.
    if (auto body = note_prefixed(line, folded)) {
      if (!body->empty()) out.push_back({SortedKind::Note, *body});
      continue;
    }
    if (code_points(line) > kLongLine) {
      out.push_back({SortedKind::Note, line});
      continue;
    }
    // Parsed once, before the kind is known. when.rest, the text with the time words taken out,
    // feeds every title below.
    When when = find_when(line, now, zone);
    if (contains_any(folded, {"remind me", "reminder", "תזכיר לי", "תזכורת", "להזכיר"})) {
      std::string message = remove_phrase(when.rest, {"remind me to ", "remind me ", "reminder: ", "reminder ",
                                                      "תזכיר לי ", "תזכורת: ", "תזכורת ", "להזכיר "});
      message = remove_phrase(message, {"urgent ", "important ", "דחוף ", "חשוב "});
      SortedItem item{SortedKind::Reminder, title_of(message, line)};
      // A reminder with no time named fires an hour from now. Reminders are always marked as
      // having a time of day.
      item.at = when.at.value_or(now + kHour);
      item.time_of_day = true;
      item.level = level_of(folded);
      out.push_back(item);
      continue;
    }
    // A meeting word without a time falls through and becomes a task.
    if (when.at &&
        contains_any(folded, {"meeting", "appointment", "call with", "lunch", "dinner", "פגישה", "תור ", "ארוחת"})) {
      SortedItem item{SortedKind::Event, title_of(when.rest, line)};
      item.at = when.at;
      item.time_of_day = true;
      item.level = level_of(folded);
      out.push_back(item);
      continue;
    }
    // These words match anywhere in the line, not only at its start.
    bool later = contains_any(folded, {"maybe", "someday", "some day", "אולי", "מתישהו"});
    SortedItem item{later ? SortedKind::LaterTask : SortedKind::Task, title_of(when.rest, line)};
    item.at = when.at;
    item.time_of_day = when.has_time_of_day;
    item.repeat = when.repeat;
    out.push_back(item);
  }
  return out;
}

}  // namespace devserver
