#include "store/reminders.hpp"

namespace devserver::store {
namespace {

constexpr const char* kColumns =
    "id, target_type, target_id, message, level, call_mode, fire_at, state, step, next_step_at, acked_at, "
    "ack_action, fired_at, last_nudge_at, called_at, created_at";

std::string select(const char* where) {
  return std::string("SELECT ") + kColumns + " FROM reminders WHERE " + where;
}

Reminder read(const Statement& s) {
  Reminder r;
  r.id = s.text(0);
  r.target_type = s.text(1);
  r.target_id = s.opt_text(2);
  r.message = s.text(3);
  r.level = s.text(4);
  r.call = s.text(5);
  r.fire_at = s.integer(6);
  r.state = s.text(7);
  r.step = static_cast<int>(s.integer(8));
  r.next_step_at = s.opt_int(9);
  r.acked_at = s.opt_int(10);
  r.ack_action = s.opt_text(11);
  r.fired_at = s.opt_int(12);
  r.last_nudge_at = s.opt_int(13);
  r.called_at = s.opt_int(14);
  r.created_at = s.integer(15);
  return r;
}

std::vector<Reminder> read_all(Statement& s) {
  std::vector<Reminder> out;
  while (s.step()) out.push_back(read(s));
  return out;
}

}  // namespace

std::optional<Reminder> find_reminder(Database& db, const std::string& user_id, const std::string& id) {
  auto s = db.prepare(select("user_id = ? AND id = ?"));
  s.bind_all(user_id, id);
  if (!s.step()) return std::nullopt;
  return read(s);
}

void insert_reminder(Database& db, const std::string& user_id, const Reminder& r) {
  db.prepare(std::string("INSERT INTO reminders (user_id, ") + kColumns +
             ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .bind_all(user_id, r.id, r.target_type, r.target_id, r.message, r.level, r.call, r.fire_at, r.state, r.step,
                r.next_step_at, r.acked_at, r.ack_action, r.fired_at, r.last_nudge_at, r.called_at, r.created_at)
      .run();
}

void save_reminder(Database& db, const std::string& user_id, const Reminder& r) {
  db.prepare(
        "UPDATE reminders SET target_type = ?, target_id = ?, message = ?, level = ?, call_mode = ?, fire_at = ?, "
        "state = ?, step = ?, next_step_at = ?, acked_at = ?, ack_action = ?, fired_at = ?, last_nudge_at = ?, "
        "called_at = ? WHERE user_id = ? AND id = ?")
      .bind_all(r.target_type, r.target_id, r.message, r.level, r.call, r.fire_at, r.state, r.step, r.next_step_at,
                r.acked_at, r.ack_action, r.fired_at, r.last_nudge_at, r.called_at, user_id, r.id)
      .run();
}

std::vector<Reminder> list_reminders(Database& db, const std::string& user_id, bool open_only) {
  auto s = db.prepare(select(open_only ? "user_id = ? AND state IN ('pending', 'sent', 'escalating') "
                                         "ORDER BY fire_at, id"
                                       : "user_id = ? ORDER BY fire_at, id"));
  s.bind_all(user_id);
  return read_all(s);
}

std::vector<Reminder> reminders_for(Database& db, const std::string& user_id, const std::string& target_id) {
  auto s = db.prepare(select("user_id = ? AND target_id = ? ORDER BY fire_at, id"));
  s.bind_all(user_id, target_id);
  return read_all(s);
}

std::vector<Reminder> reminders_firing_between(Database& db, const std::string& user_id, Millis from, Millis to) {
  auto s = db.prepare(select("user_id = ? AND fire_at >= ? AND fire_at < ? ORDER BY fire_at, id"));
  s.bind_all(user_id, from, to);
  return read_all(s);
}

std::vector<std::pair<std::string, Reminder>> reminders_to_process(Database& db, Millis now) {
  auto s = db.prepare(
      "SELECT user_id, id FROM reminders WHERE (state = 'pending' AND fire_at <= ?) "
      "OR state IN ('sent', 'escalating') ORDER BY fire_at, id");
  s.bind_all(now);
  std::vector<std::pair<std::string, std::string>> keys;
  while (s.step()) keys.emplace_back(s.text(0), s.text(1));
  std::vector<std::pair<std::string, Reminder>> out;
  for (auto& [user, id] : keys) out.emplace_back(user, *find_reminder(db, user, id));
  return out;
}

}  // namespace devserver::store
