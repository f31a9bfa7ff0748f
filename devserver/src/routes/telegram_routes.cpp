// The messenger link (simulated: the "bot" is a page the stand-in serves).
#include "routes/all_routes.h"
#include "routes/context.h"
#include "store/accounts.h"
#include "store/integrations.h"
#include "util/crypto.h"

namespace devserver {
namespace {

constexpr Millis kLinkCodeLife = 10 * kMinute;

json statusJson(const store::Integrations& state) {
  json chat = nullptr;
  if (state.telegramLinkedAt) {
    chat = {{"name", textOrNull(state.telegramChatName)}, {"linkedAt", timeOrNull(state.telegramLinkedAt)}};
  }
  return {{"linked", state.telegramLinkedAt.has_value()}, {"chat", chat}};
}

Response link(Ctx& ctx) {
  std::string code = randomCode(8);
  Millis expires = ctx.now + kLinkCodeLife;
  store::insertSecret(ctx.s.db, {ctx.s.ids.next(ctx.now), ctx.userId(), "telegram", expires}, tokenDigest(code));
  return Response::json(
      {{"code", code}, {"link", ctx.s.origin + "/sim/telegram/" + code}, {"expiresAt", timeOrNull(expires)}});
}

Response status(Ctx& ctx) { return Response::json(statusJson(store::loadIntegrations(ctx.s.db, ctx.userId()))); }

Response unlink(Ctx& ctx) {
  auto state = store::loadIntegrations(ctx.s.db, ctx.userId());
  state.telegramChatName = std::nullopt;
  state.telegramLinkedAt = std::nullopt;
  store::saveIntegrations(ctx.s.db, ctx.userId(), state);
  ctx.work().changes.reportOnly("telegram", ctx.userId(), "update");
  return Response::json(statusJson(state));
}

}  // namespace

void addTelegramRoutes(RouteGroup& api) {
  api.add("POST", "/telegram/link", Access::Account, link);
  api.add("GET", "/telegram/status", Access::Account, status);
  api.add("POST", "/telegram/unlink", Access::Account, unlink);
}

}  // namespace devserver
