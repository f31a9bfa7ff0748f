/*
 * Work carries one account's operation. Settings are loaded on first use and cached until
 * settings_changed or update_settings replaces them. publish, meant to run after commit, sends the
 * queued events, one entity.changed for each recorded change, and a now/next refresh.
 */
#include "domain/work.hpp"

#include "domain/now_next_service.hpp"
#include "store/settings.hpp"

namespace devserver {

Work::Work(Services& services, std::string user, Millis t, bool undoable)
    : s(services), user_id(std::move(user)), now(t), db(services.db), changes(db, s.ids, user_id, now, undoable) {}

const Settings& Work::settings() {
  if (!settings_) settings_ = store::load_settings(db, user_id);
  return *settings_;
}

const Settings& Work::update_settings(Settings changed) {
  changed.updated_at = now;
  changes.updating(Entity::Settings, user_id);
  store::save_settings(db, user_id, changed);
  settings_ = std::move(changed);
  return *settings_;
}

TimeZone Work::zone() {
  return TimeZone::named(settings().timezone);
}

std::string Work::locale() {
  // Any locale other than "en" falls back to "he".
  return settings().locale == "en" ? "en" : "he";
}

void Work::publish() {
  // With no socket connected, the queued events are dropped, not kept for later.
  if (!s.hub.connected(user_id)) return;
  for (auto& [type, payload] : events_) s.hub.publish(user_id, type, payload, now);
  for (const auto& c : changes.list()) {
    s.hub.publish(user_id, "entity.changed", {{"type", c.type}, {"id", c.id}, {"op", c.op}}, now);
  }
  // A refresh goes out after any recorded change, or when refresh_now_next asked for one.
  if (changes.any() || refreshNowNext_) publish_now_next(s, user_id, now);
}

}  // namespace devserver
