/*
 * Keeps one settings row per account through a Table mapping whose first column is timezone, not
 * an id. Loading falls back to default Settings when the account has no row, and saving replaces
 * the row wholesale instead of updating it in place.
 */
#include "store/settings.hpp"

#include "store/row_map.hpp"

namespace devserver::store {
namespace {

// One row per account, keyed by the account.
const Table kSettings{"settings",
                      Column{"timezone", &Settings::timezone},
                      Column{"locale", &Settings::locale},
                      Column{"quiet_hours_start", &Settings::quiet_hours_start},
                      Column{"quiet_hours_end", &Settings::quiet_hours_end},
                      Column{"morning_checkin_at", &Settings::morning_checkin_at},
                      Column{"evening_checkin_at", &Settings::evening_checkin_at},
                      Column{"weekly_review_day", &Settings::weekly_review_day},
                      Column{"weekly_review_at", &Settings::weekly_review_at},
                      Column{"proactive_budget_per_day", &Settings::proactive_budget_per_day},
                      Column{"important_expire_after_min", &Settings::important_expire_after_min},
                      Column{"critical_expire_after_min", &Settings::critical_expire_after_min},
                      Column{"call_from_level", &Settings::call_from_level},
                      Column{"call_after_min", &Settings::call_after_min},
                      Column{"snooze_short_min", &Settings::snooze_short_min},
                      Column{"escalation_phone", &Settings::escalation_phone},
                      Column{"job_daily_goal", &Settings::job_daily_goal},
                      Column{"project_nudge_after_days", &Settings::project_nudge_after_days},
                      Column{"hyperfocus_break_after_min", &Settings::hyperfocus_break_after_min},
                      Column{"preferences", &Settings::preferences},
                      Column{"quiet_until", &Settings::quiet_until},
                      Column{"updated_at", &Settings::updated_at}};

}  // namespace

void insert_settings(Database& db, const std::string& user_id, const Settings& s) {
  kSettings.insert(db, user_id, s);
}

Settings load_settings(Database& db, const std::string& user_id) {
  // A missing row yields Settings{}, so callers always get a value; the defaults come from the
  // Settings type.
  return kSettings.first(db, "user_id = ?", user_id).value_or(Settings{});
}

void save_settings(Database& db, const std::string& user_id, const Settings& s) {
  // Table::save keys on the first column and Table::remove on id, and neither picks out the
  // account's row here, so the row is deleted by account and the full record inserted again.
  db.prepare("DELETE FROM settings WHERE user_id = ?").bind_all(user_id).run();
  // The new row takes every field from s, updated_at included, so the caller sets it first.
  insert_settings(db, user_id, s);
}

}  // namespace devserver::store
