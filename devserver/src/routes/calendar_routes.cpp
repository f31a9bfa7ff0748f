// The calendar connection (simulated: the consent page is the stand-in's own).
#include "domain/calendar_sim.h"
#include "http/api_error.h"
#include "routes/all_routes.h"
#include "routes/context.h"
#include "store/accounts.h"
#include "util/crypto.h"

namespace devserver {
namespace {

constexpr Millis kConsentLife = 10 * kMinute;

Response status(Ctx& ctx) {
  return Response::json(calendarStatusJson(store::loadIntegrations(ctx.s.db, ctx.userId())));
}

Response connect(Ctx& ctx) {
  std::string state = randomToken();
  store::insertSecret(ctx.s.db, {ctx.s.ids.next(ctx.now), ctx.userId(), "calendar", ctx.now + kConsentLife},
                      tokenDigest(state));
  return Response::json({{"url", ctx.s.origin + "/sim/calendar/consent?state=" + state}});
}

Response sync(Ctx& ctx) {
  auto state = store::loadIntegrations(ctx.s.db, ctx.userId());
  if (!state.calendarConnected) throw ApiError::conflict("The calendar is not connected");
  syncSimulatedCalendar(ctx.work(), state);
  store::saveIntegrations(ctx.s.db, ctx.userId(), state);
  return Response::json(calendarStatusJson(state));
}

Response disconnect(Ctx& ctx) {
  auto state = store::loadIntegrations(ctx.s.db, ctx.userId());
  dropSimulatedCalendar(ctx.work());
  state.calendarConnected = false;
  state.calendarLastSyncAt = std::nullopt;
  state.calendarLastError = std::nullopt;
  store::saveIntegrations(ctx.s.db, ctx.userId(), state);
  return Response::json(calendarStatusJson(state));
}

}  // namespace

void addCalendarRoutes(RouteGroup& api) {
  api.add("GET", "/integrations/google", Access::Account, status);
  api.add("POST", "/integrations/google/connect", Access::Account, connect);
  api.add("POST", "/integrations/google/sync", Access::Account, sync);
  api.add("POST", "/integrations/google/disconnect", Access::Account, disconnect);
}

}  // namespace devserver
