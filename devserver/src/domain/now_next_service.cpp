/*
 * Builds the account's now/next summary from its open tasks, events from a day back to two days
 * ahead, the running focus session, the reminders waiting for an answer and the locale, then hands
 * these to compute_now_next. publish_now_next sends the result only to a connected account.
 */
#include "domain/now_next_service.hpp"

#include "rules/now_next.hpp"
#include "store/events.hpp"
#include "store/focus.hpp"
#include "store/reminders.hpp"
#include "store/settings.hpp"
#include "store/tasks.hpp"

namespace devserver {

json now_next_for(Services& s, const std::string& user_id, Millis now) {
  NowInputs in;
  in.now = now;
  in.open_tasks = store::open_tasks(s.db, user_id);
  in.events = store::events_between(s.db, user_id, now - kDay, now + 2 * kDay);
  in.focus = store::running_focus(s.db, user_id);
  for (auto& r : store::list_reminders(s.db, user_id, true)) {
    if (r.waiting()) in.waiting.push_back(std::move(r));
  }
  in.locale = store::load_settings(s.db, user_id).locale;
  return compute_now_next(in);
}

void publish_now_next(Services& s, const std::string& user_id, Millis now) {
  // Returning here skips all the store reads when no socket would receive the summary.
  if (!s.hub.connected(user_id)) return;
  s.hub.publish(user_id, "now_next.updated", now_next_for(s, user_id, now), now);
}

}  // namespace devserver
