/*
 * Drives handle_native_command through the NativeCommands fixture, with fakes for the app,
 * credential store, idle clock and link opener, and checks both what each command answers and what
 * it changes in the fakes. Each call builds a fresh recording reply and a caller for window
 * "main", so answers never carry over between calls. The fakes expose their state as public fields
 * and hold optional injected failures, which tests set before a call to check that errors reach
 * the page with their message unchanged.
 */
#include "lib/native_commands.hpp"

#include <gtest/gtest.h>

#include <map>

#include "shell/channel/errors.hpp"
#include "support/fake_app.hpp"
#include "support/recording_reply.hpp"

namespace korvane {
namespace {

using testing::Answer;
using testing::FakeApp;

// An in-memory credential store with one optional failure per operation.
class FakeCredentialStore final : public platform::CredentialStore {
 public:
  // Passwords keyed by (service, account); every entry opened on this store reads and writes this
  // one map.
  std::map<std::pair<std::string, std::string>, std::string> items;
  // When set, the matching operation returns this error instead of touching items; fail_open stops
  // the entry from being opened at all.
  std::optional<Error> fail_open, fail_get, fail_set, fail_delete;

  Result<std::unique_ptr<platform::CredentialEntry>> open_entry(std::string_view service,
                                                                std::string_view account) override {
    if (fail_open) return *fail_open;
    return std::unique_ptr<platform::CredentialEntry>(new Entry(*this, {std::string(service), std::string(account)}));
  }

 private:
  class Entry final : public platform::CredentialEntry {
   public:
    Entry(FakeCredentialStore& store, std::pair<std::string, std::string> key) : store_(store), key_(std::move(key)) {}
    Result<std::optional<std::string>> get_password() override {
      if (store_.fail_get) return *store_.fail_get;
      auto it = store_.items.find(key_);
      // A missing key is an empty optional, not an error, so token_get can answer null when
      // nothing is stored.
      return it == store_.items.end() ? std::optional<std::string>() : std::optional<std::string>(it->second);
    }
    Result<void> set_password(std::string_view password) override {
      if (store_.fail_set) return *store_.fail_set;
      store_.items[key_] = std::string(password);
      return success();
    }
    Result<bool> delete_credential() override {
      if (store_.fail_delete) return *store_.fail_delete;
      // True only when a stored password was removed; a second delete yields false without an
      // error.
      return store_.items.erase(key_) > 0;
    }

   private:
    FakeCredentialStore& store_;
    std::pair<std::string, std::string> key_;
  };
};

class FakeIdleClock final : public platform::IdleClock {
 public:
  // Holds either a nanosecond count or an Error, and idle_nanoseconds hands it back as is.
  Result<uint64_t> reading = uint64_t{0};
  Result<uint64_t> idle_nanoseconds() override { return reading; }
};

class FakeLinkOpener final : public platform::LinkOpener {
 public:
  std::vector<std::string> opened;
  std::optional<Error> failure;
  // Records each URL it would open, so tests can check both that the opener was reached and with
  // which URL.
  Result<void> open(const std::string& url) override {
    if (failure) return *failure;
    opened.push_back(url);
    return success();
  }
};

class NativeCommands : public ::testing::Test {
 protected:
  // Calls `name` with `args`; returns whether the handler took the call.
  bool call(std::string_view name, const Json& args = Json::object()) {
    // Resets the previous answer, so a command that never replies leaves an empty Answer behind.
    answer = Answer{};
    auto reply = testing::recording_reply(answer);
    shell::channel::Caller caller{1, "main", "korvane://localhost/index.html"};
    shell::channel::CommandCall command{name, args, caller, app, reply};
    bool handled = handle_native_command(command, platform);
    // A handled command must answer exactly once, and an unhandled one must leave the count at
    // zero so the channel can answer instead.
    answers_by_handler = answer.count;  // before the reply goes out of scope
    return handled;
  }

  FakeApp app;
  FakeCredentialStore store;
  FakeIdleClock idle;
  FakeLinkOpener links;
  // Built from references to the fakes above, so commands act on the same objects the tests
  // inspect.
  NativePlatform platform{store, idle, links};
  Answer answer;
  int answers_by_handler = 0;
};

TEST_F(NativeCommands, NamesAreMatchedExactlyAndCaseSensitively) {
  for (auto name : {"quit", "open_url", "token_get", "token_set", "token_delete", "open_window", "idle_seconds"}) {
    // One argument object carries every command's key, so each handled name gets valid input, and
    // the answer count proves that each one replies once.
    EXPECT_TRUE(call(name, Json{{"url", "https://a"}, {"token", "t"}, {"label", "none"}})) << name;
    EXPECT_EQ(answers_by_handler, 1) << name;
  }
  for (auto name : {"Quit", "QUIT", "quit ", " quit", "open-url", "openUrl", "token_get2", "", "window.show"}) {
    EXPECT_FALSE(call(name)) << name;
    EXPECT_EQ(answers_by_handler, 0) << name;  // the channel answers with command-not-found
  }
}

TEST_F(NativeCommands, MissingOrNonStringArgumentsGetTheInvalidArgumentsErrorAndDoNothing) {
  const std::pair<const char*, const char*> commands[] = {
      {"open_url", "url"}, {"token_set", "token"}, {"open_window", "label"}};
  auto& capture = app.add_window("capture");
  for (const auto& [command, key] : commands) {
    // Five bad shapes per key: absent, a number, null, an array, and a misspelt key with an s
    // appended, as when url becomes urls.
    for (const Json& args : {Json::object(), Json{{key, 5}}, Json{{key, nullptr}}, Json{{key, Json::array({"x"})}},
                             Json{{std::string(key) + "s", "x"}}}) {
      ASSERT_TRUE(call(command, args));
      ASSERT_TRUE(answer.error.has_value()) << command << " " << args.dump();
      EXPECT_EQ(*answer.error, shell::channel::invalid_arguments_error(command, key, "a string").message);
      EXPECT_NE(answer.error->find(command), std::string::npos);
      EXPECT_NE(answer.error->find(key), std::string::npos);
    }
  }
  // After every rejected call, nothing was opened, stored or shown.
  EXPECT_TRUE(links.opened.empty());
  EXPECT_TRUE(store.items.empty());
  EXPECT_FALSE(capture.visible);
}

TEST_F(NativeCommands, OpenUrlAcceptsOnlyTheThreePrefixesByteForByte) {
  const std::pair<const char*, bool> cases[] = {
      {"https://status.example.com/x?y=1", true},
      {"http://127.0.0.1:8787/", true},
      {"mailto:support@example.com", true},
      {"https://", true},
      {"HTTPS://example.com", false},
      {"Mailto:a@b", false},
      {"ftp://example.com/file", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {" https://example.com", false},
      {"example.com", false},
      {"https:/example.com", false},
      {"", false},
  };
  for (const auto& [url, accepted] : cases) {
    // Cleared each round, so an accepted URL is checked as the only one opened.
    links.opened.clear();
    ASSERT_TRUE(call("open_url", Json{{"url", url}}));
    if (accepted) {
      EXPECT_EQ(answer.value, Json(nullptr)) << url;
      EXPECT_EQ(links.opened, std::vector<std::string>{url}) << url;
    } else {
      EXPECT_EQ(answer.error, std::string(kUnopenableUrlError)) << url;
      EXPECT_TRUE(links.opened.empty()) << url;
    }
  }
}

TEST_F(NativeCommands, OpenUrlPassesTheOpenersSystemErrorOn) {
  links.failure = Error{"No such file or directory (os error 2)"};
  ASSERT_TRUE(call("open_url", Json{{"url", "https://example.com"}}));
  EXPECT_EQ(answer.error, "No such file or directory (os error 2)");
}

// The token lives under one fixed service and account pair. Setting replaces the value rather than
// adding an entry, extra args are ignored, and a second delete still answers null.
TEST_F(NativeCommands, TokenLifecycleUsesOneEntryAndTreatsNoEntryAsNull) {
  const std::pair<std::string, std::string> key{"zelto-assistant", "device-token"};
  ASSERT_TRUE(call("token_get"));
  EXPECT_EQ(answer.value, Json(nullptr));

  ASSERT_TRUE(call("token_set", Json{{"token", "first-token"}, {"ignored", 1}}));
  EXPECT_EQ(answer.value, Json(nullptr));
  ASSERT_TRUE(call("token_get"));
  EXPECT_EQ(answer.value, Json("first-token"));

  ASSERT_TRUE(call("token_set", Json{{"token", "second-token"}}));
  EXPECT_EQ(store.items.size(), 1u);
  EXPECT_EQ(store.items.at(key), "second-token");

  // Two deletes: the second finds nothing and still answers null rather than an error.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(call("token_delete"));
    EXPECT_EQ(answer.value, Json(nullptr)) << "delete " << i;
  }
  ASSERT_TRUE(call("token_get"));
  EXPECT_EQ(answer.value, Json(nullptr));
}

TEST_F(NativeCommands, CredentialStoreFailuresReachThePageUnchanged) {
  // A failing open_entry stops every token command before it reaches get, set or delete.
  store.fail_open = Error{"no access to the store"};
  for (auto name : {"token_get", "token_delete"}) {
    ASSERT_TRUE(call(name));
    EXPECT_EQ(answer.error, "no access to the store") << name;
  }
  ASSERT_TRUE(call("token_set", Json{{"token", "x"}}));
  EXPECT_EQ(answer.error, "no access to the store");

  store.fail_open.reset();
  store.fail_get = Error{"locked"};
  store.fail_set = Error{"refused"};
  store.fail_delete = Error{"busy"};
  ASSERT_TRUE(call("token_get"));
  EXPECT_EQ(answer.error, "locked");
  ASSERT_TRUE(call("token_set", Json{{"token", "x"}}));
  EXPECT_EQ(answer.error, "refused");
  ASSERT_TRUE(call("token_delete"));
  EXPECT_EQ(answer.error, "busy");
}

TEST(IdleTime, NanosecondsTruncateToWholeSeconds) {
  const std::pair<uint64_t, uint64_t> cases[] = {
      {0, 0}, {999'999'999, 0}, {1'000'000'000, 1}, {1'999'999'999, 1}, {UINT64_MAX, 18'446'744'073}};
  for (const auto& [nanoseconds, seconds] : cases) EXPECT_EQ(idle_nanoseconds_to_seconds(nanoseconds), seconds);
}

TEST_F(NativeCommands, IdleSecondsAnswersSecondsOrTheReasonItCannotTell) {
  // 1'999'999'999 ns truncates to 1 second in the answer.
  idle.reading = uint64_t{1'999'999'999};
  ASSERT_TRUE(call("idle_seconds"));
  EXPECT_EQ(answer.value, Json(1));

  idle.reading = Error{"Unable to read the idle time: no X display"};
  ASSERT_TRUE(call("idle_seconds"));
  EXPECT_EQ(answer.error, "Unable to read the idle time: no X display");
}

TEST_F(NativeCommands, QuitAsksForExitCodeZeroAndAnswersNull) {
  ASSERT_TRUE(call("quit", Json{{"anything", true}}));
  EXPECT_EQ(app.exit_code, 0);
  EXPECT_EQ(answer.value, Json(nullptr));
}

TEST_F(NativeCommands, OpenWindowShowsByLabelAndReportsWindowErrors) {
  // An unknown label answers null rather than an error.
  ASSERT_TRUE(call("open_window", Json{{"label", "widget-never-created"}}));
  EXPECT_EQ(answer.value, Json(nullptr));

  auto& main = app.add_window("main");
  ASSERT_TRUE(call("open_window", Json{{"label", "main"}}));
  EXPECT_EQ(answer.value, Json(nullptr));
  EXPECT_TRUE(main.visible);
  EXPECT_TRUE(app.emitted.empty());

  // Showing capture emits one event aimed at that window, while showing main emitted none.
  auto& capture = app.add_window("capture");
  ASSERT_TRUE(call("open_window", Json{{"label", "capture"}}));
  EXPECT_TRUE(capture.visible);
  ASSERT_EQ(app.emitted.size(), 1u);
  EXPECT_EQ(app.emitted[0].target, "capture");

  auto& alert = app.add_window("alert");
  alert.fail_show = Error{"the window alert is gone"};
  ASSERT_TRUE(call("open_window", Json{{"label", "alert"}}));
  EXPECT_EQ(answer.error, "the window alert is gone");
}

}  // namespace
}  // namespace korvane
