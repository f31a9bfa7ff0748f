// The HTTP service against a local server: replies, redirects, time-outs,
// cancellations and the cookie jar.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "shell/services/http/http_service.hpp"
#include "support/local_server.hpp"
#include "support/service_calls.hpp"

namespace korvane::testing {
namespace {

namespace fs = std::filesystem;
using shell::services::HttpService;

// Lists the request headers as [name, value] pairs in libsoup's iteration order, repeats included,
// so a test can count how often a header such as X-Twice was sent.
Json request_headers_json(SoupServerMessage* message) {
  Json headers = Json::array();
  SoupMessageHeadersIter iter;
  soup_message_headers_iter_init(&iter, soup_server_message_get_request_headers(message));
  const char* name = nullptr;
  const char* value = nullptr;
  while (soup_message_headers_iter_next(&iter, &name, &value)) headers.push_back(Json::array({name, value}));
  return headers;
}

void respond(SoupServerMessage* message, guint status, const std::string& body) {
  soup_server_message_set_status(message, status, nullptr);
  // SOUP_MEMORY_COPY makes libsoup keep its own copy, so body can be a temporary such as
  // seen.dump().
  soup_server_message_set_response(message, "text/plain", SOUP_MEMORY_COPY, body.data(), body.size());
}

// Echoes what arrived: method, headers and body.
void echo(SoupServerMessage* message, const std::string&) {
  SoupMessageBody* body = soup_server_message_get_request_body(message);
  // Flattening joins every received chunk into one GBytes, which the echo then reads as one
  // buffer.
  GBytesPtr bytes(soup_message_body_flatten(body));
  gsize size = 0;
  const char* data = static_cast<const char*>(g_bytes_get_data(bytes.get(), &size));
  Json seen{{"method", soup_server_message_get_method(message)},
            {"headers", request_headers_json(message)},
            {"body", std::string(data != nullptr ? data : "", size)}};
  respond(message, 200, seen.dump());
}

bool has_header(const Json& headers, const std::string& name) {
  for (const auto& pair : headers) {
    // The comparison ignores case because HTTP header names are case-insensitive and the name may
    // arrive spelt differently from what the test asked for.
    if (g_ascii_strcasecmp(pair[0].get<std::string>().c_str(), name.c_str()) == 0) return true;
  }
  return false;
}

class Http : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per process, removed first so that a cookie jar left by an earlier run with the
    // same pid cannot leak into this one.
    home = fs::temp_directory_path() / ("korvane-http-" + std::to_string(getpid()));
    fs::remove_all(home);
    // The cookie jar lives under this folder, at home / app id / cookies.txt, as the cookie test
    // checks.
    service = std::make_unique<HttpService>(home);
    ASSERT_TRUE(service->setup(app).ok());
    // ServiceCalls is only built once setup has succeeded.
    calls = std::make_unique<ServiceCalls>(*service, app);
    server.handle("/echo", echo);
  }
  void TearDown() override {
    // Teardown runs in reverse order of creation, calls before the service. The folder is removed
    // last, once nothing holds the jar file.
    calls.reset();
    service.reset();
    fs::remove_all(home);
  }

  // The smallest valid fetch: a GET with an empty header list unless headers are given.
  Json fetch_args(int rid, const std::string& url, Json headers = Json::array()) {
    return Json{{"rid", rid}, {"method", "GET"}, {"url", url}, {"headers", std::move(headers)}};
  }
  // Reads a body and parses it as JSON, so it only suits /echo replies. On failure it records a
  // failed expectation and returns a null Json.
  Json body_of(int rid) {
    auto answer = calls->wait("fetch_read_body", {{"rid", rid}});
    EXPECT_TRUE(answer.value) << answer.error.value_or("");
    return answer.value ? Json::parse(answer.value->get<std::string>()) : Json();
  }

  fs::path home;
  FakeApp app;
  LocalServer server;
  std::unique_ptr<HttpService> service;
  std::unique_ptr<ServiceCalls> calls;
};

TEST_F(Http, AnOddStatusIsAnAnswerWithItsHeadersInOrderAndTheBodyAsText) {
  server.handle("/teapot", [](SoupServerMessage* message, const std::string&) {
    auto* headers = soup_server_message_get_response_headers(message);
    soup_message_headers_append(headers, "X-Kind", "first");
    // Two X-Kind values are appended separately, so the reply carries the header twice and its
    // order can be checked.
    soup_message_headers_append(headers, "X-Kind", "second");
    soup_server_message_set_status(message, 418, "I'm a teapot");
    // The \xff byte is not valid UTF-8. sizeof body - 1 drops the terminating NUL.
    static const char body[] = "short \xff stout";
    soup_server_message_set_response(message, "text/plain", SOUP_MEMORY_STATIC, body, sizeof body - 1);
  });
  auto head = calls->wait("fetch", fetch_args(1, server.url("/teapot")));
  ASSERT_TRUE(head.value) << head.error.value_or("");
  // count 1 means the fetch call was answered exactly once.
  EXPECT_EQ(head.count, 1);
  EXPECT_EQ((*head.value)["status"], 418);
  EXPECT_EQ((*head.value)["status_text"], "I'm a teapot");
  EXPECT_EQ((*head.value)["url"], server.url("/teapot"));
  std::vector<std::string> kinds;
  for (const auto& pair : (*head.value)["headers"]) {
    if (pair[0] == "X-Kind") kinds.push_back(pair[1]);
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{"first", "second"}));

  auto body = calls->wait("fetch_read_body", {{"rid", 1}});
  // The first read of request 1 hands its body over, so a second read fails as if the id never
  // existed.
  EXPECT_EQ(body.value, Json("short \xEF\xBF\xBD stout"));  // the stray byte as U+FFFD
  // Read once, then forgotten.
  EXPECT_EQ(calls->wait("fetch_read_body", {{"rid", 1}}).error, "unknown request id: 1");
}

// The page's own headers go through verbatim. The repeated X-Twice must arrive twice, not merged.
TEST_F(Http, TheRequestCarriesThePagesMethodHeadersAndBodyAndNothingOfTheShells) {
  auto args = fetch_args(2, server.url("/echo"),
                         Json::array({Json::array({"Content-Type", "application/json"}), Json::array({"X-Twice", "1"}),
                                      Json::array({"X-Twice", "2"})}));
  args["method"] = "PATCH";
  args["body"] = R"({"status":"done"})";
  ASSERT_TRUE(calls->wait("fetch", args).value);
  auto seen = body_of(2);
  EXPECT_EQ(seen["method"], "PATCH");
  EXPECT_EQ(seen["body"], R"({"status":"done"})");
  EXPECT_TRUE(has_header(seen["headers"], "Content-Type"));
  int twice = 0;
  for (const auto& pair : seen["headers"]) twice += pair[0] == "X-Twice";
  EXPECT_EQ(twice, 2);
  // These are headers the shell itself could add. None may reach the server.
  for (auto own : {"User-Agent", "Origin", "Accept-Language", "Cookie"})
    EXPECT_FALSE(has_header(seen["headers"], own)) << own;
}

TEST_F(Http, ACrossOriginRedirectDropsAuthorizationAndASameOriginOneKeepsIt) {
  LocalServer other;
  other.handle("/echo", echo);
  // Builds a handler that answers 302 to target. target is captured by value so that it outlives
  // this call.
  auto redirect_to = [](std::string target) {
    return [target](SoupServerMessage* message, const std::string&) {
      soup_server_message_set_redirect(message, 302, target.c_str());
    };
  };
  server.handle("/away", redirect_to(other.url("/echo")));
  server.handle("/here", redirect_to(server.url("/echo")));
  Json auth = Json::array({Json::array({"Authorization", "Bearer secret-token"})});

  auto away = calls->wait("fetch", fetch_args(1, server.url("/away"), auth));
  ASSERT_TRUE(away.value) << away.error.value_or("");
  // The reported url is the final one after the redirect, not the one requested.
  EXPECT_EQ((*away.value)["url"], other.url("/echo"));
  // The other LocalServer listens on another port, so it is another origin and Authorization must
  // be dropped.
  EXPECT_FALSE(has_header(body_of(1)["headers"], "Authorization"));

  ASSERT_TRUE(calls->wait("fetch", fetch_args(2, server.url("/here"), auth)).value);
  // A redirect on the same server is same-origin, so Authorization is kept.
  EXPECT_TRUE(has_header(body_of(2)["headers"], "Authorization"));
}

TEST_F(Http, TheConnectTimeOutFiresAgainstAListenerThatNeverAccepts) {
  SilentListener silent;
  auto args = fetch_args(1, silent.url());
  args["connect_timeout_ms"] = 300;
  auto started = std::chrono::steady_clock::now();
  auto answer = calls->wait("fetch", args);
  EXPECT_EQ(answer.error, "connect timed out after 300 ms");
  // The five-second bound catches a time-out that is never honoured, where the connect would
  // otherwise hang.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
  // A slow reply is not a slow connection: the time-out covers the connect only.
  server.handle("/slow", [](SoupServerMessage* message, const std::string&) {
    // The handler pauses the message and answers only after 1300 ms, longer than the 1000 ms
    // connect time-out. Success therefore shows the time-out ends once connected.
    soup_server_message_pause(message);
    g_timeout_add(
        1300,
        [](gpointer m) -> gboolean {
          respond(static_cast<SoupServerMessage*>(m), 200, "late");
          soup_server_message_unpause(static_cast<SoupServerMessage*>(m));
          return G_SOURCE_REMOVE;
        },
        message);
  });
  auto slow = fetch_args(2, server.url("/slow"));
  slow["connect_timeout_ms"] = 1000;
  auto head = calls->wait("fetch", slow);
  EXPECT_TRUE(head.value) << head.error.value_or("");
}

TEST_F(Http, CancellingAWaitingRequestOrABodyMidwayAnswersTheWaitingCall) {
  // Headers and a first chunk, then nothing more.
  server.handle("/stall", [](SoupServerMessage* message, const std::string&) {
    soup_server_message_set_status(message, 200, nullptr);
    // Chunked encoding with no final chunk lets the server send "first" and then leave the body
    // open.
    soup_message_headers_set_encoding(soup_server_message_get_response_headers(message), SOUP_ENCODING_CHUNKED);
    soup_message_body_append(soup_server_message_get_response_body(message), SOUP_MEMORY_STATIC, "first", 5);
  });
  ASSERT_TRUE(calls->wait("fetch", fetch_args(1, server.url("/stall"))).value);
  // call starts the read without waiting. After 100 ms its count must still be 0, which proves the
  // read is stalled.
  auto body = calls->call("fetch_read_body", {{"rid", 1}});
  pump_for(100ms);
  EXPECT_EQ(body->count, 0);
  // Cancelling answers null, and the stalled read is answered once, with the cancellation text.
  EXPECT_EQ(calls->wait("fetch_cancel_body", {{"rid", 1}}).value, Json(nullptr));
  EXPECT_EQ(body->error, "body read cancelled");
  EXPECT_EQ(body->count, 1);

  SilentListener silent;
  // A silent listener keeps this fetch waiting for its connection.
  auto waiting = calls->call("fetch", fetch_args(2, silent.url()));
  pump_for(50ms);
  EXPECT_EQ(calls->wait("fetch_cancel", {{"rid", 2}}).value, Json(nullptr));
  EXPECT_EQ(waiting->error, "request cancelled");
  // Pumps again to make sure the cancelled fetch is not answered a second time.
  pump_for(50ms);
  EXPECT_EQ(waiting->count, 1);
  // Cancelling what is over, or was never there, is no error.
  EXPECT_EQ(calls->wait("fetch_cancel", {{"rid", 2}}).value, Json(nullptr));
  EXPECT_EQ(calls->wait("fetch_cancel_body", {{"rid", 99}}).value, Json(nullptr));
}

TEST_F(Http, APageThatGoesAwayTakesItsExchangesWithIt) {
  SilentListener silent;
  // The third argument selects the page. Both requests use rid 1 but belong to pages 7 and 8.
  auto waiting = calls->call("fetch", fetch_args(1, silent.url()), 7);
  auto other_page = calls->call("fetch", fetch_args(1, silent.url()), 8);  // the same rid in another page
  pump_for(50ms);
  EXPECT_EQ(other_page->count, 0);
  service->on_page_gone(app, 7);
  EXPECT_EQ(waiting->error, "request cancelled");
  // Ending page 7 must leave page 8's request with the same rid still waiting.
  EXPECT_EQ(other_page->count, 0);
  // Ends page 8 too, so nothing is left pending at teardown.
  service->on_page_gone(app, 8);
}

TEST_F(Http, BadRequestsAreRefusedWithoutEchoingTheirValues) {
  SilentListener silent;
  // Request 5 is left waiting, so a second fetch with rid 5 is a duplicate and reading its body
  // finds no reply yet.
  auto waiting = calls->call("fetch", fetch_args(5, silent.url()));
  struct Case {
    Json args;
    std::string error;
  };
  // The header errors name the header but never quote its value.
  std::vector<Case> cases = {
      {fetch_args(5, server.url("/echo")), "duplicate request id: 5"},
      {fetch_args(6, "ftp://127.0.0.1/file"), "invalid URL: an absolute http or https URL is required"},
      {fetch_args(6, "not a url"), "invalid URL: an absolute http or https URL is required"},
      {fetch_args(6, server.url("/echo"), Json::array({Json::array({"X-Evil", "token\r\nX-Injected: 1"})})),
       "invalid value of the header X-Evil in http.fetch"},
      {fetch_args(6, server.url("/echo"), Json::array({Json::array({"Bad Name", "v"})})),
       "invalid header name in `headers` of http.fetch"},
      {Json{{"rid", "seven"}, {"method", "GET"}, {"url", server.url("/")}, {"headers", Json::array()}},
       "invalid args `rid` for command `http.fetch`: an integer is required"},
  };
  for (const auto& c : cases) EXPECT_EQ(calls->wait("fetch", c.args).error, c.error) << c.args.dump();
  EXPECT_EQ(calls->wait("fetch_read_body", {{"rid", 42}}).error, "unknown request id: 42");
  EXPECT_EQ(calls->wait("fetch_read_body", {{"rid", 5}}).error, "the reply to request 5 has not arrived");
  // Cancels request 5 so that it does not stay pending.
  calls->wait("fetch_cancel", {{"rid", 5}});
  // A refused connection is an error text too.
  auto closed_port = fetch_args(7, "http://127.0.0.1:1/");
  auto refused = calls->wait("fetch", closed_port);
  // No fixed wording is expected for a refused connection, only a non-empty error.
  EXPECT_TRUE(refused.error && !refused.error->empty());
}

TEST_F(Http, CookiesLiveInAPrivateJarFileInTheDataFolder) {
  server.handle("/login", [](SoupServerMessage* message, const std::string&) {
    soup_message_headers_append(soup_server_message_get_response_headers(message), "Set-Cookie",
                                "session=abc; Max-Age=3600; Path=/");
    respond(message, 200, "ok");
  });
  ASSERT_TRUE(calls->wait("fetch", fetch_args(1, server.url("/login"))).value);
  // Reads the login body so that request 1 is finished and forgotten before the next fetch.
  calls->wait("fetch_read_body", {{"rid", 1}});
  ASSERT_TRUE(calls->wait("fetch", fetch_args(2, server.url("/echo"))).value);
  auto headers = body_of(2)["headers"];
  EXPECT_TRUE(has_header(headers, "Cookie")) << headers.dump();
  // The jar sits in a folder named for the test app, inside the service's home.
  EXPECT_EQ(service->cookie_file(), home / "com.example.test" / "cookies.txt");
  struct stat info {};
  ASSERT_EQ(stat(service->cookie_file().c_str(), &info), 0);
  // Only the owner may read or write the jar.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(stat(service->cookie_file().parent_path().c_str(), &info), 0);
  // The folder has no group or other permission bits.
  EXPECT_EQ(info.st_mode & 0077, 0u);
}

}  // namespace
}  // namespace korvane::testing
