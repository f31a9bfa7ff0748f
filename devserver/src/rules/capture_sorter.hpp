#pragma once
// Sorts captured text into tasks, reminders, calendar entries and notes,
// one line at a time, by fixed word rules.
#include <optional>
#include <string>
#include <vector>

#include "util/clock.hpp"
#include "util/local_time.hpp"

namespace devserver {

enum class SortedKind { Task, LaterTask, Reminder, Event, Note };

struct SortedItem {
  SortedKind kind;
  std::string title;                       // what to call it (a note's body for notes)
  std::optional<Millis> at = {};           // reminder fire time, event start, task time
  bool time_of_day = false;                // the time named an hour (tasks: scheduled, else due)
  std::string level = "normal";            // reminders and events
  std::optional<std::string> repeat = {};  // "DAILY" or "WEEKLY" for tasks
};

// Lines, in order (a bullet or number at the start of a line is dropped):
//   "note:", "idea:", "פתק:", "רעיון:" at the start, or longer than 200
//     characters                                         -> a note
//   "remind me", "reminder", "תזכיר לי", "תזכורת", "להזכיר" -> a reminder at
//     the time named, else in one hour
//   a meeting word ("meeting", "appointment", "call with", "lunch", "dinner",
//     "פגישה", "תור", "ארוחת") with a time named          -> a calendar entry of 60 minutes
//   "maybe", "someday", "אולי", "מתישהו"                   -> a task kept in the inbox
//   anything else                                          -> a task to do, timed when a time is named
// "urgent"/"דחוף" makes a reminder or entry critical, "important"/"חשוב" important.
std::vector<SortedItem> sort_capture(const std::string& text, Millis now, const TimeZone& zone);

}  // namespace devserver
