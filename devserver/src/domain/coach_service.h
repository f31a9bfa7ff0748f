#pragma once
// The rule-based coach: answers from the account's own data, makes small
// changes at once (adding a task) and asks before the others (deleting a
// task, remembering or forgetting a fact).
#include <string>

#include "domain/work.h"

namespace devserver {

// Gives the ChatReply; the message and the answer join the conversation.
json coachReply(Work& w, const std::string& text);
// Carries out (or drops) an action that waited for the user's yes or no.
json coachConfirm(Work& w, const std::string& confirmationId, bool accept);

}  // namespace devserver
