// What a hostile client may send: over-long values, deep nesting, endless
// bodies, many connections. None may crash, hang or exhaust the server.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "db/database.hpp"
#include "http/soup_server.hpp"
#include "support/test_server.hpp"
#include "util/json_depth.hpp"

namespace devserver::testing {
namespace {

namespace fs = std::filesystem;

// A bare HTTP client on a socket of its own, so that a test can send what no
// well-behaved client sends; the server runs on this thread, so every wait spins.
class RawClient {
 public:
  // Connects an IPv4 socket to the app's port on loopback. The connect blocks; the socket is
  // switched to non-blocking only afterwards.
  RawClient(TestServer& server) : server_(server) {
    korvane::GErrorSlot error;
    socket_ = korvane::adopt(
        g_socket_new(G_SOCKET_FAMILY_IPV4, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_DEFAULT, error.out()));
    auto loopback = korvane::adopt(g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4));
    auto address = korvane::adopt(g_inet_socket_address_new(loopback.get(), server.app().port()));
    g_socket_connect(socket_.get(), address.get(), nullptr, error.out());
    // From here on nothing may block, because the server runs on this same thread: a blocking send
    // or receive would wait for a server that never gets to run.
    g_socket_set_blocking(socket_.get(), FALSE);
  }
  // Sends all of it unless the server closes first; false then.
  bool send(const std::string& data) {
    // Kept outside the lambda so that a partial send resumes where it stopped on the next spin.
    size_t sent = 0;
    bool ok = server_.spin_until([&] {
      while (sent < data.size()) {
        korvane::GErrorSlot error;
        gssize n = g_socket_send(socket_.get(), data.data() + sent, data.size() - sent, nullptr, error.out());
        if (n > 0) {
          sent += static_cast<size_t>(n);
          continue;
        }
        // WOULD_BLOCK means the socket buffer is full. Returning false lets spin_until run the
        // server so it can drain the buffer, then the send is tried again. A zero send or any
        // other error means the server closed.
        if (error && g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_WOULD_BLOCK)) return false;
        closed_ = true;
        return true;
      }
      return true;
    });
    // spin_until returns false when it gives up waiting. A timeout or a close both mean the data
    // was not all delivered.
    return ok && !closed_;
  }
  // What the server answered, up to the end of its headers, its close, or a while.
  std::string answer() {
    // Stops at the blank line that ends the headers.
    return receive_until([&] { return received_.find("\r\n\r\n") != std::string::npos; });
  }
  // All the server answered before it closed (or a while passed).
  std::string answer_until_closed() {
    // Never satisfied, so it reads until the server closes or the spin gives up.
    return receive_until([] { return false; });
  }
  bool closed() const { return closed_; }

 private:
  // Appends to received_, which is kept across calls, so a later call returns everything read so
  // far. A zero-length read or any error other than WOULD_BLOCK marks the connection closed.
  std::string receive_until(const std::function<bool()>& enough) {
    server_.spin_until([&] {
      char buffer[4096];
      korvane::GErrorSlot error;
      gssize n = g_socket_receive(socket_.get(), buffer, sizeof buffer, nullptr, error.out());
      if (n > 0) received_.append(buffer, static_cast<size_t>(n));
      if (n == 0 || (n < 0 && !g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_WOULD_BLOCK))) closed_ = true;
      return closed_ || enough();
    });
    return received_;
  }

  TestServer& server_;
  korvane::GObjectPtr<GSocket> socket_;
  std::string received_;
  bool closed_ = false;
};

class Hostile : public SignedIn {
 protected:
  // After each attack the signed-in account must still get its profile.
  void expect_still_serving() { EXPECT_EQ(call("GET", "/me").status, 200); }
};

TEST_F(Hostile, OverLongValuesUnderAPatternAreRefusedNotACrash) {
  // An address of over 26,000 characters and a timestamp with a 30,000-digit fraction, sent to
  // every field below that checks a pattern.
  const std::string email = std::string(26'000, 'a') + "@example.com";
  const std::string time = "2025-03-04T10:00:00." + std::string(30'000, '1') + "Z";
  struct Case {
    std::string method, path;
    json body;
  };
  const Case cases[] = {
      {"POST", "/auth/sign-in", {{"email", email}, {"password", "x"}, {"deviceName", "d"}, {"deviceKind", "desktop"}}},
      {"POST",
       "/auth/sign-up",
       {{"email", email}, {"password", "long enough"}, {"deviceName", "d"}, {"deviceKind", "desktop"}}},
      {"POST", "/auth/forgot-password", {{"email", email}}},
      {"POST", "/auth/reset-password", {{"email", email}, {"code", "123456"}, {"password", "long enough"}}},
      {"POST", "/tasks", {{"title", "x"}, {"dueAt", time}}},
      {"POST", "/reminders", {{"message", "x"}, {"fireAt", time}}},
      {"POST", "/devices/heartbeat", {{"lastInputAt", time}}},
      {"GET", "/agenda?from=" + time + "&to=" + time, nullptr},
  };
  for (const auto& c : cases) {
    Reply r = call(c.method, c.path, c.body);
    // Each request must get a real answer below 500: a refusal, not a crash or a server error.
    EXPECT_GT(r.status, 0) << c.path;  // answered: the process lives
    EXPECT_LT(r.status, 500) << c.path << " " << r.text.substr(0, 200);
  }
  expect_still_serving();
  // The patterns still hold on values of a sane length.
  Reply bad = call("POST", "/devices/heartbeat", {{"lastInputAt", "2025-13-04T10:00:00Z"}});
  // A month of 13 is still refused.
  EXPECT_EQ(bad.status, 422);
}

TEST_F(Hostile, ABodyNestedTooDeeplyIsRefusedBeforeAnyWalk) {
  // 110,000 open brackets. The body must be refused as too deep before anything walks it, and the
  // reply text must say "deep".
  std::string deep = "{\"title\": \"x\", \"tags\": " + std::string(110'000, '[') + std::string(110'000, ']') + "}";
  // raw() sends the text unchanged to the full /api/v1 path, so the body is never parsed on the
  // test side.
  Reply r = server.raw("POST", "/api/v1/tasks", deep, "application/json", {{"Authorization", "Bearer " + token}});
  EXPECT_EQ(r.status, 400);
  EXPECT_NE(r.text.find("deep"), std::string::npos) << r.text;
  expect_still_serving();
  // Brackets inside a string value do not count toward nesting, while 33 brackets in a row are too
  // deep, so the limit lies below 33.
  EXPECT_FALSE(nests_deeper_than(R"({"a": [[{"b": "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["}]]})"));
  EXPECT_TRUE(nests_deeper_than(std::string(33, '[')));
}

TEST_F(Hostile, ABodyOverTheCapIsRefusedByItsLengthBeforeItIsRead) {
  // 512 MiB announced, none or a little of it sent: only an answer that does not
  // wait for the body arrives in time.
  for (const std::string& sent : {std::string(), std::string(256 * 1024, 'a')}) {
    RawClient client(server);
    // Content-Length announces 536870912 bytes. The 413 must arrive without waiting for them, and
    // the server must then close the connection.
    ASSERT_TRUE(client.send(
        "POST /api/v1/tasks HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nAuthorization: Bearer " + token +
        "\r\nContent-Length: 536870912\r\n\r\n" + sent));
    std::string answer = client.answer_until_closed();
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 413 ")) << answer.substr(0, 200);
    EXPECT_NE(answer.find("Connection: close"), std::string::npos) << answer;
    EXPECT_NE(answer.find("larger than 2 MiB"), std::string::npos) << answer;
    EXPECT_TRUE(client.closed());
  }
  expect_still_serving();
}

TEST_F(Hostile, AnEndlessChunkedBodyIsCutOffAtTheCap) {
  // A chunked body announces no total length, so the cap can only be enforced while the body is
  // being read.
  RawClient endless(server);
  std::string head =
      "POST /api/v1/tasks HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
      "Transfer-Encoding: chunked\r\n\r\n";
  ASSERT_TRUE(endless.send(head));
  std::string chunk(64 * 1024, 'a');
  char size_line[16];
  // Chunk sizes are written in hex: 65536 bytes becomes "10000".
  std::snprintf(size_line, sizeof size_line, "%zx\r\n", chunk.size());
  size_t sent = 0;
  while (sent < 8 * kMaxBody && endless.send(size_line + chunk + "\r\n")) sent += chunk.size();
  EXPECT_LT(sent, 8 * kMaxBody) << "the server kept reading";
  // Reads whatever answer came back, so that the close is noticed.
  endless.answer();
  EXPECT_TRUE(endless.closed());
  expect_still_serving();
}

// A connection ends with its answer, refused or not: libsoup 3.2 kept a kept-alive
// connection the client had closed until the server ended, a descriptor each.
TEST_F(Hostile, EveryAnswerEndsItsConnection) {
  struct Case {
    std::string request, status;
  };
  // One authorized request and one WebSocket upgrade with a bad token. The server must close the
  // connection after each answer.
  const Case cases[] = {
      {"GET /api/v1/me HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + token + "\r\n\r\n", "200"},
      {"GET /api/v1/ws HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
       "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n"
       "Authorization: Bearer wrong\r\n\r\n",
       "401"},
  };
  for (const auto& c : cases) {
    RawClient client(server);
    ASSERT_TRUE(client.send(c.request));
    std::string answer = client.answer_until_closed();
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 " + c.status + " ")) << answer.substr(0, 200);
    EXPECT_TRUE(client.closed()) << "the server kept the connection: " << answer.substr(0, 60);
  }
}

TEST(HostileLoad, ASignInHoldsNoOtherRequest) {
  // Interactive password cost makes hashing slow, so a sign-in takes noticeable time.
  TestServer server({.password_cost = PasswordCost::Interactive});
  std::string token = server.sign_up("noa@example.com");
  // Builds a request that carries the bearer token and an optional JSON body, without sending it.
  auto start = [&](const char* method, const std::string& path, const std::string& body) {
    auto msg = korvane::adopt(soup_message_new(method, server.url(path).c_str()));
    soup_message_headers_replace(soup_message_get_request_headers(msg.get()), "Authorization",
                                 ("Bearer " + token).c_str());
    if (!body.empty()) {
      korvane::GBytesPtr bytes(g_bytes_new(body.data(), body.size()));
      soup_message_set_request_body_from_bytes(msg.get(), "application/json", bytes.get());
    }
    return msg;
  };
  auto owned_session = korvane::adopt(soup_session_new());
  SoupSession* session = owned_session.get();
  std::vector<std::string> finished;
  struct Pending {
    std::vector<std::string>* finished;
    std::string name;
  };
  // Sends without waiting. The callback takes ownership of the heap-allocated Pending, frees the
  // response bytes and records the request's name in the order requests finish.
  auto send = [&](korvane::GObjectPtr<SoupMessage>& msg, const std::string& name) {
    soup_session_send_and_read_async(
        session, msg.get(), G_PRIORITY_DEFAULT, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
          std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
          GBytes* bytes = soup_session_send_and_read_finish(SOUP_SESSION(source), result, nullptr);
          if (bytes) g_bytes_unref(bytes);
          pending->finished->push_back(pending->name);
        },
        new Pending{&finished, name});
  };
  auto sign_in = start("POST", "/api/v1/auth/sign-in",
                       R"({"email": "noa@example.com", "password": "correct horse", "deviceName": "d",
                           "deviceKind": "desktop"})");
  auto me = start("GET", "/api/v1/me", "");
  // The sign-in is sent first, yet /me must finish first: hashing a password must not hold up the
  // loop that serves other requests.
  send(sign_in, "sign-in");
  send(me, "me");
  ASSERT_TRUE(server.spin_until([&] { return finished.size() == 2; }));
  EXPECT_EQ(finished, (std::vector<std::string>{"me", "sign-in"}));
  EXPECT_EQ(soup_message_get_status(sign_in.get()), 200u);
}

TEST(HostileFiles, TheDatabaseFileIsTheOwnersAlone) {
  // Uses a folder named after the process id, so that parallel runs do not share files.
  auto folder = fs::temp_directory_path() / ("devserver-db-" + std::to_string(getpid()));
  fs::create_directories(folder);
  auto mode = [](const fs::path& file) {
    struct stat info {};
    ::stat(file.c_str(), &info);
    return info.st_mode & 0777;
  };
  { Database made((folder / "new.sqlite").string()); }
  EXPECT_EQ(mode(folder / "new.sqlite"), 0600u);
  // An existing file at 0644 is narrowed to 0600 when it is opened.
  std::ofstream(folder / "old.sqlite").close();
  fs::permissions(folder / "old.sqlite", fs::perms(0644));
  { Database opened((folder / "old.sqlite").string()); }
  EXPECT_EQ(mode(folder / "old.sqlite"), 0600u);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace devserver::testing
