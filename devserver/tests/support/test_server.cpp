/*
 * Runs an App on a port the system picks and drives it from the test's thread with a libsoup
 * session. Each request or WebSocket handshake is started asynchronously, and the default main
 * context is iterated until its callback reports completion. call adds the bearer token and the
 * /api/v1 prefix, hands off to raw, and then checks the reply. An error status must carry the
 * error envelope; a success whose method and path name a record is checked by the app's validator.
 * Socket keeps every text frame it receives and passes each one to expect_valid_event. Time moves
 * only through advance, which steps the manual clock and then runs one tick.
 */
#include "test_server.hpp"

#include <gtest/gtest.h>

#include "reply_records.hpp"

namespace devserver::testing {
namespace {

// Shared with raw's completion callback. It lives on raw's stack, which is sound only because raw
// does not return until done is set.
struct Exchange {
  bool done = false;
  korvane::GBytesPtr bytes;
  korvane::GErrorSlot error;
};

}  // namespace

TestServer::TestServer(ServerOptions options) {
  Config config;
  // With port 0 the system chooses a free port; url() and connect read the address actually used
  // from app_->origin().
  config.port = 0;
  config.data = ":memory:";
  config.test_controls = options.test_controls;
  config.schema_dir = options.schema_dir;
  config.schema_dir_given = options.schema_dir == default_schema_dir();
  config.password_cost = options.password_cost;
  // Timers are off; scheduled work runs when advance calls tick after moving the clock.
  config.timers = false;
  config.time_zone = options.time_zone;
  // clock_ and console_ are declared before app_, so they are built before the App that receives
  // them and destroyed after it.
  app_ = std::make_unique<App>(config, clock_, console_);
  session_ = korvane::adopt(soup_session_new());
  // Offers compression on the live socket, as the program's web views do.
  soup_session_add_feature_by_type(session_.get(), SOUP_TYPE_WEBSOCKET_EXTENSION_MANAGER);
}

TestServer::~TestServer() = default;

Reply TestServer::raw(const std::string& method, const std::string& absolute_path, const std::string& body,
                      const std::string& content_type, const std::map<std::string, std::string>& headers) {
  auto msg = korvane::adopt(soup_message_new(method.c_str(), url(absolute_path).c_str()));
  // If libsoup cannot build the message, the result is a Reply with status 0 and a null body.
  if (!msg) return {};
  SoupMessageHeaders* h = soup_message_get_request_headers(msg.get());
  for (const auto& [name, value] : headers) soup_message_headers_replace(h, name.c_str(), value.c_str());
  // An empty content type sends no body at all, even when body has text; call relies on this to
  // send nothing for a null JSON body.
  if (!content_type.empty()) {
    korvane::GBytesPtr bytes(g_bytes_new(body.data(), body.size()));
    soup_message_set_request_body_from_bytes(msg.get(), content_type.c_str(), bytes.get());
  }
  Exchange ex;
  soup_session_send_and_read_async(
      session_.get(), msg.get(), G_PRIORITY_DEFAULT, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto* e = static_cast<Exchange*>(data);
        e->bytes.reset(soup_session_send_and_read_finish(SOUP_SESSION(source), result, e->error.out()));
        e->done = true;
      },
      &ex);
  while (!ex.done) g_main_context_iteration(nullptr, TRUE);
  Reply reply;
  // A transport error gives status 0, empty text and a null body. Status 0 is not an HTTP status.
  if (ex.error) return reply;
  reply.status = static_cast<int>(soup_message_get_status(msg.get()));
  gsize size = 0;
  const char* data = static_cast<const char*>(g_bytes_get_data(ex.bytes.get(), &size));
  reply.text.assign(data ? data : "", size);
  // Parses without throwing. Empty or non-JSON text comes back discarded and is then replaced by
  // null, so is_null() covers both cases.
  reply.body = json::parse(reply.text, nullptr, false);
  if (reply.body.is_discarded()) reply.body = nullptr;
  soup_message_headers_foreach(
      soup_message_get_response_headers(msg.get()),
      [](const char* name, const char* value, gpointer out) {
        // Names are lower-cased so that tests can look headers up in one case. If a header
        // repeats, only its last value is kept.
        std::string lower(name);
        for (auto& c : lower) c = static_cast<char>(g_ascii_tolower(c));
        (*static_cast<std::map<std::string, std::string>*>(out))[lower] = value;
      },
      &reply.headers);
  return reply;
}

Reply TestServer::call(const std::string& method, const std::string& path, const json& body, const std::string& token,
                       const std::map<std::string, std::string>& headers) {
  // Works on a copy, so the caller's map is not changed. A non-empty token replaces any
  // Authorization header the caller passed.
  auto all = headers;
  if (!token.empty()) all["Authorization"] = "Bearer " + token;
  Reply reply =
      raw(method, "/api/v1" + path, body.is_null() ? "" : body.dump(), body.is_null() ? "" : "application/json", all);
  // Checks with the path as given, without the prefix and with its query, which is the form
  // reply_record_for expects.
  expect_valid_reply(method, path, reply);
  return reply;
}

// Every reply must be what the client accepts: its record on success, the
// error envelope otherwise.
void TestServer::expect_valid_reply(const std::string& method, const std::string& path, const Reply& reply) {
  if (reply.status >= 400) {
    EXPECT_TRUE(reply.body.is_object() && reply.body["error"].is_object() && reply.body["error"]["code"].is_string() &&
                reply.body["error"]["message"].is_string())
        << method << " " << path << " answered " << reply.status << " without the error envelope: " << reply.text;
    return;
  }
  auto record = reply_record_for(method, path);
  // Skipped when no record is listed, for 204 (which has no body), and when the validator has
  // nothing loaded.
  if (!record || reply.status == 204 || !app_->services().validator.loaded()) return;
  for (const auto& issue : app_->services().validator.record_issues(*record, reply.body)) {
    ADD_FAILURE() << method << " " << path << " replied a " << *record << " the client refuses: " << issue.path << ": "
                  << issue.message << "\n"
                  << reply.text;
  }
}

void TestServer::expect_valid_event(const json& frame) {
  // A frame that is not an object, or has no type, gets an empty type and then has to pass
  // has_record like any other.
  std::string type = frame.is_object() ? frame.value("type", "") : "";
  if (type == "pong" || type == "keepalive" || !app_->services().validator.loaded()) return;
  // A failed ASSERT returns only from this function, not from the test. The frame has already been
  // stored in frames.
  ASSERT_TRUE(app_->services().validator.has_record(type)) << "an event outside the catalogue: " << frame.dump();
  for (const auto& issue : app_->services().validator.record_issues(type, frame)) {
    ADD_FAILURE() << "a " << type << " frame the client drops: " << issue.path << ": " << issue.message << "\n"
                  << frame.dump();
  }
}

std::string TestServer::sign_up(const std::string& email, const std::string& locale) {
  Reply r = call("POST", "/auth/sign-up",
                 {{"email", email},
                  {"password", "correct horse"},
                  {"deviceName", "Desktop (Linux)"},
                  {"deviceKind", "desktop"},
                  {"locale", locale}});
  // An empty token means sign-up did not answer 201. Later calls with it send no Authorization
  // header, because call skips empty tokens.
  return r.status == 201 ? r.body["token"].get<std::string>() : "";
}

void TestServer::advance(Millis by) {
  clock_.advance(by);
  app_->tick();
}

bool TestServer::spin_until(const std::function<bool()>& done) {
  // Only a failing wait uses it all; a loaded machine (a password hash on two busy cores) needs the room.
  gint64 deadline = g_get_monotonic_time() + 30 * G_USEC_PER_SEC;
  while (!done()) {
    // done is checked before the deadline, so a condition that already holds returns at once.
    // False means 30 seconds went by without it holding.
    if (g_get_monotonic_time() > deadline) return false;
    // A non-blocking iteration plus a 200 µs sleep polls both pending events and the condition,
    // which may itself depend on wall time, as done() does.
    g_main_context_iteration(nullptr, FALSE);
    g_usleep(200);
  }
  return true;
}

std::function<bool()> TestServer::done(int after_ms) {
  gint64 end = g_get_monotonic_time() + after_ms * 1000;
  // The end time is fixed when done is called, so done(150) counts from that call, not from the
  // first check.
  return [end] { return g_get_monotonic_time() >= end; };
}

std::unique_ptr<Socket> TestServer::connect(const std::string& token, int* handshake_status) {
  std::string ws_url = "ws" + app_->origin().substr(4) + "/api/v1/ws";
  auto msg = korvane::adopt(soup_message_new("GET", ws_url.c_str()));
  if (!token.empty()) {
    soup_message_headers_replace(soup_message_get_request_headers(msg.get()), "Authorization",
                                 ("Bearer " + token).c_str());
  }
  struct Open {
    bool done = false;
    korvane::GObjectPtr<SoupWebsocketConnection> conn;
  } open;
  soup_session_websocket_connect_async(
      session_.get(), msg.get(), nullptr, nullptr, G_PRIORITY_DEFAULT, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto* o = static_cast<Open*>(data);
        // The error is dropped. A failure leaves conn null, and the handshake status is still read
        // from msg below.
        o->conn = korvane::adopt(soup_session_websocket_connect_finish(SOUP_SESSION(source), result, nullptr));
        o->done = true;
      },
      &open);
  while (!open.done) g_main_context_iteration(nullptr, TRUE);
  if (handshake_status) *handshake_status = static_cast<int>(soup_message_get_status(msg.get()));
  if (!open.conn) return nullptr;
  // The check captures this TestServer, so a Socket must not outlive the server that made it.
  return std::make_unique<Socket>(open.conn.get(), [this](const json& frame) { expect_valid_event(frame); });
}

Socket::Socket(SoupWebsocketConnection* conn, std::function<void(const json&)> check)
    : conn_(korvane::retain(conn)), check_(std::move(check)) {
  // Unary plus turns the captureless lambda into a plain function pointer, which G_CALLBACK can
  // cast.
  auto on_message = +[](SoupWebsocketConnection*, gint type, GBytes* message, gpointer self) {
    // Binary frames are ignored; only text frames are stored.
    if (type != SOUP_WEBSOCKET_DATA_TEXT) return;
    gsize size = 0;
    const char* data = static_cast<const char*>(g_bytes_get_data(message, &size));
    auto* socket = static_cast<Socket*>(self);
    // Text that is not JSON is stored as a discarded value. It is not an object, so count and
    // wait_for never match it.
    socket->frames.push_back(json::parse(std::string(data, size), nullptr, false));
    socket->check_(socket->frames.back());
  };
  auto on_closed = +[](SoupWebsocketConnection*, gpointer self) { static_cast<Socket*>(self)->closed_ = true; };
  onMessage_ = korvane::SignalGuard(conn, g_signal_connect(conn, "message", G_CALLBACK(on_message), this));
  onClosed_ = korvane::SignalGuard(conn, g_signal_connect(conn, "closed", G_CALLBACK(on_closed), this));
}

Socket::~Socket() {
  // The handlers are released before the close below, because the closed handler writes into this
  // Socket.
  onMessage_.reset();
  onClosed_.reset();
  // Only an open connection is closed here; one the server already closed is left alone.
  if (soup_websocket_connection_get_state(conn_.get()) == SOUP_WEBSOCKET_STATE_OPEN) {
    soup_websocket_connection_close(conn_.get(), SOUP_WEBSOCKET_CLOSE_NORMAL, nullptr);
  }
}

void Socket::send(const std::string& text) {
  soup_websocket_connection_send_text(conn_.get(), text.c_str());
}

std::optional<json> Socket::wait_for(TestServer& server, const std::string& type, size_t from) {
  std::optional<json> found;
  // spin_until's result is ignored, so a timeout just leaves found empty. Each poll rescans from
  // `from`, so frames that arrive while waiting are seen.
  server.spin_until([&] {
    for (size_t i = from; i < frames.size(); ++i) {
      if (frames[i].is_object() && frames[i].value("type", "") == type) {
        found = frames[i];
        return true;
      }
    }
    return false;
  });
  return found;
}

size_t Socket::count(const std::string& type) const {
  size_t n = 0;
  // Frames that are not objects, or that have no type, are not counted.
  for (const auto& f : frames) n += f.is_object() && f.value("type", "") == type ? 1 : 0;
  return n;
}

}  // namespace devserver::testing
