#pragma once
// The rule-based coach: answers from the account's own data, makes small
// changes at once (adding a task) and asks before the others (deleting a
// task, remembering or forgetting a fact).
#include <string>

#include "domain/work.hpp"

namespace devserver {

// Gives the ChatReply; the message and the answer join the conversation.
json coach_reply(Work& w, const std::string& text);
// Carries out (or drops) an action that waited for the user's yes or no.
json coach_confirm(Work& w, const std::string& confirmation_id, bool accept);

}  // namespace devserver
