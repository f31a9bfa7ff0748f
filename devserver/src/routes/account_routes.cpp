// The account: who it is, its language, the data export link, deletion.
#include "http/api_error.h"
#include "routes/all_routes.h"
#include "routes/context.h"
#include "store/accounts.h"
#include "store/settings.h"
#include "util/crypto.h"
#include "util/text.h"

namespace devserver {
namespace {

constexpr Millis kExportLinkLife = 10 * kMinute;

User requireUser(Ctx& ctx) {
  auto user = store::findUser(ctx.s.db, ctx.userId());
  if (!user) throw ApiError::unauthorized();
  return *user;
}

Response me(Ctx& ctx) { return Response::json(toJson(requireUser(ctx))); }

Response updateMe(Ctx& ctx) {
  Body b = ctx.body("UpdateMeRequest");
  User user = requireUser(ctx);
  if (b.has("name")) {
    user.name = b.textWithin("name", 1, 80);
  }
  if (auto locale = b.oneOf("locale", enums::kLocale)) {
    user.locale = *locale;
    Work& w = ctx.work();
    Settings settings = w.settings();
    if (settings.locale != *locale) {
      settings.locale = *locale;
      settings.updatedAt = ctx.now;
      store::saveSettings(ctx.s.db, user.id, settings);
      w.settingsChanged();
      w.changes.reportOnly("settings", user.id, "update");
    }
  }
  store::saveUser(ctx.s.db, user);
  ctx.work().changes.reportOnly("user", user.id, "update");
  return Response::json(toJson(user));
}

Response exportLink(Ctx& ctx) {
  std::string token = randomToken();
  Millis expires = ctx.now + kExportLinkLife;
  store::insertSecret(ctx.s.db, {ctx.s.ids.next(ctx.now), ctx.userId(), "export", expires}, tokenDigest(token));
  return Response::json({{"url", ctx.s.origin + "/export/" + token}, {"expiresAt", timeOrNull(expires)}});
}

Response deleteAccount(Ctx& ctx) {
  Body b = ctx.body("DeleteAccountRequest");
  std::string password = b.requireText("password");
  if (!verifyPassword(password, store::passwordHash(ctx.s.db, ctx.userId()))) {
    throw ApiError(401, "INVALID_CREDENTIALS", "Wrong password");
  }
  std::string userId = ctx.userId();
  store::deleteUser(ctx.s.db, userId);
  ctx.s.hub.closeUser(userId);
  return Response::noContent();
}

}  // namespace

void addAccountRoutes(RouteGroup& api) {
  api.add("GET", "/me", Access::Account, me);
  api.add("PATCH", "/me", Access::Account, updateMe);
  api.add("POST", "/me/export-link", Access::Account, exportLink);
  api.add("DELETE", "/me", Access::Account, deleteAccount);
}

}  // namespace devserver
