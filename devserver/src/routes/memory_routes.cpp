// What the assistant remembers about the user.
#include "http/api_error.h"
#include "routes/all_routes.h"
#include "routes/context.h"
#include "store/memory.h"

namespace devserver {
namespace {

Response facts(Ctx& ctx) {
  return Response::json({{"items", toJsonList(store::listMemoryFacts(ctx.s.db, ctx.userId()))}});
}

Response forget(Ctx& ctx) {
  auto fact = store::findMemoryFact(ctx.s.db, ctx.userId(), ctx.id(0, "Fact"));
  if (!fact) throw ApiError::notFound("Fact");
  ctx.work().changes.deleting(Entity::MemoryFact, fact->id);
  store::deleteMemoryFact(ctx.s.db, ctx.userId(), fact->id);
  return Response::noContent();
}

}  // namespace

void addMemoryRoutes(RouteGroup& api) {
  api.add("GET", "/memory/facts", Access::Account, facts);
  api.change("DELETE", "/memory/facts/{id}", forget);
}

}  // namespace devserver
