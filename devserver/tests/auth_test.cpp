// Accounts: sign-up, sign-in and its limit, tokens, password reset, deletion.
#include <gtest/gtest.h>

#include "store/accounts.hpp"
#include "support/test_server.hpp"
#include "util/crypto.hpp"

namespace devserver::testing {
namespace {

json sign_in_body(const std::string& password) {
  return {{"email", "dana@example.com"},
          {"password", password},
          {"deviceName", "Desktop (Linux)"},
          {"deviceKind", "desktop"}};
}

TEST(Auth, SignUpGivesAUserADeviceAndALongRandomToken) {
  TestServer server;
  // The address is sent padded with spaces and in mixed case; the assertions below expect it
  // trimmed and lower-cased, and later sign-ins use the lower-case form, so it is normalized
  // before it is stored.
  Reply r = server.call("POST", "/auth/sign-up",
                        {{"email", "  Dana@Example.COM "},
                         {"password", "correct horse"},
                         {"name", "Dana"},
                         {"deviceName", "Desktop (Linux)"},
                         {"deviceKind", "desktop"}});
  ASSERT_EQ(r.status, 201) << r.text;
  EXPECT_EQ(r.body["user"]["email"], "dana@example.com");
  EXPECT_EQ(r.body["user"]["locale"], "he") << "the default language";
  EXPECT_EQ(r.body["user"]["plan"], "free");
  EXPECT_EQ(r.body["user"]["emailVerified"], false);
  std::string token = r.body["token"];
  // A token must be at least 40 characters long, and a second sign-up must never get the same one.
  EXPECT_GE(token.size(), 40u);
  EXPECT_NE(token, server.sign_up("other@example.com")) << "every token is new";
  // Only a digest of the token is kept.
  auto s = server.app().services().db.prepare("SELECT token_hash FROM devices WHERE id = ?");
  s.bind_all(r.body["deviceId"].get<std::string>());
  ASSERT_TRUE(s.step());
  EXPECT_NE(s.text(0), token);
  EXPECT_EQ(s.text(0), token_digest(token));

  EXPECT_EQ(server.call("GET", "/me", nullptr, token).body["name"], "Dana");
}

TEST(Auth, SignUpRefusals) {
  TestServer server;
  // sign_up() with no argument registers the same address that the body below uses, so the first
  // call must fail with 409 EMAIL_TAKEN.
  server.sign_up();
  json body = {{"email", "dana@example.com"},
               {"password", "correct horse"},
               {"deviceName", "Desktop (Linux)"},
               {"deviceKind", "desktop"}};
  Reply taken = server.call("POST", "/auth/sign-up", body);
  EXPECT_EQ(taken.status, 409);
  EXPECT_EQ(taken.error_code(), "EMAIL_TAKEN");

  body["email"] = "new@example.com";
  // Seven characters, one below the minimum. The refusal carries the field's own message rather
  // than generic validator text.
  body["password"] = "7chars!";
  Reply short_password = server.call("POST", "/auth/sign-up", body);
  EXPECT_EQ(short_password.status, 422);
  EXPECT_EQ(short_password.error_code(), "VALIDATION");
  EXPECT_EQ(short_password.body["error"]["message"], "At least 8 characters");

  body["password"] = "correct horse";
  // A device kind outside the allowed set is also a plain VALIDATION refusal.
  body["deviceKind"] = "telegram";
  EXPECT_EQ(server.call("POST", "/auth/sign-up", body).error_code(), "VALIDATION");
}

TEST(Auth, SignInChecksThePasswordAndLimitsAttempts) {
  TestServer server;
  server.sign_up();
  Reply ok = server.call("POST", "/auth/sign-in", sign_in_body("correct horse"));
  ASSERT_EQ(ok.status, 200) << ok.text;
  EXPECT_GE(ok.body["token"].get<std::string>().size(), 40u);

  // Five wrong passwords in a row. The sixth attempt is refused with 429 even though its password
  // is right, so the limit does not depend on whether the current attempt would succeed.
  for (int i = 0; i < 5; ++i) {
    Reply wrong = server.call("POST", "/auth/sign-in", sign_in_body("wrong"));
    EXPECT_EQ(wrong.status, 401);
    EXPECT_EQ(wrong.error_code(), "INVALID_CREDENTIALS");
  }
  Reply limited = server.call("POST", "/auth/sign-in", sign_in_body("correct horse"));
  EXPECT_EQ(limited.status, 429);
  EXPECT_EQ(limited.error_code(), "TOO_MANY_ATTEMPTS");
  // After 15 minutes on the test clock the lockout has lapsed, so the window is at most that long.
  server.clock().advance(15 * kMinute);
  EXPECT_EQ(server.call("POST", "/auth/sign-in", sign_in_body("correct horse")).status, 200);

  // An unknown address gets the same INVALID_CREDENTIALS as a wrong password, so the answer does
  // not reveal which addresses have accounts.
  Reply unknown =
      server.call("POST", "/auth/sign-in",
                  {{"email", "nobody@example.com"}, {"password", "x"}, {"deviceName", "d"}, {"deviceKind", "desktop"}});
  EXPECT_EQ(unknown.error_code(), "INVALID_CREDENTIALS");
}

TEST(Auth, EveryOperationButAuthNeedsAValidToken) {
  TestServer server;
  std::string token = server.sign_up();
  Reply none = server.call("GET", "/tasks");
  EXPECT_EQ(none.status, 401);
  EXPECT_EQ(none.error_code(), "UNAUTHORIZED");
  EXPECT_EQ(server.call("GET", "/tasks", nullptr, "not-a-token").status, 401);
  // A valid token under the Basic scheme is still refused; only a Bearer token is read.
  EXPECT_EQ(server.call("GET", "/tasks", nullptr, "", {{"Authorization", "Basic " + token}}).status, 401);

  EXPECT_EQ(server.call("POST", "/auth/sign-out", nullptr, token).status, 204);
  EXPECT_EQ(server.call("GET", "/me", nullptr, token).status, 401) << "signed out";
}

TEST(Auth, RevokedDeviceLosesAccess) {
  TestServer server;
  std::string first = server.sign_up();
  Reply second = server.call("POST", "/auth/sign-in", sign_in_body("correct horse"));
  std::string second_token = second.body["token"];
  // The first device revokes the second by its id. Only the revoked token loses access afterwards.
  EXPECT_EQ(server.call("DELETE", "/devices/" + second.body["deviceId"].get<std::string>(), nullptr, first).status,
            204);
  EXPECT_EQ(server.call("GET", "/me", nullptr, second_token).status, 401);
  EXPECT_EQ(server.call("GET", "/me", nullptr, first).status, 200);
  // A well-formed id that names no device of the account gets 404.
  EXPECT_EQ(server.call("DELETE", "/devices/01ARZ3NDEKTSV4RRFFQ69G5FAV", nullptr, first).status, 404);

  Reply list = server.call("GET", "/devices", nullptr, first);
  // Revoked devices stay in the list with revokedAt set. The second item is the one revoked above,
  // so the list follows creation order.
  ASSERT_EQ(list.body["items"].size(), 2u);
  EXPECT_FALSE(list.body["items"][1]["revokedAt"].is_null());
}

TEST(Auth, PasswordResetByTheCodeOnTheConsole) {
  TestServer server;
  std::string token = server.sign_up();
  // A reset request for an unknown address still answers 204 and writes no console line naming it,
  // so the reply tells nothing about which accounts exist.
  EXPECT_EQ(server.call("POST", "/auth/forgot-password", {{"email", "nobody@example.com"}}).status, 204);
  EXPECT_TRUE(server.console().lines.empty() || server.console().lines.back().find("nobody") == std::string::npos);
  EXPECT_EQ(server.call("POST", "/auth/forgot-password", {{"email", "Dana@example.com"}}).status, 204);
  ASSERT_FALSE(server.console().lines.empty());
  const std::string& line = server.console().lines.back();
  ASSERT_NE(line.find("dana@example.com"), std::string::npos);
  // The code is read as the six characters after ": " on the last console line.
  std::string code = line.substr(line.find(": ") + 2, 6);
  EXPECT_EQ(line.find("correct horse"), std::string::npos);

  json reset = {{"email", "dana@example.com"}, {"code", "000000"}, {"password", "new password"}};
  // Makes sure the wrong code differs from the real one.
  if (code == "000000") reset["code"] = "111111";
  Reply wrong = server.call("POST", "/auth/reset-password", reset);
  EXPECT_EQ(wrong.status, 400);
  EXPECT_EQ(wrong.error_code(), "INVALID_CODE");

  // Spaces around the code are accepted, so the server trims it before comparing.
  reset["code"] = " " + code + " ";
  EXPECT_EQ(server.call("POST", "/auth/reset-password", reset).status, 204);
  EXPECT_EQ(server.call("GET", "/me", nullptr, token).status, 401) << "a new password signs devices out";
  EXPECT_EQ(server.call("POST", "/auth/sign-in", sign_in_body("new password")).status, 200);
  // The same code sent a second time is refused.
  EXPECT_EQ(server.call("POST", "/auth/reset-password", reset).error_code(), "INVALID_CODE") << "used once";
}

TEST(Auth, ResetCodeExpiresAndAllowsFewTries) {
  TestServer server;
  server.sign_up();
  server.call("POST", "/auth/forgot-password", {{"email", "dana@example.com"}});
  const std::string& line = server.console().lines.back();
  std::string code = line.substr(line.find(": ") + 2, 6);
  json reset = {{"email", "dana@example.com"}, {"code", code}, {"password", "new password"}};
  // 16 minutes passes the code's lifetime, so even the right code is refused.
  server.clock().advance(16 * kMinute);
  EXPECT_EQ(server.call("POST", "/auth/reset-password", reset).error_code(), "INVALID_CODE");

  server.call("POST", "/auth/forgot-password", {{"email", "dana@example.com"}});
  const std::string& again = server.console().lines.back();
  reset["code"] = again.substr(again.find(": ") + 2, 6);
  json bad = reset;
  // A wrong code chosen so that it differs from the real one. After five failures the real code is
  // refused too, so failed tries use up the code.
  bad["code"] = reset["code"] == "123456" ? "654321" : "123456";
  for (int i = 0; i < 5; ++i) server.call("POST", "/auth/reset-password", bad);
  EXPECT_EQ(server.call("POST", "/auth/reset-password", reset).error_code(), "INVALID_CODE") << "too many tries";
}

TEST(Auth, AccountDeletionNeedsThePassword) {
  TestServer server;
  std::string token = server.sign_up();
  // Deleting the account needs the password again in the body. A wrong password gets 401 and
  // deletes nothing.
  Reply wrong = server.call("DELETE", "/me", {{"password", "nope"}}, token);
  EXPECT_EQ(wrong.status, 401);
  EXPECT_EQ(server.call("DELETE", "/me", {{"password", "correct horse"}}, token).status, 204);
  EXPECT_EQ(server.call("GET", "/me", nullptr, token).status, 401);
  // After deletion the old credentials fail exactly as they would for an unknown address.
  EXPECT_EQ(server.call("POST", "/auth/sign-in", sign_in_body("correct horse")).error_code(), "INVALID_CREDENTIALS");
}

TEST(Auth, VerificationLinkOnTheConsole) {
  TestServer server;
  std::string token = server.sign_up();
  EXPECT_EQ(server.call("POST", "/auth/resend-verification", nullptr, token).status, 204);
  const std::string& line = server.console().lines.back();
  // The link starts at "http" in the console line. Only its path from "/verify/" onward is
  // requested, with no token, because the link works without signing in.
  std::string link = line.substr(line.find("http"));
  std::string path = link.substr(link.find("/verify/"));
  EXPECT_EQ(server.raw("GET", path, "", "").status, 200);
  EXPECT_EQ(server.call("GET", "/me", nullptr, token).body["emailVerified"], true);
  // A verification link works only once.
  EXPECT_EQ(server.raw("GET", path, "", "").status, 404) << "used once";
}

}  // namespace
}  // namespace devserver::testing
