#pragma once
// The HTTP side of libsoup's server: turns each exchange into a Request,
// lets the dispatcher answer it, and writes the Response.
#include <libsoup/soup.h>

#include <functional>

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
  static void on_request(SoupServer*, SoupServerMessage* msg, const char*, GHashTable*, gpointer self);
  void handle(SoupServerMessage* msg);

  korvane::GObjectPtr<SoupServer> server_;
  Dispatch dispatch_;
  int port_ = 0;
};

// Builds a Request from libsoup's message (false when the path is malformed).
bool read_request(SoupServerMessage* msg, Request& out);

}  // namespace devserver
