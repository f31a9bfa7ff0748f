#include "domain/work.h"

#include "domain/now_next_service.h"
#include "store/settings.h"

namespace devserver {

Work::Work(Services& services, std::string user, Millis t, bool undoable)
    : s(services), userId(std::move(user)), now(t), db(services.db), changes(db, s.ids, userId, now, undoable) {}

const Settings& Work::settings() {
  if (!settings_) settings_ = store::loadSettings(db, userId);
  return *settings_;
}

TimeZone Work::zone() { return TimeZone::named(settings().timezone); }

std::string Work::locale() { return settings().locale == "en" ? "en" : "he"; }

void Work::publish() {
  if (!s.hub.connected(userId)) return;
  for (auto& [type, payload] : events_) s.hub.publish(userId, type, payload, now);
  for (const auto& c : changes.list()) {
    s.hub.publish(userId, "entity.changed", {{"type", c.type}, {"id", c.id}, {"op", c.op}}, now);
  }
  if (changes.any() || refreshNowNext_) publishNowNext(s, userId, now);
}

}  // namespace devserver
