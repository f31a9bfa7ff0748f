#include "store/settings.h"

namespace devserver::store {
namespace {

constexpr const char* kColumns =
    "timezone, locale, quiet_hours_start, quiet_hours_end, morning_checkin_at, evening_checkin_at, "
    "weekly_review_day, weekly_review_at, proactive_budget_per_day, important_expire_after_min, "
    "critical_expire_after_min, call_from_level, call_after_min, snooze_short_min, escalation_phone, "
    "job_daily_goal, project_nudge_after_days, hyperfocus_break_after_min, preferences, quiet_until, updated_at";

template <typename Fn>
void withValues(const Settings& s, Fn&& fn) {
  fn(s.timezone, s.locale, s.quietHoursStart, s.quietHoursEnd, s.morningCheckinAt, s.eveningCheckinAt,
     s.weeklyReviewDay, s.weeklyReviewAt, s.proactiveBudgetPerDay, s.importantExpireAfterMin, s.criticalExpireAfterMin,
     s.callFromLevel, s.callAfterMin, s.snoozeShortMin, s.escalationPhone, s.jobDailyGoal, s.projectNudgeAfterDays,
     s.hyperfocusBreakAfterMin, s.preferences.dump(), s.quietUntil, s.updatedAt);
}

}  // namespace

void insertSettings(Database& db, const std::string& userId, const Settings& s) {
  auto st = db.prepare(std::string("INSERT INTO settings (") + kColumns +
                       ", user_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  withValues(s, [&](const auto&... v) { st.bindAll(v..., userId); });
  st.run();
}

Settings loadSettings(Database& db, const std::string& userId) {
  auto st = db.prepare(std::string("SELECT ") + kColumns + " FROM settings WHERE user_id = ?");
  st.bindAll(userId);
  Settings s;
  if (!st.step()) return s;
  int i = 0;
  auto txt = [&] { return st.text(i++); };
  auto num = [&] { return static_cast<int>(st.integer(i++)); };
  s.timezone = txt();
  s.locale = txt();
  s.quietHoursStart = txt();
  s.quietHoursEnd = txt();
  s.morningCheckinAt = txt();
  s.eveningCheckinAt = txt();
  s.weeklyReviewDay = num();
  s.weeklyReviewAt = txt();
  s.proactiveBudgetPerDay = num();
  s.importantExpireAfterMin = num();
  s.criticalExpireAfterMin = num();
  s.callFromLevel = txt();
  s.callAfterMin = num();
  s.snoozeShortMin = num();
  s.escalationPhone = st.optText(i++);
  s.jobDailyGoal = num();
  s.projectNudgeAfterDays = num();
  s.hyperfocusBreakAfterMin = num();
  s.preferences = json::parse(txt());
  s.quietUntil = st.optInt(i++);
  s.updatedAt = st.integer(i++);
  return s;
}

void saveSettings(Database& db, const std::string& userId, const Settings& s) {
  db.prepare("DELETE FROM settings WHERE user_id = ?").bindAll(userId).run();
  insertSettings(db, userId, s);
}

}  // namespace devserver::store
