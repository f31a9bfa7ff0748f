// The account: who it is, its language, the data export link, deletion.
#include "http/api_error.hpp"
#include "routes/all_routes.hpp"
#include "routes/context.hpp"
#include "store/accounts.hpp"
#include "store/settings.hpp"
#include "util/crypto.hpp"
#include "util/text.hpp"

namespace devserver {
namespace {

// Export links expire ten minutes after they are issued.
constexpr Millis kExportLinkLife = 10 * kMinute;

// A session whose user row no longer exists is answered 401, not 404.
User require_user(Ctx& ctx) {
  auto user = store::find_user(ctx.s.db, ctx.user_id());
  if (!user) throw ApiError::unauthorized();
  return *user;
}

Response me(Ctx& ctx) {
  return Response::json(to_json(require_user(ctx)));
}

// Only keys present in the body change anything: name when the key is there, locale when it holds
// a known value. A new locale is copied into the settings as well, but settings are written and
// reported only when their locale differs.
Response update_me(Ctx& ctx) {
  Body b = ctx.body("UpdateMeRequest");
  User user = require_user(ctx);
  if (b.has("name")) {
    user.name = b.text_within("name", 1, 80);
  }
  if (auto locale = b.one_of("locale", enums::kLocale)) {
    user.locale = *locale;
    Work& w = ctx.work();
    Settings settings = w.settings();
    if (settings.locale != *locale) {
      settings.locale = *locale;
      settings.updated_at = ctx.now;
      store::save_settings(ctx.s.db, user.id, settings);
      w.settings_changed();
      w.changes.report_only("settings", user.id, "update");
    }
  }
  // The user is saved and reported as updated even when no field changed.
  store::save_user(ctx.s.db, user);
  ctx.work().changes.report_only("user", user.id, "update");
  return Response::json(to_json(user));
}

Response export_link(Ctx& ctx) {
  std::string token = random_token();
  Millis expires = ctx.now + kExportLinkLife;
  // Only the token's digest is stored; the raw token exists only in the returned URL.
  store::insert_secret(ctx.s.db, {ctx.s.ids.next(ctx.now), ctx.user_id(), "export", expires}, token_digest(token));
  return Response::json({{"url", ctx.s.origin + "/export/" + token}, {"expiresAt", time_or_null(expires)}});
}

Response delete_account(Ctx& ctx) {
  Body b = ctx.body("DeleteAccountRequest");
  std::string password = b.require_text("password");
  // Deleting the account asks for the password again, even with a valid session.
  if (!verify_password(password, store::password_hash(ctx.s.db, ctx.user_id()))) {
    throw ApiError(401, "INVALID_CREDENTIALS", "Wrong password");
  }
  std::string user_id = ctx.user_id();
  store::delete_user(ctx.s.db, user_id);
  // The user's live connections are closed after the data is removed.
  ctx.s.hub.close_user(user_id);
  return Response::no_content();
}

}  // namespace

void add_account_routes(RouteGroup& api) {
  api.add("GET", "/me", Access::Account, me);
  api.add("PATCH", "/me", Access::Account, update_me);
  api.add("POST", "/me/export-link", Access::Account, export_link);
  api.add("DELETE", "/me", Access::Account, delete_account);
}

}  // namespace devserver
