/*
 * Serves the live socket. on_early rejects a handshake without a valid device before any upgrade.
 * open checks the token again, records a Connection, subscribes it to the hub and sends the
 * current summary. received answers ping frames with pong, and closed drops the hub subscription
 * and the Connection. connections_ maps each libsoup connection to its Connection, which owns the
 * signal handlers, so erasing an entry disconnects them.
 */
#include "live/socket_endpoint.hpp"

#include "domain/now_next_service.hpp"
#include "http/api_error.hpp"
#include "http/soup_server.hpp"
#include "util/json_depth.hpp"
#include "util/timestamp.hpp"

namespace devserver {

// Lives in connections_ until closed. The message handler holds a raw pointer to it, so its signal
// guards must disconnect before it is freed.
struct SocketEndpoint::Connection {
  SocketEndpoint* endpoint = nullptr;
  korvane::GObjectPtr<SoupWebsocketConnection> conn;
  std::string device_id;
  int subscription = 0;
  korvane::SignalGuard on_message, on_closed;
};

SocketEndpoint::SocketEndpoint(Services& services, SoupServer* server, Authenticate authenticate)
    : s_(services), server_(server), authenticate_(std::move(authenticate)) {
  // No compression: zlib's state is about 300 KiB a socket for frames of a few hundred
  // bytes, and the allocator kept it after many sockets opened at once had closed.
  soup_server_remove_websocket_extension(server_, SOUP_TYPE_WEBSOCKET_EXTENSION_DEFLATE);
  // The early handler runs for the same path before the websocket handler, so a failed check
  // answers the handshake instead of upgrading it.
  soup_server_add_early_handler(server_, kPath, &SocketEndpoint::on_early, this, nullptr);
  soup_server_add_websocket_handler(server_, kPath, nullptr, nullptr, &SocketEndpoint::on_open, this, nullptr);
}

// Drops each hub subscription and disconnects each Connection's signals without closing the
// sockets, so no callback reaches this endpoint after it is gone.
SocketEndpoint::~SocketEndpoint() {
  soup_server_remove_handler(server_, kPath);
  for (auto& [raw, c] : connections_) {
    s_.hub.unsubscribe(c->subscription);
    c->on_message.reset();
    c->on_closed.reset();
  }
}

std::optional<Device> SocketEndpoint::device_of(SoupServerMessage* msg) {
  const char* header = soup_message_headers_get_one(soup_server_message_get_request_headers(msg), "Authorization");
  // A missing header is passed as nullopt, not as an empty string, leaving the decision to
  // authenticate_.
  return authenticate_(header ? std::optional<std::string>(header) : std::nullopt);
}

// Runs once the request's headers are in, before the upgrade: a handshake
// without a valid device token ends here with 401.
void SocketEndpoint::on_early(SoupServer*, SoupServerMessage* msg, const char*, GHashTable*, gpointer self) {
  auto* endpoint = static_cast<SocketEndpoint*>(self);
  if (endpoint->device_of(msg)) return;
  std::string body = ApiError::unauthorized().envelope().dump();
  soup_server_message_set_response(msg, "application/json", SOUP_MEMORY_COPY, body.data(), body.size());
  close_after(msg);
  soup_server_message_set_status(msg, SOUP_STATUS_UNAUTHORIZED, nullptr);
}

void SocketEndpoint::on_open(SoupServer*, SoupServerMessage* msg, const char*, SoupWebsocketConnection* conn,
                             gpointer self) {
  static_cast<SocketEndpoint*>(self)->open(msg, conn);
}

void SocketEndpoint::open(SoupServerMessage* msg, SoupWebsocketConnection* conn) {
  // The device is looked up again because the result of the early check is not kept. A token that
  // fails now closes the socket with a policy-violation code.
  auto device = device_of(msg);
  if (!device) {
    soup_websocket_connection_close(conn, SOUP_WEBSOCKET_CLOSE_POLICY_VIOLATION, "unauthorized");
    return;
  }
  soup_websocket_connection_set_max_incoming_payload_size(conn, kMaxIncomingPayload);
  auto c = std::make_unique<Connection>();
  c->endpoint = this;
  c->conn = korvane::retain(conn);
  c->device_id = device->id;
  // The unary + turns the captureless lambdas into plain function pointers that G_CALLBACK
  // accepts. The message handler receives the Connection, and the closed handler receives the
  // endpoint.
  auto on_message = +[](SoupWebsocketConnection*, gint type, GBytes* message, gpointer data) {
    auto* connection = static_cast<Connection*>(data);
    connection->endpoint->received(*connection, static_cast<SoupWebsocketDataType>(type), message);
  };
  auto on_closed =
      +[](SoupWebsocketConnection* closing, gpointer self) { static_cast<SocketEndpoint*>(self)->closed(closing); };
  c->on_message = korvane::SignalGuard(conn, g_signal_connect(conn, "message", G_CALLBACK(on_message), c.get()));
  c->on_closed = korvane::SignalGuard(conn, g_signal_connect(conn, "closed", G_CALLBACK(on_closed), this));
  // The hub callbacks hold the raw connection and act only while it is open, so a send or close
  // arriving after closing has begun does nothing.
  c->subscription =
      s_.hub.subscribe({device->user_id, device->id,
                        [conn](const std::string& text) {
                          if (soup_websocket_connection_get_state(conn) == SOUP_WEBSOCKET_STATE_OPEN) {
                            soup_websocket_connection_send_text(conn, text.c_str());
                          }
                        },
                        [conn] {
                          if (soup_websocket_connection_get_state(conn) == SOUP_WEBSOCKET_STATE_OPEN) {
                            soup_websocket_connection_close(conn, SOUP_WEBSOCKET_CLOSE_NORMAL, "signed out");
                          }
                        }});
  // Keyed by the connection pointer, which is what closed looks up.
  connections_[conn] = std::move(c);
  // `make run` and developers watch for this to see a client connected.
  s_.console.line("live socket open: device " + device->id);
  // The greeting: the summary as it stands when the socket opens.
  Millis now = s_.clock.now();
  soup_websocket_connection_send_text(
      conn, EventHub::frame("now_next.updated", now_next_for(s_, device->user_id, now), now).c_str());
}

void SocketEndpoint::received(Connection& c, SoupWebsocketDataType type, GBytes* message) {
  // Binary frames are ignored.
  if (type != SOUP_WEBSOCKET_DATA_TEXT) return;
  gsize size = 0;
  const char* data = static_cast<const char*>(g_bytes_get_data(message, &size));
  std::string_view text(data ? data : "", size);
  // Text nested deeper than nests_deeper_than allows is dropped before parsing.
  if (nests_deeper_than(text)) return;  // no frame of the service nests like that
  // Parsing without exceptions yields a discarded value on bad JSON. That value is not an object,
  // so malformed text gets no reply, and neither does any frame whose type is not "ping".
  json frame = json::parse(text, nullptr, false);
  if (frame.is_object() && frame.value("type", json()) == "ping") {
    std::string pong = json{{"type", "pong"}, {"at", format_timestamp(s_.clock.now())}}.dump();
    soup_websocket_connection_send_text(c.conn.get(), pong.c_str());
  }
}

void SocketEndpoint::closed(SoupWebsocketConnection* conn) {
  auto it = connections_.find(conn);
  // A connection not in connections_ is ignored. Otherwise, erasing the entry destroys the
  // Connection and disconnects its signals.
  if (it == connections_.end()) return;
  s_.hub.unsubscribe(it->second->subscription);
  s_.console.line("live socket closed: device " + it->second->device_id);
  connections_.erase(it);
}

}  // namespace devserver
