/*
 * Exercises the event bus from three sides: which event names are accepted, the rule that decides
 * whether an addressed event reaches a listener bound to a label, and how the bus and the
 * page-facing event service route emitted events. RecordingSink collects every message the bus
 * sends to pages, so each test reads what reached which view from its delivered list. The bus is
 * built on the sink and the service on the bus, so a page operation ends up as entries in that
 * same list. Native listeners are checked through the strings their callbacks push.
 */
#include "shell/events/event_bus.hpp"

#include <gtest/gtest.h>

#include "shell/services/event/event_service.hpp"
#include "support/fake_app.hpp"
#include "support/recording_reply.hpp"

namespace korvane::shell::events {
namespace {

// Keeps each page message in arrival order, paired with the view it was meant for; the tests
// compare by index, so the order matters.
class RecordingSink final : public PageSink {
 public:
  void deliver(ViewId view, const Json& message) override { delivered.emplace_back(view, message); }
  std::vector<std::pair<ViewId, Json>> delivered;
};

// The accepted names mix letters and digits of any script with colon, hyphen, slash and
// underscore; the rejected ones show that an empty name, a space, a dot, a semicolon, a newline or
// an emoji each fail.
TEST(EventNames, LettersDigitsOfAnyScriptAndFourMarks) {
  for (auto name : {"window:opened", "hub:state", "a-b/c_d:9", "רישום:נפתח", "事件"}) {
    EXPECT_TRUE(validate_event_name(name)) << name;
  }
  for (auto name : {"", "window opened", "hub.state", "a;b", "x\n", "emoji😀"}) {
    EXPECT_FALSE(validate_event_name(name)) << name;
  }
}

TEST(DeliveryRule, AddressedEventsReachTheirLabelAndUnboundListeners) {
  // Each case is bound label, addressed target, expected outcome: an unaddressed event reaches
  // every listener, an unbound listener hears every target, and a bound listener hears an
  // addressed event only when the labels match exactly, case included.
  const std::tuple<Target, Target, bool> cases[] = {
      {std::nullopt, std::nullopt, true},  // to all, unbound listener
      {"capture", std::nullopt, true},     // to all, bound listener
      {std::nullopt, "capture", true},     // to capture, unbound listener
      {"capture", "capture", true},        // to capture, bound to capture
      {"alert", "capture", false},         // to capture, bound to alert
      {"Capture", "capture", false},       // labels are exact
  };
  for (const auto& [bound, addressed, reached] : cases) {
    EXPECT_EQ(reaches(bound, addressed), reached) << bound.value_or("-") << " / " << addressed.value_or("-");
  }
}

TEST(EventBus, NativeListenersFollowTheRuleAndPagesGetEveryEventOfTheirNames) {
  RecordingSink sink;
  EventBus bus(sink);
  // View 1 subscribes twice yet gets one copy per emit below; view 4 listens to another name and
  // gets nothing.
  bus.subscribe(1, "window:opened");
  bus.subscribe(1, "window:opened");  // idempotent
  bus.subscribe(2, "window:opened");
  bus.subscribe(4, "hub:state");
  std::vector<std::string> native;
  // Three native listeners on one name: bound to capture, bound to alert, and unbound; each
  // records its label and the target it was handed.
  bus.listen_native("window:opened", "capture",
                    [&](const Json&, const Target& t) { native.push_back("capture:" + t.value_or("*")); });
  bus.listen_native("window:opened", "alert",
                    [&](const Json&, const Target& t) { native.push_back("alert:" + t.value_or("*")); });
  bus.listen_native("window:opened", std::nullopt,
                    [&](const Json&, const Target& t) { native.push_back("any:" + t.value_or("*")); });

  // Addressed to capture, so the alert listener is skipped, and the expected order shows listeners
  // run in registration order. Pages ignore the target: both subscribed views get the message,
  // which carries kind, event, payload and target.
  ASSERT_TRUE(bus.emit("window:opened", nullptr, "capture").ok());
  EXPECT_EQ(native, (std::vector<std::string>{"capture:capture", "any:capture"}));
  ASSERT_EQ(sink.delivered.size(), 2u);
  EXPECT_EQ(sink.delivered[0].first, 1u);
  EXPECT_EQ(sink.delivered[1].first, 2u);
  EXPECT_EQ(sink.delivered[0].second,
            (Json{{"kind", "event"}, {"event", "window:opened"}, {"payload", nullptr}, {"target", "capture"}}));

  sink.delivered.clear();
  native.clear();
  // An unaddressed emit reaches all three native listeners, and the page message then carries a
  // null target.
  ASSERT_TRUE(bus.emit("window:opened", Json{{"n", 1}}, std::nullopt).ok());
  EXPECT_EQ(native.size(), 3u);
  EXPECT_EQ(sink.delivered.size(), 2u);
  EXPECT_EQ(sink.delivered[0].second["target"], Json(nullptr));
}

TEST(EventBus, SubscriptionsGoWithTheirView) {
  RecordingSink sink;
  EventBus bus(sink);
  bus.subscribe(1, "e");
  bus.subscribe(2, "e");
  bus.subscribe(2, "f");
  // unsubscribe drops one name for one view and forget_view drops every name of a view, so neither
  // emit below reaches anyone.
  bus.unsubscribe(1, "e");
  bus.forget_view(2);
  ASSERT_TRUE(bus.emit("e", nullptr, std::nullopt).ok());
  ASSERT_TRUE(bus.emit("f", nullptr, std::nullopt).ok());
  EXPECT_TRUE(sink.delivered.empty());
  // A name that fails validation makes emit return an error instead of delivering nothing.
  EXPECT_FALSE(bus.emit("bad name", nullptr, std::nullopt).ok());
}

TEST(EventService, PagesListenEmitAndStopListeningThroughTheChannel) {
  RecordingSink sink;
  EventBus bus(sink);
  services::EventService service(bus);
  korvane::testing::FakeApp app;
  // Runs one service operation as the given view would: the handler is found under the name after
  // its six-character prefix, so event.listen becomes listen, and the reply is captured into an
  // Answer.
  auto run = [&](const char* op, const Json& args, ViewId view) {
    korvane::testing::Answer answer;
    channel::Caller caller{view, "main", "korvane://localhost/"};
    channel::OperationCall call{op, args, caller, app, korvane::testing::recording_reply(answer)};
    service.operations().at(std::string(op).substr(6))(call);
    return answer;
  };
  EXPECT_EQ(run("event.listen", Json{{"event", "hub:state"}}, 5).value, Json(nullptr));
  EXPECT_EQ(run("event.listen", Json{{"event", "window:opened"}}, 6).value, Json(nullptr));
  // A malformed name and a missing event field are both answered with an error, not a value.
  EXPECT_TRUE(run("event.listen", Json{{"event", "no spaces"}}, 5).error.has_value());
  EXPECT_TRUE(run("event.listen", Json::object(), 5).error.has_value());

  EXPECT_EQ(run("event.emit", Json{{"event", "hub:state"}, {"payload", {{"live", true}}}}, 5).value, Json(nullptr));
  ASSERT_EQ(sink.delivered.size(), 1u);  // the sender hears its own broadcast
  EXPECT_EQ(sink.delivered[0].first, 5u);
  EXPECT_EQ(sink.delivered[0].second["payload"], (Json{{"live", true}}));

  // emit_to needs a target. The next call, with target alert, reaches view 6, which listened to
  // window:opened as a page; page subscriptions hear every target.
  EXPECT_TRUE(run("event.emit_to", Json{{"event", "window:opened"}}, 9).error.has_value());  // no target
  run("event.emit_to", Json{{"event", "window:opened"}, {"target", "alert"}}, 9);
  ASSERT_EQ(sink.delivered.size(), 2u);
  EXPECT_EQ(sink.delivered[1].second["target"], Json("alert"));

  // Once view 5 unlistens, a hub:state emit from another view reaches no page, so the count stays
  // at two.
  EXPECT_EQ(run("event.unlisten", Json{{"event", "hub:state"}}, 5).value, Json(nullptr));
  run("event.emit", Json{{"event", "hub:state"}}, 9);
  EXPECT_EQ(sink.delivered.size(), 2u);
}

}  // namespace
}  // namespace korvane::shell::events
