#include "domain/now_next_service.h"

#include "rules/now_next.h"
#include "store/events.h"
#include "store/focus.h"
#include "store/reminders.h"
#include "store/settings.h"
#include "store/tasks.h"

namespace devserver {

json nowNextFor(Services& s, const std::string& userId, Millis now) {
  NowInputs in;
  in.now = now;
  in.openTasks = store::openTasks(s.db, userId);
  in.events = store::eventsBetween(s.db, userId, now - kDay, now + 2 * kDay);
  in.focus = store::runningFocus(s.db, userId);
  for (auto& r : store::listReminders(s.db, userId, true)) {
    if (r.waiting()) in.waiting.push_back(std::move(r));
  }
  in.locale = store::loadSettings(s.db, userId).locale;
  return computeNowNext(in);
}

void publishNowNext(Services& s, const std::string& userId, Millis now) {
  if (!s.hub.connected(userId)) return;
  s.hub.publish(userId, "now_next.updated", nowNextFor(s, userId, now), now);
}

}  // namespace devserver
