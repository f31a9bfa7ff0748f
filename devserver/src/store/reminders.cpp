/*
 * Stores reminders in the reminders table through one Table mapping, with the call member held in
 * the call_mode column. Per-account queries return reminders by fire time with id breaking ties,
 * and one query over every account gathers what the scheduler must handle at a given moment. The
 * states pending, sent and escalating are the open ones.
 */
#include "store/reminders.hpp"

#include "store/row_map.hpp"

namespace devserver::store {
namespace {

const Table kReminders{"reminders",
                       Column{"id", &Reminder::id},
                       Column{"target_type", &Reminder::target_type},
                       Column{"target_id", &Reminder::target_id},
                       Column{"message", &Reminder::message},
                       Column{"level", &Reminder::level},
                       Column{"call_mode", &Reminder::call},
                       Column{"fire_at", &Reminder::fire_at},
                       Column{"state", &Reminder::state},
                       Column{"step", &Reminder::step},
                       Column{"next_step_at", &Reminder::next_step_at},
                       Column{"acked_at", &Reminder::acked_at},
                       Column{"ack_action", &Reminder::ack_action},
                       Column{"fired_at", &Reminder::fired_at},
                       Column{"last_nudge_at", &Reminder::last_nudge_at},
                       Column{"called_at", &Reminder::called_at},
                       Column{"created_at", &Reminder::created_at}};

}  // namespace

std::optional<Reminder> find_reminder(Database& db, const std::string& user_id, const std::string& id) {
  return kReminders.find(db, user_id, id);
}

void insert_reminder(Database& db, const std::string& user_id, const Reminder& r) {
  kReminders.insert(db, user_id, r);
}

void save_reminder(Database& db, const std::string& user_id, const Reminder& r) {
  // Rewrites all columns but id and created_at from r, so any field left stale on r overwrites the
  // stored value.
  kReminders.save(db, user_id, r);
}

std::vector<Reminder> list_reminders(Database& db, const std::string& user_id, bool open_only) {
  return kReminders.list(db,
                         open_only ? "user_id = ? AND state IN ('pending', 'sent', 'escalating') ORDER BY fire_at, id"
                                   : "user_id = ? ORDER BY fire_at, id",
                         user_id);
}

std::vector<Reminder> reminders_for(Database& db, const std::string& user_id, const std::string& target_id) {
  return kReminders.list(db, "user_id = ? AND target_id = ? ORDER BY fire_at, id", user_id, target_id);
}

std::vector<Reminder> reminders_firing_between(Database& db, const std::string& user_id, Millis from, Millis to) {
  // Half-open window: a reminder at exactly `to` belongs to the next call, so windows [0, 100) and
  // [100, 200) list one firing at 100 only in the second.
  return kReminders.list(db, "user_id = ? AND fire_at >= ? AND fire_at < ? ORDER BY fire_at, id", user_id, from, to);
}

std::vector<std::pair<std::string, Reminder>> reminders_to_process(Database& db, Millis now) {
  // Pending reminders count once fire_at <= now, inclusive; sent and escalating ones come back
  // whatever their times, leaving the caller to decide whether a step or expiry is due.
  return kReminders.of_every_account(
      db, "(state = 'pending' AND fire_at <= ?) OR state IN ('sent', 'escalating') ORDER BY fire_at, id", now);
}

}  // namespace devserver::store
