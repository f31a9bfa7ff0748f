// The calendar connection (simulated: the consent page is the stand-in's own).
#include "domain/calendar_sim.hpp"
#include "http/api_error.hpp"
#include "routes/all_routes.hpp"
#include "routes/context.hpp"
#include "store/accounts.hpp"
#include "util/crypto.hpp"

namespace devserver {
namespace {

// The consent state is valid for ten minutes.
constexpr Millis kConsentLife = 10 * kMinute;

Response status(Ctx& ctx) {
  return Response::json(calendar_status_json(store::load_integrations(ctx.s.db, ctx.user_id())));
}

Response connect(Ctx& ctx) {
  // A random state goes into the URL, and only its digest is stored, as with the other secrets.
  std::string state = random_token();
  store::insert_secret(ctx.s.db, {ctx.s.ids.next(ctx.now), ctx.user_id(), "calendar", ctx.now + kConsentLife},
                       token_digest(state));
  return Response::json({{"url", ctx.s.origin + "/sim/calendar/consent?state=" + state}});
}

Response sync(Ctx& ctx) {
  auto state = store::load_integrations(ctx.s.db, ctx.user_id());
  // Syncing needs a connection; disconnecting does not, and always clears the sync time and the
  // last error.
  if (!state.calendar_connected) throw ApiError::conflict("The calendar is not connected");
  // Sync works on the loaded state, which is then saved, so whatever sync changes in it is kept.
  sync_simulated_calendar(ctx.work(), state);
  store::save_integrations(ctx.s.db, ctx.user_id(), state);
  return Response::json(calendar_status_json(state));
}

Response disconnect(Ctx& ctx) {
  auto state = store::load_integrations(ctx.s.db, ctx.user_id());
  // Removes the simulated calendar's data through the user's work context before the cleared state
  // is saved.
  drop_simulated_calendar(ctx.work());
  state.calendar_connected = false;
  state.calendar_last_sync_at = std::nullopt;
  state.calendar_last_error = std::nullopt;
  store::save_integrations(ctx.s.db, ctx.user_id(), state);
  return Response::json(calendar_status_json(state));
}

}  // namespace

void add_calendar_routes(RouteGroup& api) {
  api.add("GET", "/integrations/google", Access::Account, status);
  api.add("POST", "/integrations/google/connect", Access::Account, connect);
  api.add("POST", "/integrations/google/sync", Access::Account, sync);
  api.add("POST", "/integrations/google/disconnect", Access::Account, disconnect);
}

}  // namespace devserver
