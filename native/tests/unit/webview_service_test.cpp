/*
 * Tests webview.set_language end to end through a Dispatcher that grants only that operation, and
 * only to window hub, and tests the conversion of a language tag into gettext's language list.
 * Each call builds a message carrying the dispatcher's key, the command and the args, and records
 * the single answer.
 */
#include "shell/services/webview/webview_service.hpp"

#include <gtest/gtest.h>

#include "engine_language/message_language.hpp"
#include "shell/channel/dispatcher.hpp"
#include "support/fake_app.hpp"
#include "support/recording_reply.hpp"

namespace korvane::shell::services {
namespace {

using korvane::testing::Answer;
using korvane::testing::FakeApp;

constexpr const char* kKey = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

class WebViewLanguage : public ::testing::Test {
 protected:
  // dispatcher is declared after app, service and permissions, so those exist when it is built
  // from them. The grant and the service registration follow in the body.
  WebViewLanguage() : dispatcher(kKey, permissions, app) {
    permissions.window_labels = {"hub"};
    permissions.operations = {"webview.set_language"};
    app.services.push_back(&service);
  }

  Answer set_language(Json args) {
    Answer answer;
    Json message{{"key", kKey}, {"cmd", "webview.set_language"}, {"args", std::move(args)}};
    dispatcher.dispatch(channel::Caller{1, "hub", "korvane://localhost/hub.html"}, message,
                        korvane::testing::recording_reply(answer));
    return answer;
  }

  FakeApp app;
  WebViewService service;
  channel::PermissionSet permissions;
  channel::Dispatcher dispatcher;
};

TEST_F(WebViewLanguage, ALanguageTagReachesTheEngine) {
  EXPECT_EQ(set_language(Json{{"language", "he-IL"}}).value, Json(nullptr));
  EXPECT_EQ(app.engine_language, "he-IL");
  EXPECT_EQ(set_language(Json{{"language", "en-GB"}}).value, Json(nullptr));
  EXPECT_EQ(app.engine_language, "en-GB");
}

TEST_F(WebViewLanguage, AnythingButALanguageTagIsRefusedAndChangesNothing) {
  app.engine_language = "he-IL";
  // Refused: missing, non-string, empty, one letter, a leading hyphen, an underscore, a space, and
  // 36 letters in one run. The engine keeps he-IL throughout.
  for (const Json& args : {Json::object(), Json{{"language", 5}}, Json{{"language", ""}}, Json{{"language", "e"}},
                           Json{{"language", "-en"}}, Json{{"language", "en_GB"}}, Json{{"language", "en GB"}},
                           Json{{"language", std::string(36, 'a')}}}) {
    auto answer = set_language(args);
    ASSERT_TRUE(answer.error.has_value()) << args.dump();
    EXPECT_NE(answer.error->find("invalid args `language` for command `webview.set_language`"), std::string::npos)
        << *answer.error;
  }
  EXPECT_EQ(app.engine_language, "he-IL");
}

TEST(EngineMessageLanguage, ATagBecomesGettextsListWithTheLanguageAloneAfterIt) {
  using engine_language::message_language;
  // he-IL becomes he_IL:he: the hyphen turns into an underscore and the bare language follows,
  // while a tag with no region stays as is.
  EXPECT_EQ(message_language("he-IL"), "he_IL:he");
  EXPECT_EQ(message_language("en-GB"), "en_GB:en");
  EXPECT_EQ(message_language("en"), "en");
}

}  // namespace
}  // namespace korvane::shell::services
