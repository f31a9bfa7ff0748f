// The day: agenda, day plan, check-ins, settings, coach chat, memory.
#include <gtest/gtest.h>

#include "support/test_server.hpp"

namespace devserver::testing {
namespace {

using Day = SignedIn;

// The three capture lines become an event, a timed task and a reminder. Together with an overdue
// task and a scheduled task with its reminder, the agenda must list five items in time order, with
// the rolled-over task first.
TEST_F(Day, AgendaHoldsEntriesTimedTasksRemindersAndRolledOverTasks) {
  call("POST", "/capture",
       {{"text", "meeting with Avi at 10\nbuy milk at 12\nremind me to stretch at 15:00"}, {"channel", "desktop"}});
  // Due before the agenda window and still open, so it rolls over into the window.
  std::string late = call("POST", "/tasks", {{"title", "overdue"}, {"dueAt", "2025-03-03T12:00:00Z"}}).body["id"];
  std::string task = call("POST", "/tasks", {{"title", "pills"}, {"scheduledAt", "2025-03-04T18:00:00Z"}}).body["id"];
  // A reminder that targets a task is not its own agenda item; it travels inside the task's
  // "reminders" list.
  call("POST", "/reminders",
       {{"targetType", "task"},
        {"targetId", task},
        {"level", "important"},
        {"message", "pills"},
        {"fireAt", "2025-03-04T17:55:00Z"}});
  // "from" is URL-encoded with an explicit +00:00 offset while "to" uses Z; both forms must parse.
  Reply agenda = call("GET", "/agenda?from=2025-03-04T00%3A00%3A00%2B00%3A00&to=2025-03-05T00%3A00%3A00Z");
  ASSERT_EQ(agenda.status, 200) << agenda.text;
  std::vector<std::string> kinds, titles;
  for (const auto& item : agenda.body["items"]) {
    kinds.push_back(item["kind"]);
    titles.push_back(item["title"]);
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"overdue", "meeting with Avi", "buy milk", "stretch", "pills"}));
  EXPECT_EQ(kinds, (std::vector<std::string>{"task", "event", "task", "reminder", "task"}));
  const json& items = agenda.body["items"];
  EXPECT_EQ(items[0]["rolledOver"], true);
  EXPECT_EQ(items[0]["timing"], "due");
  EXPECT_EQ(items[1]["timing"], "starts");
  // The capture text gave the meeting no end, and the agenda gives it one hour: 10:00 to 11:00.
  EXPECT_EQ(items[1]["endsAt"], "2025-03-04T11:00:00.000Z");
  EXPECT_EQ(items[3]["timing"], "fires");
  EXPECT_EQ(items[4]["timing"], "scheduled");
  // The task was created with no importance. The value comes from the level of its reminder.
  EXPECT_EQ(items[4]["importance"], "important");
  EXPECT_EQ(items[4]["reminders"].size(), 1u) << "a task's reminders ride with it";

  // A window needs both ends, and its end may not come before its start.
  EXPECT_EQ(call("GET", "/agenda?from=2025-03-04T00:00:00Z").status, 422);
  EXPECT_EQ(call("GET", "/agenda?from=2025-03-05T00:00:00Z&to=2025-03-04T00:00:00Z").status, 422);
}

// What is left of the day: a task that is done or dropped has no place in it, whether it was
// timed today or rolled over; a task set back to work comes back.
TEST_F(Day, AgendaLeavesOutFinishedTasks) {
  // Creates a task timed by the named field (scheduledAt or dueAt) and returns its id.
  auto timed = [&](const std::string& title, const char* field, const char* at) {
    return call("POST", "/tasks", {{"title", title}, {field, at}}).body["id"].get<std::string>();
  };
  std::string open = timed("open", "scheduledAt", "2025-03-04T09:00:00Z");
  std::string done = timed("done", "scheduledAt", "2025-03-04T10:00:00Z");
  std::string dropped = timed("dropped", "dueAt", "2025-03-04T11:00:00Z");
  // Due before the window, so it would roll over if it were still open.
  std::string done_late = timed("done late", "dueAt", "2025-03-03T12:00:00Z");
  std::string doing = timed("doing", "scheduledAt", "2025-03-04T12:00:00Z");
  // Every status change must succeed before the agenda is read.
  for (const auto& [id, status] : std::vector<std::pair<std::string, std::string>>{
           {done, "done"}, {dropped, "dropped"}, {done_late, "done"}, {doing, "doing"}}) {
    ASSERT_EQ(call("PATCH", "/tasks/" + id, {{"status", status}}).status, 200);
  }
  auto titles = [&] {
    Reply agenda = call("GET", "/agenda?from=2025-03-04T00:00:00Z&to=2025-03-05T00:00:00Z");
    std::vector<std::string> out;
    for (const auto& item : agenda.body["items"]) out.push_back(item["title"]);
    return out;
  };
  EXPECT_EQ(titles(), (std::vector<std::string>{"open", "doing"}));

  ASSERT_EQ(call("PATCH", "/tasks/" + done, {{"status", "todo"}}).status, 200);
  EXPECT_EQ(titles(), (std::vector<std::string>{"open", "done", "doing"}));
}

TEST_F(Day, DayPlanFitsOpenTasksIntoFreeTimeAndApplies) {
  // The meeting at 9:30 takes time the planner must avoid. With the clock at 08:00 and planning
  // starting at 09:00, the one-hour report does not fit before 9:30, so it goes after the meeting
  // ends at 10:30, while the 15-minute email fits at 09:00.
  call("POST", "/capture", {{"text", "meeting with Avi at 9:30"}, {"channel", "desktop"}});
  std::string a = call("POST", "/tasks", {{"title", "report"}, {"estimateMin", 60}, {"priority", 1}}).body["id"];
  std::string b = call("POST", "/tasks", {{"title", "email"}, {"estimateMin", 15}}).body["id"];
  // An energy value of 4 is reported back as "high".
  call("POST", "/checkins/now", {{"energy", 4}});
  Reply plan = call("POST", "/plan/day", json::object());
  ASSERT_EQ(plan.status, 200) << plan.text;
  EXPECT_EQ(plan.body["energy"], "high");
  ASSERT_EQ(plan.body["blocks"].size(), 2u);
  // Blocks come in priority order, not start order: the priority-1 report is listed first even
  // though it starts later.
  EXPECT_EQ(plan.body["blocks"][0]["taskId"], a);
  EXPECT_EQ(plan.body["blocks"][0]["startAt"], "2025-03-04T10:30:00.000Z") << "after the meeting";
  EXPECT_EQ(plan.body["blocks"][1]["startAt"], "2025-03-04T09:00:00.000Z") << "before it";

  // taskIds restricts planning to the listed tasks. An empty list is refused rather than taken to
  // mean all tasks.
  Reply one = call("POST", "/plan/day", {{"taskIds", {b}}});
  EXPECT_EQ(one.body["blocks"].size(), 1u);
  EXPECT_EQ(call("POST", "/plan/day", {{"taskIds", json::array()}}).status, 422);

  // Applying writes each block's start into its task's scheduledAt and records the change under a
  // group id. /undo with that id reverses it.
  Reply applied =
      call("POST", "/plan/day/apply", {{"blocks", {{{"taskId", a}, {"startAt", plan.body["blocks"][0]["startAt"]}}}}});
  ASSERT_EQ(applied.status, 200) << applied.text;
  EXPECT_EQ(applied.body["tasks"][0]["scheduledAt"], "2025-03-04T10:30:00.000Z");
  EXPECT_TRUE(applied.body["groupId"].is_string());
  EXPECT_EQ(call("POST", "/plan/day/apply", {{"blocks", json::array()}}).status, 422);
  call("POST", "/undo", {{"groupId", applied.body["groupId"]}});
  // After the undo the task's scheduledAt is null again.
  EXPECT_EQ(call("GET", "/tasks?status=todo&limit=1").body["items"][0]["scheduledAt"], nullptr);
}

TEST_F(Day, DayPlanHoursFollowTheZoneATestMovesTheAccountTo) {
  call("POST", "/tasks", {{"title", "report"}, {"estimateMin", 30}});
  // 08:00 UTC: before the planned hours at UTC, 11:00 three hours east.
  EXPECT_EQ(call("POST", "/plan/day", json::object()).body["blocks"][0]["startAt"], "2025-03-04T09:00:00.000Z");
  // At three hours east, the 09:00 local start of planning is 06:00 UTC, which has already passed.
  // The first block therefore starts at the current time, 08:00 UTC.
  Reply moved = call("POST", "/test/settings/timezone", {{"timezone", "Etc/GMT-3"}});
  ASSERT_EQ(moved.status, 200) << moved.text;
  EXPECT_EQ(moved.body["timezone"], "Etc/GMT-3");
  EXPECT_EQ(call("POST", "/plan/day", json::object()).body["blocks"][0]["startAt"], "2025-03-04T08:00:00.000Z");

  // An unknown zone, an empty name and a missing field are each refused with 422.
  for (const json& bad : {json({{"timezone", "Mars/Olympus"}}), json({{"timezone", ""}}), json::object()}) {
    EXPECT_EQ(call("POST", "/test/settings/timezone", bad).status, 422) << bad;
  }
  // Since every refused request leaves settings unchanged, the zone set above is still in force.
  EXPECT_EQ(call("GET", "/settings").body["timezone"], "Etc/GMT-3") << "a refused zone changes nothing";
}

TEST_F(Day, CheckInKeepsTodaysValues) {
  // Before today's first check-in, all three values are null.
  EXPECT_EQ(call("GET", "/checkins/now").body, json({{"mood", nullptr}, {"energy", nullptr}, {"at", nullptr}}));
  Reply none = call("POST", "/checkins/now", json::object());
  EXPECT_EQ(none.status, 422);
  EXPECT_EQ(none.body["error"]["message"], "mood or energy");
  // Mood 0 is outside the allowed range.
  EXPECT_EQ(call("POST", "/checkins/now", {{"mood", 0}}).status, 422);
  call("POST", "/checkins/now", {{"mood", 4}});
  // A second check-in on the same day adds energy and keeps the earlier mood; "at" is the current
  // clock time.
  Reply both = call("POST", "/checkins/now", {{"energy", 5}});
  EXPECT_EQ(both.body, json({{"mood", 4}, {"energy", 5}, {"at", "2025-03-04T08:00:00.000Z"}}));
  // A day later the check-in starts empty again.
  server.clock().advance(kDay);
  EXPECT_EQ(call("GET", "/checkins/now").body["mood"], nullptr) << "a new day";
}

TEST_F(Day, SettingsChangeWithinTheirLimits) {
  Reply s = call("GET", "/settings");
  EXPECT_EQ(s.body["timezone"], "UTC");
  EXPECT_EQ(s.body["snoozeShortMin"], 15);
  EXPECT_EQ(s.body["quietHoursStart"], "22:00");
  EXPECT_EQ(s.body["preferences"], json::object());
  struct Case {
    json body;
    int status;
  };
  // An empty patch is refused. escalationPhone may be null, or "+" followed by digits with no
  // spaces and no leading 0. callAfterMin 4 is below its floor. A whole-number float such as 12.0
  // is accepted for an integer field, while 12.5 is not.
  for (const auto& c : std::vector<Case>{{json::object(), 422},
                                         {{{"escalationPhone", nullptr}}, 200},
                                         {{{"escalationPhone", "+972 50 123 4567"}}, 422},
                                         {{{"escalationPhone", "+0501234567"}}, 422},
                                         {{{"escalationPhone", "+9725012"}}, 200},
                                         {{{"callAfterMin", 4}}, 422},
                                         {{{"importantExpireAfterMin", 720}, {"callFromLevel", "off"}}, 200},
                                         {{{"snoozeShortMin", 12.0}}, 200},
                                         {{{"snoozeShortMin", 12.5}}, 422}}) {
    EXPECT_EQ(call("PATCH", "/settings", c.body).status, c.status) << c.body.dump();
  }
  // Only accepted patches take effect, and 12.0 is stored as the integer 12.
  Reply after = call("GET", "/settings");
  EXPECT_EQ(after.body["callFromLevel"], "off");
  EXPECT_EQ(after.body["snoozeShortMin"], 12);
  EXPECT_EQ(after.body["escalationPhone"], "+9725012");
}

TEST_F(Day, LanguageFollowsTheAccount) {
  // A name may be set to null to clear it, and the locale set here also shows in /settings.
  Reply me = call("PATCH", "/me", {{"locale", "he"}, {"name", nullptr}});
  EXPECT_EQ(me.body["locale"], "he");
  EXPECT_EQ(me.body["name"], nullptr);
  EXPECT_EQ(call("GET", "/settings").body["locale"], "he");
  // A locale outside the supported set is refused.
  EXPECT_EQ(call("PATCH", "/me", {{"locale", "fr"}}).status, 422);
}

TEST_F(Day, CoachAddsAtOnceAndAsksBeforeDeletingOrRemembering) {
  // An "add" request creates the task at once, returns an undo group and asks for no confirmation.
  Reply added = call("POST", "/chat", {{"text", "add call the plumber"}});
  EXPECT_EQ(added.body["reply"], "Added: call the plumber ✓");
  EXPECT_TRUE(added.body["groupId"].is_string());
  EXPECT_EQ(added.body["confirmationId"], nullptr);

  // A delete is not carried out at once. The reply holds a confirmation of kind "delete" that must
  // be answered.
  Reply ask = call("POST", "/chat", {{"text", "delete plumber"}});
  ASSERT_TRUE(ask.body["confirmationId"].is_string()) << ask.text;
  EXPECT_EQ(ask.body["confirmationKind"], "delete");
  // Declining creates no group and keeps the task. The confirmation is then used up, so accepting
  // it afterwards gets 409.
  Reply refused = call("POST", "/ai/confirm/" + ask.body["confirmationId"].get<std::string>(), {{"accept", false}});
  EXPECT_EQ(refused.body["groupId"], nullptr);
  EXPECT_EQ(call("GET", "/tasks").body["items"].size(), 1u);
  EXPECT_EQ(call("POST", "/ai/confirm/" + ask.body["confirmationId"].get<std::string>(), {{"accept", true}}).status,
            409);

  // A fresh request gets a new confirmation. Accepting it deletes the task under a group that
  // /undo restores.
  Reply again = call("POST", "/chat", {{"text", "delete plumber"}});
  Reply deleted = call("POST", "/ai/confirm/" + again.body["confirmationId"].get<std::string>(), {{"accept", true}});
  EXPECT_TRUE(deleted.body["groupId"].is_string());
  EXPECT_EQ(call("GET", "/tasks").body["items"].size(), 0u);
  call("POST", "/undo", {{"groupId", deleted.body["groupId"]}});
  EXPECT_EQ(call("GET", "/tasks").body["items"].size(), 1u);

  // Remembering also waits for confirmation. Once accepted, the fact is stored without the
  // "remember that" prefix and filed as a preference.
  Reply remember = call("POST", "/chat", {{"text", "remember that I prefer mornings"}});
  EXPECT_EQ(remember.body["confirmationKind"], "remember");
  call("POST", "/ai/confirm/" + remember.body["confirmationId"].get<std::string>(), {{"accept", true}});
  json facts = call("GET", "/memory/facts").body["items"];
  ASSERT_EQ(facts.size(), 1u);
  EXPECT_EQ(facts[0]["fact"], "I prefer mornings");
  EXPECT_EQ(facts[0]["category"], "preference");

  // "forget" also asks for confirmation; the test removes the fact directly by its id instead of
  // answering.
  Reply forget = call("POST", "/chat", {{"text", "forget mornings"}});
  EXPECT_EQ(forget.body["confirmationKind"], "forget");
  EXPECT_EQ(call("DELETE", "/memory/facts/" + facts[0]["id"].get<std::string>()).status, 204);
  EXPECT_EQ(call("GET", "/memory/facts").body["items"].size(), 0u);

  // A Hebrew message gets a reply that contains a word from the question.
  Reply hebrew = call("POST", "/chat", {{"text", "מה יש לי היום?"}});
  EXPECT_NE(hebrew.body["reply"].get<std::string>().find("היום"), std::string::npos);

  // The last four messages come oldest first: the Hebrew question second to last and its answer
  // last.
  json history = call("GET", "/chat/messages?limit=4").body["items"];
  ASSERT_EQ(history.size(), 4u);
  EXPECT_EQ(history[3]["role"], "assistant");
  EXPECT_EQ(history[2]["text"], "מה יש לי היום?");
  // A limit of 0 and a message of only spaces are both refused.
  EXPECT_EQ(call("GET", "/chat/messages?limit=0").status, 422);
  EXPECT_EQ(call("POST", "/chat", {{"text", "   "}}).status, 422);
}

}  // namespace
}  // namespace devserver::testing
