#include "store/events.hpp"

namespace devserver::store {
namespace {

constexpr const char* kColumns =
    "id, title, starts_at, ends_at, all_day, location, prep_minutes, importance, source, notes, created_at, "
    "updated_at";

CalendarEvent read(const Statement& s) {
  CalendarEvent e;
  e.id = s.text(0);
  e.title = s.text(1);
  e.starts_at = s.integer(2);
  e.ends_at = s.integer(3);
  e.all_day = s.integer(4) != 0;
  e.location = s.opt_text(5);
  e.prep_minutes = static_cast<int>(s.integer(6));
  e.importance = s.text(7);
  e.source = s.text(8);
  e.notes = s.opt_text(9);
  e.created_at = s.integer(10);
  e.updated_at = s.integer(11);
  return e;
}

}  // namespace

std::optional<CalendarEvent> find_event(Database& db, const std::string& user_id, const std::string& id) {
  auto s = db.prepare(std::string("SELECT ") + kColumns + " FROM events WHERE user_id = ? AND id = ?");
  s.bind_all(user_id, id);
  if (!s.step()) return std::nullopt;
  return read(s);
}

void insert_event(Database& db, const std::string& user_id, const CalendarEvent& e) {
  db.prepare(std::string("INSERT INTO events (user_id, ") + kColumns +
             ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .bind_all(user_id, e.id, e.title, e.starts_at, e.ends_at, e.all_day, e.location, e.prep_minutes, e.importance,
                e.source, e.notes, e.created_at, e.updated_at)
      .run();
}

std::vector<CalendarEvent> events_between(Database& db, const std::string& user_id, Millis from, Millis to) {
  auto s = db.prepare(std::string("SELECT ") + kColumns +
                      " FROM events WHERE user_id = ? AND starts_at < ? AND ends_at > ? ORDER BY starts_at, id");
  s.bind_all(user_id, to, from);
  std::vector<CalendarEvent> out;
  while (s.step()) out.push_back(read(s));
  return out;
}

std::vector<std::string> event_ids_from_source(Database& db, const std::string& user_id, const std::string& source) {
  auto s = db.prepare("SELECT id FROM events WHERE user_id = ? AND source = ? ORDER BY id");
  s.bind_all(user_id, source);
  std::vector<std::string> out;
  while (s.step()) out.push_back(s.text(0));
  return out;
}

void delete_event(Database& db, const std::string& user_id, const std::string& id) {
  db.prepare("DELETE FROM events WHERE user_id = ? AND id = ?").bind_all(user_id, id).run();
}

}  // namespace devserver::store
