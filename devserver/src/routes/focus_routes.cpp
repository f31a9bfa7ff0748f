// Focus sessions.
#include "domain/focus_ops.hpp"
#include "http/api_error.hpp"
#include "routes/all_routes.hpp"
#include "routes/context.hpp"
#include "store/focus.hpp"

namespace devserver {
namespace {

Response start_focus(Ctx& ctx) {
  Body b = ctx.body("StartFocusRequest");
  std::optional<int> minutes;
  if (auto m = b.integer_in("minutes", 1, 240)) minutes = static_cast<int>(*m);
  return Response::json(to_json(start_focus_session(ctx.work(), b.ulid("taskId"), minutes)), 201);
}

Response focus_current(Ctx& ctx) {
  auto latest = store::latest_focus(ctx.s.db, ctx.user_id());
  bool awaiting = latest && latest->awaiting_outcome();
  bool show = latest && (latest->running() || awaiting);
  return Response::json({{"session", show ? to_json(*latest) : json(nullptr)}, {"awaitingOutcome", awaiting}});
}

Response end_focus(Ctx& ctx) {
  Body b = ctx.body("EndFocusRequest");
  std::string outcome = b.require_one_of("outcome", enums::kFocusOutcome);
  auto session = store::find_focus(ctx.s.db, ctx.user_id(), ctx.id(0, "Focus session"));
  if (!session) throw ApiError::not_found("Focus session");
  EndedFocus ended = end_focus_session(ctx.work(), *session, outcome);
  return Response::json(
      {{"session", to_json(ended.session)}, {"next", ended.next ? to_json(*ended.next) : json(nullptr)}});
}

}  // namespace

void add_focus_routes(RouteGroup& api) {
  api.change("POST", "/focus", start_focus);
  api.add("GET", "/focus/current", Access::Account, focus_current);
  api.change("POST", "/focus/{id}/end", end_focus);
}

}  // namespace devserver
