#pragma once
// A libsoup server on 127.0.0.1 at a port of the system's choosing, with the
// handlers a test adds; and a listener that never accepts, for connect time-outs.
#include <libsoup/soup.h>

#include <functional>
#include <string>

#include "korvane/glib_owners.hpp"

namespace korvane::testing {

class LocalServer {
 public:
  using Handler = std::function<void(SoupServerMessage* message, const std::string& path)>;
  using SocketHandler = std::function<void(SoupWebsocketConnection* connection, SoupServerMessage* message)>;

  LocalServer();

  void handle(const std::string& path, Handler handler);
  void handle_websocket(const std::string& path, SocketHandler handler);

  // "http://127.0.0.1:PORT" followed by `path`.
  std::string url(const std::string& path) const;
  std::string ws_url(const std::string& path) const;
  int port() const { return port_; }

 private:
  GObjectPtr<SoupServer> server_;
  int port_ = 0;
};

// A TCP listener whose accept queue is full: new connections hang unanswered.
class SilentListener {
 public:
  SilentListener();
  ~SilentListener();
  SilentListener(const SilentListener&) = delete;
  SilentListener& operator=(const SilentListener&) = delete;
  std::string url() const;

 private:
  int listener_ = -1;
  std::vector<int> fillers_;
  int port_ = 0;
};

}  // namespace korvane::testing
