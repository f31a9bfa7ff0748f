#pragma once
// A stand-in server for tests: in memory, on a free port, with a clock the
// test holds, driven over real HTTP and WebSocket on the test's own thread.
#include <gtest/gtest.h>
#include <libsoup/soup.h>

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/app.hpp"
#include "app/options.hpp"
#include "korvane/glib_owners.hpp"
#include "util/crypto.hpp"

namespace devserver::testing {

using nlohmann::json;

struct Reply {
  int status = 0;
  json body;  // null when the body was empty or not JSON
  std::string text;
  std::map<std::string, std::string> headers;  // lower-case names
  std::string error_code() const {
    return body.is_object() && body.contains("error") ? body["error"].value("code", "") : "";
  }
};

// 2025-03-04T08:00:00Z, a Tuesday.
constexpr Millis kStart = 1741075200000;

struct ServerOptions {
  std::string time_zone = "UTC";
  std::string schema_dir = default_schema_dir();
  bool test_controls = true;
  PasswordCost password_cost = PasswordCost::Minimal;  // quick hashes, unless a test measures them
};

class Socket;

class TestServer {
 public:
  explicit TestServer(ServerOptions options = {});
  ~TestServer();

  App& app() { return *app_; }
  ManualClock& clock() { return clock_; }
  MemoryConsole& console() { return console_; }
  std::string url(const std::string& path) const { return app_->origin() + path; }

  // One exchange; `body` null sends none. API paths are relative to /api/v1.
  Reply call(const std::string& method, const std::string& path, const json& body = nullptr,
             const std::string& token = "", const std::map<std::string, std::string>& headers = {});
  Reply raw(const std::string& method, const std::string& absolute_path, const std::string& body,
            const std::string& content_type, const std::map<std::string, std::string>& headers = {});

  // Signs up a new account; gives its token.
  std::string sign_up(const std::string& email = "dana@example.com", const std::string& locale = "en");

  // Moves the clock and lets the scheduler run once.
  void advance(Millis by);
  // Runs the main loop until `done` or about 30 seconds pass.
  bool spin_until(const std::function<bool()>& done);
  // Runs the main loop for a while, so that anything on its way arrives.
  void settle() { spin_until(done(150)); }
  static std::function<bool()> done(int after_ms);

  // Opens the live socket with this token; null when the handshake fails.
  std::unique_ptr<Socket> connect(const std::string& token, int* handshake_status = nullptr);

 private:
  void expect_valid_reply(const std::string& method, const std::string& path, const Reply& reply);
  void expect_valid_event(const json& frame);

  ManualClock clock_{kStart};
  MemoryConsole console_;
  std::unique_ptr<App> app_;
  korvane::GObjectPtr<SoupSession> session_;
};

class Socket {
 public:
  // `check` sees every frame as it arrives.
  Socket(SoupWebsocketConnection* conn, std::function<void(const json&)> check);
  ~Socket();
  std::vector<json> frames;  // every text frame, parsed
  void send(const std::string& text);
  bool closed() const { return closed_; }
  // Whether the handshake agreed on an extension (such as compression).
  bool extended() const { return soup_websocket_connection_get_extensions(conn_.get()) != nullptr; }
  // The first frame of this type at or after index `from`, waiting for it.
  std::optional<json> wait_for(TestServer& server, const std::string& type, size_t from = 0);
  size_t count(const std::string& type) const;

 private:
  korvane::GObjectPtr<SoupWebsocketConnection> conn_;
  std::function<void(const json&)> check_;
  korvane::SignalGuard onMessage_, onClosed_;
  bool closed_ = false;
};

// A test with one signed-up account, whose token call() sends.
class SignedIn : public ::testing::Test {
 protected:
  TestServer server;
  std::string token = server.sign_up();

  Reply call(const std::string& method, const std::string& path, const json& body = nullptr,
             const std::map<std::string, std::string>& headers = {}) {
    return server.call(method, path, body, token, headers);
  }
};

}  // namespace devserver::testing
