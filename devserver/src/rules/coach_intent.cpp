/*
 * Reads what a message to the coach asks for by checking fixed phrases in a set order. Prefix
 * commands (add, remember, forget, delete) come first and carry the rest of the message as their
 * argument; keyword intents are then found anywhere in the text. A second function picks a memory
 * category for a fact, with the first matching word group winning.
 */
#include "rules/coach_intent.hpp"

#include <initializer_list>

#include "util/text.hpp"

namespace devserver {
namespace {

// The text after the first prefix it starts with (matched without case).
bool after(const std::string& text, const std::string& folded, std::initializer_list<const char*> prefixes,
           std::string& rest) {
  // Prefixes are tried in list order, so "add task " must come before "add " or the argument would
  // start with "task".
  for (const char* p : prefixes) {
    std::string prefix(p);
    // The prefix's length is used as a cut point in the original text, so a match counts only when
    // folding kept the length.
    if (starts_with(folded, prefix) && folded.size() == text.size()) {
      rest = trim(text.substr(prefix.size()));
      while (!rest.empty() && (rest.back() == '.' || rest.back() == '!')) rest.pop_back();
      // After trailing '.' and '!' are stripped, an empty rest gives false, so the next intent is
      // tried. Example: "remember that !" is not Remember.
      return !rest.empty();
    }
  }
  return false;
}

}  // namespace

CoachRequest read_coach_request(const std::string& raw) {
  std::string text = trim(raw);
  std::string folded = fold_case(text);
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
  // Delete is checked before the keyword intents, so "delete urgent report" is DeleteTask, not
  // Urgent.
  if (after(text, folded, {"delete task ", "delete ", "remove ", "תמחק ", "מחק "}, rest)) {
    return {CoachIntent::DeleteTask, rest};
  }
  // Urgent is checked before WhatNext and Today, so a message with both "urgent" and "today" is
  // Urgent.
  if (contains_any(folded, {"urgent", "דחוף"})) return {CoachIntent::Urgent, ""};
  if (contains_any(folded, {"what next", "what now", "what should i do", "know what to do", "מה לעשות", "מה עכשיו"})) {
    return {CoachIntent::WhatNext, ""};
  }
  if (contains_any(folded, {"today", "היום"})) return {CoachIntent::Today, ""};
  return {CoachIntent::Help, ""};
}

std::string memory_category_of(const std::string& fact) {
  std::string f = fold_case(fact);
  // Matches are substrings, so a stem such as "allerg" covers both "allergy" and "allergic". The
  // first group that matches wins.
  if (contains_any(f, {"allerg", "doctor", "medic", "health", "רופא", "תרופ", "בריאות", "אלרג"})) return "health";
  if (contains_any(f, {"wife", "husband", "friend", "mom", "dad", "mother", "father", "son", "daughter", "אשתי", "בעלי",
                       "חבר", "אמא", "אבא", "ילד"})) {
    return "people";
  }
  if (contains_any(f, {"work", "job", "office", "boss", "עבודה", "משרד", "בוס"})) return "work";
  if (contains_any(f, {"every morning", "every evening", "usually", "always", "בכל בוקר", "בבוקר", "בערב", "תמיד"})) {
    return "routine";
  }
  if (contains_any(f, {"like", "prefer", "love", "hate", "אוהב", "מעדיף", "שונא"})) return "preference";
  return "other";
}

}  // namespace devserver
