#pragma once
// What a message to the coach asks for, by fixed phrases in English or Hebrew.
#include <string>

namespace devserver {

enum class CoachIntent { AddTask, Remember, Forget, DeleteTask, Today, Urgent, WhatNext, Help };

struct CoachRequest {
  CoachIntent intent;
  std::string argument;  // the task title or the fact, when the intent has one
};

// "add X" / "new task X" / "הוסף X" / "תוסיף X"            -> AddTask
// "remember that X" / "remember X" / "תזכור ש..." / "זכור ש..." -> Remember
// "forget X" / "תשכח X" / "שכח X"                            -> Forget
// "delete X" / "remove X" / "מחק X" / "תמחק X"               -> DeleteTask
// "urgent" / "דחוף" anywhere                                 -> Urgent
// "today" / "היום" anywhere                                  -> Today
// "what next", "what now", "what should I do", "don't know what to do",
//   "מה לעשות", "מה עכשיו"                                   -> WhatNext
// anything else                                              -> Help
CoachRequest read_coach_request(const std::string& text);

// The category of a fact to remember, by its words.
std::string memory_category_of(const std::string& fact);

}  // namespace devserver
