/*
 * Maps an API method and path to the name of the record that its successful reply must match, or
 * to nothing when no row fits. reply_record_for strips the query and splits the request path into
 * segments, then splits each row's pattern the same way. It returns the record of the first row
 * whose method is equal and whose segments match one for one, with "{}" standing for any single
 * segment. A path that cannot be split gives nothing before any row is tried.
 */
#include "reply_records.hpp"

#include "util/url_codec.hpp"

namespace devserver::testing {
namespace {

// One table entry: the method, compared exactly; the path pattern, relative to /api/v1; and the
// record name returned on a match.
struct Row {
  const char* method;
  const char* pattern;  // "{}" matches one segment
  const char* record;
};

// Rows are tried in this order and the first match wins. The same pattern may appear twice with
// different methods, as GET and PATCH of /me do.
constexpr Row kRows[] = {
    {"POST", "/auth/sign-up", "AuthResult"},
    {"POST", "/auth/sign-in", "AuthResult"},
    {"GET", "/me", "User"},
    {"PATCH", "/me", "User"},
    {"POST", "/me/export-link", "ExportLink"},
    {"POST", "/telegram/link", "TelegramLinkCode"},
    {"GET", "/telegram/status", "TelegramStatus"},
    {"POST", "/telegram/unlink", "TelegramStatus"},
    {"GET", "/devices", "DevicePage"},
    {"GET", "/now", "NowNext"},
    {"POST", "/now/actions", "NowNext"},
    {"POST", "/capture", "CaptureResult"},
    {"POST", "/focus", "FocusSession"},
    {"GET", "/focus/current", "FocusCurrent"},
    {"POST", "/focus/{}/end", "EndFocusResult"},
    {"POST", "/plan/day", "DayPlan"},
    {"POST", "/plan/day/apply", "ApplyDayPlanResult"},
    {"GET", "/checkins/now", "Checkin"},
    {"POST", "/checkins/now", "Checkin"},
    {"POST", "/quiet", "QuietResult"},
    {"GET", "/agenda", "Agenda"},
    {"GET", "/tasks", "TaskPage"},
    {"POST", "/tasks", "Task"},
    {"PATCH", "/tasks/{}", "Task"},
    {"POST", "/tasks/{}/snooze", "Task"},
    {"POST", "/tasks/{}/stop-repeating", "Task"},
    {"POST", "/tasks/{}/to-note", "Note"},
    {"POST", "/tasks/{}/breakdown", "BreakdownResult"},
    {"POST", "/tasks/{}/breakdown/proposal", "BreakdownProposal"},
    {"POST", "/breakdown-proposals/{}", "BreakdownDecision"},
    {"POST", "/undo", "UndoResult"},
    {"GET", "/reminders", "ReminderList"},
    {"POST", "/reminders", "Reminder"},
    {"PATCH", "/reminders/{}", "Reminder"},
    {"POST", "/reminders/{}/ack", "Reminder"},
    {"GET", "/notes", "NotePage"},
    {"POST", "/notes", "Note"},
    {"PATCH", "/notes/{}", "Note"},
    {"GET", "/settings", "Settings"},
    {"PATCH", "/settings", "Settings"},
    {"GET", "/integrations/google", "CalendarStatus"},
    {"POST", "/integrations/google/connect", "CalendarConnect"},
    {"POST", "/integrations/google/sync", "CalendarStatus"},
    {"POST", "/integrations/google/disconnect", "CalendarStatus"},
    {"POST", "/chat", "ChatReply"},
    {"GET", "/chat/messages", "ChatMessages"},
    {"POST", "/ai/confirm/{}", "ChatReply"},
    {"GET", "/memory/facts", "MemoryFacts"},
    {"POST", "/test/reminders/fire", "Reminder"},
    {"POST", "/test/focus/end", "FocusSession"},
    {"POST", "/test/settings/timezone", "Settings"},
};

}  // namespace

std::optional<std::string> reply_record_for(const std::string& method, const std::string& path) {
  auto segments = split_path(path.substr(0, path.find('?')));
  if (!segments) return std::nullopt;
  for (const auto& row : kRows) {
    if (method != row.method) continue;
    auto pattern = split_path(row.pattern);
    // Segment counts must be equal, so "/tasks/{}" cannot match a path with a trailing "snooze"
    // segment; only the row that ends in "snooze" can.
    if (pattern->size() != segments->size()) continue;
    bool same = true;
    for (size_t i = 0; i < segments->size() && same; ++i) {
      // The loop stops at the first segment that differs. "{}" accepts any value, whether or not
      // it is a well-formed id.
      same = (*pattern)[i] == "{}" || (*pattern)[i] == (*segments)[i];
    }
    if (same) return row.record;
  }
  return std::nullopt;
}

}  // namespace devserver::testing
