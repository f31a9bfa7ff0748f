/*
 * Reads and writes calendar events through a column map, with a query for events overlapping a
 * time range and a query for the ids that came from one source.
 */
#include "store/events.hpp"

#include "store/row_map.hpp"

namespace devserver::store {
namespace {

// Maps each events column to its CalendarEvent member; find, insert, list and remove all go
// through this map.
const Table kEvents{"events",
                    Column{"id", &CalendarEvent::id},
                    Column{"title", &CalendarEvent::title},
                    Column{"starts_at", &CalendarEvent::starts_at},
                    Column{"ends_at", &CalendarEvent::ends_at},
                    Column{"all_day", &CalendarEvent::all_day},
                    Column{"location", &CalendarEvent::location},
                    Column{"prep_minutes", &CalendarEvent::prep_minutes},
                    Column{"importance", &CalendarEvent::importance},
                    Column{"source", &CalendarEvent::source},
                    Column{"notes", &CalendarEvent::notes},
                    Column{"created_at", &CalendarEvent::created_at},
                    Column{"updated_at", &CalendarEvent::updated_at}};

}  // namespace

std::optional<CalendarEvent> find_event(Database& db, const std::string& user_id, const std::string& id) {
  return kEvents.find(db, user_id, id);
}

void insert_event(Database& db, const std::string& user_id, const CalendarEvent& e) {
  kEvents.insert(db, user_id, e);
}

std::vector<CalendarEvent> events_between(Database& db, const std::string& user_id, Millis from, Millis to) {
  // An event overlaps when it starts before `to` and ends after `from`, so `to` is bound before
  // `from`. For the range 10 to 20, an event from 5 to 10 is left out, while one from 19 to 25 is
  // kept.
  return kEvents.list(db, "user_id = ? AND starts_at < ? AND ends_at > ? ORDER BY starts_at, id", user_id, to, from);
}

std::vector<std::string> event_ids_from_source(Database& db, const std::string& user_id, const std::string& source) {
  // Only the ids are returned, sorted, for the events of one source.
  auto s = db.prepare("SELECT id FROM events WHERE user_id = ? AND source = ? ORDER BY id");
  s.bind_all(user_id, source);
  std::vector<std::string> out;
  while (s.step()) out.push_back(s.text(0));
  return out;
}

void delete_event(Database& db, const std::string& user_id, const std::string& id) {
  kEvents.remove(db, user_id, id);
}

}  // namespace devserver::store
