// The behaviour rules, as pure functions.
#include <gtest/gtest.h>

#include "rules/breakdown_steps.hpp"
#include "rules/capture_sorter.hpp"
#include "rules/day_planner.hpp"
#include "rules/escalation.hpp"
#include "rules/now_next.hpp"
#include "rules/snooze.hpp"
#include "rules/when_parser.hpp"
#include "util/timestamp.hpp"

namespace devserver {
namespace {

// A fixed reference time keeps every expectation below stable; `at` formats results so that
// failures print readable times.
const Millis kNow = *parse_timestamp("2025-03-04T08:00:00Z");  // Tuesday
std::string at(Millis t) {
  return format_timestamp(t);
}

TEST(WhenParser, FindsTimesAndTakesThemOutOfTheTitle) {
  TimeZone utc = TimeZone::utc();
  struct Case {
    const char* line;
    const char* rest;
    const char* when;  // nullptr: none
  };
  // All cases use UTC. A bare "at 5" gives 17:00 the same day, while 7:30am, already past, moves
  // to the next day. "tonight" gives 20:00 and a weekday name gives 09:00 on that day. The matched
  // words are removed from the title, Hebrew phrases included, and a line with no time keeps its
  // title whole with no `at`.
  for (auto c : std::initializer_list<Case>{
           {"call Dana tomorrow at 11", "call Dana", "2025-03-05T11:00:00.000Z"},
           {"pay rent in 20 minutes", "pay rent", "2025-03-04T08:20:00.000Z"},
           {"stretch at 7:30am", "stretch", "2025-03-05T07:30:00.000Z"},
           {"gym at 5", "gym", "2025-03-04T17:00:00.000Z"},
           {"dinner tonight", "dinner", "2025-03-04T20:00:00.000Z"},
           {"review on friday", "review", "2025-03-07T09:00:00.000Z"},
           {"לקנות חלב מחר בשעה 10:15", "לקנות חלב", "2025-03-05T10:15:00.000Z"},
           {"להתקשר לאמא בעוד שעה", "להתקשר לאמא", "2025-03-04T09:00:00.000Z"},
           {"buy milk", "buy milk", nullptr},
       }) {
    When w = find_when(c.line, kNow, utc);
    EXPECT_EQ(w.rest, c.rest) << c.line;
    if (c.when) {
      ASSERT_TRUE(w.at) << c.line;
      EXPECT_EQ(at(*w.at), c.when) << c.line;
    } else {
      EXPECT_FALSE(w.at) << c.line;
    }
  }
  // A repeating phrase sets `repeat` rather than a single time.
  EXPECT_EQ(find_when("water plants every day", kNow, utc).repeat, "DAILY");
}

TEST(CaptureSorter, OneItemPerLineByWordRules) {
  // Seven lines, one blank, give six items. Leading markers and prefixes are dropped from the
  // titles, a day without an hour yields no time of day, and the last line comes out as a critical
  // reminder.
  auto items = sort_capture(
      "- buy milk tomorrow\nremind me to call mom at 18:00\nmeeting with Avi tomorrow at 10\n\n"
      "note: wifi password is on the fridge\nmaybe learn piano\nurgent reminder pay the fine in 2 hours",
      kNow, TimeZone::utc());
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items[0].kind, SortedKind::Task);
  EXPECT_EQ(items[0].title, "buy milk");
  EXPECT_FALSE(items[0].time_of_day) << "a day without an hour is a due date";
  EXPECT_EQ(items[1].kind, SortedKind::Reminder);
  EXPECT_EQ(items[1].title, "call mom");
  EXPECT_EQ(at(*items[1].at), "2025-03-04T18:00:00.000Z");
  EXPECT_EQ(items[2].kind, SortedKind::Event);
  EXPECT_EQ(items[3].kind, SortedKind::Note);
  EXPECT_EQ(items[3].title, "wifi password is on the fridge");
  EXPECT_EQ(items[4].kind, SortedKind::LaterTask);
  EXPECT_EQ(items[5].kind, SortedKind::Reminder);
  EXPECT_EQ(items[5].level, "critical");
  EXPECT_EQ(items[5].title, "pay the fine");
}

// Builds a task with only id, title and status set; every other field keeps its default.
Task task(const std::string& id, const std::string& title, const std::string& status = "todo") {
  Task t;
  t.id = id;
  t.title = title;
  t.status = status;
  return t;
}

TEST(NowNext, FocusWinsThenCurrentEventThenBestTask) {
  NowInputs in;
  in.now = kNow;
  in.locale = "en";
  // B is in progress, so it outranks A. C, scheduled ten minutes ahead, is what comes next and
  // sets the mode to approaching.
  Task a = task("A", "write report"), b = task("B", "pay bills", "doing"), c = task("C", "plan trip");
  c.scheduled_at = kNow + 10 * kMinute;
  in.open_tasks = {a, b, c};
  json s = compute_now_next(in);
  EXPECT_EQ(s["now"]["id"], "B") << "a task in progress comes first";
  EXPECT_EQ(s["next"]["id"], "C") << "what starts next";
  EXPECT_EQ(s["mode"], "approaching");

  CalendarEvent e;
  e.id = "E";
  e.title = "stand-up";
  // An event running from five minutes ago to ten minutes ahead covers now, so it takes the place
  // of any task.
  e.starts_at = kNow - 5 * kMinute;
  e.ends_at = kNow + 10 * kMinute;
  in.events = {e};
  EXPECT_EQ(compute_now_next(in)["now"]["kind"], "event");

  FocusSession f;
  f.id = "F";
  f.task_id = "A";
  f.started_at = kNow - kMinute;
  f.planned_end_at = kNow + 24 * kMinute;
  // Focus outranks the event: its task is `now`, and remaining time is the planned end minus now,
  // 24·60 seconds.
  in.focus = f;
  s = compute_now_next(in);
  EXPECT_EQ(s["now"]["id"], "A");
  EXPECT_EQ(s["mode"], "focus");
  EXPECT_EQ(s["focus"]["remainingSec"], 24 * 60);
}

TEST(NowNext, WaitingReminderSetsTheMode) {
  NowInputs in;
  in.now = kNow;
  Reminder low, high;
  low.id = "L";
  low.level = "important";
  low.state = "sent";
  high.id = "H";
  high.level = "critical";
  high.state = "escalating";
  high.step = 2;
  // The critical, escalating reminder is chosen over the important one and sets the mode; `now` is
  // empty because no tasks were given.
  in.waiting = {low, high};
  json s = compute_now_next(in);
  EXPECT_EQ(s["mode"], "critical");
  EXPECT_EQ(s["openReminder"]["id"], "H");
  EXPECT_EQ(s["now"], nullptr);
}

TEST(NowNext, LeavesOutInboxSkippedAndParentsWithOpenSteps) {
  Task inbox = task("A", "someday", "inbox"), parent = task("B", "move house"), step = task("C", "pack books");
  step.parent_id = "B";
  Task skipped = task("D", "call bank");
  skipped.skipped_until = kNow + kHour;
  // Dropped: inbox tasks, a parent that has an open step, and a task skipped until later; only the
  // step itself remains.
  auto ranked = rank_tasks_for_now({inbox, parent, step, skipped}, kNow);
  ASSERT_EQ(ranked.size(), 1u);
  EXPECT_EQ(ranked[0].id, "C");
}

TEST(Escalation, FiresStepsAndExpires) {
  Settings s;
  Reminder r;
  r.id = "R";
  r.level = "important";
  r.fire_at = kNow;
  auto fired = advance_reminder(r, kNow, s, false);
  ASSERT_EQ(fired.move, ReminderMove::Fire);
  EXPECT_EQ(fired.after.state, "sent");
  // Firing schedules the first step kImportantStepMinutes after fire time.
  EXPECT_EQ(*fired.after.next_step_at, kNow + kImportantStepMinutes * kMinute);

  Reminder cur = fired.after;
  Millis t = kNow;
  // Each call at the scheduled time raises the step by one, up to kMaxEscalationStep.
  for (int step = 1; step <= kMaxEscalationStep; ++step) {
    t = *cur.next_step_at;
    auto next = advance_reminder(cur, t, s, false);
    ASSERT_EQ(next.move, ReminderMove::Escalate);
    EXPECT_EQ(next.after.step, step);
    EXPECT_EQ(next.after.state, "escalating");
    cur = next.after;
  }
  EXPECT_FALSE(cur.next_step_at) << "no step after the last";
  // A move that tests false means nothing happens. Expiry counts from the last step and comes
  // exactly at important_expire_after_min, not a millisecond before.
  EXPECT_FALSE(advance_reminder(cur, t + s.important_expire_after_min * kMinute - 1, s, false).move);
  auto expired = advance_reminder(cur, t + s.important_expire_after_min * kMinute, s, false);
  EXPECT_EQ(expired.move, ReminderMove::Expire);
  EXPECT_EQ(expired.after.state, "expired");
}

TEST(Escalation, QuietHoldsAllButCriticalAndNormalNeverEscalates) {
  Settings s;
  Reminder r;
  r.level = "normal";
  r.fire_at = kNow;
  // The last argument is quiet: it holds a normal reminder but still fires a critical one.
  EXPECT_FALSE(advance_reminder(r, kNow, s, true).move);
  r.level = "critical";
  EXPECT_EQ(advance_reminder(r, kNow, s, true).move, ReminderMove::Fire);
  r.level = "normal";
  auto fired = advance_reminder(r, kNow, s, false).after;
  // A fired normal reminder has no next step; it only expires, after kNormalExpireMinutes.
  EXPECT_FALSE(fired.next_step_at);
  EXPECT_EQ(advance_reminder(fired, kNow + kNormalExpireMinutes * kMinute, s, false).move, ReminderMove::Expire);
}

TEST(Escalation, CallsOnceWhenTheSettingsSaySo) {
  Settings s;
  s.escalation_phone = "+972501234567";
  s.call_from_level = "important";
  s.call_after_min = 10;
  Reminder r;
  r.level = "important";
  r.state = "sent";
  r.fired_at = kNow;
  r.last_nudge_at = kNow;
  // The call is due call_after_min after fired_at: not at 9 minutes, but at 10.
  EXPECT_FALSE(advance_reminder(r, kNow + 9 * kMinute, s, false).call);
  auto step = advance_reminder(r, kNow + 10 * kMinute, s, false);
  EXPECT_TRUE(step.call);
  // The returned state records the call, so one minute later there is no second call.
  EXPECT_FALSE(advance_reminder(step.after, kNow + 11 * kMinute, s, false).call);
  // The reminder's own setting overrides the account's: "never" blocks a call that is due, and
  // "always" calls even with calls turned off.
  r.call = "never";
  EXPECT_FALSE(advance_reminder(r, kNow + 10 * kMinute, s, false).call);
  s.call_from_level = "off";
  r.call = "always";
  EXPECT_TRUE(advance_reminder(r, kNow + 10 * kMinute, s, false).call);
}

TEST(DayPlanner, FitsAroundBusyTimeAndLeavesOutWhatDoesNotFit) {
  Task a = task("A", "long"), b = task("B", "short"), c = task("C", "huge");
  a.estimate_min = 60;
  b.estimate_min = 15;
  c.estimate_min = 600;
  Millis from = kNow, to = kNow + 3 * kHour;
  // A three-hour window with a busy span from +30 minutes to +2 hours leaves gaps of 30 and 60
  // minutes. Blocks come back in input order.
  auto blocks = plan_day({a, b, c}, from, to, {{kNow + 30 * kMinute, kNow + 2 * kHour}}, "medium");
  ASSERT_EQ(blocks.size(), 3u);
  // A's 60 minutes don't fit the first 30-minute gap but exactly fill the second.
  EXPECT_EQ(at(*blocks[0].start_at), at(kNow + 2 * kHour)) << "60 minutes fit only after the meeting";
  EXPECT_EQ(at(*blocks[1].start_at), at(kNow)) << "15 minutes fit before it";
  // 600 minutes fit nowhere, so C still gets a block but with no start.
  EXPECT_FALSE(blocks[2].start_at);
  EXPECT_EQ(energy_from_checkin(2), "low");
  // A check-in of 2 means low energy; without one, medium is assumed.
  EXPECT_EQ(energy_from_checkin(std::nullopt), "medium");
}

TEST(DayPlanner, LowEnergyPutsDemandingTasksLast) {
  Task hard = task("A", "hard"), easy = task("B", "easy");
  hard.activation_cost = "high";
  // With low energy, the high activation task is placed after the easy one.
  auto blocks = plan_day({hard, easy}, kNow, kNow + 8 * kHour, {}, "low");
  EXPECT_EQ(blocks[0].task_id, "B");
}

TEST(Snooze, PresetsAndMinutes) {
  Settings s;
  s.snooze_short_min = 20;
  TimeZone utc = TimeZone::utc();
  // With neither preset nor minutes, snooze_short_min applies: 20 minutes.
  EXPECT_EQ(snooze_until(kNow, std::nullopt, std::nullopt, s, utc), kNow + 20 * kMinute);
  EXPECT_EQ(snooze_until(kNow, "1h", 5, s, utc), kNow + 5 * kMinute) << "minutes win";
  EXPECT_EQ(at(snooze_until(kNow, "tomorrow", std::nullopt, s, utc)), "2025-03-05T09:00:00.000Z");
  EXPECT_EQ(at(snooze_until(kNow, "tonight", std::nullopt, s, utc)), "2025-03-04T21:00:00.000Z");
  // "tonight" means 21:00 the same day; from 22:00, 14 hours after kNow, it is already past, so it
  // moves to the next day.
  EXPECT_EQ(at(snooze_until(kNow + 14 * kHour, "tonight", std::nullopt, s, utc)), "2025-03-05T21:00:00.000Z");
}

TEST(BreakdownSteps, PartsOfTheTitleOrThreeSteps) {
  Task t = task("A", "buy paint, tape and brushes");
  t.estimate_min = 30;
  // The title splits on the comma and "and" into three steps, and the 30-minute estimate is
  // shared: 30 / 3 = 10 each.
  auto steps = propose_steps(t, "en");
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[1].title, "tape");
  EXPECT_EQ(steps[0].estimate_min, 10);
  // A title that doesn't split, with no estimate, gets three generic steps of 15 minutes each.
  auto generic = propose_steps(task("B", "tax return"), "en");
  ASSERT_EQ(generic.size(), 3u);
  EXPECT_EQ(generic[0].estimate_min, 15);
}

}  // namespace
}  // namespace devserver
