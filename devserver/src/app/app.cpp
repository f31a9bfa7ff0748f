#include "app/app.hpp"

#include <glib/gstdio.h>

#include <stdexcept>

#include "db/schema.hpp"
#include "http/api_error.hpp"
#include "http/soup_server.hpp"
#include "live/socket_endpoint.hpp"
#include "routes/all_routes.hpp"
#include "routes/context.hpp"
#include "scheduler/scheduler.hpp"
#include "store/accounts.hpp"
#include "util/crypto.hpp"
#include "util/text.hpp"
#include "util/timestamp.hpp"

namespace devserver {

// A folder is created with owner-only mode 0700 when missing, while ":memory:" passes through
// untouched; "/tmp/d", for example, becomes "/tmp/d/devserver.sqlite3".
std::string database_path(const std::string& data) {
  if (data == ":memory:") return data;
  if (g_mkdir_with_parents(data.c_str(), 0700) != 0) throw std::runtime_error("cannot create the folder " + data);
  return data + "/devserver.sqlite3";
}

App::App(Config config, const Clock& clock, Console& console) {
  crypto_init();
  // Services keeps a reference to this database, so it is made first and, being declared earlier,
  // is destroyed last.
  db_ = std::make_unique<Database>(database_path(config.data));
  apply_schema(*db_);
  services_.reset(new Services{config, clock, *db_, console, {}, {}, {}, {}});
  startupNote_ = services_->validator.load(config.schema_dir, config.schema_dir_given);

  RouteGroup api(router_, "/api/v1");
  for (auto add :
       {add_auth_routes,     add_account_routes, add_device_routes, add_task_routes,     add_breakdown_routes,
        add_reminder_routes, add_note_routes,    add_now_routes,    add_capture_routes,  add_focus_routes,
        add_plan_routes,     add_checkin_routes, add_quiet_routes,  add_settings_routes, add_agenda_routes,
        add_chat_routes,     add_memory_routes,  add_undo_routes,   add_calendar_routes, add_telegram_routes}) {
    add(api);
  }
  if (config.test_controls) {
    RouteGroup test(router_, "/api/v1/test");
    add_test_control_routes(test);
  }
  RouteGroup root(router_, "");
  add_page_routes(root);

  http_ = std::make_unique<HttpServer>(config.port, [this](const Request& r) { return dispatch(r); });
  // The origin uses the port the listener reports rather than the configured one, which differs
  // when the configuration asks for port 0.
  services_->origin = "http://127.0.0.1:" + std::to_string(http_->port());
  sockets_ = std::make_unique<SocketEndpoint>(
      *services_, http_->soup(), [this](const std::optional<std::string>& header) { return authenticate(header); });
  scheduler_ = std::make_unique<Scheduler>(*services_);
  if (config.timers) {
    // SourceGuard removes each timer when the App goes, so neither callback runs on a destroyed
    // App.
    tickTimer_ = korvane::SourceGuard(g_timeout_add_seconds(1, &App::on_tick, this));
    keepAliveTimer_ = korvane::SourceGuard(g_timeout_add_seconds(kKeepAliveSeconds, &App::on_keep_alive, this));
  }
}

App::~App() = default;

int App::port() const {
  return http_->port();
}

SoupServer* App::soup() const {
  return http_->soup();
}

std::optional<Device> App::authenticate(const std::optional<std::string>& authorization) {
  // The scheme must be "bearer " in any case and followed by something: "Bearer  abc " yields the
  // token "abc", while "Bearer " alone gets no device. Only the token's digest is looked up.
  if (!authorization || authorization->size() <= 7 || ascii_lower(authorization->substr(0, 7)) != "bearer ") {
    return std::nullopt;
  }
  std::string token = trim(authorization->substr(7));
  if (token.empty()) return std::nullopt;
  return store::find_active_device(*db_, token_digest(token));
}

Response App::dispatch(const Request& request) {
  auto match = router_.find(request.method, request.segments);
  if (!match.route) {
    ApiError e = match.path_known ? ApiError(405, "METHOD_NOT_ALLOWED", "This path takes another method")
                                  : ApiError(404, "NOT_FOUND", "No such operation");
    return Response::json(e.envelope(), e.status);
  }
  Ctx ctx(*services_, request, match.params, match.route->undoable);
  std::string what = request.method + " " + request.path;
  Response response = guarded(what, [&] {
    if (match.route->access == Access::Account) {
      auto device = authenticate(request.header("authorization"));
      if (!device) throw ApiError::unauthorized();
      ctx.signed_in(*device);
    }
    Response answer;
    {
      // If the handler throws, the transaction's destructor rolls it back before guarded builds
      // the error answer, and events are published only after the commit.
      Transaction tx(*db_);
      answer = match.route->handler(ctx);
      tx.commit();
    }
    if (ctx.has_work()) ctx.work().publish();
    return answer;
  });
  // Work handed off the loop finishes in a transaction of its own, as guarded.
  if (response.later) {
    // The deferred step runs after dispatch has returned, so it captures what and the old finish
    // by value, and it gets its own transaction and error handling.
    response.later->finish = [this, what, finish = std::move(response.later->finish)] {
      return guarded(what, [&] {
        Transaction tx(*db_);
        Response answer = finish();
        tx.commit();
        return answer;
      });
    };
  }
  return response;
}

// Only ApiError and std::exception are caught. An ApiError keeps its own status, and anything else
// is logged and answered with a generic 500.
Response App::guarded(const std::string& what, const std::function<Response()>& run) {
  try {
    return run();
  } catch (const ApiError& e) {
    return Response::json(e.envelope(), e.status);
  } catch (const std::exception& e) {
    services_->console.line("internal error on " + what + ": " + e.what());
    ApiError internal(500, "INTERNAL", "Something went wrong on the server");
    return Response::json(internal.envelope(), internal.status);
  }
}

gboolean App::on_tick(gpointer self) {
  static_cast<App*>(self)->tick();
  return G_SOURCE_CONTINUE;
}

gboolean App::on_keep_alive(gpointer self) {
  static_cast<App*>(self)->keep_alive();
  return G_SOURCE_CONTINUE;
}

void App::tick() {
  try {
    // Errors are logged here so that none escapes into the GLib timer callback.
    scheduler_->tick();
  } catch (const std::exception& e) {
    services_->console.line(std::string("scheduler: ") + e.what());
  }
}

void App::keep_alive() {
  services_->hub.broadcast_text(json{{"type", "keepalive"}, {"at", format_timestamp(services_->clock.now())}}.dump());
}

}  // namespace devserver
