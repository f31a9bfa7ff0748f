// Focus sessions.
#include "domain/focus_ops.h"
#include "http/api_error.h"
#include "routes/all_routes.h"
#include "routes/context.h"
#include "store/focus.h"

namespace devserver {
namespace {

Response startFocus(Ctx& ctx) {
  Body b = ctx.body("StartFocusRequest");
  std::optional<int> minutes;
  if (auto m = b.integerIn("minutes", 1, 240)) minutes = static_cast<int>(*m);
  return Response::json(toJson(startFocusSession(ctx.work(), b.ulid("taskId"), minutes)), 201);
}

Response focusCurrent(Ctx& ctx) {
  auto latest = store::latestFocus(ctx.s.db, ctx.userId());
  bool awaiting = latest && latest->awaitingOutcome();
  bool show = latest && (latest->running() || awaiting);
  return Response::json({{"session", show ? toJson(*latest) : json(nullptr)}, {"awaitingOutcome", awaiting}});
}

Response endFocus(Ctx& ctx) {
  Body b = ctx.body("EndFocusRequest");
  std::string outcome = b.requireOneOf("outcome", enums::kFocusOutcome);
  auto session = store::findFocus(ctx.s.db, ctx.userId(), ctx.id(0, "Focus session"));
  if (!session) throw ApiError::notFound("Focus session");
  EndedFocus ended = endFocusSession(ctx.work(), *session, outcome);
  return Response::json(
      {{"session", toJson(ended.session)}, {"next", ended.next ? toJson(*ended.next) : json(nullptr)}});
}

}  // namespace

void addFocusRoutes(RouteGroup& api) {
  api.change("POST", "/focus", startFocus);
  api.add("GET", "/focus/current", Access::Account, focusCurrent);
  api.change("POST", "/focus/{id}/end", endFocus);
}

}  // namespace devserver
