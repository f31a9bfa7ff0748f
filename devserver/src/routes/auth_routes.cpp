// Sign-up, sign-in, sign-out and the password reset by a code on the console.
#include "domain/work.hpp"
#include "http/api_error.hpp"
#include "routes/all_routes.hpp"
#include "routes/context.hpp"
#include "store/accounts.hpp"
#include "store/settings.hpp"
#include "util/crypto.hpp"
#include "util/local_time.hpp"
#include "util/text.hpp"

namespace devserver {
namespace {

// After five failures for an address within the last 15 minutes, further sign-ins for that address
// are refused.
constexpr int kMaxSignInFailures = 5;
constexpr Millis kSignInWindow = 15 * kMinute;
// A reset code lasts 15 minutes and allows five wrong guesses.
constexpr Millis kResetCodeLife = 15 * kMinute;
constexpr int kResetCodeTries = 5;
// Verification links stay valid for a day.
constexpr Millis kVerifyLinkLife = 24 * kHour;

// Only these device kinds may sign up or sign in.
const enums::List kSignInDeviceKinds = {"desktop", "ios"};

// Builds the error reply without throwing; used where a write made before the reply must stand,
// and inside the callbacks of Response::after.
Response error_reply(const ApiError& e) {
  return Response::json(e.envelope(), e.status);
}

// The contract trims and lower-cases addresses; done here too, so that
// accounts are found by address even without the schema folder.
std::string email_of(const Body& b) {
  return fold_case(trim(b.require_text("email")));
}

void require_email_form(const std::string& email) {
  auto at = email.find('@');
  if (at == std::string::npos || at == 0 || email.find('.', at) == std::string::npos) {
    throw ApiError::validation("Invalid email", {{"issues", {{{"path", "email"}, {"message", "Invalid email"}}}}});
  }
}

void require_new_password(const std::string& password) {
  // Length is counted in code points, not bytes, so eight two-byte letters count as 8, not 16.
  size_t n = code_points(password);
  if (n < 8) {
    throw ApiError::validation("At least 8 characters",
                               {{"issues", {{{"path", "password"}, {"message", "At least 8 characters"}}}}});
  }
  if (n > 200) throw ApiError::validation("At most 200 characters");
}

std::string require_device_name(const Body& b) {
  auto name = b.text_within("deviceName", 1, 60);
  if (!name) throw ApiError::validation("Required: deviceName");
  return *name;
}

// A new device for the user, with its token; the token is only ever sent
// back here and the database keeps its digest.
json open_session(Services& s, Millis now, const User& user, const std::string& device_name,
                  const std::string& device_kind) {
  // The device starts with last seen and created set to now, and with no input or revocation time.
  std::string token = random_token();
  Device d{s.ids.next(now), user.id, device_name, device_kind, now, std::nullopt, std::nullopt, now};
  store::insert_device(s.db, d, token_digest(token));
  return {{"user", to_json(user)}, {"deviceId", d.id}, {"token", token}};
}

// Returned rather than thrown, both from the early check and from the callback that runs after
// hashing.
const ApiError kEmailTaken(409, "EMAIL_TAKEN", "There is an account with this email already");

// Password hashes are made and checked off the main loop (Response::after), so
// that a sign-in never holds other requests; what they decide is written back
// on the loop.
Response sign_up(Ctx& ctx) {
  Body b = ctx.body("SignUpRequest");
  std::string email = email_of(b);
  require_email_form(email);
  std::string password = b.require_text("password");
  require_new_password(password);
  std::string device_name = require_device_name(b);
  std::string device_kind = b.require_one_of("deviceKind", kSignInDeviceKinds);
  auto name = b.text_within("name", 1, 80);
  std::string locale = b.one_of("locale", enums::kLocale).value_or("he");
  // The early check spares the slow hash when the address is already taken; the callback checks it
  // again.
  if (store::find_user_by_email(ctx.s.db, email)) return error_reply(kEmailTaken);
  // Shared so that the hash made off the loop is still there when the second callback reads it.
  auto hash = std::make_shared<std::string>();
  Services& s = ctx.s;
  Millis now = ctx.now;
  return Response::after([hash, password, cost = s.config.password_cost] { *hash = hash_password(password, cost); },
                         [&s, now, hash, email, name, locale, device_name, device_kind] {
                           // Another sign-up may have taken the address meanwhile.
                           if (store::find_user_by_email(s.db, email)) return error_reply(kEmailTaken);
                           // New users start on the "free" plan, with the address unverified.
                           User user{s.ids.next(now), email, name, locale, "free", false, now};
                           store::insert_user(s.db, user, *hash);
                           Settings settings;
                           // The time zone comes from the config, or from the machine's local zone
                           // when the config leaves it empty.
                           settings.timezone =
                               s.config.time_zone.empty() ? TimeZone::local_identifier() : s.config.time_zone;
                           settings.locale = locale;
                           settings.updated_at = now;
                           store::insert_settings(s.db, user.id, settings);
                           return Response::json(open_session(s, now, user, device_name, device_kind), 201);
                         });
}

Response sign_in(Ctx& ctx) {
  Body b = ctx.body("SignInRequest");
  std::string email = email_of(b);
  std::string password = b.require_text("password");
  std::string device_name = require_device_name(b);
  std::string device_kind = b.require_one_of("deviceKind", kSignInDeviceKinds);
  auto& db = ctx.s.db;
  // The limit is counted per address, not per account, and is checked before the lookup, so an
  // unknown address is blocked after five tries too.
  if (store::count_sign_in_failures(db, email, ctx.now - kSignInWindow) >= kMaxSignInFailures) {
    return error_reply(ApiError(429, "TOO_MANY_ATTEMPTS", "Too many attempts; try again in 15 minutes"));
  }
  const ApiError wrong(401, "INVALID_CREDENTIALS", "The email or password is wrong");
  auto user = store::find_user_by_email(db, email);
  if (!user) {
    // Returned, not thrown: the failure must be kept for the attempt limit.
    store::add_sign_in_failure(db, email, ctx.now);
    return error_reply(wrong);
  }
  auto matches = std::make_shared<bool>(false);
  Services& s = ctx.s;
  Millis now = ctx.now;
  return Response::after(
      [matches, password, hash = store::password_hash(db, user->id)] { *matches = verify_password(password, hash); },
      [&s, now, matches, wrong, user = *user, email, device_name, device_kind] {
        if (!*matches) {
          store::add_sign_in_failure(s.db, email, now);
          return error_reply(wrong);
        }
        // A successful sign-in wipes the failure count for the address.
        store::clear_sign_in_failures(s.db, email);
        return Response::json(open_session(s, now, user, device_name, device_kind));
      });
}

Response sign_out(Ctx& ctx) {
  // Revokes only the calling device and closes its connections; other devices stay signed in.
  Device d = ctx.device();
  d.revoked_at = ctx.now;
  store::save_device(ctx.s.db, d);
  ctx.s.hub.close_device(d.id);
  return Response::no_content();
}

Response forgot_password(Ctx& ctx) {
  Body b = ctx.body("ForgotPasswordRequest");
  std::string email = email_of(b);
  // The same answer whether or not the account exists.
  if (auto user = store::find_user_by_email(ctx.s.db, email)) {
    // A six-digit code, stored only as a digest and printed on the console.
    std::string code = random_digits(6);
    store::insert_secret(ctx.s.db, {ctx.s.ids.next(ctx.now), user->id, "reset", ctx.now + kResetCodeLife},
                         token_digest(code));
    ctx.s.console.line("password reset code for " + email + ": " + code + " (valid 15 minutes)");
  }
  return Response::no_content();
}

Response reset_password(Ctx& ctx) {
  Body b = ctx.body("ResetPasswordRequest");
  std::string email = email_of(b);
  std::string code = b.require_text("code");
  std::string password = b.require_text("password");
  require_new_password(password);
  auto& db = ctx.s.db;
  // One error covers an unknown address, a missing, expired or exhausted code and a wrong code, so
  // the reply never tells which.
  const ApiError invalid(400, "INVALID_CODE", "The code is wrong or expired");
  auto user = store::find_user_by_email(db, email);
  if (!user) return error_reply(invalid);
  // Only the latest reset code is checked; an earlier code fails even if it has not expired.
  auto secret = store::latest_secret(db, user->id, "reset");
  // A code whose expiry equals now counts as expired.
  if (!secret || secret->expires_at <= ctx.now || secret->attempts >= kResetCodeTries) return error_reply(invalid);
  if (!store::secret_matches(db, secret->id, token_digest(code))) {
    // Each wrong guess is counted on the code; after five, the check above refuses even the right
    // code.
    store::count_secret_attempt(db, secret->id);
    return error_reply(invalid);
  }
  // The code is consumed before hashing starts, so it cannot be used twice while the hash is being
  // made.
  store::use_secret(db, secret->id);
  auto hash = std::make_shared<std::string>();
  Services& s = ctx.s;
  Millis now = ctx.now;
  return Response::after([hash, password, cost = s.config.password_cost] { *hash = hash_password(password, cost); },
                         [&s, now, hash, user_id = user->id, email] {
                           store::set_password_hash(s.db, user_id, *hash);
                           // A reset also lifts any sign-in block on the address.
                           store::clear_sign_in_failures(s.db, email);
                           // A new password signs every device out.
                           for (const auto& device_id : store::revoke_all_devices(s.db, user_id, now))
                             s.hub.close_device(device_id);
                           return Response::no_content();
                         });
}

Response resend_verification(Ctx& ctx) {
  auto user = store::find_user(ctx.s.db, ctx.user_id());
  // A verified or missing user gets the same empty reply, and no link is made.
  if (!user || user->email_verified) return Response::no_content();
  std::string token = random_token();
  store::insert_secret(ctx.s.db, {ctx.s.ids.next(ctx.now), user->id, "verify", ctx.now + kVerifyLinkLife},
                       token_digest(token));
  // The link is printed on the console rather than sent.
  ctx.s.console.line("verification link for " + user->email + ": " + ctx.s.origin + "/verify/" + token);
  return Response::no_content();
}

}  // namespace

void add_auth_routes(RouteGroup& api) {
  api.add("POST", "/auth/sign-up", Access::Public, sign_up);
  api.add("POST", "/auth/sign-in", Access::Public, sign_in);
  api.add("POST", "/auth/sign-out", Access::Account, sign_out);
  api.add("POST", "/auth/forgot-password", Access::Public, forgot_password);
  api.add("POST", "/auth/reset-password", Access::Public, reset_password);
  api.add("POST", "/auth/resend-verification", Access::Account, resend_verification);
}

}  // namespace devserver
