#include "app/app.h"

#include <glib/gstdio.h>

#include <stdexcept>

#include "db/schema.h"
#include "http/api_error.h"
#include "http/soup_server.h"
#include "live/socket_endpoint.h"
#include "routes/all_routes.h"
#include "routes/context.h"
#include "scheduler/scheduler.h"
#include "store/accounts.h"
#include "util/crypto.h"
#include "util/text.h"
#include "util/timestamp.h"

namespace devserver {

std::string databasePath(const std::string& data) {
  if (data == ":memory:") return data;
  if (g_mkdir_with_parents(data.c_str(), 0700) != 0) throw std::runtime_error("cannot create the folder " + data);
  return data + "/devserver.sqlite3";
}

App::App(Config config, const Clock& clock, Console& console) {
  cryptoInit();
  db_ = std::make_unique<Database>(databasePath(config.data));
  applySchema(*db_);
  services_.reset(new Services{config, clock, *db_, console, {}, {}, {}, {}});
  startupNote_ = services_->validator.load(config.schemaDir, config.schemaDirGiven);

  RouteGroup api(router_, "/api/v1");
  for (auto add : {addAuthRoutes,     addAccountRoutes, addDeviceRoutes, addTaskRoutes,     addBreakdownRoutes,
                   addReminderRoutes, addNoteRoutes,    addNowRoutes,    addCaptureRoutes,  addFocusRoutes,
                   addPlanRoutes,     addCheckinRoutes, addQuietRoutes,  addSettingsRoutes, addAgendaRoutes,
                   addChatRoutes,     addMemoryRoutes,  addUndoRoutes,   addCalendarRoutes, addTelegramRoutes}) {
    add(api);
  }
  if (config.testControls) {
    RouteGroup test(router_, "/api/v1/test");
    addTestControlRoutes(test);
  }
  RouteGroup root(router_, "");
  addPageRoutes(root);

  http_ = std::make_unique<HttpServer>(config.port, [this](const Request& r) { return dispatch(r); });
  services_->origin = "http://127.0.0.1:" + std::to_string(http_->port());
  sockets_ = std::make_unique<SocketEndpoint>(
      *services_, http_->soup(), [this](const std::optional<std::string>& header) { return authenticate(header); });
  scheduler_ = std::make_unique<Scheduler>(*services_);
  if (config.timers) {
    tickTimer_ = korvane::SourceGuard(g_timeout_add_seconds(1, &App::onTick, this));
    keepAliveTimer_ = korvane::SourceGuard(g_timeout_add_seconds(kKeepAliveSeconds, &App::onKeepAlive, this));
  }
}

App::~App() = default;

int App::port() const { return http_->port(); }

std::optional<Device> App::authenticate(const std::optional<std::string>& authorization) {
  if (!authorization || authorization->size() <= 7 || asciiLower(authorization->substr(0, 7)) != "bearer ") {
    return std::nullopt;
  }
  std::string token = trim(authorization->substr(7));
  if (token.empty()) return std::nullopt;
  return store::findActiveDevice(*db_, tokenDigest(token));
}

Response App::dispatch(const Request& request) {
  auto match = router_.find(request.method, request.segments);
  if (!match.route) {
    ApiError e = match.pathKnown ? ApiError(405, "METHOD_NOT_ALLOWED", "This path takes another method")
                                 : ApiError(404, "NOT_FOUND", "No such operation");
    return Response::json(e.envelope(), e.status);
  }
  Ctx ctx(*services_, request, match.params, match.route->undoable);
  try {
    if (match.route->access == Access::Account) {
      auto device = authenticate(request.header("authorization"));
      if (!device) throw ApiError::unauthorized();
      ctx.signedIn(*device);
    }
    Response response;
    {
      Transaction tx(*db_);
      response = match.route->handler(ctx);
      tx.commit();
    }
    if (ctx.hasWork()) ctx.work().publish();
    return response;
  } catch (const ApiError& e) {
    return Response::json(e.envelope(), e.status);
  } catch (const std::exception& e) {
    services_->console.line("internal error on " + request.method + " " + request.path + ": " + e.what());
    ApiError internal(500, "INTERNAL", "Something went wrong on the server");
    return Response::json(internal.envelope(), internal.status);
  }
}

gboolean App::onTick(gpointer self) {
  static_cast<App*>(self)->tick();
  return G_SOURCE_CONTINUE;
}

gboolean App::onKeepAlive(gpointer self) {
  static_cast<App*>(self)->keepAlive();
  return G_SOURCE_CONTINUE;
}

void App::tick() {
  try {
    scheduler_->tick();
  } catch (const std::exception& e) {
    services_->console.line(std::string("scheduler: ") + e.what());
  }
}

void App::keepAlive() {
  services_->hub.broadcastText(json{{"type", "keepalive"}, {"at", formatTimestamp(services_->clock.now())}}.dump());
}

}  // namespace devserver
