/*
 * Simulates a calendar provider inside the dev server. Each sync first deletes the user's events
 * whose source is "google", then inserts the fixed samples for today and tomorrow with that same
 * source, so repeated syncs replace rather than pile up entries. Every insert and removal is
 * reported to w.changes. answer_calendar_consent uses up the consent secret, updates the loaded
 * integrations row and saves it back.
 */
#include "domain/calendar_sim.hpp"

#include "store/accounts.hpp"
#include "store/events.hpp"

namespace devserver {
namespace {

// start_minutes counts from local midnight, e.g. 17 * 60 + 30 = 1050 means 17:30; lengths and prep
// times are in minutes; location may be null.
struct Sample {
  const char* en;
  const char* he;
  int start_minutes, length_minutes, prep_minutes;
  const char* importance;
  const char* location;
};

constexpr Sample kSamples[] = {
    {"Team stand-up", "ישיבת צוות", 10 * 60, 15, 0, "normal", nullptr},
    {"Lunch with Noa", "ארוחת צהריים עם נועה", 13 * 60, 60, 15, "normal", "Café Levinsky"},
    {"Dentist", "רופא שיניים", 17 * 60 + 30, 45, 20, "important", "Dizengoff 50"},
};

}  // namespace

void drop_simulated_calendar(Work& w) {
  for (const auto& id : store::event_ids_from_source(w.db, w.user_id, "google")) {
    w.changes.deleting(Entity::Event, id);
    store::delete_event(w.db, w.user_id, id);
  }
}

void sync_simulated_calendar(Work& w, store::Integrations& state) {
  // Dropping first keeps exactly one copy of the samples per day after any number of syncs.
  drop_simulated_calendar(w);
  TimeZone zone = w.zone();
  bool he = w.locale() == "he";
  // Days 0 and 1 are today and tomorrow, so each sync leaves two copies of every sample, six
  // events in all.
  for (int day = 0; day < 2; ++day) {
    Millis day_start = zone.add_days(w.now, day);
    for (const auto& s : kSamples) {
      CalendarEvent e;
      e.id = w.new_id();
      e.title = he ? s.he : s.en;
      // at_minutes places the sample's local time on that day; the 17:30 sample with length 45
      // ends at 18:15.
      e.starts_at = zone.at_minutes(day_start, s.start_minutes);
      e.ends_at = e.starts_at + static_cast<Millis>(s.length_minutes) * kMinute;
      e.prep_minutes = s.prep_minutes;
      e.importance = s.importance;
      if (s.location) e.location = s.location;
      e.source = "google";
      e.created_at = e.updated_at = w.now;
      store::insert_event(w.db, w.user_id, e);
      w.changes.created(Entity::Event, e.id);
    }
  }
  // Only the struct changes here; the caller has to save it, as answer_calendar_consent does
  // below.
  state.calendar_last_sync_at = w.now;
  state.calendar_last_error = std::nullopt;
}

json calendar_status_json(const store::Integrations& state) {
  return {{"configured", true},
          {"connected", state.calendar_connected},
          {"lastSyncAt", time_or_null(state.calendar_last_sync_at)},
          {"lastError", text_or_null(state.calendar_last_error)}};
}

store::Integrations answer_calendar_consent(Work& w, const std::string& secret_id, bool approved) {
  // The secret is consumed before the answer is looked at, so a denial uses it up as well.
  store::use_secret(w.db, secret_id);
  auto state = store::load_integrations(w.db, w.user_id);
  if (approved) {
    state.calendar_connected = true;
    sync_simulated_calendar(w, state);
  } else {
    // A denial leaves calendar_connected as it was loaded and records only the error.
    state.calendar_last_error = "auth";
  }
  store::save_integrations(w.db, w.user_id, state);
  w.changes.report_only("calendar", w.user_id, "update");
  return state;
}

}  // namespace devserver
