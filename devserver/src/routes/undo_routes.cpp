// Undo: the latest change, or a named change group.
#include "http/api_error.h"
#include "routes/all_routes.h"
#include "routes/context.h"
#include "store/changes.h"

namespace devserver {
namespace {

Response undo(Ctx& ctx) {
  Body b = ctx.body("UndoRequest");
  Work& w = ctx.work();
  std::optional<std::string> group = b.ulid("groupId");
  if (group) {
    auto state = undoGroupState(ctx.s.db, ctx.userId(), *group);
    if (state == GroupState::Missing) throw ApiError::notFound("Change group");
    if (state == GroupState::Undone) group.reset();
  } else {
    group = latestUndoGroup(ctx.s.db, ctx.userId());
  }
  json reverted = json::array();
  if (group) {
    for (const auto& r : revertUndoGroup(ctx.s.db, w.changes, *group)) {
      reverted.push_back({{"action", r.action}, {"entityType", r.entityType}, {"entityId", r.entityId}});
    }
    w.settingsChanged();
  }
  return Response::json({{"undone", !reverted.empty()}, {"reverted", reverted}});
}

}  // namespace

void addUndoRoutes(RouteGroup& api) { api.add("POST", "/undo", Access::Account, undo); }

}  // namespace devserver
