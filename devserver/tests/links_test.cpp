// The pages the stand-in serves: calendar consent, the messenger bot, the
// data export, the status page.
#include <gtest/gtest.h>

#include "support/test_server.hpp"

namespace devserver::testing {
namespace {

class Links : public SignedIn {
 protected:
  // Strips the app's origin from an absolute URL, so the path can be requested through raw().
  std::string path_of(const std::string& url) { return url.substr(server.app().origin().size()); }
};

TEST_F(Links, CalendarConnectsThroughItsConsentPage) {
  // The calendar is configured but not connected, and a sync before connecting gets 409.
  EXPECT_EQ(call("GET", "/integrations/google").body,
            json({{"configured", true}, {"connected", false}, {"lastSyncAt", nullptr}, {"lastError", nullptr}}));
  EXPECT_EQ(call("POST", "/integrations/google/sync").status, 409);
  std::string url = call("POST", "/integrations/google/connect").body["url"];
  std::string path = path_of(url);
  Reply page = server.raw("GET", path, "", "");
  EXPECT_EQ(page.status, 200);
  EXPECT_NE(page.text.find("Allow"), std::string::npos);
  // The state is taken as everything after "state=", so it must be the last query parameter.
  std::string state = path.substr(path.find("state=") + 6);

  // Posting the consent form with decision=deny records lastError "auth" and leaves the account
  // unconnected.
  Reply denied = server.raw("POST", "/sim/calendar/consent", "state=" + state + "&decision=deny",
                            "application/x-www-form-urlencoded");
  EXPECT_EQ(denied.status, 200);
  EXPECT_EQ(call("GET", "/integrations/google").body["lastError"], "auth");

  // Each connect creates a new consent with its own state.
  std::string again = path_of(call("POST", "/integrations/google/connect").body["url"]);
  state = again.substr(again.find("state=") + 6);
  server.raw("POST", "/sim/calendar/consent", "state=" + state + "&decision=approve",
             "application/x-www-form-urlencoded");
  // Approving connects and syncs at once: lastSyncAt is the current clock time, and the agenda
  // fills with three entries.
  Reply status = call("GET", "/integrations/google");
  EXPECT_EQ(status.body["connected"], true);
  EXPECT_EQ(status.body["lastError"], nullptr);
  EXPECT_EQ(status.body["lastSyncAt"], "2025-03-04T08:00:00.000Z");
  Reply agenda = call("GET", "/agenda?from=2025-03-04T00:00:00Z&to=2025-03-05T00:00:00Z");
  EXPECT_EQ(agenda.body["items"].size(), 3u);
  EXPECT_EQ(server
                .raw("POST", "/sim/calendar/consent", "state=" + state + "&decision=approve",
                     "application/x-www-form-urlencoded")
                .status,
            404)
      << "a consent is used once";

  EXPECT_EQ(call("POST", "/integrations/google/sync").body["connected"], true);
  // A second sync still leaves three entries, not six, so it replaces the entries rather than
  // adding to them. Disconnecting removes them.
  EXPECT_EQ(call("GET", "/agenda?from=2025-03-04T00:00:00Z&to=2025-03-05T00:00:00Z").body["items"].size(), 3u)
      << "a sync replaces the entries";
  EXPECT_EQ(call("POST", "/integrations/google/disconnect").body["connected"], false);
  EXPECT_EQ(call("GET", "/agenda?from=2025-03-04T00:00:00Z&to=2025-03-05T00:00:00Z").body["items"].size(), 0u);
}

TEST_F(Links, TestControlAnswersThePendingCalendarConsent) {
  const json none = json::object();
  // The test route answers the account's pending consent without needing its state, and approves
  // it when no decision is given.
  EXPECT_EQ(call("POST", "/test/calendar/consent", none).status, 404) << "nothing pending";
  call("POST", "/integrations/google/connect");
  Reply denied = call("POST", "/test/calendar/consent", {{"decision", "deny"}});
  ASSERT_EQ(denied.status, 200) << denied.text;
  EXPECT_EQ(denied.body["connected"], false);
  EXPECT_EQ(denied.body["lastError"], "auth");

  call("POST", "/integrations/google/connect");
  EXPECT_EQ(call("POST", "/test/calendar/consent", {{"decision", "maybe"}}).status, 422);
  Reply approved = call("POST", "/test/calendar/consent", none);
  ASSERT_EQ(approved.status, 200) << approved.text;
  // The reply is the same status object that GET returns.
  EXPECT_EQ(approved.body, call("GET", "/integrations/google").body);
  EXPECT_EQ(approved.body["connected"], true);
  EXPECT_EQ(approved.body["lastError"], nullptr);
  EXPECT_EQ(call("GET", "/agenda?from=2025-03-04T00:00:00Z&to=2025-03-05T00:00:00Z").body["items"].size(), 3u);
  EXPECT_EQ(call("POST", "/test/calendar/consent", none).status, 404) << "a consent is answered once";

  call("POST", "/integrations/google/connect");
  // Eleven minutes passes the consent's lifetime.
  server.clock().advance(11 * kMinute);
  EXPECT_EQ(call("POST", "/test/calendar/consent", none).status, 404) << "an expired consent";

  // The pending consent belongs to the fixture's account, so the new account's token finds none to
  // answer.
  std::string other = server.sign_up("ron@example.com");
  call("POST", "/integrations/google/connect");
  EXPECT_EQ(server.call("POST", "/test/calendar/consent", none, other).status, 404)
      << "another account's consent is not answered";
}

TEST_F(Links, MessengerLinksThroughTheBotPage) {
  EXPECT_EQ(call("GET", "/telegram/status").body, json({{"linked", false}, {"chat", nullptr}}));
  Reply code = call("POST", "/telegram/link");
  // The link code is 8 characters long and expires 10 minutes after it is issued.
  EXPECT_EQ(code.body["code"].get<std::string>().size(), 8u);
  EXPECT_EQ(code.body["expiresAt"], "2025-03-04T08:10:00.000Z");
  std::string path = path_of(code.body["link"]);
  // The bot page shows a "/start" command with the code, and posting to the same path completes
  // the link.
  EXPECT_NE(server.raw("GET", path, "", "").text.find("/start " + code.body["code"].get<std::string>()),
            std::string::npos);
  EXPECT_EQ(server.raw("POST", path, "", "application/x-www-form-urlencoded").status, 200);
  Reply status = call("GET", "/telegram/status");
  EXPECT_EQ(status.body["linked"], true);
  EXPECT_EQ(status.body["chat"]["linkedAt"], "2025-03-04T08:00:00.000Z");
  EXPECT_EQ(call("POST", "/telegram/unlink").body, json({{"linked", false}, {"chat", nullptr}}));

  Reply late = call("POST", "/telegram/link");
  // After 11 minutes the link path no longer exists.
  server.clock().advance(11 * kMinute);
  EXPECT_EQ(server.raw("POST", path_of(late.body["link"]), "", "application/x-www-form-urlencoded").status, 404);
}

TEST_F(Links, ExportLinkServesTheDataForTenMinutes) {
  // A title containing markup must come back unaltered in the exported JSON. The download is
  // served as an attachment, not as a page.
  call("POST", "/tasks", {{"title", "<script>alert(1)</script>"}});
  Reply link = call("POST", "/me/export-link");
  EXPECT_EQ(link.body["expiresAt"], "2025-03-04T08:10:00.000Z");
  std::string path = path_of(link.body["url"]);
  Reply data = server.raw("GET", path, "", "");
  ASSERT_EQ(data.status, 200);
  EXPECT_EQ(data.body["tasks"][0]["title"], "<script>alert(1)</script>");
  EXPECT_EQ(data.body["user"]["email"], "dana@example.com");
  EXPECT_NE(data.headers["content-disposition"].find("attachment"), std::string::npos);
  // Exactly 10 minutes later the link is already gone, so it stops working at its expiry time, not
  // after it.
  server.clock().advance(10 * kMinute);
  EXPECT_EQ(server.raw("GET", path, "", "").status, 404);
  // An export path with an unknown token gets 404.
  EXPECT_EQ(server.raw("GET", "/export/guess", "", "").status, 404);
}

TEST_F(Links, StatusAndHealth) {
  // Neither page needs a token.
  EXPECT_EQ(server.raw("GET", "/status", "", "").status, 200);
  Reply health = server.raw("GET", "/health", "", "");
  EXPECT_EQ(health.body["ok"], true);
}

}  // namespace
}  // namespace devserver::testing
