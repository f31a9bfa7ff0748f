// Quiet time: reminders below critical wait until it ends.
#include "http/api_error.hpp"
#include "routes/all_routes.hpp"
#include "routes/context.hpp"
#include "store/settings.hpp"

namespace devserver {
namespace {

Response quiet(Ctx& ctx) {
  Body b = ctx.body("QuietRequest");
  auto minutes = b.integer_in("minutes", 0, 720);
  if (!minutes) throw ApiError::validation("Required: minutes");
  Work& w = ctx.work();
  Settings s = w.settings();
  s.quiet_until = *minutes == 0 ? std::nullopt : std::optional<Millis>(ctx.now + *minutes * kMinute);
  store::save_settings(ctx.s.db, ctx.user_id(), s);
  w.settings_changed();
  return Response::json({{"until", time_or_null(s.quiet_until)}});
}

}  // namespace

void add_quiet_routes(RouteGroup& api) {
  api.add("POST", "/quiet", Access::Account, quiet);
}

}  // namespace devserver
