// Signed-in devices: the heartbeat, the list and revocation.
#include "http/api_error.hpp"
#include "routes/all_routes.hpp"
#include "routes/context.hpp"
#include "routes/paging.hpp"
#include "store/accounts.hpp"

namespace devserver {
namespace {

Response heartbeat(Ctx& ctx) {
  Body b = ctx.body("HeartbeatRequest");
  Device d = ctx.device();
  d.last_seen_at = ctx.now;
  if (auto input = b.timestamp("lastInputAt")) d.last_input_at = input;
  store::save_device(ctx.s.db, d);
  return Response::no_content();
}

Response list_devices(Ctx& ctx) {
  PageRequest page = page_request(ctx.query("PageQuery"));
  return Response::json(page_of(store::list_devices(ctx.s.db, ctx.user_id(), page.after, page.fetch()), page));
}

Response revoke_device(Ctx& ctx) {
  auto device = store::find_device(ctx.s.db, ctx.user_id(), ctx.id(0, "Device"));
  if (!device) throw ApiError::not_found("Device");
  if (!device->revoked_at) {
    device->revoked_at = ctx.now;
    store::save_device(ctx.s.db, *device);
  }
  ctx.s.hub.close_device(device->id);
  return Response::no_content();
}

}  // namespace

void add_device_routes(RouteGroup& api) {
  api.add("POST", "/devices/heartbeat", Access::Account, heartbeat);
  api.add("GET", "/devices", Access::Account, list_devices);
  api.add("DELETE", "/devices/{id}", Access::Account, revoke_device);
}

}  // namespace devserver
