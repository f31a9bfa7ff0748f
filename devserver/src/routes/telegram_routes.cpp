// The messenger link (simulated: the "bot" is a page the stand-in serves).
#include "routes/all_routes.hpp"
#include "routes/context.hpp"
#include "store/accounts.hpp"
#include "store/integrations.hpp"
#include "util/crypto.hpp"

namespace devserver {
namespace {

// Link codes are valid for ten minutes from when they are issued.
constexpr Millis kLinkCodeLife = 10 * kMinute;

// chat stays null until linked, and its name may still be null once linked. "linked" mirrors
// whether linked_at is set.
json status_json(const store::Integrations& state) {
  json chat = nullptr;
  if (state.telegram_linked_at) {
    chat = {{"name", text_or_null(state.telegram_chat_name)}, {"linkedAt", time_or_null(state.telegram_linked_at)}};
  }
  return {{"linked", state.telegram_linked_at.has_value()}, {"chat", chat}};
}

// Only the digest of the code is stored. The plain code is returned once, with a link to the
// simulated bot page on this server's origin.
Response link(Ctx& ctx) {
  std::string code = random_code(8);
  Millis expires = ctx.now + kLinkCodeLife;
  store::insert_secret(ctx.s.db, {ctx.s.ids.next(ctx.now), ctx.user_id(), "telegram", expires}, token_digest(code));
  return Response::json(
      {{"code", code}, {"link", ctx.s.origin + "/sim/telegram/" + code}, {"expiresAt", time_or_null(expires)}});
}

Response status(Ctx& ctx) {
  return Response::json(status_json(store::load_integrations(ctx.s.db, ctx.user_id())));
}

// Clears both fields and saves even when nothing was linked, so a repeated unlink still succeeds
// and returns linked: false. The change is then reported through report_only as an update of
// "telegram" for this user.
Response unlink(Ctx& ctx) {
  auto state = store::load_integrations(ctx.s.db, ctx.user_id());
  state.telegram_chat_name = std::nullopt;
  state.telegram_linked_at = std::nullopt;
  store::save_integrations(ctx.s.db, ctx.user_id(), state);
  ctx.work().changes.report_only("telegram", ctx.user_id(), "update");
  return Response::json(status_json(state));
}

}  // namespace

void add_telegram_routes(RouteGroup& api) {
  api.add("POST", "/telegram/link", Access::Account, link);
  api.add("GET", "/telegram/status", Access::Account, status);
  api.add("POST", "/telegram/unlink", Access::Account, unlink);
}

}  // namespace devserver
