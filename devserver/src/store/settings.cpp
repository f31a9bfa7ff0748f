#include "store/settings.hpp"

namespace devserver::store {
namespace {

constexpr const char* kColumns =
    "timezone, locale, quiet_hours_start, quiet_hours_end, morning_checkin_at, evening_checkin_at, "
    "weekly_review_day, weekly_review_at, proactive_budget_per_day, important_expire_after_min, "
    "critical_expire_after_min, call_from_level, call_after_min, snooze_short_min, escalation_phone, "
    "job_daily_goal, project_nudge_after_days, hyperfocus_break_after_min, preferences, quiet_until, updated_at";

template <typename Fn>
void with_values(const Settings& s, Fn&& fn) {
  fn(s.timezone, s.locale, s.quiet_hours_start, s.quiet_hours_end, s.morning_checkin_at, s.evening_checkin_at,
     s.weekly_review_day, s.weekly_review_at, s.proactive_budget_per_day, s.important_expire_after_min,
     s.critical_expire_after_min, s.call_from_level, s.call_after_min, s.snooze_short_min, s.escalation_phone,
     s.job_daily_goal, s.project_nudge_after_days, s.hyperfocus_break_after_min, s.preferences.dump(), s.quiet_until,
     s.updated_at);
}

}  // namespace

void insert_settings(Database& db, const std::string& user_id, const Settings& s) {
  auto st = db.prepare(std::string("INSERT INTO settings (") + kColumns +
                       ", user_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  with_values(s, [&](const auto&... v) { st.bind_all(v..., user_id); });
  st.run();
}

Settings load_settings(Database& db, const std::string& user_id) {
  auto st = db.prepare(std::string("SELECT ") + kColumns + " FROM settings WHERE user_id = ?");
  st.bind_all(user_id);
  Settings s;
  if (!st.step()) return s;
  int i = 0;
  auto txt = [&] { return st.text(i++); };
  auto num = [&] { return static_cast<int>(st.integer(i++)); };
  s.timezone = txt();
  s.locale = txt();
  s.quiet_hours_start = txt();
  s.quiet_hours_end = txt();
  s.morning_checkin_at = txt();
  s.evening_checkin_at = txt();
  s.weekly_review_day = num();
  s.weekly_review_at = txt();
  s.proactive_budget_per_day = num();
  s.important_expire_after_min = num();
  s.critical_expire_after_min = num();
  s.call_from_level = txt();
  s.call_after_min = num();
  s.snooze_short_min = num();
  s.escalation_phone = st.opt_text(i++);
  s.job_daily_goal = num();
  s.project_nudge_after_days = num();
  s.hyperfocus_break_after_min = num();
  s.preferences = json::parse(txt());
  s.quiet_until = st.opt_int(i++);
  s.updated_at = st.integer(i++);
  return s;
}

void save_settings(Database& db, const std::string& user_id, const Settings& s) {
  db.prepare("DELETE FROM settings WHERE user_id = ?").bind_all(user_id).run();
  insert_settings(db, user_id, s);
}

}  // namespace devserver::store
