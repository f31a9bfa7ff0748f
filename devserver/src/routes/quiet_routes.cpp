// Quiet time: reminders below critical wait until it ends.
#include "http/api_error.h"
#include "routes/all_routes.h"
#include "routes/context.h"
#include "store/settings.h"

namespace devserver {
namespace {

Response quiet(Ctx& ctx) {
  Body b = ctx.body("QuietRequest");
  auto minutes = b.integerIn("minutes", 0, 720);
  if (!minutes) throw ApiError::validation("Required: minutes");
  Work& w = ctx.work();
  Settings s = w.settings();
  s.quietUntil = *minutes == 0 ? std::nullopt : std::optional<Millis>(ctx.now + *minutes * kMinute);
  store::saveSettings(ctx.s.db, ctx.userId(), s);
  w.settingsChanged();
  return Response::json({{"until", timeOrNull(s.quietUntil)}});
}

}  // namespace

void addQuietRoutes(RouteGroup& api) { api.add("POST", "/quiet", Access::Account, quiet); }

}  // namespace devserver
