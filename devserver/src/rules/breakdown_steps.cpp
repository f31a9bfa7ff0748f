/*
 * Proposes the steps for breaking a task into parts. The title is cut at list separators into
 * parts; if that does not give 2 to 8 parts, three generic steps quoting the title are used
 * instead. The task's estimate is then split evenly over the steps, rounded to whole 5 minutes,
 * with at least 5 per step.
 */
#include "rules/breakdown_steps.hpp"

#include <algorithm>

#include "util/text.hpp"

namespace devserver {
namespace {

// Splits on each separator in turn. " and then " is tried before " then " and " and " so that it
// is not cut apart. Example: "buy paint, tape and brushes" gives "buy paint" and "tape and
// brushes" at ", ", then "tape" and "brushes" at " and ", so three parts.
std::vector<std::string> split_parts(const std::string& title) {
  std::vector<std::string> parts{title};
  for (const char* sep : {", ", " and then ", " then ", " and ", " וגם ", " ואז "}) {
    std::vector<std::string> next;
    for (const auto& part : parts) {
      size_t pos = 0;
      while (true) {
        size_t found = part.find(sep, pos);
        next.push_back(trim(part.substr(pos, found == std::string::npos ? std::string::npos : found - pos)));
        if (found == std::string::npos) break;
        pos = found + std::string(sep).size();
      }
    }
    parts = std::move(next);
  }
  // Empty parts, such as the one after a trailing ", ", are dropped before the count is checked.
  parts.erase(std::remove_if(parts.begin(), parts.end(), [](const std::string& p) { return p.empty(); }), parts.end());
  return parts;
}

}  // namespace

std::vector<ProposedStep> propose_steps(const Task& task, const std::string& locale) {
  std::vector<std::string> titles = split_parts(task.title);
  if (titles.size() < 2 || titles.size() > 8) {
    const std::string& t = task.title;
    // Any locale other than "en" gets the Hebrew steps.
    if (locale == "en") {
      titles = {"Get ready for \u201c" + t + "\u201d", "Do the first part of \u201c" + t + "\u201d",
                "Finish and check \u201c" + t + "\u201d"};
    } else {
      titles = {"להתכונן ל\u201e" + t + "\u201c", "לעשות את החלק הראשון של \u201e" + t + "\u201c",
                "לסיים ולבדוק את \u201e" + t + "\u201c"};
    }
  }
  int total = task.estimate_min.value_or(45);
  // Example: 45 minutes over 3 steps is 15, and (15+2)/5*5 gives 15. 50 over 4 is 12, which gives
  // 10. 10 over 3 is 3, which gives 5 because of the floor, so the steps can add up to more than
  // the estimate.
  int each = std::max(5, (total / static_cast<int>(titles.size()) + 2) / 5 * 5);
  std::vector<ProposedStep> out;
  for (auto& title : titles) out.push_back({truncate_code_points(title, 200), each});
  return out;
}

}  // namespace devserver
