#pragma once
// The HTTP side of libsoup's server: turns each exchange into a Request,
// lets the dispatcher answer it, and writes the Response.
#include <libsoup/soup.h>

#include <functional>
#include <mutex>
#include <set>

#include "http/message.hpp"
#include "korvane/glib_owners.hpp"

namespace devserver {

class HttpServer {
 public:
  using Dispatch = std::function<Response(const Request&)>;

  // Listens on 127.0.0.1 at `port` (0: a free port the system picks).
  HttpServer(int port, Dispatch dispatch);
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;
  ~HttpServer();

  int port() const { return port_; }
  SoupServer* soup() const { return server_.get(); }

 private:
  struct Job;
  static void on_request(SoupServer*, SoupServerMessage* msg, const char*, GHashTable*, gpointer self);
  static void on_request_started(SoupServer*, SoupServerMessage* msg, gpointer self);
  static void run_off_loop(gpointer job, gpointer self);
  static gboolean finish_on_loop(gpointer job);
  void handle(SoupServerMessage* msg);
  void listen(int port);

  korvane::GObjectPtr<SoupServer> server_;
  Dispatch dispatch_;
  int port_ = 0;
  // Workers for deferred work, as many as there are processors.
  GThreadPool* workers_ = nullptr;
  std::mutex jobs_mutex_;
  std::set<Job*> jobs_;  // handed off, not yet answered
};

// A body larger than this is refused: by its Content-Length before it is read,
// or, sent in chunks, by closing the connection once it passes the cap.
inline constexpr size_t kMaxBody = 2 * 1024 * 1024;

// Ends the connection once this answer is written. libsoup before 3.3 never notices a
// client closing a kept-alive connection while it waits for the next request, and kept
// its descriptor open (in CLOSE-WAIT) until the server ended; a connection per
// exchange costs little on the loopback.
void close_after(SoupServerMessage* msg);

// Builds a Request from libsoup's message (false when the path is malformed).
bool read_request(SoupServerMessage* msg, Request& out);

}  // namespace devserver
