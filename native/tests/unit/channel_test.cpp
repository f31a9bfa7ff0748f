#include "shell/channel/dispatcher.hpp"

#include <gtest/gtest.h>

#include "shell/channel/arguments.hpp"
#include "shell/channel/errors.hpp"
#include "shell/channel/launch_key.hpp"
#include "shell/channel/origin.hpp"
#include "shell/channel/start_up_script.hpp"
#include "shell/service.hpp"
#include "support/fake_app.hpp"
#include "support/recording_reply.hpp"

namespace korvane::shell::channel {
namespace {

using korvane::testing::Answer;
using korvane::testing::FakeApp;

// Sixty-four lowercase hex digits, the form generate_launch_key produces.
constexpr const char* kKey = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

class EchoService final : public Service {
 public:
  static constexpr std::string_view kName = "echo";
  EchoService() {
    operations_["say"] = [](OperationCall& call) { call.reply.resolve(Json{{"said", call.args}}); };
    // say answers at once with the arguments it got; later keeps the Reply unanswered so a test
    // can resolve it or drop it.
    operations_["later"] = [this](OperationCall& call) { parked.push_back(std::move(call.reply)); };
  }
  std::string_view name() const override { return kName; }
  const OperationTable& operations() const override { return operations_; }
  std::vector<Reply> parked;

 private:
  OperationTable operations_;
};

class ChannelDispatch : public ::testing::Test {
 protected:
  ChannelDispatch() : dispatcher(kKey, permissions, app) {
    permissions.window_labels = {"main", "widget-today"};
    // Only main and widget-today may use services; echo.missing and ghost.op are granted although
    // no service offers them, which separates the not-found path from the refusal path.
    permissions.operations = {"echo.later", "echo.missing", "echo.say", "ghost.op"};
    app.services.push_back(&echo);
    dispatcher.set_command_handler([this](CommandCall& call) {
      // Returning false passes the call on; here native_ping is the only command, answered with
      // the caller's label.
      if (call.name != "native_ping") return false;
      call.reply.resolve(call.caller.label);
      return true;
    });
  }

  Answer send(const Json& message, const std::string& label = "main",
              const std::string& uri = "korvane://localhost/index.html") {
    Answer answer;
    dispatcher.dispatch(Caller{7, label, uri}, message, korvane::testing::recording_reply(answer));
    // Each dispatch must answer exactly once, with a value or an error.
    EXPECT_EQ(answer.count, 1) << message.dump();
    return answer;
  }

  static Json call(const std::string& cmd, Json args = Json::object()) {
    return Json{{"key", kKey}, {"cmd", cmd}, {"args", std::move(args)}};
  }

  FakeApp app;
  EchoService echo;
  PermissionSet permissions;
  Dispatcher dispatcher;
};

TEST_F(ChannelDispatch, RefusesCallsWithoutTheLaunchKey) {
  // Null, empty, one digit short, one digit too many, and a number are all refused with the same
  // text.
  for (const Json& key :
       {Json(nullptr), Json(""), Json(std::string(kKey).substr(1)), Json(std::string(kKey) + "0"), Json(123)}) {
    auto answer = send(Json{{"key", key}, {"cmd", "native_ping"}, {"args", Json::object()}});
    EXPECT_EQ(answer.error, "call refused: the channel key is missing or wrong") << key.dump();
  }
  // A message without a key, or one that is not an object at all, is refused too.
  EXPECT_TRUE(send(Json{{"cmd", "native_ping"}}).error.has_value());
  EXPECT_TRUE(send(Json("not an object")).error.has_value());
}

TEST_F(ChannelDispatch, RefusesCallsFromPagesThatAreNotTheApplications) {
  // Lookalike hosts, a host hidden behind userinfo, another host, another scheme and an empty URI
  // are all refused; a query on an app page is accepted.
  for (auto uri : {"https://example.com/", "about:blank", "korvane://localhost.evil/index.html",
                   "korvane://localhost@evil/", "korvane://other/index.html", ""}) {
    auto answer = send(call("native_ping"), "main", uri);
    ASSERT_TRUE(answer.error.has_value()) << uri;
    EXPECT_NE(answer.error->find("is not one of the application's pages"), std::string::npos) << uri;
  }
  EXPECT_EQ(send(call("native_ping"), "main", "korvane://localhost/widget.html?kind=today").value, Json("main"));
}

TEST_F(ChannelDispatch, NativeCommandsAreOpenToEveryWindowAndUnknownNamesAreNotFound) {
  // Native commands skip the label check, so an ungranted window still gets its label back;
  // command names are case-sensitive.
  EXPECT_EQ(send(call("native_ping"), "not-a-granted-label").value, Json("not-a-granted-label"));
  EXPECT_EQ(send(call("Native_ping")).error, command_not_found_error("Native_ping").message);
  EXPECT_EQ(send(call("no_such_command")).error, "command no_such_command not found");
}

TEST_F(ChannelDispatch, ArgumentsMustBeAnObjectWhenGiven) {
  // Missing args are allowed, but args that are present must be an object.
  EXPECT_EQ(send(Json{{"key", kKey}, {"cmd", "native_ping"}}).value, Json("main"));
  EXPECT_TRUE(send(call("native_ping", Json::array())).error.has_value());
}

TEST_F(ChannelDispatch, ServiceOperationsPassThePermissionCheckThenReachTheirService) {
  EXPECT_EQ(send(call("echo.say", Json{{"x", 1}}), "widget-today").value, (Json{{"said", {{"x", 1}}}}));
  // An ungranted label is refused before its operation is looked at; an operation missing from the
  // grants is refused; a granted one that no service offers is not found.
  EXPECT_EQ(send(call("echo.say"), "widget-other").error,
            "call refused: the window \"widget-other\" may not use shell services");
  EXPECT_EQ(send(call("echo.shout")).error, "call refused: echo.shout is not allowed");
  // Granted, but nothing offers it.
  EXPECT_EQ(send(call("echo.missing")).error, command_not_found_error("echo.missing").message);
  EXPECT_EQ(send(call("ghost.op")).error, command_not_found_error("ghost.op").message);
}

TEST_F(ChannelDispatch, AParkedReplyAnswersLaterAndADroppedOneStillAnswers) {
  Answer later;
  dispatcher.dispatch(Caller{7, "main", "korvane://localhost/"}, call("echo.later"),
                      korvane::testing::recording_reply(later));
  EXPECT_EQ(later.count, 0);
  echo.parked.back().resolve(42);
  echo.parked.back().resolve(43);  // a second answer is ignored
  EXPECT_EQ(later.value, Json(42));
  EXPECT_EQ(later.count, 1);

  Answer dropped;
  dispatcher.dispatch(Caller{7, "main", "korvane://localhost/"}, call("echo.later"),
                      korvane::testing::recording_reply(dropped));
  // Destroying the parked Reply unanswered still sends exactly one answer, and it is an error.
  echo.parked.clear();
  EXPECT_EQ(dropped.count, 1);
  EXPECT_TRUE(dropped.error.has_value());
}

TEST(ChannelErrors, CarryTheirCategoryBesideTheTextThePageReceives) {
  const std::tuple<Error, ErrorCategory, std::string> cases[] = {
      {command_not_found_error("echo.shout"), ErrorCategory::NotFound, "command echo.shout not found"},
      {invalid_arguments_error("token_set", "token", "a string"), ErrorCategory::InvalidArguments,
       "invalid args `token` for command `token_set`: a string is required"},
      {call_refused_error("the channel key is missing or wrong"), ErrorCategory::Refused,
       "call refused: the channel key is missing or wrong"},
      {events::illegal_event_name_error("a b"), ErrorCategory::InvalidArguments,
       "illegal event name \"a b\": only letters, digits and '-', '/', ':', '_' are allowed"},
      {Error{"the window main is gone"}, ErrorCategory::Failure, "the window main is gone"},
  };
  for (const auto& [error, category, text] : cases) {
    EXPECT_EQ(error.category, category) << text;
    EXPECT_EQ(error.message, text);
  }
}

// Every reader fails the same way: the invalid-arguments error that names the command
// and the key, and never the value (it may be a credential).
TEST(ArgumentReaders, AMissingOrWrongValueIsAnInvalidArgumentsErrorWithoutTheValue) {
  // Each value has the wrong kind for the reader that asks for it: 5 is not a string, 1.5 is not
  // an integer, UINT64_MAX is refused as an integer, and secret holds a credential that no message
  // may repeat.
  const Json args = {{"text", 5}, {"secret", "hunter2"}, {"fraction", 1.5}, {"huge", UINT64_MAX}};
  auto failure = [](const auto& read) {
    EXPECT_FALSE(read.ok());
    return read.ok() ? Error{} : read.error();
  };
  // callback_id accepts only 1 to 4294967295, so a value of 0 fails just as a missing one does.
  const std::pair<Error, std::string> cases[] = {
      {failure(string_argument(args, "token_set", "token")), "`token` for command `token_set`: a string"},
      {failure(string_argument(args, "tray.new", "text")), "`text` for command `tray.new`: a string"},
      {failure(optional_string_argument(args, "tray.new", "text")), "`text` for command `tray.new`: a string or null"},
      {failure(integer_argument(args, "menu.set_text", "secret")), "`secret` for command `menu.set_text`: an integer"},
      {failure(integer_argument(args, "menu.set_text", "fraction")),
       "`fraction` for command `menu.set_text`: an integer"},
      {failure(integer_argument(args, "menu.set_text", "huge")), "`huge` for command `menu.set_text`: an integer"},
      {failure(number_argument(args, "window.set_position", "secret")),
       "`secret` for command `window.set_position`: a number"},
      {failure(bool_argument(args, "window.set_focus", "secret")),
       "`secret` for command `window.set_focus`: a boolean"},
      {failure(bool_argument(args, "window.set_focus", "secret", true)),
       "`secret` for command `window.set_focus`: a boolean"},
      {failure(callback_id_argument(args, "websocket.connect")),
       "`callback_id` for command `websocket.connect`: a callback id (an integer from 1 to 4294967295)"},
      {failure(callback_id_argument(Json{{"callback_id", 0}}, "websocket.connect")),
       "`callback_id` for command `websocket.connect`: a callback id (an integer from 1 to 4294967295)"},
  };
  for (const auto& [error, wanted] : cases) {
    EXPECT_EQ(error.category, ErrorCategory::InvalidArguments) << error.message;
    EXPECT_EQ(error.message, "invalid args " + wanted + " is required");
    EXPECT_EQ(error.message.find("hunter2"), std::string::npos);
  }
  // The default applies when the key is absent, and an explicit null gives nullopt for an optional
  // string.
  EXPECT_EQ(*bool_argument(args, "window.set_focus", "absent", true), true);
  EXPECT_EQ(*optional_string_argument(Json{{"text", nullptr}}, "tray.new", "text"), std::nullopt);
}

TEST(LaunchKey, IsSixtyFourHexDigitsAndDiffersPerLaunch) {
  auto first = generate_launch_key();
  auto second = generate_launch_key();
  ASSERT_TRUE(first.ok() && second.ok());
  EXPECT_EQ(first->size(), 64u);
  EXPECT_EQ(first->find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(*first, *second);
  // keys_equal compares whole keys: a key equals itself and not the next launch's key.
  EXPECT_TRUE(keys_equal(*first, *first));
  EXPECT_FALSE(keys_equal(*first, *second));
}

TEST(StartUpScript, CarriesLabelAndKeyAsJsonTexts) {
  // A label containing a quote and </script> must come out JSON-escaped, so it can end neither the
  // string nor the script element it is placed in.
  auto script = start_up_script("main\"</script>", "k3y");
  EXPECT_NE(script.find("label: \"main\\\"</script>\""), std::string::npos);
  EXPECT_NE(script.find("key: \"k3y\""), std::string::npos);
  EXPECT_NE(script.find("Object.freeze"), std::string::npos);
  EXPECT_NE(script.find("new CustomEvent(\"korvane:message\", { detail: message })"), std::string::npos);
  EXPECT_EQ(script.find("eval("), std::string::npos);
}

TEST(AppOrigin, OnlyPagesOfTheOwnSchemeAndHost) {
  EXPECT_TRUE(is_app_page("korvane://localhost/"));
  EXPECT_TRUE(is_app_page("korvane://localhost/hub.html"));
  // A URI without a path, with a longer host, with an uppercase scheme or with another scheme is
  // not an app page.
  EXPECT_FALSE(is_app_page("korvane://localhost"));
  EXPECT_FALSE(is_app_page("korvane://localhostx/"));
  EXPECT_FALSE(is_app_page("KORVANE://localhost/"));
  EXPECT_FALSE(is_app_page("http://localhost/"));
  // page_uri puts the app origin in front and keeps the query.
  EXPECT_EQ(page_uri("widget.html?kind=today"), "korvane://localhost/widget.html?kind=today");
}

}  // namespace
}  // namespace korvane::shell::channel
