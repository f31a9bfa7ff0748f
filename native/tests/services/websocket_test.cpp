// The WebSocket service against a local server: the handshake, messages both
// ways, pings, closing, large messages and the page's end.
#include <gtest/gtest.h>

#include "shell/services/websocket/websocket_service.hpp"
#include "support/local_server.hpp"
#include "support/service_calls.hpp"

namespace korvane::testing {
namespace {

using shell::services::WebSocketService;

// What the server side saw of one socket.
struct ServerSide {
  // Kept so the test can ping or close from the server side.
  GObjectPtr<SoupWebsocketConnection> connection;
  // Records only the headers listed in the handler, so it shows which of them the handshake
  // carried.
  Json handshake = Json::object();
  int pongs = 0;
  // Stays at -1 until the server side sees the socket close.
  int close_code = -1;
};

class WebSocket : public ::testing::Test {
 protected:
  void SetUp() override {
    service = std::make_unique<WebSocketService>();
    ASSERT_TRUE(service->setup(app).ok());
    calls = std::make_unique<ServiceCalls>(*service, app);
    server.handle_websocket("/ws", [this](SoupWebsocketConnection* connection, SoupServerMessage* message) {
      peer.connection = retain(connection);
      auto* headers = soup_server_message_get_request_headers(message);
      for (auto name : {"Authorization", "Cookie", "Origin", "User-Agent"}) {
        if (const char* value = soup_message_headers_get_one(headers, name)) peer.handshake[name] = value;
      }
      // 0 lifts libsoup's incoming payload limit, so the 16 MiB message can be received.
      soup_websocket_connection_set_max_incoming_payload_size(connection, 0);
      g_signal_connect(
          connection, "message", G_CALLBACK(+[](SoupWebsocketConnection* c, gint, GBytes* bytes, gpointer) {
            std::string text(static_cast<const char*>(g_bytes_get_data(bytes, nullptr)), g_bytes_get_size(bytes));
            // "big N" makes the server send back N 'x' characters. Any other text is echoed with
            // an "echo:" prefix.
            if (text.starts_with("big ")) {
              std::string big(std::stoul(text.substr(4)), 'x');
              soup_websocket_connection_send_text(c, big.c_str());
            } else {
              soup_websocket_connection_send_text(c, ("echo:" + text).c_str());
            }
          }),
          nullptr);
      g_signal_connect(connection, "pong", G_CALLBACK(+[](SoupWebsocketConnection*, GBytes*, gpointer side) {
                         ++static_cast<ServerSide*>(side)->pongs;
                       }),
                       &peer);
      // Records the close code the server side received, for example 1000 after close or 1001 when
      // the page goes.
      g_signal_connect(connection, "closed", G_CALLBACK(+[](SoupWebsocketConnection* c, gpointer side) {
                         static_cast<ServerSide*>(side)->close_code = soup_websocket_connection_get_close_code(c);
                       }),
                       &peer);
    });
  }
  void TearDown() override {
    // Ends page 1 to close its sockets and pumps briefly so the close can complete. It then
    // disconnects the handlers that point at peer, because peer dies with the fixture while the
    // connection may live on.
    service->on_page_gone(app, 1);
    pump_for(20ms);
    if (peer.connection) g_signal_handlers_disconnect_by_data(peer.connection.get(), &peer);
  }

  // Connects page 1 with callback 77 and waits until the server holds the connection. Returns the
  // socket id, or 0 when the connect failed.
  int64_t open(Json headers = Json::array()) {
    auto answer =
        calls->wait("connect", {{"url", server.ws_url("/ws")}, {"headers", std::move(headers)}, {"callback_id", 77}});
    EXPECT_TRUE(answer.value) << answer.error.value_or("");
    EXPECT_TRUE(pump_until([&] { return peer.connection != nullptr; }));
    return answer.value ? answer.value->get<int64_t>() : 0;
  }
  // Every delivery must be for view 1 and callback 77. The payloads are returned in arrival order.
  std::vector<Json> messages() const {
    std::vector<Json> out;
    for (const auto& delivery : app.callbacks) {
      EXPECT_EQ(delivery.view, 1u);
      EXPECT_EQ(delivery.callback_id, 77u);
      out.push_back(delivery.payload);
    }
    return out;
  }

  FakeApp app;
  LocalServer server;
  ServerSide peer;
  std::unique_ptr<WebSocketService> service;
  std::unique_ptr<ServiceCalls> calls;
};

TEST_F(WebSocket, TextGoesBothWaysAfterAHandshakeWithThePagesHeadersOnly) {
  auto id = open(Json::array({Json::array({"Authorization", "Bearer device-token"})}));
  // Opening alone delivers nothing to the page.
  EXPECT_TRUE(app.callbacks.empty());
  // Cookie, Origin and User-Agent are absent: only the page's own Authorization header was sent.
  EXPECT_EQ(peer.handshake, (Json{{"Authorization", "Bearer device-token"}}));
  EXPECT_EQ(calls->wait("send", {{"id", id}, {"text", "hello"}}).value, Json(nullptr));
  ASSERT_TRUE(pump_until([&] { return !app.callbacks.empty(); }));
  EXPECT_EQ(messages().at(0), (Json{{"type", "Text"}, {"data", "echo:hello"}}));
}

TEST_F(WebSocket, TheShellAnswersTheServersPings) {
  open();
  // A one-second keepalive makes the server ping. Any pong shows the shell answers pings without
  // the page's help.
  soup_websocket_connection_set_keepalive_interval(peer.connection.get(), 1);
  ASSERT_TRUE(pump_until([&] { return peer.pongs > 0; }, 5s));
}

TEST_F(WebSocket, MessagesOfOneAndSixteenMebibytesArriveWhole) {
  auto id = open();
  // 1 MiB and 16 MiB. Each size clears the callbacks first, so at(0) is that size's reply.
  for (std::size_t size : {std::size_t{1} << 20, std::size_t{16} << 20}) {
    app.callbacks.clear();
    calls->wait("send", {{"id", id}, {"text", "big " + std::to_string(size)}});
    ASSERT_TRUE(pump_until([&] { return !app.callbacks.empty(); }, 20s)) << size;
    auto message = messages().at(0);
    EXPECT_EQ(message["type"], "Text");
    EXPECT_EQ(message["data"].get_ref<const std::string&>().size(), size);
  }
}

TEST_F(WebSocket, CloseSends1000AndASocketThatIsClosedRefusesToSend) {
  auto id = open();
  EXPECT_EQ(calls->wait("close", {{"id", id}}).value, Json(nullptr));
  // Waits for both the server's close code and the page's Close message.
  ASSERT_TRUE(pump_until([&] { return peer.close_code >= 0 && !app.callbacks.empty(); }));
  EXPECT_EQ(peer.close_code, 1000);
  EXPECT_EQ(messages().back(), (Json{{"type", "Close"}, {"data", {{"code", 1000}, {"reason", ""}}}}));
  EXPECT_EQ(calls->wait("send", {{"id", id}, {"text", "late"}}).error, "socket closed");
  // A second close on the same socket answers null.
  EXPECT_EQ(calls->wait("close", {{"id", id}}).value, Json(nullptr));  // closing twice is no error
  // 1006 is outside the codes a caller may send.
  EXPECT_EQ(calls->wait("close", {{"id", id}, {"code", 1006}}).error,
            "invalid close code: 1000 or 3000 to 4999 is required");
}

TEST_F(WebSocket, ThePeersCloseReachesThePageWithItsCodeAndReason) {
  open();
  // A close that starts at the server, with code 4001 and a reason.
  soup_websocket_connection_close(peer.connection.get(), 4001, "bye");
  ASSERT_TRUE(pump_until([&] { return !app.callbacks.empty(); }));
  EXPECT_EQ(messages().back(), (Json{{"type", "Close"}, {"data", {{"code", 4001}, {"reason", "bye"}}}}));
}

TEST_F(WebSocket, AFailedOrSlowHandshakeIsAnErrorText) {
  server.handle("/refuse", [](SoupServerMessage* message, const std::string&) {
    soup_server_message_set_status(message, 401, nullptr);
  });
  auto refused =
      calls->wait("connect", {{"url", server.ws_url("/refuse")}, {"headers", Json::array()}, {"callback_id", 1}});
  EXPECT_EQ(refused.error, "websocket handshake refused: HTTP 401 Unauthorized");

  SilentListener silent;
  // 300 is the connect time-out in milliseconds, as the error text below shows.
  WebSocketService quick(300);
  ASSERT_TRUE(quick.setup(app).ok());
  // silent.url() starts with "http", so dropping four characters and prefixing "ws" turns it into
  // a ws URL.
  auto url = "ws" + silent.url().substr(4);
  auto slow = ServiceCalls(quick, app).wait("connect", {{"url", url}, {"headers", Json::array()}, {"callback_id", 1}});
  EXPECT_EQ(slow.error, "websocket connect timed out after 300 ms");

  EXPECT_EQ(
      calls->wait("connect", {{"url", "http://127.0.0.1/"}, {"headers", Json::array()}, {"callback_id", 1}}).error,
      "invalid URL: an absolute ws or wss URL is required");
  // Without callback_id, connect is refused before any connection is made.
  EXPECT_EQ(calls->wait("connect", {{"url", server.ws_url("/ws")}, {"headers", Json::array()}}).error,
            "invalid args `callback_id` for command `websocket.connect`: a callback id (an integer from 1 to "
            "4294967295) is required");
}

TEST_F(WebSocket, APagesSocketsAreItsOwnAndCloseWhenItGoes) {
  auto id = open();
  // Page 2 gets the same unknown-id error for page 1's socket as for an id that does not exist.
  EXPECT_EQ(calls->wait("send", {{"id", id}, {"text", "x"}}, 2).error, "unknown socket id: " + std::to_string(id));
  service->on_page_gone(app, 1);
  ASSERT_TRUE(pump_until([&] { return peer.close_code >= 0; }));
  // The socket is closed with 1001 when its page goes.
  EXPECT_EQ(peer.close_code, 1001);
  pump_for(50ms);
  EXPECT_TRUE(app.callbacks.empty());  // nothing reaches a page that is gone
  // After the page is gone the socket is forgotten, so even page 1 can no longer send on it.
  EXPECT_EQ(calls->wait("send", {{"id", id}, {"text", "x"}}).error, "unknown socket id: " + std::to_string(id));
}

}  // namespace
}  // namespace korvane::testing
