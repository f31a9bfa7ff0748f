// What the assistant remembers about the user.
#include "http/api_error.hpp"
#include "routes/all_routes.hpp"
#include "routes/context.hpp"
#include "store/memory.hpp"

namespace devserver {
namespace {

Response facts(Ctx& ctx) {
  return Response::json({{"items", to_json_list(store::list_memory_facts(ctx.s.db, ctx.user_id()))}});
}

Response forget(Ctx& ctx) {
  auto fact = store::find_memory_fact(ctx.s.db, ctx.user_id(), ctx.id(0, "Fact"));
  if (!fact) throw ApiError::not_found("Fact");
  ctx.work().changes.deleting(Entity::MemoryFact, fact->id);
  store::delete_memory_fact(ctx.s.db, ctx.user_id(), fact->id);
  return Response::no_content();
}

}  // namespace

void add_memory_routes(RouteGroup& api) {
  api.add("GET", "/memory/facts", Access::Account, facts);
  api.change("DELETE", "/memory/facts/{id}", forget);
}

}  // namespace devserver
