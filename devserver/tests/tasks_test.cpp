// Tasks, notes, paging, capture, undo: the data operations and their refusals.
#include <gtest/gtest.h>

#include <functional>

#include "support/test_server.hpp"

namespace devserver::testing {
namespace {

// Adds create, which posts a task body and expects 201. Because EXPECT does not stop the test, a
// refused create still returns whatever body came back.
class Tasks : public SignedIn {
 protected:
  json create(const json& body) {
    Reply r = call("POST", "/tasks", body);
    EXPECT_EQ(r.status, 201) << r.text;
    return r.body;
  }
};

TEST_F(Tasks, CreateFillsTheDefaultsAndWritesTheWholeRecord) {
  json t = create({{"title", "  write report  "}});
  EXPECT_EQ(t["title"], "  write report  ") << "titles are not trimmed";
  EXPECT_EQ(t["status"], "todo");
  EXPECT_EQ(t["area"], "personal");
  EXPECT_EQ(t["priority"], 2);
  EXPECT_EQ(t["energy"], "medium");
  EXPECT_EQ(t["activationCost"], nullptr);
  EXPECT_EQ(t["snoozeCount"], 0);
  // Every field of the record is present in the reply, even those that hold null.
  for (const char* key : {"id", "notes", "estimateMin", "dueAt", "scheduledAt", "snoozedUntil", "parentId", "projectId",
                          "rrule", "seriesId", "completedAt", "createdAt", "updatedAt"}) {
    EXPECT_TRUE(t.contains(key)) << key;
  }
  // The clock still stands at kStart, so createdAt is exactly that instant, written with
  // milliseconds.
  EXPECT_EQ(t["createdAt"], "2025-03-04T08:00:00.000Z");
}

TEST_F(Tasks, LocalTimesAreReadInTheAccountsZoneAndNullClears) {
  // A time with no offset is read in the account's zone. That zone is UTC under the default
  // ServerOptions, so 10:00 local comes back as 10:00Z.
  json t = create({{"title", "dentist"}, {"dueAt", "2025-03-05T10:00"}, {"estimateMin", 30}});
  EXPECT_EQ(t["dueAt"], "2025-03-05T10:00:00.000Z");
  // An explicit null in a PATCH clears the field, which is not the same as leaving the key out.
  Reply cleared = call("PATCH", "/tasks/" + t["id"].get<std::string>(), {{"dueAt", nullptr}, {"estimateMin", nullptr}});
  EXPECT_EQ(cleared.body["dueAt"], nullptr);
  EXPECT_EQ(cleared.body["estimateMin"], nullptr);
}

TEST_F(Tasks, RefusalsUseTheErrorEnvelope) {
  struct Case {
    std::string method, path;
    json body;
    int status;
    std::string code;
  };
  std::string id = create({{"title", "x"}})["id"];
  // Every case goes through call, so expect_valid_reply also checks each refusal for the error
  // envelope. The cases include a task made its own parent and a method the path does not allow.
  for (const auto& c : std::vector<Case>{
           {"POST", "/tasks", json::object(), 422, "VALIDATION"},
           {"POST", "/tasks", {{"title", ""}}, 422, "VALIDATION"},
           {"POST", "/tasks", {{"title", "x"}, {"priority", 4}}, 422, "VALIDATION"},
           {"POST", "/tasks", {{"title", "x"}, {"status", "later"}}, 422, "VALIDATION"},
           {"POST", "/tasks", {{"title", "x"}, {"dueAt", "tomorrow"}}, 422, "VALIDATION"},
           {"POST", "/tasks", {{"title", 5}}, 422, "VALIDATION"},
           {"PATCH", "/tasks/" + id, {{"parentId", id}}, 422, "VALIDATION"},
           {"PATCH", "/tasks/01ARZ3NDEKTSV4RRFFQ69G5FAV", {{"title", "y"}}, 404, "NOT_FOUND"},
           {"PATCH", "/tasks/not-an-id", {{"title", "y"}}, 404, "NOT_FOUND"},
           {"GET", "/no-such-thing", nullptr, 404, "NOT_FOUND"},
           {"PUT", "/tasks", nullptr, 405, "METHOD_NOT_ALLOWED"},
       }) {
    Reply r = call(c.method, c.path, c.body);
    EXPECT_EQ(r.status, c.status) << c.method << " " << c.path << " " << c.body.dump() << " " << r.text;
    EXPECT_EQ(r.error_code(), c.code) << c.path;
    EXPECT_TRUE(r.body["error"]["message"].is_string());
  }
  // raw is used because call can only send valid JSON. A body that does not parse must also get
  // 422 VALIDATION.
  Reply not_json =
      server.raw("POST", "/api/v1/tasks", "{nope", "application/json", {{"Authorization", "Bearer " + token}});
  EXPECT_EQ(not_json.status, 422);
  EXPECT_EQ(not_json.error_code(), "VALIDATION");
}

TEST_F(Tasks, PagingEndsWithANullCursor) {
  for (int i = 0; i < 5; ++i) create({{"title", "task " + std::to_string(i)}});
  std::vector<std::string> titles;
  std::string cursor;
  int pages = 0;
  while (true) {
    // limit=2 over five tasks gives pages of 2, 2 and 1, and the last page has a null nextCursor,
    // so there are three pages in creation order.
    Reply page = call("GET", "/tasks?status=todo&limit=2" + (cursor.empty() ? "" : "&cursor=" + cursor));
    ASSERT_EQ(page.status, 200) << page.text;
    for (const auto& t : page.body["items"]) titles.push_back(t["title"]);
    ++pages;
    if (page.body["nextCursor"].is_null()) break;
    cursor = page.body["nextCursor"];
    // Stops the loop if the cursor chain never ends.
    ASSERT_LT(pages, 10);
  }
  EXPECT_EQ(pages, 3);
  EXPECT_EQ(titles, (std::vector<std::string>{"task 0", "task 1", "task 2", "task 3", "task 4"}));
  EXPECT_EQ(call("GET", "/tasks").body["items"].size(), 5u) << "limit 50 by default";
  EXPECT_EQ(call("GET", "/tasks?status=done").body["items"].size(), 0u);
  // Limits of 0 and 201 are refused, so the accepted range is at most 1 to 200. A cursor the
  // server did not issue is also refused.
  EXPECT_EQ(call("GET", "/tasks?limit=0").status, 422);
  EXPECT_EQ(call("GET", "/tasks?limit=201").status, 422);
  EXPECT_EQ(call("GET", "/tasks?limit=abc").status, 422);
  EXPECT_EQ(call("GET", "/tasks?cursor=xyz").status, 422);
  // "%2050%20" decodes to " 50 ", and the padded number is still accepted.
  EXPECT_EQ(call("GET", "/tasks?limit=%2050%20&unknown=1").status, 200) << "unlisted parameters are ignored";
}

TEST_F(Tasks, EachAccountSeesOnlyItsOwn) {
  std::string id = create({{"title", "mine"}})["id"];
  std::string other = server.sign_up("other@example.com");
  EXPECT_EQ(server.call("GET", "/tasks", nullptr, other).body["items"].size(), 0u);
  // Another account's task answers 404, the same as a task that does not exist.
  EXPECT_EQ(server.call("PATCH", "/tasks/" + id, {{"title", "theirs"}}, other).status, 404);
  EXPECT_EQ(server.call("DELETE", "/tasks/" + id, nullptr, other).status, 404);
}

// A link to another account's task is answered as a link to a task that does not exist.
TEST_F(Tasks, RecordsLinkOnlyToTasksOfTheirOwnAccount) {
  std::string mine = create({{"title", "mine"}})["id"];
  std::string other = server.sign_up("other@example.com");
  std::string theirs = server.call("POST", "/tasks", {{"title", "theirs"}}, other).body["id"];
  // An id that no record has.
  const std::string nowhere = "01ARZ3NDEKTSV4RRFFQ69G5FAV";
  std::string note = call("POST", "/notes", {{"body", "a note"}}).body["id"];
  struct Case {
    std::string what, method, path;
    std::function<json(const std::string&)> body;
  };
  // Each case builds its body from a target id, so the same request can be tried against the other
  // account's task and against a missing one.
  const Case cases[] = {
      {"a reminder of a task", "POST", "/reminders",
       [](const std::string& id) {
         return json{{"targetType", "task"}, {"targetId", id}, {"fireAt", "2025-03-04T10:00:00Z"}};
       }},
      {"a reminder of an event", "POST", "/reminders",
       [](const std::string& id) {
         return json{{"targetType", "event"}, {"targetId", id}, {"fireAt", "2025-03-04T10:00:00Z"}};
       }},
      {"a new note on a task", "POST", "/notes",
       [](const std::string& id) {
         return json{{"body", "x"}, {"taskId", id}};
       }},
      {"a note moved to a task", "PATCH", "/notes/" + note,
       [](const std::string& id) {
         return json{{"taskId", id}};
       }},
  };
  for (const auto& c : cases) {
    for (const auto& id : {theirs, nowhere}) {
      Reply r = call(c.method, c.path, c.body(id));
      EXPECT_EQ(r.status, 404) << c.what << " " << (id == theirs ? "of another account" : "that does not exist");
    }
  }
  // The same builder with one's own task id is accepted, which shows the 404s came from the target
  // and not from the body's shape.
  EXPECT_EQ(call("POST", "/reminders", cases[0].body(mine)).status, 201);
  EXPECT_EQ(call("PATCH", "/notes/" + note, cases[3].body(mine)).body["taskId"], mine);
  // Exactly one reminder exists, the one just made, so none of the refused requests stored
  // anything.
  EXPECT_EQ(call("GET", "/reminders?state=all").body["items"].size(), 1u) << "nothing else was made";
  EXPECT_EQ(call("GET", "/notes").body["items"].size(), 1u);
  EXPECT_EQ(server.call("GET", "/reminders?state=all", nullptr, other).body["items"].size(), 0u);
}

TEST_F(Tasks, DoneSetsCompletionAndARepeatingTaskRollsOn) {
  json t = create({{"title", "water plants"}, {"scheduledAt", "2025-03-04T09:00:00Z"}, {"rrule", "FREQ=DAILY"}});
  // A daily rule given without a start takes its start from scheduledAt, in the account zone.
  EXPECT_EQ(t["rrule"], "DTSTART;TZID=UTC:20250304T090000\nRRULE:FREQ=DAILY");
  Reply done = call("PATCH", "/tasks/" + t["id"].get<std::string>(), {{"status", "done"}});
  EXPECT_EQ(done.body["status"], "done");
  // completedAt is stamped with the clock's current time, not with scheduledAt.
  EXPECT_EQ(done.body["completedAt"], "2025-03-04T08:00:00.000Z");
  json todo = call("GET", "/tasks?status=todo").body["items"];
  ASSERT_EQ(todo.size(), 1u);
  EXPECT_EQ(todo[0]["scheduledAt"], "2025-03-05T09:00:00.000Z");
  EXPECT_EQ(todo[0]["seriesId"], t["id"]);

  Reply stopped = call("POST", "/tasks/" + todo[0]["id"].get<std::string>() + "/stop-repeating");
  EXPECT_EQ(stopped.body["rrule"], nullptr);
}

TEST_F(Tasks, SnoozeAndWakeUp) {
  std::string id = create({{"title", "call bank"}})["id"];
  Reply snoozed = call("POST", "/tasks/" + id + "/snooze", {{"preset", "1h"}});
  EXPECT_EQ(snoozed.body["status"], "snoozed");
  // The "1h" preset sets snoozedUntil to one hour past the current clock.
  EXPECT_EQ(snoozed.body["snoozedUntil"], "2025-03-04T09:00:00.000Z");
  EXPECT_EQ(snoozed.body["snoozeCount"], 1);
  // 10081 minutes is one minute more than a week (7 × 24 × 60 = 10080), and it is refused.
  EXPECT_EQ(call("POST", "/tasks/" + id + "/snooze", {{"minutes", 10081}}).status, 422);
  server.advance(kHour);
  json t = call("GET", "/tasks").body["items"][0];
  EXPECT_EQ(t["status"], "todo");
  EXPECT_EQ(t["snoozedUntil"], nullptr);
}

TEST_F(Tasks, ToNoteMovesTheTaskIntoANote) {
  std::string id = create({{"title", "idea for a story"}, {"notes", "a dragon who bakes"}})["id"];
  Reply note = call("POST", "/tasks/" + id + "/to-note", json::object());
  ASSERT_EQ(note.status, 201);
  // The task's notes become the note's body and its title becomes the note's title. The task
  // itself is gone afterwards.
  EXPECT_EQ(note.body["body"], "a dragon who bakes");
  EXPECT_EQ(note.body["title"], "idea for a story");
  EXPECT_EQ(call("GET", "/tasks").body["items"].size(), 0u);
  // limit=200 is the largest limit the paging test accepts.
  EXPECT_EQ(call("GET", "/notes?limit=200").body["items"].size(), 1u);
}

TEST_F(Tasks, NotesChangeAndDelete) {
  std::string id = call("POST", "/notes", {{"body", "shopping list"}}).body["id"];
  Reply changed = call("PATCH", "/notes/" + id, {{"archived", true}, {"tags", {"home", "food"}}});
  EXPECT_EQ(changed.body["archived"], true);
  EXPECT_EQ(changed.body["tags"], json({"home", "food"}));
  // A 51-character tag is refused.
  EXPECT_EQ(call("PATCH", "/notes/" + id, {{"tags", json::array({std::string(51, 'x')})}}).status, 422);
  EXPECT_EQ(call("DELETE", "/notes/" + id).status, 204);
  EXPECT_EQ(call("GET", "/notes").body["items"].size(), 0u);
}

TEST_F(Tasks, CaptureWithAKeyIsStoredOnce) {
  json body = {{"text", "  buy milk\npay rent tomorrow  "}, {"channel", "desktop"}};
  // Same key and same body: the second call returns the stored reply unchanged and creates no more
  // tasks.
  Reply first = call("POST", "/capture", body, {{"Idempotency-Key", "4b5a7c2e-0000-4000-8000-000000000001"}});
  ASSERT_EQ(first.status, 200) << first.text;
  EXPECT_EQ(first.body["status"], "processed");
  EXPECT_EQ(first.body["created"].size(), 2u);
  EXPECT_EQ(first.body["created"][0]["type"], "task");
  EXPECT_TRUE(first.body["groupId"].is_string());
  Reply again = call("POST", "/capture", body, {{"Idempotency-Key", "4b5a7c2e-0000-4000-8000-000000000001"}});
  EXPECT_EQ(again.body, first.body);
  EXPECT_EQ(call("GET", "/tasks").body["items"].size(), 2u);
  // A different key counts as a new capture, which adds two more tasks for four in all.
  Reply other = call("POST", "/capture", body, {{"Idempotency-Key", "another"}});
  EXPECT_NE(other.body["captureId"], first.body["captureId"]);
  EXPECT_EQ(call("GET", "/tasks").body["items"].size(), 4u);

  // Text that is only spaces is refused, and so is an unknown channel.
  EXPECT_EQ(call("POST", "/capture", {{"text", "   "}, {"channel", "desktop"}}).status, 422);
  EXPECT_EQ(call("POST", "/capture", {{"text", "x"}, {"channel", "fax"}}).status, 422);
}

TEST_F(Tasks, CaptureIntoTheInboxOnly) {
  Reply r = call("POST", "/capture", {{"text", "maybe learn piano"}, {"channel", "desktop"}});
  EXPECT_EQ(r.body["status"], "inbox");
  EXPECT_EQ(call("GET", "/tasks?status=inbox").body["items"].size(), 1u);
}

TEST_F(Tasks, UndoRevertsTheLatestChangeOrANamedGroup) {
  std::string id = create({{"title", "keep me"}})["id"];
  // The reply is not read; the undo that follows reverts this update, because it is the latest
  // change.
  call("PATCH", "/tasks/" + id, {{"title", "renamed"}});
  Reply undone = call("POST", "/undo", json::object());
  EXPECT_EQ(undone.body["undone"], true);
  ASSERT_EQ(undone.body["reverted"].size(), 1u);
  EXPECT_EQ(undone.body["reverted"][0], json({{"action", "update"}, {"entityType", "task"}, {"entityId", id}}));
  EXPECT_EQ(call("GET", "/tasks").body["items"][0]["title"], "keep me");

  EXPECT_EQ(call("DELETE", "/tasks/" + id).status, 204);
  // An undo after a DELETE brings the task back.
  call("POST", "/undo", json::object());
  EXPECT_EQ(call("GET", "/tasks").body["items"][0]["title"], "keep me") << "a deleted task comes back";

  // Three lines make three records: tasks "a" and "b" and the note "c".
  Reply capture = call("POST", "/capture", {{"text", "a\nb\nnote: c"}, {"channel", "desktop"}});
  create({{"title", "made later"}});
  // Undoing by groupId reverts only the capture's records and leaves "made later", which was
  // created after it.
  Reply group = call("POST", "/undo", {{"groupId", capture.body["groupId"]}});
  EXPECT_EQ(group.body["reverted"].size(), 3u);
  json titles = json::array();
  Reply list = call("GET", "/tasks");
  for (const auto& t : list.body["items"]) titles.push_back(t["title"]);
  EXPECT_EQ(titles, json({"keep me", "made later"}));
  EXPECT_EQ(call("GET", "/notes").body["items"].size(), 0u);

  // A group that was already undone reports undone false. An unknown but well-formed id answers
  // 404, and a malformed one answers 422.
  EXPECT_EQ(call("POST", "/undo", {{"groupId", capture.body["groupId"]}}).body["undone"], false) << "once only";
  EXPECT_EQ(call("POST", "/undo", {{"groupId", "01ARZ3NDEKTSV4RRFFQ69G5FAV"}}).status, 404);
  EXPECT_EQ(call("POST", "/undo", {{"groupId", "nope"}}).status, 422);
}

TEST_F(Tasks, UndoOfSettingsPutsThemBack) {
  call("PATCH", "/settings", {{"snoozeShortMin", 25}});
  EXPECT_EQ(call("GET", "/settings").body["snoozeShortMin"], 25);
  call("POST", "/undo", json::object());
  // 15 is the value before the PATCH, so undo covers changes to settings as well.
  EXPECT_EQ(call("GET", "/settings").body["snoozeShortMin"], 15);
}

TEST_F(Tasks, BreakdownByProposalOrAtOnce) {
  std::string id = create({{"title", "buy paint, tape and brushes"}, {"estimateMin", 45}})["id"];
  Reply proposal = call("POST", "/tasks/" + id + "/breakdown/proposal");
  ASSERT_EQ(proposal.status, 201) << proposal.text;
  EXPECT_EQ(proposal.body["steps"].size(), 3u);
  std::string pid = proposal.body["proposalId"];
  Reply accepted = call("POST", "/breakdown-proposals/" + pid, {{"accept", true}});
  EXPECT_EQ(accepted.body["accepted"], true);
  EXPECT_EQ(accepted.body["result"]["steps"].size(), 3u);
  EXPECT_EQ(accepted.body["result"]["steps"][0]["parentId"], id);
  // A proposal can be decided only once; a second decision answers 409. Asking for a new proposal
  // on a task that is already broken down also answers 409.
  EXPECT_EQ(call("POST", "/breakdown-proposals/" + pid, {{"accept", true}}).status, 409);
  Reply already = call("POST", "/tasks/" + id + "/breakdown/proposal");
  EXPECT_EQ(already.status, 409);

  std::string other = create({{"title", "tax return"}})["id"];
  Reply declined =
      call("POST",
           "/breakdown-proposals/" +
               call("POST", "/tasks/" + other + "/breakdown/proposal").body["proposalId"].get<std::string>(),
           {{"accept", false}});
  // Declining gives accepted false with a null result.
  EXPECT_EQ(declined.body, json({{"accepted", false}, {"result", nullptr}}));

  // A breakdown with a single step is refused, while the two-step one below is accepted.
  EXPECT_EQ(call("POST", "/tasks/" + other + "/breakdown", {{"steps", {{{"title", "only one"}}}}}).status, 422);
  Reply given = call("POST", "/tasks/" + other + "/breakdown",
                     {{"steps", {{{"title", " gather papers "}, {"estimateMin", 600}}, {{"title", "fill form"}}}}});
  ASSERT_EQ(given.status, 201) << given.text;
  // Step titles are trimmed, unlike task titles at create.
  EXPECT_EQ(given.body["steps"][0]["title"], "gather papers");
  Reply undo = call("POST", "/undo", {{"groupId", given.body["groupId"]}});
  // Undoing the breakdown's group reverts two entries, one for each step.
  EXPECT_EQ(undo.body["reverted"].size(), 2u);
}

}  // namespace
}  // namespace devserver::testing
