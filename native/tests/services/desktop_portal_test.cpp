// The capture shortcut through the desktop's GlobalShortcuts portal, against a
// stand-in portal on the test session's bus.
#include <gtest/gtest.h>

#include <optional>

#include "platform/linux/portal_global_shortcuts.hpp"
#include "support/fake_bus_service.hpp"
#include "support/fake_portal.hpp"

namespace korvane::platform::linux_desktop {
namespace {

using shell::services::Shortcut;
using shell::services::ShortcutState;
using testing::FakeGlobalShortcutsPortal;
using testing::spin_until;
using testing::unique_test_name;

constexpr Shortcut kCapture = shell::services::make_shortcut(
    shell::services::modifiers::kShift | shell::services::modifiers::kSuper, shell::services::keys::kSpace);

constexpr const char* kAppId = "org.korvane.test.App";

// Gives the portal an id and description for each shortcut. Only kCapture gets the fixed
// "quick-capture" pair that the bind test checks. Every other shortcut gets an id built from its
// numeric id, so two different shortcuts grabbed together still get distinct ids.
PortalShortcut describe(const Shortcut& shortcut) {
  if (shortcut == kCapture) return {"quick-capture", "Quick capture"};
  return {"shortcut-" + std::to_string(shortcut.id), "Another"};
}

// Holds one PortalGlobalShortcuts aimed at the named portal. It records, in order, every state its
// listener reports.
struct Client {
  explicit Client(const std::string& portal) : shortcuts(describe, kAppId, portal) {
    // The listener fails the test if any shortcut other than kCapture is ever reported. A test
    // that grabs a second shortcut therefore relies on only kCapture being activated.
    shortcuts.set_listener([this](const Shortcut& shortcut, ShortcutState state) {
      EXPECT_EQ(shortcut, kCapture);
      heard.push_back(state);
    });
  }
  // Grabs the capture shortcut and waits for the outcome.
  std::optional<Result<void>> grab() {
    // Stays empty until the grab callback runs. If spin_until gives up first, the empty optional
    // is returned, and callers report that as "no answer".
    std::optional<Result<void>> outcome;
    shortcuts.grab(kCapture, [&](Result<void> result) { outcome = std::move(result); });
    // The grab's answer arrives on the main loop, which only spin_until drives here. Without this
    // wait the callback would never run before the return.
    spin_until([&] { return outcome.has_value(); });
    return outcome;
  }
  PortalGlobalShortcuts shortcuts;
  std::vector<ShortcutState> heard;
};

TEST(PortalTrigger, FollowsTheShortcutsSpecification) {
  // Modifiers take the portal's spelling: Super becomes LOGO. The key keeps its lowercase keysym
  // name, so Shift+Super+Space reads "SHIFT+LOGO+space".
  EXPECT_EQ(portal_trigger(kCapture), "SHIFT+LOGO+space");
  EXPECT_EQ(
      portal_trigger(shell::services::make_shortcut(
          shell::services::modifiers::kControl | shell::services::modifiers::kAlt, shell::services::keys::kSpace)),
      "CTRL+ALT+space");
  // A key that portal_trigger cannot name gives an empty trigger, not one with only the modifiers.
  EXPECT_EQ(portal_trigger(shell::services::make_shortcut(shell::services::modifiers::kShift, 63)), "");
}

TEST(PortalGlobalShortcuts, BindsWithThePreferredTriggerAndOnePressActsOnce) {
  auto name = unique_test_name("Portal");
  FakeGlobalShortcutsPortal portal(name);
  ASSERT_TRUE(portal.owns_name());
  Client client(name);
  auto granted = client.grab();
  // On failure, prints the portal's error message, or "no answer" when the grab never completed.
  ASSERT_TRUE(granted && granted->ok()) << (granted ? granted->error().message : "no answer");
  auto bound = portal.bound();
  ASSERT_EQ(bound.size(), 1u);
  EXPECT_EQ(bound[0].id, "quick-capture");
  EXPECT_EQ(bound[0].description, "Quick capture");
  EXPECT_EQ(bound[0].preferred_trigger, "SHIFT+LOGO+space");

  // A press and its release; then a held key the desktop repeats, which acts once until released.
  portal.press(bound[0]);
  // A plain press followed by its release gives two entries, Pressed then Released.
  ASSERT_TRUE(spin_until([&] { return client.heard.size() == 2; }));
  portal.press(bound[0], /*held=*/true);
  portal.release(bound[0]);
  ASSERT_TRUE(spin_until([&] { return client.heard.size() == 4; }));
  // Pumps 100 ms more with a condition that never holds. Any late duplicate would then show up as
  // a fifth entry before the comparison.
  spin_until([] { return false; }, 100);
  EXPECT_EQ(client.heard, (std::vector<ShortcutState>{ShortcutState::Pressed, ShortcutState::Released,
                                                      ShortcutState::Pressed, ShortcutState::Released}));
}

// Here the portal sends only Activated signals and never Deactivated. The client still has to
// report one Pressed per real press and no Released at all.
TEST(PortalGlobalShortcuts, ADesktopThatNeverSaysDeactivatedStillGetsOnePressPerPress) {
  auto name = unique_test_name("Portal");
  FakeGlobalShortcutsPortal portal(name);
  Client client(name);
  auto granted = client.grab();
  ASSERT_TRUE(granted && granted->ok());
  auto bound = portal.bound().at(0);
  // Of the three activations, the middle one is the held key's repeat and must be dropped. The
  // last one stands for a fresh press whose release was never announced, so exactly two Pressed
  // entries are expected.
  portal.activate(bound, 100);
  portal.activate(bound, 40);     // a repeat of the held key
  portal.activate(bound, 2'000);  // pressed again, with no word of the release
  // Waits for at least two entries, not exactly two, so an unwanted third entry cannot turn into a
  // time-out. The exact check follows after a further pump.
  ASSERT_TRUE(spin_until([&] { return client.heard.size() >= 2; }));
  spin_until([] { return false; }, 100);
  EXPECT_EQ(client.heard, (std::vector<ShortcutState>{ShortcutState::Pressed, ShortcutState::Pressed}));
}

// The signal carries the same session handle and shortcut id the portal would send; only its
// sender differs. An empty heard list shows the client checks who emitted Activated.
TEST(PortalGlobalShortcuts, ActivationsFromAnotherProgramAreNotHeard) {
  auto name = unique_test_name("Portal");
  FakeGlobalShortcutsPortal portal(name);
  Client client(name);
  auto granted = client.grab();
  ASSERT_TRUE(granted && granted->ok());
  auto bound = portal.bound().at(0);
  // The same signal, sent by a connection that is not the portal's.
  testing::FakeBusService other(unique_test_name("Other"), "/org/freedesktop/portal/desktop", "<node/>",
                                [](auto&, auto&) -> std::variant<GVariant*, testing::BusError> { return nullptr; });
  // The body "(ost@a{sv})" is the session object path, the shortcut id, a timestamp and an empty
  // options dictionary: the argument layout of the portal's Activated signal.
  other.emit("", "/org/freedesktop/portal/desktop", "org.freedesktop.portal.GlobalShortcuts", "Activated",
             g_variant_new("(ost@a{sv})", bound.session.c_str(), bound.id.c_str(), guint64{5},
                           g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0)));
  // The expected outcome is silence, which no condition can signal, so the test waits a fixed 200
  // ms.
  spin_until([] { return false; }, 200);
  EXPECT_TRUE(client.heard.empty());
}

TEST(PortalGlobalShortcuts, NamesItselfThroughTheRegistryBeforeItsFirstPortalCallWhereThereIsOne) {
  using Registry = FakeGlobalShortcutsPortal::Registry;
  struct Case {
    const char* what;
    Registry registry;
    bool portal_read_first;  // on GIO's shared connection, as GTK reads the desktop's settings
    std::vector<std::string> registered;
    const char* refusal;  // none when granted
  };
  for (const auto& c : {
           Case{"a current portal", Registry::Required, false, {kAppId}, nullptr},
           Case{"the program's shared connection spoke to the portal first",
                Registry::Required,
                true,
                {kAppId},
                nullptr},
           Case{"an older portal, without the registry", Registry::Missing, false, {}, nullptr},
           Case{"a portal that will not register the program",
                Registry::Refuses,
                false,
                {},
                "the desktop's shortcut service failed: An app id is required (registering as org.korvane.test.App: "
                "Could not register app ID: Can't manually register a Flatpak application)"},
       }) {
    auto name = unique_test_name("Portal");
    // The second argument is the bind response. 0 is the granting answer here, while 1 and 2 are
    // the refusals used in the failure test below.
    FakeGlobalShortcutsPortal portal(name, 0, c.registry);
    ASSERT_TRUE(portal.owns_name()) << c.what;
    // Kept while the client runs: the last reference gone, GIO would make a new shared connection.
    GObjectPtr<GDBusConnection> shared;
    if (c.portal_read_first) {
      GErrorSlot error;
      // g_bus_get_sync returns GIO's shared session connection. A portal call on it before the
      // client starts means the process has already spoken to the portal, yet the registry must
      // still receive kAppId.
      shared = adopt(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, error.out()));
      ASSERT_TRUE(shared) << error.message();
      // Reads the GlobalShortcuts interface's version property through
      // org.freedesktop.DBus.Properties.Get. This is the portal call that comes before the
      // client's own.
      GVariantPtr version(g_dbus_connection_call_sync(
          shared.get(), name.c_str(), "/org/freedesktop/portal/desktop", "org.freedesktop.DBus.Properties", "Get",
          g_variant_new("(ss)", "org.freedesktop.portal.GlobalShortcuts", "version"), nullptr, G_DBUS_CALL_FLAGS_NONE,
          -1, nullptr, error.out()));
      ASSERT_TRUE(version) << error.message();
    }
    Client client(name);
    auto granted = client.grab();
    ASSERT_TRUE(granted.has_value()) << c.what;
    if (c.refusal == nullptr) {
      EXPECT_TRUE(granted->ok()) << c.what << ": " << (granted->ok() ? "" : granted->error().message);
      EXPECT_EQ(portal.bound().size(), 1u) << c.what;
    } else {
      ASSERT_FALSE(granted->ok()) << c.what;
      EXPECT_EQ(granted->error().message, c.refusal) << c.what;
    }
    // Checked in every case, including the refused one, where the list must stay empty.
    EXPECT_EQ(portal.registered(), c.registered) << c.what;
  }
}

TEST(PortalGlobalShortcuts, ShortcutsAskedForTogetherWaitForOneRegistration) {
  auto name = unique_test_name("Portal");
  FakeGlobalShortcutsPortal portal(name);
  Client client(name);
  // Ctrl+Space, which describe names from its numeric id. It is never activated, so the listener's
  // kCapture-only check is not tripped.
  constexpr Shortcut kOther =
      shell::services::make_shortcut(shell::services::modifiers::kControl, shell::services::keys::kSpace);
  std::vector<Result<void>> outcomes;
  for (const auto& shortcut : {kCapture, kOther}) {
    client.shortcuts.grab(shortcut, [&](Result<void> result) { outcomes.push_back(std::move(result)); });
  }
  ASSERT_TRUE(spin_until([&] { return outcomes.size() == 2; }));
  for (const auto& outcome : outcomes) EXPECT_TRUE(outcome.ok()) << (outcome.ok() ? "" : outcome.error().message);
  EXPECT_EQ(portal.bound().size(), 2u);
  EXPECT_EQ(portal.registered(), std::vector<std::string>{kAppId});
}

TEST(PortalGlobalShortcuts, FailsWithAReasonWhereThePortalIsMissingOrDeclines) {
  struct Case {
    const char* what;
    std::optional<unsigned> bind_response;  // no portal at all when absent
    const char* reason;
  };
  for (const auto& c : {
           Case{"no portal", std::nullopt, "this desktop does not let programs set global shortcuts"},
           Case{"the user declines", 1u, "the request to allow it was declined"},
           Case{"the desktop ends the request", 2u, "the desktop did not allow it"},
       }) {
    auto name = unique_test_name("Portal");
    std::optional<FakeGlobalShortcutsPortal> portal;
    if (c.bind_response) portal.emplace(name, *c.bind_response);
    Client client(name);
    auto granted = client.grab();
    ASSERT_TRUE(granted.has_value()) << c.what;
    ASSERT_FALSE(granted->ok()) << c.what;
    EXPECT_EQ(granted->error().message, c.reason) << c.what;
    // Missing is told apart from a refusal by its kind, not its words.
    EXPECT_EQ(granted->error().category == ErrorCategory::NotFound, !c.bind_response) << c.what;
  }
}

}  // namespace
}  // namespace korvane::platform::linux_desktop
