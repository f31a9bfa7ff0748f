/*
 * Runs one scheduler pass. Inside one database transaction, reminders advance, focus sessions tick
 * or run out, and snoozed tasks wake. Each change queues events on its account's Work through
 * Works. The queued events are published only after commit, so a pass that throws before commit
 * publishes nothing. After that, at most once every kNowNextCheckSeconds, connected accounts are
 * sent their now/next summary when it differs from the last one sent.
 */
#include "scheduler/scheduler.hpp"

#include <memory>

#include "domain/focus_ops.hpp"
#include "domain/now_next_service.hpp"
#include "domain/reminder_ops.hpp"
#include "domain/task_ops.hpp"
#include "domain/work.hpp"
#include "rules/escalation.hpp"
#include "store/focus.hpp"
#include "store/reminders.hpp"
#include "store/tasks.hpp"

namespace devserver {
namespace {

// One unit of work per account touched in a pass; none of it is undoable.
class Works {
 public:
  Works(Services& s, Millis now) : s_(s), now_(now) {}
  // Creates an account's Work on first use, so accounts with nothing due in this pass get none.
  Work& of(const std::string& user_id) {
    auto& w = works_[user_id];
    if (!w) w = std::make_unique<Work>(s_, user_id, now_, false);
    return *w;
  }
  void publish() {
    for (auto& [user, w] : works_) w->publish();
  }

 private:
  Services& s_;
  Millis now_;
  std::map<std::string, std::unique_ptr<Work>> works_;
};

// Each reminder due for processing goes through advance_reminder, with the account's quiet state
// at now. Nothing is written when the step neither moves nor calls. Otherwise the saved reminder
// and the emitted events all come from step.after. The call itself is only logged to the console
// and announced as a warning notice.
void advance_reminders(Services& s, Works& works, Millis now) {
  for (auto& [user, r] : store::reminders_to_process(s.db, now)) {
    Work& w = works.of(user);
    const Settings& settings = w.settings();
    ReminderStep step = advance_reminder(r, now, settings, is_quiet(settings, now));
    if (!step.move && !step.call) continue;
    update_reminder(w, r, step.after);
    if (step.call) {
      s.console.line("calling " + settings.escalation_phone.value_or("") + " about reminder " + r.id);
      w.emit("system.notice",
             {{"level", "warning"},
              {"message", (w.locale() == "he" ? "מתקשר בגלל תזכורת: " : "Calling about: ") + r.message}});
    }
    if (!step.move) continue;
    switch (*step.move) {
      case ReminderMove::Fire:
        w.emit("reminder.fired", fired_payload(step.after));
        break;
      case ReminderMove::Escalate:
        w.emit("reminder.escalated", {{"reminderId", r.id},
                                      {"step", step.after.step},
                                      {"level", step.after.level},
                                      {"reminder", to_json(step.after)}});
        break;
      case ReminderMove::Expire:
        w.emit("reminder.resolved", {{"reminderId", r.id}, {"action", "expired"}, {"channel", nullptr}});
        break;
    }
  }
}

void advance_focus(Services& s, Works& works, Millis now) {
  for (auto& [user, f] : store::all_running_focus(s.db)) {
    Work& w = works.of(user);
    // A session at or past its planned end is run out. Otherwise it ticks only when
    // kFocusTickSeconds have passed since its last tick, or when it has never ticked. last_tick_at
    // is saved so the next pass can measure from it.
    if (f.planned_end_at <= now) {
      run_out_focus_session(w, f);
    } else if (!f.last_tick_at || now - *f.last_tick_at >= kFocusTickSeconds * kSecond) {
      FocusSession ticked = f;
      ticked.last_tick_at = now;
      store::save_focus(s.db, user, ticked);
      w.emit("focus.tick", {{"sessionId", f.id}, {"remainingSec", (f.planned_end_at - now) / kSecond}});
    }
  }
}

void wake_tasks(Services& s, Works& works, Millis now) {
  for (auto& [user, t] : store::tasks_to_wake(s.db, now)) {
    Task awake = t;
    awake.status = "todo";
    awake.snoozed_until = std::nullopt;
    update_task(works.of(user), t, awake);
  }
}

}  // namespace

void Scheduler::tick() {
  Millis now = s_.clock.now();
  Works works(s_, now);
  {
    Transaction tx(s_.db);
    advance_reminders(s_, works, now);
    advance_focus(s_, works, now);
    wake_tasks(s_, works, now);
    tx.commit();
  }
  works.publish();
  refresh_summaries(now);
}

void Scheduler::refresh_summaries(Millis now) {
  // lastSummaryCheck_ starts at 0, so the first call runs.
  if (now - lastSummaryCheck_ < kNowNextCheckSeconds * kSecond) return;
  lastSummaryCheck_ = now;
  for (const auto& user : s_.hub.connected_users()) {
    json summary = now_next_for(s_, user, now);
    json compared = summary;
    compared.erase("computedAt");
    // computedAt and focus.remainingSec change on every check, so they are dropped before
    // comparing. That way only a real change is republished. A user not compared before has an
    // empty stored text, so the first check always publishes.
    if (compared["focus"].is_object()) compared["focus"].erase("remainingSec");
    std::string text = compared.dump();
    if (lastSummary_[user] == text) continue;
    lastSummary_[user] = text;
    s_.hub.publish(user, "now_next.updated", summary, now);
  }
}

}  // namespace devserver
