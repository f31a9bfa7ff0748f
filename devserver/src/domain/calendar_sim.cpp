#include "domain/calendar_sim.h"

#include "store/events.h"

namespace devserver {
namespace {

struct Sample {
  const char* en;
  const char* he;
  int startMinutes, lengthMinutes, prepMinutes;
  const char* importance;
  const char* location;
};

constexpr Sample kSamples[] = {
    {"Team stand-up", "ישיבת צוות", 10 * 60, 15, 0, "normal", nullptr},
    {"Lunch with Noa", "ארוחת צהריים עם נועה", 13 * 60, 60, 15, "normal", "Café Levinsky"},
    {"Dentist", "רופא שיניים", 17 * 60 + 30, 45, 20, "important", "Dizengoff 50"},
};

}  // namespace

void dropSimulatedCalendar(Work& w) {
  for (const auto& id : store::eventIdsFromSource(w.db, w.userId, "google")) {
    w.changes.deleting(Entity::Event, id);
    store::deleteEvent(w.db, w.userId, id);
  }
}

void syncSimulatedCalendar(Work& w, store::Integrations& state) {
  dropSimulatedCalendar(w);
  TimeZone zone = w.zone();
  bool he = w.locale() == "he";
  for (int day = 0; day < 2; ++day) {
    Millis dayStart = zone.addDays(w.now, day);
    for (const auto& s : kSamples) {
      CalendarEvent e;
      e.id = w.newId();
      e.title = he ? s.he : s.en;
      e.startsAt = zone.atMinutes(dayStart, s.startMinutes);
      e.endsAt = e.startsAt + static_cast<Millis>(s.lengthMinutes) * kMinute;
      e.prepMinutes = s.prepMinutes;
      e.importance = s.importance;
      if (s.location) e.location = s.location;
      e.source = "google";
      e.createdAt = e.updatedAt = w.now;
      store::insertEvent(w.db, w.userId, e);
      w.changes.created(Entity::Event, e.id);
    }
  }
  state.calendarLastSyncAt = w.now;
  state.calendarLastError = std::nullopt;
}

json calendarStatusJson(const store::Integrations& state) {
  return {{"configured", true},
          {"connected", state.calendarConnected},
          {"lastSyncAt", timeOrNull(state.calendarLastSyncAt)},
          {"lastError", textOrNull(state.calendarLastError)}};
}

}  // namespace devserver
