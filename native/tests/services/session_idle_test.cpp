// Idle time on a Wayland session, from stand-ins of GNOME's idle monitor and the
// screen saver on the test session's bus.
#include <gtest/gtest.h>

#include <memory>

#include "platform/linux/session_idle_clock.hpp"
#include "support/fake_bus_service.hpp"

namespace korvane::platform::linux_desktop {
namespace {

using testing::BusError;
using testing::FakeBusService;
using testing::unique_test_name;

using Answer = std::variant<GVariant*, BusError>;

// A stand-in for one source, at a name of its own, answering its one method.
struct FakeSource {
  // Copies the real source's object path, interface, method and reply type, but uses a name of its
  // own. The introspection declares one out argument whose type is the reply type's second
  // character, so "(t)" gives "t".
  FakeSource(const IdleTimeSource& real, Answer answer)
      : source{unique_test_name("Idle"), real.object_path, real.interface, real.method, real.reply_type},
        service(source.bus_name, source.object_path,
                "<node><interface name='" + source.interface + "'><method name='" + source.method + "'><arg type='" +
                    source.reply_type.substr(1, 1) + "' direction='out'/></method></interface></node>",
                [answer](FakeBusService&, const testing::BusCall&) -> Answer {
                  // Hands out a new reference on each call. The shared value in answer can then
                  // serve any number of calls, and the test releases it at the end.
                  if (auto* value = std::get_if<GVariant*>(&answer)) return g_variant_ref(*value);
                  return answer;
                }) {}
  IdleTimeSource source;
  FakeBusService service;
};

TEST(SessionIdleClock, TakesTheFirstSourceThatAnswersAndIsUnavailableWithoutOne) {
  auto real = session_idle_sources();
  // The order matters: GNOME's monitor is tried before the screen saver.
  ASSERT_EQ(real.size(), 2u);
  EXPECT_EQ(real[0].bus_name, "org.gnome.Mutter.IdleMonitor");
  EXPECT_EQ(real[1].bus_name, "org.freedesktop.ScreenSaver");

  auto mutter = [&](Answer a) { return std::make_unique<FakeSource>(real[0], a); };
  auto screensaver = [&](Answer a) { return std::make_unique<FakeSource>(real[1], a); };
  // ref_sink takes the floating reference, so both values live until the unrefs at the end of the
  // test.
  GVariant* mutter_idle = g_variant_ref_sink(g_variant_new("(t)", guint64{4'200}));
  GVariant* screensaver_idle = g_variant_ref_sink(g_variant_new("(u)", guint32{7'000}));
  BusError kde_on_wayland{"org.freedesktop.DBus.Error.NotSupported",
                          "GetSessionIdleTime is not supported on this platform"};

  struct Case {
    const char* what;
    std::unique_ptr<FakeSource> first, second;
    std::optional<uint64_t> nanoseconds;
    std::string error;
  };
  // A reply of 4,200 from either source is expected as 4,200,000,000 nanoseconds, a factor of one
  // million. The screen saver's 7,000 gives 7,000,000,000.
  Case cases[] = {
      {"both: GNOME's monitor first", mutter(mutter_idle), screensaver(screensaver_idle), 4'200'000'000ULL, ""},
      {"the screen saver alone", nullptr, screensaver(screensaver_idle), 7'000'000'000ULL, ""},
      {"a screen saver without it", nullptr, screensaver(kde_on_wayland), std::nullopt,
       "Unable to read the idle time: this Wayland session has no idle-time service; %s: GetSessionIdleTime is not "
       "supported on this platform"},
      {"neither", nullptr, nullptr, std::nullopt,
       "Unable to read the idle time: this Wayland session has no idle-time service"},
  };
  for (auto& c : cases) {
    // Where a stand-in is absent, a name nobody owns takes its place.
    std::vector<IdleTimeSource> sources;
    // A source that is absent is replaced by a bus name nobody owns, so its call fails and the
    // clock moves on to the next source.
    for (auto* fake : {c.first.get(), c.second.get()}) {
      if (fake != nullptr) {
        ASSERT_TRUE(fake->service.owns_name()) << c.what;
        sources.push_back(fake->source);
      } else {
        sources.push_back({unique_test_name("Absent"), "/nowhere", "org.korvane.test.Nothing", "Nothing", "(t)"});
      }
    }
    auto idle = SessionIdleClock(sources).idle_nanoseconds();
    if (c.nanoseconds) {
      ASSERT_TRUE(idle.ok()) << c.what << ": " << idle.error().message;
      EXPECT_EQ(*idle, *c.nanoseconds) << c.what;
    } else {
      ASSERT_FALSE(idle.ok()) << c.what;
      auto expected = c.error;
      // The unique name only exists at run time, so the second source's bus name is put in place
      // of %s.
      if (auto at = expected.find("%s"); at != std::string::npos) expected.replace(at, 2, sources[1].bus_name);
      EXPECT_EQ(idle.error().message, expected) << c.what;
    }
  }
  // Releases the references taken by ref_sink.
  g_variant_unref(mutter_idle);
  g_variant_unref(screensaver_idle);
}

}  // namespace
}  // namespace korvane::platform::linux_desktop
