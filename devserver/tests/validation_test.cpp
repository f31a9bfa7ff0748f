// Requests against the contracts exported from the pages: refusals with the
// contracts' own messages, strict bodies, defaults, and the hand rules.
#include <gtest/gtest.h>

#include "support/test_server.hpp"

namespace devserver::testing {
namespace {

// Fixture whose outcome() turns one request into a single string, so each case in the table below
// can be checked with one comparison.
class Validation : public SignedIn {
 protected:
  // The message of the refusal, or "accepted".
  std::string outcome(const std::string& method, const std::string& path, const json& body) {
    // Any status below 400 counts as accepted, so 200, 201 and 204 all come back as "accepted".
    Reply r = server.call(method, path, body, token);
    if (r.status < 400) return "accepted";
    // A refusal must be a 422 with code VALIDATION and an issues array; when it is not, these
    // checks fail but the message is still returned so the caller's comparison also reports.
    EXPECT_EQ(r.status, 422) << path << " " << body.dump() << " " << r.text;
    EXPECT_EQ(r.error_code(), "VALIDATION");
    EXPECT_TRUE(r.body["error"]["details"]["issues"].is_array());
    return r.body["error"]["message"];
  }
};

TEST_F(Validation, EveryContractLoadsAndEveryHandRuleIsUnderstood) {
  const auto& v = server.app().services().validator;
  for (const char* name : {"SignUpRequest", "TaskCreateRequest", "SettingsUpdateRequest", "TaskListQuery",
                           "AgendaQuery", "HeartbeatRequest", "UndoRequest"}) {
    EXPECT_TRUE(v.has_contract(name)) << name;
  }
  // GoogleTest evaluates the streamed message only when the check fails, so front() runs only on a
  // non-empty list.
  EXPECT_TRUE(v.unknown_rules().empty()) << v.unknown_rules().front();
  // A Task record with a malformed id must yield issues, showing record validation is really
  // applied.
  EXPECT_FALSE(v.record_issues("Task", {{"id", "x"}}).empty()) << "records are checked, not waved through";
}

TEST_F(Validation, RefusalsCarryTheContractsMessages) {
  // A real task id is needed for the PATCH and snooze cases below; creation is assumed to succeed.
  std::string task = server.call("POST", "/tasks", {{"title", "x"}}, token).body["id"];
  struct Case {
    std::string method, path;
    json body;
    std::string expected;
  };
  // An empty expected text accepts any refusal message, "accepted" needs a status below 400, and
  // anything else must equal the refusal message exactly.
  for (const auto& c : std::vector<Case>{
           {"POST",
            "/plan/day/apply",
            {{"blocks", {{{"taskId", "01arz3ndektsv4rrffq69g5fav"}, {"startAt", "2025-03-04T10:00"}}}}},
            "Invalid ULID"},
           {"POST", "/undo", {{"groupId", "nope"}}, "Invalid ULID"},
           {"PATCH",
            "/settings",
            {{"escalationPhone", "+972 50 123 4567"}},
            "Use international form, e.g. +972501234567"},
           {"PATCH", "/settings", json::object(), "Nothing to update"},
           {"PATCH", "/settings", {{"unlisted", 1}}, ""},
           {"POST", "/checkins/now", json::object(), "mood or energy"},
           {"POST", "/checkins/now", {{"energy", 5}}, "accepted"},
           {"POST", "/checkins/now", {{"energy", 6}}, ""},
           {"POST", "/tasks", {{"title", "x"}, {"colour", "red"}}, ""},
           {"POST", "/tasks", {{"title", "x"}, {"dueAt", nullptr}}, ""},
           {"PATCH", "/tasks/" + task, {{"dueAt", nullptr}}, "accepted"},
           {"PATCH", "/tasks/" + task, {{"title", nullptr}}, ""},
           {"PATCH", "/tasks/" + task, {{"dueAt", "2025-03-05T10:00"}}, "accepted"},
           {"POST", "/tasks/" + task + "/snooze", {{"minutes", 10080}}, "accepted"},
           {"POST", "/tasks/" + task + "/snooze", {{"minutes", 10081}}, ""},
           {"POST", "/quiet", {{"minutes", 720}}, "accepted"},
           {"POST", "/quiet", {{"minutes", 1.5}}, ""},
           {"POST", "/quiet", {{"minutes", 30.0}}, "accepted"},
           {"POST", "/plan/day", {{"taskIds", json::array()}}, ""},
           {"POST", "/capture", {{"text", " \t\n"}, {"channel", "desktop"}}, ""},
           {"POST", "/devices/heartbeat", {{"lastInputAt", "2025-03-04T07:59"}}, ""},
           {"POST", "/devices/heartbeat", {{"lastInputAt", "2025-03-04T07:59:00Z"}}, "accepted"},
           {"POST", "/devices/heartbeat", json::object(), "accepted"},
       }) {
    // Bounds traced by the table: energy 5 passes and 6 fails; snooze minutes 10080 pass and 10081
    // fail; quiet minutes 30.0 pass while 1.5 fails, so whole floats count as integers; dueAt null
    // is refused on create but clears on PATCH.
    std::string got = outcome(c.method, c.path, c.body);
    if (c.expected.empty()) {
      EXPECT_NE(got, "accepted") << c.method << " " << c.path << " " << c.body.dump();
    } else {
      EXPECT_EQ(got, c.expected) << c.method << " " << c.path << " " << c.body.dump();
    }
  }
}

TEST_F(Validation, SignUpTrimsLowerCasesAndFillsTheDefaultLanguage) {
  json body = {{"email", "  NEW@Example.com\t"},
               {"password", "1234567"},
               {"deviceName", " Desktop "},
               {"deviceKind", "desktop"}};
  // Seven characters are one short of the minimum, and the refusal carries the contract's own
  // text.
  Reply short_password = server.call("POST", "/auth/sign-up", body);
  EXPECT_EQ(short_password.body["error"]["message"], "At least 8 characters");
  body["password"] = "12345678";
  // A name made only of blanks is refused rather than stored as empty.
  body["name"] = "   ";
  EXPECT_EQ(server.call("POST", "/auth/sign-up", body).error_code(), "VALIDATION") << "a name of blanks";
  body.erase("name");
  // Two consecutive dots in the local part are refused as an invalid email.
  body["email"] = "a..b@example.com";
  EXPECT_EQ(server.call("POST", "/auth/sign-up", body).body["error"]["message"], "Invalid email");
  body["email"] = "  NEW@Example.com\t";
  // The padded, mixed-case address is accepted and comes back trimmed and lower-cased, and locale
  // falls back to "he" when none is sent.
  Reply ok = server.call("POST", "/auth/sign-up", body);
  ASSERT_EQ(ok.status, 201) << ok.text;
  EXPECT_EQ(ok.body["user"]["email"], "new@example.com");
  EXPECT_EQ(ok.body["user"]["locale"], "he");
  // A one-character password reaching the credential check shows the sign-in contract does not
  // apply sign-up's length minimum.
  EXPECT_EQ(server
                .call("POST", "/auth/sign-in",
                      {{"email", "new@example.com"}, {"password", "x"}, {"deviceName", "d"}, {"deviceKind", "desktop"}})
                .error_code(),
            "INVALID_CREDENTIALS")
      << "sign-in takes a one-character password to the check";
}

TEST_F(Validation, QueriesReadNumbersAndIgnoreUnlistedParameters) {
  // "%2020%20" decodes to " 20 ", which must still parse as the number 20, and the unlisted
  // "other" parameter is ignored.
  EXPECT_EQ(server.call("GET", "/tasks?limit=%2020%20&other=1", nullptr, token).status, 200);
  EXPECT_EQ(server.call("GET", "/tasks?limit=twenty", nullptr, token).status, 422);
  EXPECT_EQ(server.call("GET", "/tasks?status=later", nullptr, token).status, 422);
  EXPECT_EQ(server.call("GET", "/reminders", nullptr, token).status, 200) << "state defaults to open";
  // A limit of 201 is over the messages query's upper bound.
  EXPECT_EQ(server.call("GET", "/chat/messages?limit=201", nullptr, token).status, 422);
}

TEST(ValidationWithoutSchemas, HandlersStillRefuseWrongTypes) {
  // A schema folder that does not exist leaves the server without contracts, yet it must still
  // start.
  TestServer server({.schema_dir = "/nonexistent/schemas"});
  std::string token = server.sign_up("Plain@Example.com");
  // Without contracts, the address is still lower-cased at sign-up.
  EXPECT_EQ(server.call("GET", "/me", nullptr, token).body["email"], "plain@example.com");
  // Each of these wrong types or out-of-range values must still be refused with 422 by the
  // handlers themselves.
  EXPECT_EQ(server.call("POST", "/tasks", {{"title", 3}}, token).status, 422);
  EXPECT_EQ(server.call("POST", "/tasks", {{"title", "x"}, {"priority", 9}}, token).status, 422);
  EXPECT_EQ(server.call("PATCH", "/settings", {{"callAfterMin", 500}}, token).status, 422);
}

}  // namespace
}  // namespace devserver::testing
