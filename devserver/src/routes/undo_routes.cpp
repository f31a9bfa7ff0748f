// Undo: the latest change, or a named change group.
#include "http/api_error.hpp"
#include "routes/all_routes.hpp"
#include "routes/context.hpp"
#include "store/changes.hpp"

namespace devserver {
namespace {

// With groupId, a missing group is a 404, but an already undone group gives undone: false and an
// empty list. Without groupId the latest undo group is taken, and having none gives the same empty
// answer.
Response undo(Ctx& ctx) {
  Body b = ctx.body("UndoRequest");
  Work& w = ctx.work();
  std::optional<std::string> group = b.ulid("groupId");
  if (group) {
    auto state = undo_group_state(ctx.s.db, ctx.user_id(), *group);
    if (state == GroupState::Missing) throw ApiError::not_found("Change group");
    if (state == GroupState::Undone) group.reset();
  } else {
    group = latest_undo_group(ctx.s.db, ctx.user_id());
  }
  json reverted = json::array();
  if (group) {
    for (const auto& r : revert_undo_group(ctx.s.db, w.changes, *group)) {
      reverted.push_back({{"action", r.action}, {"entityType", r.entity_type}, {"entityId", r.entity_id}});
    }
    // Called whenever a group was reverted, whatever kinds of entity it held.
    w.settings_changed();
  }
  return Response::json({{"undone", !reverted.empty()}, {"reverted", reverted}});
}

}  // namespace

void add_undo_routes(RouteGroup& api) {
  api.add("POST", "/undo", Access::Account, undo);
}

}  // namespace devserver
