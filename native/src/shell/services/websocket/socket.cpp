/*
 * Drives one WebSocket through Connecting, Open and Closed with libsoup on the GLib main loop.
 * `connect` starts the handshake under a timeout timer and a cancellable. `on_connected` then
 * either answers the page's call with the socket id and hooks the connection's signals, or rejects
 * the call. Async callbacks carry a heap `Keep` (a `shared_ptr`) so the object lives until they
 * run. Signal handlers get a raw pointer instead, and `release_connection` disconnects them.
 */
#include "shell/services/websocket/socket.hpp"

#include "shell/services/websocket/messages.hpp"

namespace korvane::shell::services {
namespace {

using Keep = std::shared_ptr<PageSocket>;

// GLib may return null data for an empty buffer, which becomes an empty view.
std::string_view bytes_view(GBytes* bytes) {
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  return data != nullptr ? std::string_view(data, size) : std::string_view();
}

}  // namespace

PageSocket::PageSocket(int64_t id, Deliver deliver) : id_(id), deliver_(std::move(deliver)) {}

// Removes the timer, cancels a pending connect and disconnects the signal handlers, so no callback
// is left holding this object's address.
PageSocket::~PageSocket() {
  if (timer_ != 0) g_source_remove(timer_);
  if (cancellable_) g_cancellable_cancel(cancellable_.get());
  release_connection();
}

void PageSocket::connect(SoupSession* session, GUri* uri, const HeaderList& headers, uint32_t timeout_ms,
                         channel::Reply reply) {
  // The reply is held until `on_connected` or `give_up` answers it, whichever comes first.
  reply_ = std::move(reply);
  timeout_ms_ = timeout_ms;
  handshake_ = adopt(soup_message_new_from_uri("GET", uri));
  SoupMessageHeaders* request_headers = soup_message_get_request_headers(handshake_.get());
  for (const auto& [name, value] : headers) soup_message_headers_append(request_headers, name.c_str(), value.c_str());
  cancellable_ = adopt(g_cancellable_new());
  // The timer carries a raw `this`; `give_up`, `on_connected` and the destructor each remove it,
  // so it does not fire after any of them.
  timer_ = g_timeout_add(
      timeout_ms,
      [](gpointer data) -> gboolean {
        auto* self = static_cast<PageSocket*>(data);
        // `timer_` is cleared first because returning `G_SOURCE_REMOVE` ends the source, and
        // `give_up` must not remove it again.
        self->timer_ = 0;
        self->give_up("websocket connect timed out after " + std::to_string(self->timeout_ms_) + " ms");
        return G_SOURCE_REMOVE;
      },
      this);
  // No origin and no sub-protocols: the handshake carries the page's headers only.
  soup_session_websocket_connect_async(session, handshake_.get(), nullptr, nullptr, G_PRIORITY_DEFAULT,
                                       cancellable_.get(), on_connected, new Keep(shared_from_this()));
}

void PageSocket::give_up(const std::string& reason) {
  // Only a connecting socket gives up, so the reply is answered once; on an open or closed socket
  // this is a no-op.
  if (state_ != State::Connecting) return;
  auto keep = shared_from_this();
  state_ = State::Closed;
  if (timer_ != 0) {
    g_source_remove(timer_);
    timer_ = 0;
  }
  // Cancelling makes the pending connect finish, and `on_connected` then sees the state is no
  // longer Connecting.
  g_cancellable_cancel(cancellable_.get());
  reply_.reject(reason);
}

void PageSocket::on_connected(GObject* source, GAsyncResult* result, gpointer keep) {
  // Takes ownership of the heap `Keep` passed to the async call, copies the `shared_ptr` out, and
  // deletes the heap holder at the end of the statement.
  Keep self = *std::unique_ptr<Keep>(static_cast<Keep*>(keep));
  GErrorSlot error;
  auto connection = adopt(soup_session_websocket_connect_finish(SOUP_SESSION(source), result, error.out()));
  // A state other than Connecting means `give_up` has already rejected the reply.
  if (self->state_ != State::Connecting) {
    // Given up meanwhile (the page went away): a socket that opened anyway closes.
    if (connection) soup_websocket_connection_close(connection.get(), SOUP_WEBSOCKET_CLOSE_GOING_AWAY, nullptr);
    return;
  }
  if (self->timer_ != 0) {
    g_source_remove(self->timer_);
    self->timer_ = 0;
  }
  // The handshake message is moved out so it is freed when this returns, on every branch.
  auto handshake = std::move(self->handshake_);
  if (!connection) {
    self->state_ = State::Closed;
    guint status = soup_message_get_status(handshake.get());
    // A server answering 403 Forbidden gives "websocket handshake refused: HTTP 403 Forbidden";
    // status 0 (no response) or 101 falls through to the GError message.
    if (status != 0 && status != SOUP_STATUS_SWITCHING_PROTOCOLS) {
      const char* reason = soup_message_get_reason_phrase(handshake.get());
      return self->reply_.reject("websocket handshake refused: HTTP " + std::to_string(status) +
                                 (reason != nullptr && *reason != '\0' ? std::string(" ") + reason : ""));
    }
    return self->reply_.reject("websocket connect failed: " + error.message());
  }
  self->connection_ = std::move(connection);
  self->state_ = State::Open;
  SoupWebsocketConnection* socket = self->connection_.get();
  soup_websocket_connection_set_max_incoming_payload_size(socket, kMaxIncomingPayload);
  // An interval of 0 turns off libsoup's own keepalive pings.
  soup_websocket_connection_set_keepalive_interval(socket, 0);
  // The handlers get a raw pointer; `release_connection` disconnects them by that same data
  // pointer.
  g_signal_connect(socket, "message", G_CALLBACK(on_message), self.get());
  g_signal_connect(socket, "pong", G_CALLBACK(on_pong), self.get());
  g_signal_connect(socket, "error", G_CALLBACK(on_error), self.get());
  g_signal_connect(socket, "closed", G_CALLBACK(on_closed), self.get());
  // The answer goes out before any message of the socket.
  self->reply_.resolve(self->id_);
}

void PageSocket::deliver(const Json& message) {
  if (deliver_) deliver_(message);
}

void PageSocket::on_message(SoupWebsocketConnection*, gint type, GBytes* message, gpointer data) {
  auto* self = static_cast<PageSocket*>(data);
  auto bytes = bytes_view(message);
  // Any type other than text is delivered as "Binary" with a base64 payload.
  self->deliver(type == SOUP_WEBSOCKET_DATA_TEXT ? socket_messages::text(bytes)
                                                 : socket_messages::bytes("Binary", bytes));
}

void PageSocket::on_pong(SoupWebsocketConnection*, GBytes* message, gpointer data) {
  static_cast<PageSocket*>(data)->deliver(socket_messages::bytes("Pong", bytes_view(message)));
}

void PageSocket::on_error(SoupWebsocketConnection*, GError* error, gpointer data) {
  static_cast<PageSocket*>(data)->deliver(socket_messages::error(error->message));
}

void PageSocket::on_closed(SoupWebsocketConnection* connection, gpointer data) {
  auto* self = static_cast<PageSocket*>(data);
  // The state is set first so `closed()` is true and `send` fails from here on. The connection is
  // released from an idle callback that holds a `Keep`, and its destroy notify deletes that
  // holder.
  self->state_ = State::Closed;
  const char* reason = soup_websocket_connection_get_close_data(connection);
  self->deliver(socket_messages::close(soup_websocket_connection_get_close_code(connection), reason ? reason : ""));
  // Let go of the connection once libsoup has finished emitting this signal.
  g_idle_add_full(
      G_PRIORITY_DEFAULT_IDLE,
      [](gpointer keep) -> gboolean {
        (*static_cast<Keep*>(keep))->release_connection();
        return G_SOURCE_REMOVE;
      },
      new Keep(self->shared_from_this()), [](gpointer keep) { delete static_cast<Keep*>(keep); });
}

// Without a connection this does nothing, so the destructor may call it after the idle release.
void PageSocket::release_connection() {
  if (!connection_) return;
  g_signal_handlers_disconnect_by_data(connection_.get(), this);
  connection_.reset();
}

Result<void> PageSocket::send(const std::string& text) {
  // The libsoup state is checked as well, because a connection that is already closing still
  // exists while `state_` is Open.
  if (state_ != State::Open || !connection_ ||
      soup_websocket_connection_get_state(connection_.get()) != SOUP_WEBSOCKET_STATE_OPEN) {
    return Error{"socket closed"};
  }
  // The text is made valid UTF-8 before it is sent as a text frame.
  auto valid = utf8_text(text);
  GBytesPtr bytes(g_bytes_new(valid.data(), valid.size()));
  soup_websocket_connection_send_message(connection_.get(), SOUP_WEBSOCKET_DATA_TEXT, bytes.get());
  return success();
}

void PageSocket::close(uint16_t code) {
  // On a socket that is not open this is a no-op. Otherwise libsoup sends the close frame, and
  // `on_closed` reports the result later.
  if (state_ != State::Open || !connection_) return;
  if (soup_websocket_connection_get_state(connection_.get()) != SOUP_WEBSOCKET_STATE_OPEN) return;
  soup_websocket_connection_close(connection_.get(), code, nullptr);
}

void PageSocket::drop() {
  // `deliver_` is cleared first, so not even the close that `close()` triggers below reaches the
  // page.
  deliver_ = nullptr;
  // `give_up` acts only while connecting and `close` only while open, so each call is a no-op in
  // the other state.
  give_up("websocket connect cancelled");
  close(SOUP_WEBSOCKET_CLOSE_GOING_AWAY);
}

}  // namespace korvane::shell::services
