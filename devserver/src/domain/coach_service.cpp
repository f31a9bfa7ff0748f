#include "domain/coach_service.h"

#include <cstdio>

#include "domain/now_next_service.h"
#include "domain/task_ops.h"
#include "http/api_error.h"
#include "rules/coach_intent.h"
#include "rules/now_next.h"
#include "store/chat.h"
#include "store/events.h"
#include "store/memory.h"
#include "store/reminders.h"
#include "store/tasks.h"
#include "util/text.h"

namespace devserver {
namespace {

struct Reply {
  std::string text;
  bool group = false;
  std::optional<std::string> confirmationId = {}, confirmationKind = {};
};

std::string inQuotes(const std::string& s) { return "\u201c" + s + "\u201d"; }

std::string clock(const TimeZone& zone, Millis t) {
  LocalParts p = zone.toLocal(t);
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d:%02d", p.hour, p.minute);
  return buf;
}

void say(Work& w, const std::string& role, const std::string& text) {
  store::insertChatMessage(w.db, w.userId, {w.newId(), role, text, w.now});
}

json replyJson(Work& w, const Reply& r) {
  say(w, "assistant", r.text);
  return {{"reply", r.text},
          {"groupId", r.group ? json(w.changes.requireGroup()) : json(nullptr)},
          {"confirmationId", r.confirmationId ? json(*r.confirmationId) : json(nullptr)},
          {"confirmationKind", r.confirmationKind ? json(*r.confirmationKind) : json(nullptr)}};
}

Reply ask(Work& w, const std::string& kind, json payload, const std::string& question) {
  store::Confirmation c{w.newId(), kind, std::move(payload), false};
  store::insertConfirmation(w.db, w.userId, c, w.now);
  return {question, false, c.id, kind};
}

Reply today(Work& w, bool he) {
  TimeZone zone = w.zone();
  Millis start = zone.startOfDay(w.now), end = zone.addDays(start, 1);
  std::vector<std::pair<Millis, std::string>> lines;
  for (const auto& e : store::eventsBetween(w.db, w.userId, start, end)) lines.emplace_back(e.startsAt, e.title);
  for (const auto& t : store::openTasks(w.db, w.userId)) {
    OptMillis at = t.scheduledAt ? t.scheduledAt : t.dueAt;
    if (at && *at >= start && *at < end) lines.emplace_back(*at, t.title);
  }
  for (const auto& r : store::remindersFiringBetween(w.db, w.userId, start, end)) {
    if (r.open()) lines.emplace_back(r.fireAt, "🔔 " + r.message);
  }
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
  auto ranked = rankTasksForNow(store::openTasks(w.db, w.userId), w.now);
  if (ranked.empty()) return {he ? "אין משימות פתוחות דחופות." : "Nothing urgent is open."};
  std::string text = he ? "הכי דחוף:" : "Most urgent:";
  for (size_t i = 0; i < ranked.size() && i < 3; ++i) text += "\n" + std::to_string(i + 1) + ". " + ranked[i].title;
  return {text};
}

Reply whatNext(Work& w, bool he) {
  json summary = nowNextFor(w.s, w.userId, w.now);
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
      Task t = newTask(w, truncateCodePoints(req.argument, 300));
      addTask(w, t);
      return {(he ? "הוספתי: " : "Added: ") + t.title + " ✓", true};
    }
    case CoachIntent::Remember:
      return ask(w, "remember", {{"fact", req.argument}},
                 he ? "לזכור ש" + inQuotes(req.argument) + "?" : "Shall I remember " + inQuotes(req.argument) + "?");
    case CoachIntent::Forget: {
      std::string needle = foldCase(req.argument);
      for (const auto& f : store::listMemoryFacts(w.db, w.userId)) {
        if (contains(foldCase(f.fact), needle)) {
          return ask(w, "forget", {{"factId", f.id}}, (he ? "לשכוח את " : "Forget ") + inQuotes(f.fact) + "?");
        }
      }
      return {he ? "אני לא זוכר משהו כזה." : "I don't remember anything like that."};
    }
    case CoachIntent::DeleteTask: {
      std::string needle = foldCase(req.argument);
      for (const auto& t : store::openTasks(w.db, w.userId)) {
        if (contains(foldCase(t.title), needle)) {
          return ask(w, "delete", {{"taskId", t.id}}, (he ? "למחוק את " : "Delete ") + inQuotes(t.title) + "?");
        }
      }
      return {(he ? "לא מצאתי משימה פתוחה כמו " : "No open task matches ") + inQuotes(req.argument) + "."};
    }
    case CoachIntent::Today: return today(w, he);
    case CoachIntent::Urgent: return urgent(w, he);
    case CoachIntent::WhatNext: return whatNext(w, he);
    case CoachIntent::Help: break;
  }
  return help(he);
}

}  // namespace

json coachReply(Work& w, const std::string& text) {
  say(w, "user", text);
  bool he = containsHebrew(text) || (w.locale() == "he" && !std::any_of(text.begin(), text.end(), ::isalpha));
  return replyJson(w, answer(w, readCoachRequest(text), he));
}

json coachConfirm(Work& w, const std::string& confirmationId, bool accept) {
  auto c = store::findConfirmation(w.db, w.userId, confirmationId);
  if (!c) throw ApiError::notFound("Confirmation");
  if (c->decided) throw ApiError::conflict("This was answered already");
  store::markConfirmationDecided(w.db, w.userId, c->id);
  bool he = w.locale() == "he";
  if (!accept) return replyJson(w, {he ? "בסדר, משאיר את זה ככה." : "OK, I'll leave it."});
  if (c->kind == "remember") {
    std::string fact = c->payload.at("fact").get<std::string>();
    MemoryFact f{w.newId(), fact, memoryCategoryOf(fact), w.now};
    store::insertMemoryFact(w.db, w.userId, f);
    w.changes.created(Entity::MemoryFact, f.id);
    return replyJson(w, {he ? "זכרתי ✓" : "Remembered ✓", true});
  }
  if (c->kind == "forget") {
    std::string id = c->payload.at("factId").get<std::string>();
    if (!store::findMemoryFact(w.db, w.userId, id))
      return replyJson(w, {he ? "זה כבר נשכח." : "That is gone already."});
    w.changes.deleting(Entity::MemoryFact, id);
    store::deleteMemoryFact(w.db, w.userId, id);
    return replyJson(w, {he ? "שכחתי ✓" : "Forgotten ✓", true});
  }
  auto task = store::findTask(w.db, w.userId, c->payload.at("taskId").get<std::string>());
  if (!task) return replyJson(w, {he ? "המשימה כבר לא קיימת." : "That task is gone already."});
  removeTask(w, *task);
  return replyJson(w, {(he ? "מחקתי את " : "Deleted ") + inQuotes(task->title) + " ✓", true});
}

}  // namespace devserver
