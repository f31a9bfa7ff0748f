// Sign-up, sign-in, sign-out and the password reset by a code on the console.
#include "domain/work.h"
#include "http/api_error.h"
#include "routes/all_routes.h"
#include "routes/context.h"
#include "store/accounts.h"
#include "store/settings.h"
#include "util/crypto.h"
#include "util/local_time.h"
#include "util/text.h"

namespace devserver {
namespace {

constexpr int kMaxSignInFailures = 5;
constexpr Millis kSignInWindow = 15 * kMinute;
constexpr Millis kResetCodeLife = 15 * kMinute;
constexpr int kResetCodeTries = 5;
constexpr Millis kVerifyLinkLife = 24 * kHour;

const enums::List kSignInDeviceKinds = {"desktop", "ios"};

Response errorReply(const ApiError& e) { return Response::json(e.envelope(), e.status); }

// The contract trims and lower-cases addresses; done here too, so that
// accounts are found by address even without the schema folder.
std::string emailOf(const Body& b) { return foldCase(trim(b.requireText("email"))); }

void requireEmailForm(const std::string& email) {
  auto at = email.find('@');
  if (at == std::string::npos || at == 0 || email.find('.', at) == std::string::npos) {
    throw ApiError::validation("Invalid email", {{"issues", {{{"path", "email"}, {"message", "Invalid email"}}}}});
  }
}

void requireNewPassword(const std::string& password) {
  size_t n = codePoints(password);
  if (n < 8) {
    throw ApiError::validation("At least 8 characters",
                               {{"issues", {{{"path", "password"}, {"message", "At least 8 characters"}}}}});
  }
  if (n > 200) throw ApiError::validation("At most 200 characters");
}

std::string requireDeviceName(const Body& b) {
  auto name = b.textWithin("deviceName", 1, 60);
  if (!name) throw ApiError::validation("Required: deviceName");
  return *name;
}

// A new device for the user, with its token; the token is only ever sent
// back here and the database keeps its digest.
json openSession(Ctx& ctx, const User& user, const std::string& deviceName, const std::string& deviceKind) {
  std::string token = randomToken();
  Device d{ctx.s.ids.next(ctx.now), user.id, deviceName, deviceKind, ctx.now, std::nullopt, std::nullopt, ctx.now};
  store::insertDevice(ctx.s.db, d, tokenDigest(token));
  return {{"user", toJson(user)}, {"deviceId", d.id}, {"token", token}};
}

Response signUp(Ctx& ctx) {
  Body b = ctx.body("SignUpRequest");
  std::string email = emailOf(b);
  requireEmailForm(email);
  std::string password = b.requireText("password");
  requireNewPassword(password);
  std::string deviceName = requireDeviceName(b);
  std::string deviceKind = b.requireOneOf("deviceKind", kSignInDeviceKinds);
  auto name = b.textWithin("name", 1, 80);
  std::string locale = b.oneOf("locale", enums::kLocale).value_or("he");
  auto& db = ctx.s.db;
  if (store::findUserByEmail(db, email)) {
    return errorReply(ApiError(409, "EMAIL_TAKEN", "There is an account with this email already"));
  }
  User user{ctx.s.ids.next(ctx.now), email, name, locale, "free", false, ctx.now};
  store::insertUser(db, user, hashPassword(password, ctx.s.config.passwordCost));
  Settings settings;
  settings.timezone = ctx.s.config.timeZone.empty() ? TimeZone::localIdentifier() : ctx.s.config.timeZone;
  settings.locale = locale;
  settings.updatedAt = ctx.now;
  store::insertSettings(db, user.id, settings);
  return Response::json(openSession(ctx, user, deviceName, deviceKind), 201);
}

Response signIn(Ctx& ctx) {
  Body b = ctx.body("SignInRequest");
  std::string email = emailOf(b);
  std::string password = b.requireText("password");
  std::string deviceName = requireDeviceName(b);
  std::string deviceKind = b.requireOneOf("deviceKind", kSignInDeviceKinds);
  auto& db = ctx.s.db;
  if (store::countSignInFailures(db, email, ctx.now - kSignInWindow) >= kMaxSignInFailures) {
    return errorReply(ApiError(429, "TOO_MANY_ATTEMPTS", "Too many attempts; try again in 15 minutes"));
  }
  auto user = store::findUserByEmail(db, email);
  if (!user || !verifyPassword(password, store::passwordHash(db, user->id))) {
    // Returned, not thrown: the failure must be kept for the attempt limit.
    store::addSignInFailure(db, email, ctx.now);
    return errorReply(ApiError(401, "INVALID_CREDENTIALS", "The email or password is wrong"));
  }
  store::clearSignInFailures(db, email);
  return Response::json(openSession(ctx, *user, deviceName, deviceKind));
}

Response signOut(Ctx& ctx) {
  Device d = ctx.device();
  d.revokedAt = ctx.now;
  store::saveDevice(ctx.s.db, d);
  ctx.s.hub.closeDevice(d.id);
  return Response::noContent();
}

Response forgotPassword(Ctx& ctx) {
  Body b = ctx.body("ForgotPasswordRequest");
  std::string email = emailOf(b);
  // The same answer whether or not the account exists.
  if (auto user = store::findUserByEmail(ctx.s.db, email)) {
    std::string code = randomDigits(6);
    store::insertSecret(ctx.s.db, {ctx.s.ids.next(ctx.now), user->id, "reset", ctx.now + kResetCodeLife},
                        tokenDigest(code));
    ctx.s.console.line("password reset code for " + email + ": " + code + " (valid 15 minutes)");
  }
  return Response::noContent();
}

Response resetPassword(Ctx& ctx) {
  Body b = ctx.body("ResetPasswordRequest");
  std::string email = emailOf(b);
  std::string code = b.requireText("code");
  std::string password = b.requireText("password");
  requireNewPassword(password);
  auto& db = ctx.s.db;
  const ApiError invalid(400, "INVALID_CODE", "The code is wrong or expired");
  auto user = store::findUserByEmail(db, email);
  if (!user) return errorReply(invalid);
  auto secret = store::latestSecret(db, user->id, "reset");
  if (!secret || secret->expiresAt <= ctx.now || secret->attempts >= kResetCodeTries) return errorReply(invalid);
  if (!store::secretMatches(db, secret->id, tokenDigest(code))) {
    store::countSecretAttempt(db, secret->id);
    return errorReply(invalid);
  }
  store::useSecret(db, secret->id);
  store::setPasswordHash(db, user->id, hashPassword(password, ctx.s.config.passwordCost));
  store::clearSignInFailures(db, email);
  // A new password signs every device out.
  for (const auto& deviceId : store::revokeAllDevices(db, user->id, ctx.now)) ctx.s.hub.closeDevice(deviceId);
  return Response::noContent();
}

Response resendVerification(Ctx& ctx) {
  auto user = store::findUser(ctx.s.db, ctx.userId());
  if (!user || user->emailVerified) return Response::noContent();
  std::string token = randomToken();
  store::insertSecret(ctx.s.db, {ctx.s.ids.next(ctx.now), user->id, "verify", ctx.now + kVerifyLinkLife},
                      tokenDigest(token));
  ctx.s.console.line("verification link for " + user->email + ": " + ctx.s.origin + "/verify/" + token);
  return Response::noContent();
}

}  // namespace

void addAuthRoutes(RouteGroup& api) {
  api.add("POST", "/auth/sign-up", Access::Public, signUp);
  api.add("POST", "/auth/sign-in", Access::Public, signIn);
  api.add("POST", "/auth/sign-out", Access::Account, signOut);
  api.add("POST", "/auth/forgot-password", Access::Public, forgotPassword);
  api.add("POST", "/auth/reset-password", Access::Public, resetPassword);
  api.add("POST", "/auth/resend-verification", Access::Account, resendVerification);
}

}  // namespace devserver
