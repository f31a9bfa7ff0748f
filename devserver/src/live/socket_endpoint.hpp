#pragma once
// The live socket at /api/v1/ws: the device token is checked in the
// handshake (401 before any upgrade), events of the account go out as text
// frames, {"type":"ping"} is answered with {"type":"pong"}.
#include <libsoup/soup.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/services.hpp"
#include "korvane/glib_owners.hpp"
#include "model/records.hpp"

namespace devserver {

// Largest text a client may send; libsoup's default is 128 KiB.
constexpr guint64 kMaxIncomingPayload = 1024 * 1024;

class SocketEndpoint {
 public:
  using Authenticate = std::function<std::optional<Device>(const std::optional<std::string>& authorization)>;

  SocketEndpoint(Services& services, SoupServer* server, Authenticate authenticate);
  SocketEndpoint(const SocketEndpoint&) = delete;
  SocketEndpoint& operator=(const SocketEndpoint&) = delete;
  ~SocketEndpoint();

  static constexpr const char* kPath = "/api/v1/ws";

 private:
  struct Connection;
  static void on_early(SoupServer*, SoupServerMessage* msg, const char*, GHashTable*, gpointer self);
  static void on_open(SoupServer*, SoupServerMessage* msg, const char*, SoupWebsocketConnection* conn, gpointer self);
  void open(SoupServerMessage* msg, SoupWebsocketConnection* conn);
  void received(Connection& c, SoupWebsocketDataType type, GBytes* message);
  void closed(SoupWebsocketConnection* conn);
  std::optional<Device> device_of(SoupServerMessage* msg);

  Services& s_;
  SoupServer* server_;
  Authenticate authenticate_;
  std::map<SoupWebsocketConnection*, std::unique_ptr<Connection>> connections_;
};

}  // namespace devserver
