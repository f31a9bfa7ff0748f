// The mood and energy check-in of the day.
#include "http/api_error.h"
#include "routes/all_routes.h"
#include "routes/context.h"
#include "store/checkins.h"

namespace devserver {
namespace {

Checkin todays(Ctx& ctx) {
  Millis dayStart = ctx.work().zone().startOfDay(ctx.now);
  return store::latestCheckin(ctx.s.db, ctx.userId(), dayStart).value_or(Checkin{});
}

std::optional<int> scale(const Body& b, const char* key) {
  auto v = b.integerIn(key, 1, 5);
  return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
}

Response current(Ctx& ctx) { return Response::json(toJson(todays(ctx))); }

Response save(Ctx& ctx) {
  Body b = ctx.body("CheckinRequest");
  auto mood = scale(b, "mood");
  auto energy = scale(b, "energy");
  if (!mood && !energy) throw ApiError::validation("mood or energy");
  // What is not given carries over from today's earlier check-in.
  Checkin c = todays(ctx);
  if (mood) c.mood = mood;
  if (energy) c.energy = energy;
  c.at = ctx.now;
  std::string id = ctx.work().newId();
  store::insertCheckin(ctx.s.db, ctx.userId(), id, c);
  ctx.work().changes.created(Entity::Checkin, id);
  return Response::json(toJson(c));
}

}  // namespace

void addCheckinRoutes(RouteGroup& api) {
  api.add("GET", "/checkins/now", Access::Account, current);
  api.change("POST", "/checkins/now", save);
}

}  // namespace devserver
