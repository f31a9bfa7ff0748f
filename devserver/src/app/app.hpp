#pragma once
// The stand-in server, wired: storage, routes, the HTTP listener, the live
// socket, the scheduler and its timers, all on the thread's main context.
#include <libsoup/soup.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/config.hpp"
#include "core/console.hpp"
#include "core/services.hpp"
#include "http/message.hpp"
#include "http/router.hpp"
#include "korvane/glib_owners.hpp"
#include "model/records.hpp"
#include "util/clock.hpp"

namespace devserver {

class HttpServer;
class SocketEndpoint;
class Scheduler;

// Seconds between keep-alive frames on every socket (the client gives up
// after 60 s of silence).
constexpr int kKeepAliveSeconds = 25;

class App {
 public:
  App(Config config, const Clock& clock, Console& console);
  App(const App&) = delete;
  App& operator=(const App&) = delete;
  ~App();

  int port() const;
  // libsoup's server, for a test that watches its connections.
  SoupServer* soup() const;
  const std::string& origin() const { return services_->origin; }
  Services& services() { return *services_; }
  // What start-up has to tell, for the console once the address is out.
  const std::string& startup_note() const { return startupNote_; }

  // Answers one request (what the HTTP listener calls).
  Response dispatch(const Request& request);
  // The answer of `run`, or of the error it throws.
  Response guarded(const std::string& what, const std::function<Response()>& run);
  // One scheduler pass; the timer runs it every second.
  void tick();
  // One keep-alive frame to every socket.
  void keep_alive();

 private:
  std::optional<Device> authenticate(const std::optional<std::string>& authorization);
  static gboolean on_tick(gpointer self);
  static gboolean on_keep_alive(gpointer self);

  std::unique_ptr<Database> db_;
  std::unique_ptr<Services> services_;
  Router router_;
  std::unique_ptr<HttpServer> http_;
  std::unique_ptr<SocketEndpoint> sockets_;
  std::unique_ptr<Scheduler> scheduler_;
  korvane::SourceGuard tickTimer_, keepAliveTimer_;
  std::string startupNote_;
};

// The database file inside a --data folder, made when missing.
std::string database_path(const std::string& data);

}  // namespace devserver
