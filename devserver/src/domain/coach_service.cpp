/*
 * Runs a rule-based chat coach over the account's own data. coach_reply logs the user's message,
 * picks English or Hebrew, classifies the text with read_coach_request and dispatches through
 * answer. reply_json logs the assistant's text and builds the reply JSON. Adding a task happens at
 * once. Remembering, forgetting and deleting are stored as confirmations through ask, and
 * coach_confirm later carries out or drops the stored action by its kind, exactly once per
 * confirmation.
 */
#include "domain/coach_service.hpp"

#include <cstdio>

#include "domain/now_next_service.hpp"
#include "domain/task_ops.hpp"
#include "http/api_error.hpp"
#include "rules/coach_intent.hpp"
#include "rules/now_next.hpp"
#include "store/chat.hpp"
#include "store/events.hpp"
#include "store/memory.hpp"
#include "store/reminders.hpp"
#include "store/tasks.hpp"
#include "util/text.hpp"

namespace devserver {
namespace {

// group marks a reply whose action changed data, so a groupId is returned for undo; the
// confirmation fields are set only by ask.
struct Reply {
  std::string text;
  bool group = false;
  std::optional<std::string> confirmation_id = {}, confirmation_kind = {};
};

std::string in_quotes(const std::string& s) {
  return "\u201c" + s + "\u201d";
}

// Local "HH:MM", e.g. 9:05 gives "09:05"; the eight-byte buffer fits the five characters and the
// terminator.
std::string clock(const TimeZone& zone, Millis t) {
  LocalParts p = zone.to_local(t);
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d:%02d", p.hour, p.minute);
  return buf;
}

void say(Work& w, const std::string& role, const std::string& text) {
  store::insert_chat_message(w.db, w.user_id, {w.new_id(), role, text, w.now});
}

// Every answer path ends here, so each reply is also saved to the conversation; an undo group is
// required only for replies that changed something.
json reply_json(Work& w, const Reply& r) {
  say(w, "assistant", r.text);
  return {{"reply", r.text},
          {"groupId", r.group ? json(w.changes.require_group()) : json(nullptr)},
          {"confirmationId", r.confirmation_id ? json(*r.confirmation_id) : json(nullptr)},
          {"confirmationKind", r.confirmation_kind ? json(*r.confirmation_kind) : json(nullptr)}};
}

// Nothing changes yet, so group stays false; the stored payload tells coach_confirm what to do
// later.
Reply ask(Work& w, const std::string& kind, json payload, const std::string& question) {
  store::Confirmation c{w.new_id(), kind, std::move(payload), false};
  store::insert_confirmation(w.db, w.user_id, c, w.now);
  return {question, false, c.id, kind};
}

// Collects today's events, open tasks and open reminders whose time falls in [local start of day,
// start of next day), sorted by time, and lists at most eight of them.
Reply today(Work& w, bool he) {
  TimeZone zone = w.zone();
  Millis start = zone.start_of_day(w.now), end = zone.add_days(start, 1);
  std::vector<std::pair<Millis, std::string>> lines;
  for (const auto& e : store::events_between(w.db, w.user_id, start, end)) lines.emplace_back(e.starts_at, e.title);
  for (const auto& t : store::open_tasks(w.db, w.user_id)) {
    // scheduled_at wins over due_at, so a task scheduled for tomorrow but due today is not listed.
    OptMillis at = t.scheduled_at ? t.scheduled_at : t.due_at;
    if (at && *at >= start && *at < end) lines.emplace_back(*at, t.title);
  }
  for (const auto& r : store::reminders_firing_between(w.db, w.user_id, start, end)) {
    if (r.open()) lines.emplace_back(r.fire_at, "🔔 " + r.message);
  }
  // Pairs sort by time, then by text for equal times.
  std::sort(lines.begin(), lines.end());
  if (lines.empty()) {
    return {he ? "אין היום שום דבר ביומן. אפשר לבקש ממני להוסיף משימה."
               : "Nothing on today. You can ask me to add a task."};
  }
  std::string text = he ? "היום:" : "Today:";
  for (size_t i = 0; i < lines.size() && i < 8; ++i) text += "\n" + clock(zone, lines[i].first) + " " + lines[i].second;
  return {text};
}

Reply urgent(Work& w, bool he) {
  auto ranked = rank_tasks_for_now(store::open_tasks(w.db, w.user_id), w.now);
  if (ranked.empty()) return {he ? "אין משימות פתוחות דחופות." : "Nothing urgent is open."};
  std::string text = he ? "הכי דחוף:" : "Most urgent:";
  for (size_t i = 0; i < ranked.size() && i < 3; ++i) text += "\n" + std::to_string(i + 1) + ". " + ranked[i].title;
  return {text};
}

Reply what_next(Work& w, bool he) {
  json summary = now_next_for(w.s, w.user_id, w.now);
  // A summary without a "now" object means nothing is open to suggest.
  if (!summary["now"].is_object()) {
    return {he ? "אין כרגע משהו פתוח — זמן טוב להפסקה קצרה או לפריקת מחשבות."
               : "Nothing is open right now: a good moment for a short break or a brain dump."};
  }
  std::string title = summary["now"]["title"].get<std::string>();
  return {he ? "עכשיו: " + title + ". צעד קטן אחד: עשר דקות פוקוס על זה."
             : "Now: " + title + ". One small step: ten minutes of focus on it."};
}

Reply help(bool he) {
  return {he ? "אני המאמן של שרת הפיתוח. אפשר לכתוב: \"הוסף ...\", \"מה יש לי היום?\", \"מה הכי דחוף?\", "
               "\"תזכור ש...\", \"תשכח ...\", \"מחק ...\"."
             : "I'm the stand-in coach. Try: \"add ...\", \"what's on today?\", \"what's most urgent?\", "
               "\"remember that ...\", \"forget ...\", \"delete ...\"."};
}

Reply answer(Work& w, const CoachRequest& req, bool he) {
  switch (req.intent) {
    case CoachIntent::AddTask: {
      // Titles added through chat are capped at 300 code points.
      Task t = new_task(w, truncate_code_points(req.argument, 300));
      add_task(w, t);
      return {(he ? "הוספתי: " : "Added: ") + t.title + " ✓", true};
    }
    case CoachIntent::Remember:
      return ask(w, "remember", {{"fact", req.argument}},
                 he ? "לזכור ש" + in_quotes(req.argument) + "?" : "Shall I remember " + in_quotes(req.argument) + "?");
    case CoachIntent::Forget: {
      // Case-folded substring match; the first matching fact in list order is the only one asked
      // about.
      std::string needle = fold_case(req.argument);
      for (const auto& f : store::list_memory_facts(w.db, w.user_id)) {
        if (contains(fold_case(f.fact), needle)) {
          return ask(w, "forget", {{"factId", f.id}}, (he ? "לשכוח את " : "Forget ") + in_quotes(f.fact) + "?");
        }
      }
      return {he ? "אני לא זוכר משהו כזה." : "I don't remember anything like that."};
    }
    case CoachIntent::DeleteTask: {
      std::string needle = fold_case(req.argument);
      // Same matching as Forget, over open tasks only.
      for (const auto& t : store::open_tasks(w.db, w.user_id)) {
        if (contains(fold_case(t.title), needle)) {
          return ask(w, "delete", {{"taskId", t.id}}, (he ? "למחוק את " : "Delete ") + in_quotes(t.title) + "?");
        }
      }
      return {(he ? "לא מצאתי משימה פתוחה כמו " : "No open task matches ") + in_quotes(req.argument) + "."};
    }
    case CoachIntent::Today:
      return today(w, he);
    case CoachIntent::Urgent:
      return urgent(w, he);
    case CoachIntent::WhatNext:
      return what_next(w, he);
    // Help falls through to the help text after the switch.
    case CoachIntent::Help:
      break;
  }
  return help(he);
}

}  // namespace

json coach_reply(Work& w, const std::string& text) {
  say(w, "user", text);
  // Hebrew when the text has Hebrew letters, or when the locale is "he" and the text has no
  // isalpha letters: with that locale, "?" gets Hebrew but "add milk" gets English.
  bool he = contains_hebrew(text) || (w.locale() == "he" && !std::any_of(text.begin(), text.end(), ::isalpha));
  return reply_json(w, answer(w, read_coach_request(text), he));
}

json coach_confirm(Work& w, const std::string& confirmation_id, bool accept) {
  auto c = store::find_confirmation(w.db, w.user_id, confirmation_id);
  if (!c) throw ApiError::not_found("Confirmation");
  // A confirmation is answered once; it is marked decided before any action, so a "no" uses it up
  // too.
  if (c->decided) throw ApiError::conflict("This was answered already");
  store::mark_confirmation_decided(w.db, w.user_id, c->id);
  bool he = w.locale() == "he";
  // Declining changes nothing beyond marking it decided.
  if (!accept) return reply_json(w, {he ? "בסדר, משאיר את זה ככה." : "OK, I'll leave it."});
  if (c->kind == "remember") {
    std::string fact = c->payload.at("fact").get<std::string>();
    MemoryFact f{w.new_id(), fact, memory_category_of(fact), w.now};
    store::insert_memory_fact(w.db, w.user_id, f);
    w.changes.created(Entity::MemoryFact, f.id);
    return reply_json(w, {he ? "זכרתי ✓" : "Remembered ✓", true});
  }
  if (c->kind == "forget") {
    std::string id = c->payload.at("factId").get<std::string>();
    // The fact may have been removed since the question; that reply carries no undo group.
    if (!store::find_memory_fact(w.db, w.user_id, id))
      return reply_json(w, {he ? "זה כבר נשכח." : "That is gone already."});
    w.changes.deleting(Entity::MemoryFact, id);
    store::delete_memory_fact(w.db, w.user_id, id);
    return reply_json(w, {he ? "שכחתי ✓" : "Forgotten ✓", true});
  }
  // Any kind other than remember or forget is handled as a task deletion by its taskId.
  auto task = store::find_task(w.db, w.user_id, c->payload.at("taskId").get<std::string>());
  if (!task) return reply_json(w, {he ? "המשימה כבר לא קיימת." : "That task is gone already."});
  remove_task(w, *task);
  return reply_json(w, {(he ? "מחקתי את " : "Deleted ") + in_quotes(task->title) + " ✓", true});
}

}  // namespace devserver
