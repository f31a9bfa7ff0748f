// The mood and energy check-in of the day.
#include "http/api_error.hpp"
#include "routes/all_routes.hpp"
#include "routes/context.hpp"
#include "store/checkins.hpp"

namespace devserver {
namespace {

Checkin todays(Ctx& ctx) {
  Millis day_start = ctx.work().zone().start_of_day(ctx.now);
  return store::latest_checkin(ctx.s.db, ctx.user_id(), day_start).value_or(Checkin{});
}

std::optional<int> scale(const Body& b, const char* key) {
  auto v = b.integer_in(key, 1, 5);
  return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
}

Response current(Ctx& ctx) {
  return Response::json(to_json(todays(ctx)));
}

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
  std::string id = ctx.work().new_id();
  store::insert_checkin(ctx.s.db, ctx.user_id(), id, c);
  ctx.work().changes.created(Entity::Checkin, id);
  return Response::json(to_json(c));
}

}  // namespace

void add_checkin_routes(RouteGroup& api) {
  api.add("GET", "/checkins/now", Access::Account, current);
  api.change("POST", "/checkins/now", save);
}

}  // namespace devserver
