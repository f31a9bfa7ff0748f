#include "store/events.h"

namespace devserver::store {
namespace {

constexpr const char* kColumns =
    "id, title, starts_at, ends_at, all_day, location, prep_minutes, importance, source, notes, created_at, "
    "updated_at";

CalendarEvent read(const Statement& s) {
  CalendarEvent e;
  e.id = s.text(0);
  e.title = s.text(1);
  e.startsAt = s.integer(2);
  e.endsAt = s.integer(3);
  e.allDay = s.integer(4) != 0;
  e.location = s.optText(5);
  e.prepMinutes = static_cast<int>(s.integer(6));
  e.importance = s.text(7);
  e.source = s.text(8);
  e.notes = s.optText(9);
  e.createdAt = s.integer(10);
  e.updatedAt = s.integer(11);
  return e;
}

}  // namespace

std::optional<CalendarEvent> findEvent(Database& db, const std::string& userId, const std::string& id) {
  auto s = db.prepare(std::string("SELECT ") + kColumns + " FROM events WHERE user_id = ? AND id = ?");
  s.bindAll(userId, id);
  if (!s.step()) return std::nullopt;
  return read(s);
}

void insertEvent(Database& db, const std::string& userId, const CalendarEvent& e) {
  db.prepare(std::string("INSERT INTO events (user_id, ") + kColumns +
             ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .bindAll(userId, e.id, e.title, e.startsAt, e.endsAt, e.allDay, e.location, e.prepMinutes, e.importance, e.source,
               e.notes, e.createdAt, e.updatedAt)
      .run();
}

std::vector<CalendarEvent> eventsBetween(Database& db, const std::string& userId, Millis from, Millis to) {
  auto s = db.prepare(std::string("SELECT ") + kColumns +
                      " FROM events WHERE user_id = ? AND starts_at < ? AND ends_at > ? ORDER BY starts_at, id");
  s.bindAll(userId, to, from);
  std::vector<CalendarEvent> out;
  while (s.step()) out.push_back(read(s));
  return out;
}

std::vector<std::string> eventIdsFromSource(Database& db, const std::string& userId, const std::string& source) {
  auto s = db.prepare("SELECT id FROM events WHERE user_id = ? AND source = ? ORDER BY id");
  s.bindAll(userId, source);
  std::vector<std::string> out;
  while (s.step()) out.push_back(s.text(0));
  return out;
}

void deleteEvent(Database& db, const std::string& userId, const std::string& id) {
  db.prepare("DELETE FROM events WHERE user_id = ? AND id = ?").bindAll(userId, id).run();
}

}  // namespace devserver::store
