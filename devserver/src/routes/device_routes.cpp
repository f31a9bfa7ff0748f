// Signed-in devices: the heartbeat, the list and revocation.
#include "http/api_error.h"
#include "routes/all_routes.h"
#include "routes/context.h"
#include "routes/paging.h"
#include "store/accounts.h"

namespace devserver {
namespace {

Response heartbeat(Ctx& ctx) {
  Body b = ctx.body("HeartbeatRequest");
  Device d = ctx.device();
  d.lastSeenAt = ctx.now;
  if (auto input = b.timestamp("lastInputAt")) d.lastInputAt = input;
  store::saveDevice(ctx.s.db, d);
  return Response::noContent();
}

Response listDevices(Ctx& ctx) {
  PageRequest page = pageRequest(ctx.query("PageQuery"));
  return Response::json(pageOf(store::listDevices(ctx.s.db, ctx.userId(), page.after, page.fetch()), page));
}

Response revokeDevice(Ctx& ctx) {
  auto device = store::findDevice(ctx.s.db, ctx.userId(), ctx.id(0, "Device"));
  if (!device) throw ApiError::notFound("Device");
  if (!device->revokedAt) {
    device->revokedAt = ctx.now;
    store::saveDevice(ctx.s.db, *device);
  }
  ctx.s.hub.closeDevice(device->id);
  return Response::noContent();
}

}  // namespace

void addDeviceRoutes(RouteGroup& api) {
  api.add("POST", "/devices/heartbeat", Access::Account, heartbeat);
  api.add("GET", "/devices", Access::Account, listDevices);
  api.add("DELETE", "/devices/{id}", Access::Account, revokeDevice);
}

}  // namespace devserver
