// The live socket, reminders on their schedule, focus sessions, test controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

#include "support/test_server.hpp"

namespace devserver::testing {
namespace {

// Fixture for the live tests: `server`, `token` and `call` come from SignedIn, and `call` is used
// here without a token, unlike `server.call` in the last test.
class Live : public SignedIn {
 protected:
  // Creates a reminder through the API and returns its id. EXPECT_EQ is used rather than ASSERT_EQ
  // because gtest's fatal assertions only compile in functions returning void, so a refused body
  // records a failure and the test goes on.
  std::string reminder(const json& body) {
    Reply r = call("POST", "/reminders", body);
    EXPECT_EQ(r.status, 201) << r.text;
    return r.body["id"];
  }
};

// `connect` writes the handshake's HTTP status into its out parameter. An empty or wrong token
// gets a 401 and no socket; the real token gets 101, the protocol switch.
TEST_F(Live, HandshakeNeedsAValidToken) {
  int status = 0;
  EXPECT_EQ(server.connect("", &status), nullptr);
  EXPECT_EQ(status, 401);
  EXPECT_EQ(server.connect("wrong-token", &status), nullptr);
  EXPECT_EQ(status, 401);
  EXPECT_NE(server.connect(token, &status), nullptr);
  EXPECT_EQ(status, 101);
}

// Memory a socket takes stays with it: no compression, whose state (about 300 KiB a
// socket) the allocator kept after many sockets closed, and no GSocket left behind
// by a closed connection, live socket or exchange (libsoup before 3.4 kept each).
TEST_F(Live, AClosedConnectionLeavesNothingBehind) {
  // A deque, not a vector, because push_back on a deque never moves the elements already stored.
  // GObject keeps each slot's address as a weak pointer and writes null there when the socket is
  // finalized, so a moved slot would leave it writing into freed memory.
  std::deque<gpointer> accepted;  // weak pointers to the server's sockets
  // The unary plus turns the captureless lambda into a plain function pointer, which G_CALLBACK
  // can cast; `data` is the deque passed at connect time.
  auto on_started = +[](SoupServer*, SoupServerMessage* msg, gpointer data) {
    auto& sockets = *static_cast<std::deque<gpointer>*>(data);
    GSocket* socket = soup_server_message_get_socket(msg);
    // request-started fires for each request, and requests on one connection share a GSocket, so a
    // socket already held is skipped and each connection gets exactly one slot.
    if (std::find(sockets.begin(), sockets.end(), socket) != sockets.end()) return;
    sockets.push_back(socket);
    g_object_add_weak_pointer(G_OBJECT(socket), &sockets.back());
  };
  SoupServer* soup = server.app().soup();
  korvane::SignalGuard watch(soup, g_signal_connect(soup, "request-started", G_CALLBACK(on_started), &accepted));

  auto socket = server.connect(token);
  // Waiting for the greeting proves the upgrade finished and its connection has been recorded in
  // `accepted`.
  ASSERT_TRUE(socket && socket->wait_for(server, "now_next.updated"));
  EXPECT_FALSE(socket->extended());
  socket.reset();
  // A plain HTTP request that asks the server to drop its connection after replying; this becomes
  // the second slot.
  EXPECT_EQ(call("GET", "/me", nullptr, {{"Connection", "close"}}).status, 200);
  // One slot for the live socket's connection and one for this request; a third would mean an
  // extra connection was opened.
  ASSERT_EQ(accepted.size(), 2u);
  // Both slots turn null only once each GSocket has been finalized, so a socket still referenced
  // anywhere keeps the loop spinning until it gives up.
  EXPECT_TRUE(server.spin_until([&] { return accepted[0] == nullptr && accepted[1] == nullptr; }))
      << "a closed connection's socket is still alive";
  watch.reset();
  // Slots still set must be unregistered before the deque is destroyed; otherwise the socket's
  // later finalization would write null into freed memory.
  for (gpointer& left : accepted) {
    if (left != nullptr) g_object_remove_weak_pointer(G_OBJECT(left), &left);
  }
}

TEST_F(Live, GreetsAnswersPingsAndKeepsTalking) {
  auto socket = server.connect(token);
  ASSERT_TRUE(socket);
  auto greeting = socket->wait_for(server, "now_next.updated");
  ASSERT_TRUE(greeting);
  // The greeting is stamped with the fixture's fixed clock, and the mode is normal because the
  // account has nothing open yet.
  EXPECT_EQ((*greeting)["at"], "2025-03-04T08:00:00.000Z");
  EXPECT_EQ((*greeting)["payload"]["mode"], "normal");

  socket->send(R"({"type":"ping"})");
  EXPECT_TRUE(socket->wait_for(server, "pong"));
  // Neither the unparsable text nor the oversized frame may close the connection.
  socket->send("not json");
  socket->send(std::string(200 * 1024, 'x'));  // above libsoup's default limit, below ours
  // Asks the server for a keepalive frame directly; its arrival after the bad frames shows the
  // socket still delivers.
  server.app().keep_alive();
  EXPECT_TRUE(socket->wait_for(server, "keepalive"));
  EXPECT_FALSE(socket->closed());
}

TEST_F(Live, ChangesReachOnlyTheirOwnAccount) {
  auto mine = server.connect(token);
  std::string other_token = server.sign_up("other@example.com");
  auto theirs = server.connect(other_token);
  ASSERT_TRUE(mine && theirs);
  ASSERT_TRUE(theirs->wait_for(server, "now_next.updated"));
  // The frame count before the change is passed to wait_for so that it ignores the greeting's
  // now_next.updated and waits for the one the new task causes.
  size_t before = mine->frames.size();
  std::string id = call("POST", "/tasks", {{"title", "write report"}}).body["id"];
  auto changed = mine->wait_for(server, "entity.changed", before);
  ASSERT_TRUE(changed);
  EXPECT_EQ((*changed)["payload"], json({{"type", "task"}, {"id", id}, {"op", "create"}}));
  auto summary = mine->wait_for(server, "now_next.updated", before);
  ASSERT_TRUE(summary);
  EXPECT_EQ((*summary)["payload"]["now"]["id"], id);
  // Lets pending deliveries finish first, so a zero count below means the other account got
  // nothing, not that its frame was still on the way.
  server.settle();
  EXPECT_EQ(theirs->count("entity.changed"), 0u);
}

TEST_F(Live, SignOutClosesTheSocket) {
  auto socket = server.connect(token);
  ASSERT_TRUE(socket);
  call("POST", "/auth/sign-out");
  // The close happens asynchronously, so the loop is run until the socket reports it.
  EXPECT_TRUE(server.spin_until([&] { return socket->closed(); }));
}

TEST_F(Live, RemindersFireEscalateAndAreAnswered) {
  std::string task = call("POST", "/tasks", {{"title", "take pills"}}).body["id"];
  // fireAt is five minutes after the fixture clock's start; it is a critical reminder on a task.
  std::string id = reminder({{"targetType", "task"},
                             {"targetId", task},
                             {"message", "take pills"},
                             {"level", "critical"},
                             {"fireAt", "2025-03-04T08:05:00Z"}});
  auto socket = server.connect(token);
  ASSERT_TRUE(socket);
  // Four minutes is still one short of fireAt, so nothing may have fired yet.
  server.advance(4 * kMinute);
  EXPECT_EQ(socket->count("reminder.fired"), 0u);

  server.advance(kMinute);
  auto fired = socket->wait_for(server, "reminder.fired");
  ASSERT_TRUE(fired);
  EXPECT_EQ((*fired)["payload"]["reminder"]["state"], "sent");
  EXPECT_EQ((*fired)["payload"]["actions"], json({"done", "snooze"}));
  EXPECT_EQ(call("GET", "/now").body["mode"], "critical");

  // Two more minutes are enough for the critical reminder's first escalation step.
  server.advance(2 * kMinute);
  auto escalated = socket->wait_for(server, "reminder.escalated");
  ASSERT_TRUE(escalated);
  EXPECT_EQ((*escalated)["payload"]["step"], 1);
  EXPECT_EQ((*escalated)["payload"]["reminder"]["state"], "escalating");

  Reply acked = call("POST", "/reminders/" + id + "/ack", {{"action", "done"}});
  EXPECT_EQ(acked.body["state"], "acked");
  EXPECT_EQ(acked.body["ackAction"], "done");
  auto resolved = socket->wait_for(server, "reminder.resolved");
  ASSERT_TRUE(resolved);
  EXPECT_EQ((*resolved)["payload"], json({{"reminderId", id}, {"action", "done"}, {"channel", "desktop"}}));
  // Answering "done" also completes the task the reminder targets.
  EXPECT_EQ(call("GET", "/tasks?status=done").body["items"].size(), 1u) << "done answers the task too";
  // A reminder already answered is no longer open, so a second answer conflicts.
  EXPECT_EQ(call("POST", "/reminders/" + id + "/ack", {{"action", "done"}}).status, 409);
  EXPECT_EQ(call("GET", "/reminders?state=open").body["items"].size(), 0u);
  EXPECT_EQ(call("GET", "/reminders?state=all").body["items"].size(), 1u);
}

TEST_F(Live, SnoozedReminderFiresAgainAndQuietHoldsIt) {
  std::string id = reminder({{"targetType", "free"}, {"message", "stretch"}, {"fireAt", "2025-03-04T08:00:00Z"}});
  // Advancing by zero runs the work already due without moving the clock, which fires the reminder
  // due at the start.
  server.advance(0);
  Reply snoozed = call("POST", "/reminders/" + id + "/ack", {{"action", "snooze"}, {"minutes", 30}});
  EXPECT_EQ(snoozed.body["state"], "pending");
  EXPECT_EQ(snoozed.body["fireAt"], "2025-03-04T08:30:00.000Z");

  Reply quiet = call("POST", "/quiet", {{"minutes", 60}});
  EXPECT_EQ(quiet.body["until"], "2025-03-04T09:00:00.000Z");
  server.advance(30 * kMinute);
  // At +30 minutes the snoozed reminder is due, but quiet runs to +60, so it stays pending; at +60
  // quiet has ended and it fires.
  EXPECT_EQ(call("GET", "/reminders?state=all").body["items"][0]["state"], "pending") << "held while quiet";
  server.advance(30 * kMinute);
  EXPECT_EQ(call("GET", "/reminders?state=all").body["items"][0]["state"], "sent");
  // Zero minutes clears quiet; 721 is outside the accepted range.
  EXPECT_EQ(call("POST", "/quiet", {{"minutes", 0}}).body["until"], nullptr);
  EXPECT_EQ(call("POST", "/quiet", {{"minutes", 721}}).status, 422);
}

TEST_F(Live, ReminderChangesAndTheirRefusals) {
  std::string id = reminder({{"targetType", "free"}, {"message", "stretch"}, {"fireAt", "2025-03-04T09:00:00Z"}});
  Reply none = call("PATCH", "/reminders/" + id, json::object());
  EXPECT_EQ(none.status, 422);
  EXPECT_EQ(none.body["error"]["message"], "Nothing to update");
  EXPECT_EQ(call("PATCH", "/reminders/" + id, {{"call", "never"}}).body["call"], "never");
  // A fireAt without seconds or zone is read in the account's zone; 10:00 coming back as 10:00Z
  // shows that zone is UTC here.
  Reply moved = call("PATCH", "/reminders/" + id, {{"fireAt", "2025-03-04T10:00"}, {"level", "important"}});
  EXPECT_EQ(moved.body["fireAt"], "2025-03-04T10:00:00.000Z");
  EXPECT_EQ(moved.body["level"], "important");
  EXPECT_EQ(call("POST", "/reminders/" + id + "/ack", {{"action", "cancel"}}).body["state"], "cancelled");
}

TEST_F(Live, PhoneCallIsAnnouncedOnce) {
  call("PATCH", "/settings", {{"escalationPhone", "+972501234567"}, {"callAfterMin", 5}});
  reminder(
      {{"targetType", "free"}, {"message", "leave now"}, {"level", "critical"}, {"fireAt", "2025-03-04T08:00:00Z"}});
  auto socket = server.connect(token);
  // The zero advance fires the reminder at the start, so the call time is reached five minutes
  // later, matching callAfterMin.
  server.advance(0);
  server.advance(5 * kMinute);
  auto notice = socket->wait_for(server, "system.notice");
  ASSERT_TRUE(notice);
  EXPECT_EQ((*notice)["payload"]["level"], "warning");
  server.advance(kMinute);
  // Another minute must not announce the call a second time.
  EXPECT_EQ(socket->count("system.notice"), 1u);
  // The call itself shows up as the last console line, which names the configured phone number.
  EXPECT_NE(server.console().lines.back().find("+972501234567"), std::string::npos);
}

TEST_F(Live, FocusTicksRunsOutAndWaitsForItsOutcome) {
  std::string task = call("POST", "/tasks", {{"title", "write report"}}).body["id"];
  Reply started = call("POST", "/focus", {{"taskId", task}, {"minutes", 25}});
  ASSERT_EQ(started.status, 201) << started.text;
  std::string session = started.body["id"];
  // Planned end is the start plus the 25 requested minutes.
  EXPECT_EQ(started.body["plannedEndAt"], "2025-03-04T08:25:00.000Z");
  // Only one focus session may run at a time.
  EXPECT_EQ(call("POST", "/focus", json::object()).status, 409);
  EXPECT_EQ(call("GET", "/tasks").body["items"][0]["status"], "doing");

  auto socket = server.connect(token);
  server.advance(30 * kSecond);
  auto tick = socket->wait_for(server, "focus.tick");
  ASSERT_TRUE(tick);
  // Thirty seconds into 25 minutes: 1500 − 30 = 1470 seconds, which is 24·60 + 30.
  EXPECT_EQ((*tick)["payload"]["remainingSec"], 24 * 60 + 30);

  // This runs the clock to 25:30 after the start, past the planned end; endedAt below still equals
  // the planned end, not the advanced time.
  server.advance(25 * kMinute);
  auto ended = socket->wait_for(server, "focus.ended");
  ASSERT_TRUE(ended);
  EXPECT_EQ((*ended)["payload"], json({{"sessionId", session}, {"taskId", task}, {"title", "write report"}}));
  Reply current = call("GET", "/focus/current");
  // The session stays current, awaiting an outcome, until one is given.
  EXPECT_EQ(current.body["awaitingOutcome"], true);
  EXPECT_EQ(current.body["session"]["endedAt"], "2025-03-04T08:25:00.000Z");

  // "continue" records the outcome and opens a new session for the same task, returned as `next`.
  Reply more = call("POST", "/focus/" + session + "/end", {{"outcome", "continue"}});
  EXPECT_EQ(more.body["session"]["outcome"], "continue");
  ASSERT_TRUE(more.body["next"].is_object());
  EXPECT_EQ(more.body["next"]["taskId"], task);
  // The first session already has an outcome, so ending it again conflicts.
  EXPECT_EQ(call("POST", "/focus/" + session + "/end", {{"outcome", "done"}}).status, 409);

  Reply done = call("POST", "/focus/" + more.body["next"]["id"].get<std::string>() + "/end", {{"outcome", "done"}});
  EXPECT_EQ(done.body["next"], nullptr);
  EXPECT_EQ(call("GET", "/tasks?status=done").body["items"].size(), 1u);
  // With the follow-up session done, nothing is current or awaiting an outcome.
  EXPECT_EQ(call("GET", "/focus/current").body, json({{"session", nullptr}, {"awaitingOutcome", false}}));
}

TEST_F(Live, NowActions) {
  std::string first = call("POST", "/tasks", {{"title", "first"}, {"priority", 1}}).body["id"];
  std::string second = call("POST", "/tasks", {{"title", "second"}}).body["id"];
  // The task with priority 1 ranks above the one with no priority.
  EXPECT_EQ(call("GET", "/now").body["now"]["id"], first);
  EXPECT_EQ(call("POST", "/now/actions", {{"action", "skip"}}).body["now"]["id"], second);
  Reply focus = call("POST", "/now/actions", {{"action", "start_focus"}, {"minutes", 15}});
  EXPECT_EQ(focus.body["mode"], "focus");
  // 15 minutes gives 15·60 = 900 seconds remaining.
  EXPECT_EQ(focus.body["focus"]["remainingSec"], 15 * 60);
  EXPECT_EQ(call("POST", "/now/actions", {{"action", "start_focus"}}).status, 409);
  EXPECT_EQ(call("POST", "/now/actions", {{"action", "stop_focus"}}).body["focus"], nullptr);
  // With no running session, stop_focus has nothing to stop.
  EXPECT_EQ(call("POST", "/now/actions", {{"action", "stop_focus"}}).status, 404);
  // "done" completes the second task; `now` is then empty because the first is still skipped.
  EXPECT_EQ(call("POST", "/now/actions", {{"action", "done"}}).body["now"], nullptr) << "the first is skipped";
  // An hour later the skip has run out and the first task is back.
  server.clock().advance(kHour);
  EXPECT_EQ(call("GET", "/now").body["now"]["id"], first);
  call("POST", "/now/actions", {{"action", "snooze"}, {"preset", "tomorrow"}});
  EXPECT_EQ(call("GET", "/now").body["now"], nullptr);
  // With nothing in `now`, there is no task for "done" to act on.
  EXPECT_EQ(call("POST", "/now/actions", {{"action", "done"}}).status, 404);
  EXPECT_EQ(call("POST", "/now/actions", {{"action", "fly"}}).status, 422);
}

TEST_F(Live, TestControlsFireNoticeAndEndFocus) {
  auto socket = server.connect(token);
  // The test control creates a reminder already sent and pushes reminder.fired at once, without
  // advancing the clock.
  Reply fired = call("POST", "/test/reminders/fire", {{"message", "drink water"}, {"level", "important"}});
  ASSERT_EQ(fired.status, 200) << fired.text;
  EXPECT_EQ(fired.body["state"], "sent");
  EXPECT_TRUE(socket->wait_for(server, "reminder.fired"));

  EXPECT_EQ(call("POST", "/test/notice", {{"message", "maintenance at noon"}}).status, 204);
  auto notice = socket->wait_for(server, "system.notice");
  ASSERT_TRUE(notice);
  EXPECT_EQ((*notice)["payload"], json({{"level", "info"}, {"message", "maintenance at noon"}}));

  // With no running session there is nothing to end, hence 404.
  EXPECT_EQ(call("POST", "/test/focus/end", json::object()).status, 404);
  call("POST", "/focus", json::object());
  Reply ended = call("POST", "/test/focus/end", json::object());
  // The clock never moved, so endedAt equals the session's start.
  EXPECT_EQ(ended.body["endedAt"], "2025-03-04T08:00:00.000Z");
  EXPECT_TRUE(socket->wait_for(server, "focus.ended"));
}

TEST(TestControls, AreOffUnlessAskedFor) {
  TestServer server({.test_controls = false});
  std::string token = server.sign_up();
  // With test controls off, the /test routes answer 404.
  EXPECT_EQ(server.call("POST", "/test/notice", {{"message", "x"}}, token).status, 404);
}

}  // namespace
}  // namespace devserver::testing
