#include "rules/coach_intent.h"

#include <initializer_list>

#include "util/text.h"

namespace devserver {
namespace {

// The text after the first prefix it starts with (matched without case).
bool after(const std::string& text, const std::string& folded, std::initializer_list<const char*> prefixes,
           std::string& rest) {
  for (const char* p : prefixes) {
    std::string prefix(p);
    if (startsWith(folded, prefix) && folded.size() == text.size()) {
      rest = trim(text.substr(prefix.size()));
      while (!rest.empty() && (rest.back() == '.' || rest.back() == '!')) rest.pop_back();
      return !rest.empty();
    }
  }
  return false;
}

bool hasAny(const std::string& folded, std::initializer_list<const char*> words) {
  for (const char* w : words) {
    if (contains(folded, w)) return true;
  }
  return false;
}

}  // namespace

CoachRequest readCoachRequest(const std::string& raw) {
  std::string text = trim(raw);
  std::string folded = foldCase(text);
  std::string rest;
  if (after(text, folded, {"add task ", "add a task ", "new task ", "add ", "משימה חדשה ", "הוסף ", "תוסיף "}, rest)) {
    return {CoachIntent::AddTask, rest};
  }
  if (after(text, folded, {"remember that ", "remember ", "תזכור ש", "זכור ש", "תזכור "}, rest)) {
    return {CoachIntent::Remember, rest};
  }
  if (after(text, folded, {"forget that ", "forget ", "תשכח ש", "תשכח ", "שכח "}, rest)) {
    return {CoachIntent::Forget, rest};
  }
  if (after(text, folded, {"delete task ", "delete ", "remove ", "תמחק ", "מחק "}, rest)) {
    return {CoachIntent::DeleteTask, rest};
  }
  if (hasAny(folded, {"urgent", "דחוף"})) return {CoachIntent::Urgent, ""};
  if (hasAny(folded, {"what next", "what now", "what should i do", "know what to do", "מה לעשות", "מה עכשיו"})) {
    return {CoachIntent::WhatNext, ""};
  }
  if (hasAny(folded, {"today", "היום"})) return {CoachIntent::Today, ""};
  return {CoachIntent::Help, ""};
}

std::string memoryCategoryOf(const std::string& fact) {
  std::string f = foldCase(fact);
  if (hasAny(f, {"allerg", "doctor", "medic", "health", "רופא", "תרופ", "בריאות", "אלרג"})) return "health";
  if (hasAny(f, {"wife", "husband", "friend", "mom", "dad", "mother", "father", "son", "daughter", "אשתי", "בעלי",
                 "חבר", "אמא", "אבא", "ילד"})) {
    return "people";
  }
  if (hasAny(f, {"work", "job", "office", "boss", "עבודה", "משרד", "בוס"})) return "work";
  if (hasAny(f, {"every morning", "every evening", "usually", "always", "בכל בוקר", "בבוקר", "בערב", "תמיד"})) {
    return "routine";
  }
  if (hasAny(f, {"like", "prefer", "love", "hate", "אוהב", "מעדיף", "שונא"})) return "preference";
  return "other";
}

}  // namespace devserver
