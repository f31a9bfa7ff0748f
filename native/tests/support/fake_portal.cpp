/*
 * Answers GlobalShortcuts portal calls on a FakeBusService, along with the host registry's
 * Register. answer routes each call: Register goes to register_app, and every other call first
 * marks its sender through touched_by. A connection's first portal call, or its first read of a
 * portal property, therefore settles it, and a later Register is refused. CreateSession and
 * BindShortcuts reply with a request path and send the Request Response signal for that path.
 * BindShortcuts also records what it binds for bound(), and press, release and activate send
 * Activated or Deactivated to the client that made the shortcut's session.
 */
#include "support/fake_portal.hpp"

#include <algorithm>

namespace korvane::testing {
namespace {

// One object path serves both interfaces and is the prefix of every request and session path built
// below.
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kInterface = "org.freedesktop.portal.GlobalShortcuts";
constexpr const char* kRequestInterface = "org.freedesktop.portal.Request";

constexpr const char* kRegistryInterface = "org.freedesktop.host.portal.Registry";

constexpr const char* kRegistryIntrospection = R"xml(
  <interface name="org.freedesktop.host.portal.Registry">
    <method name="Register">
      <arg type="s" name="app_id" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
    </method>
    <property name="version" type="u" access="read"/>
  </interface>)xml";

constexpr const char* kShortcutsIntrospection = R"xml(
  <interface name="org.freedesktop.portal.GlobalShortcuts">
    <method name="CreateSession">
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <method name="BindShortcuts">
      <arg type="o" name="session_handle" direction="in"/>
      <arg type="a(sa{sv})" name="shortcuts" direction="in"/>
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="request_handle" direction="out"/>
    </method>
    <signal name="Activated">
      <arg type="o" name="session_handle"/><arg type="s" name="shortcut_id"/>
      <arg type="t" name="timestamp"/><arg type="a{sv}" name="options"/>
    </signal>
    <signal name="Deactivated">
      <arg type="o" name="session_handle"/><arg type="s" name="shortcut_id"/>
      <arg type="t" name="timestamp"/><arg type="a{sv}" name="options"/>
    </signal>
    <property name="version" type="u" access="read"/>
  </interface>)xml";

// The node always lists the GlobalShortcuts interface and adds the Registry interface unless
// registry is Missing, so a client of an older-portal fake finds no registry to call.
std::string introspection(FakeGlobalShortcutsPortal::Registry registry) {
  bool has_registry = registry != FakeGlobalShortcutsPortal::Registry::Missing;
  return std::string("<node>") + kShortcutsIntrospection + (has_registry ? kRegistryIntrospection : "") + "</node>";
}

// Reads a string entry of an a{sv} dictionary, borrowing it through "&s"; an absent key gives an
// empty string, so a missing handle_token leaves the path ending in a slash.
std::string option(GVariant* options, const char* key) {
  const char* value = nullptr;
  return g_variant_lookup(options, key, "&s", &value) ? value : "";
}

// Turns a unique bus name into one path element: ":1.42" loses its colon and its dots become
// underscores, giving "1_42".
std::string sender_element(std::string sender) {
  if (!sender.empty() && sender[0] == ':') sender.erase(0, 1);
  std::replace(sender.begin(), sender.end(), '.', '_');
  return sender;
}

// Builds the (u a{sv}) body of Request.Response; CreateSession passes 0 and BindShortcuts passes
// bind_response_.
GVariant* response(unsigned code, GVariant* results) {
  return g_variant_new("(u@a{sv})", code, results);
}

}  // namespace

// service_ is the last member, so bind_response_ and registry_ are set before it starts answering;
// both callbacks capture this.
FakeGlobalShortcutsPortal::FakeGlobalShortcutsPortal(std::string bus_name, unsigned bind_response, Registry registry)
    : bind_response_(bind_response),
      registry_(registry),
      service_(
          std::move(bus_name), kPortalPath, introspection(registry),
          [this](FakeBusService& service, const BusCall& call) { return answer(service, call); },
          [this](const std::string& sender, const std::string& interface, const std::string& name) -> GVariant* {
            // Reading a GlobalShortcuts property counts as a first portal call and settles the
            // sender, just as a method call does.
            if (interface == kInterface) touched_by(sender);
            // A property named version reads 1 on either interface; any other name yields nullptr.
            return name == "version" ? g_variant_new_uint32(1) : nullptr;
          }) {}

void FakeGlobalShortcutsPortal::touched_by(const std::string& sender) {
  std::lock_guard lock(mutex_);
  known_.insert(sender);
}

// In Refuses mode every Register fails without marking the sender. Otherwise a sender already in
// known_ is rejected, whether it registered before or touched the portal first. A new sender is
// marked, gets its app id, and the id is appended to registered_.
std::variant<GVariant*, BusError> FakeGlobalShortcutsPortal::register_app(const BusCall& call) {
  const char* app_id = nullptr;
  g_variant_get(call.parameters, "(&sa{sv})", &app_id, nullptr);
  std::lock_guard lock(mutex_);
  // The words of xdg-desktop-portal.
  if (registry_ == Registry::Refuses) {
    return BusError{"org.freedesktop.portal.Error.Failed",
                    "Could not register app ID: Can't manually register a Flatpak application"};
  }
  if (!known_.insert(call.sender).second) {
    return BusError{"org.freedesktop.portal.Error.Failed",
                    "Could not register app ID: Connection already associated with an application ID"};
  }
  app_ids_[call.sender] = app_id;
  registered_.emplace_back(app_id);
  // An empty success: the variant holds nullptr rather than a BusError.
  return nullptr;
}

// Gives a request path such as .../request/1_42/t1 for sender ":1.42" and handle_token "t1".
std::string FakeGlobalShortcutsPortal::request_path(const std::string& sender, GVariant* options) const {
  return std::string(kPortalPath) + "/request/" + sender_element(sender) + "/" + option(options, "handle_token");
}

std::variant<GVariant*, BusError> FakeGlobalShortcutsPortal::answer(FakeBusService& service, const BusCall& call) {
  if (call.interface == kRegistryInterface) return register_app(call);
  touched_by(call.sender);
  if (call.method == "CreateSession") {
    // With a registry, only a connection that registered may create a session; in Refuses mode
    // app_ids_ stays empty, so every CreateSession fails here.
    if (registry_ != Registry::Missing) {
      std::lock_guard lock(mutex_);
      if (!app_ids_.contains(call.sender)) {
        return BusError{"org.freedesktop.portal.Error.NotAllowed", "An app id is required"};
      }
    }
    GVariant* options = nullptr;
    // "@a{sv}" hands back a new reference, which owned releases on every return path.
    g_variant_get(call.parameters, "(@a{sv})", &options);
    GVariantPtr owned(options);
    auto request = request_path(call.sender, options);
    // The session path is built the same way from session_handle_token, and clients_ records its
    // owner so that signal can address it later.
    std::string session = std::string(kPortalPath) + "/session/" + sender_element(call.sender) + "/" +
                          option(options, "session_handle_token");
    {
      std::lock_guard lock(mutex_);
      clients_.emplace_back(session, call.sender);
    }
    GVariantBuilder results;
    g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&results, "{sv}", "session_handle", g_variant_new_string(session.c_str()));
    service.emit_after_reply(call.sender, request, kRequestInterface, "Response",
                             response(0, g_variant_builder_end(&results)));
    return g_variant_new("(o)", request.c_str());
  }
  if (call.method == "BindShortcuts") {
    const char* session = nullptr;
    GVariantIter* shortcuts = nullptr;
    const char* parent = nullptr;
    GVariant* options = nullptr;
    // The "&" formats borrow strings from call.parameters; the shortcuts iterator is newly
    // allocated and is freed after the loop.
    g_variant_get(call.parameters, "(&oa(sa{sv})&s@a{sv})", &session, &shortcuts, &parent, &options);
    GVariantPtr owned(options);
    GVariantBuilder bound;
    g_variant_builder_init(&bound, G_VARIANT_TYPE("a(sa{sv})"));
    const char* id = nullptr;
    GVariant* properties = nullptr;
    while (g_variant_iter_next(shortcuts, "(&s@a{sv})", &id, &properties)) {
      GVariantPtr held(properties);
      std::lock_guard lock(mutex_);
      // Only code 0 binds; with any other code nothing enters bound_ and the reply's shortcuts
      // array stays empty.
      if (bind_response_ == 0) {
        bound_.push_back(
            Bound{session, id, option(properties, "description"), option(properties, "preferred_trigger")});
        GVariantBuilder shown;
        g_variant_builder_init(&shown, G_VARIANT_TYPE_VARDICT);
        // Every bound shortcut reports this same trigger description, whatever preferred_trigger
        // asked for.
        g_variant_builder_add(&shown, "{sv}", "trigger_description", g_variant_new_string("Shift+Super+Space"));
        g_variant_builder_add(&bound, "(s@a{sv})", id, g_variant_builder_end(&shown));
      }
    }
    g_variant_iter_free(shortcuts);
    GVariantBuilder results;
    g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&results, "{sv}", "shortcuts", g_variant_builder_end(&bound));
    auto request = request_path(call.sender, options);
    service.emit_after_reply(call.sender, request, kRequestInterface, "Response",
                             response(bind_response_, g_variant_builder_end(&results)));
    return g_variant_new("(o)", request.c_str());
  }
  // Other method names get the standard unknown-method error; the sender has still been marked.
  return BusError{"org.freedesktop.DBus.Error.UnknownMethod", "no method " + call.method};
}

std::vector<FakeGlobalShortcutsPortal::Bound> FakeGlobalShortcutsPortal::bound() const {
  std::lock_guard lock(mutex_);
  return bound_;
}

std::vector<std::string> FakeGlobalShortcutsPortal::registered() const {
  std::lock_guard lock(mutex_);
  return registered_;
}

// client stays empty when no session here matches. The clock advances under the lock, so
// timestamps only grow: starting from 1000, press sends Activated at 1100 and Deactivated at 1150.
void FakeGlobalShortcutsPortal::signal(const Bound& shortcut, const char* name, guint64 delay) {
  std::string client;
  guint64 at = 0;
  {
    std::lock_guard lock(mutex_);
    auto found = std::find_if(clients_.begin(), clients_.end(), [&](auto& c) { return c.first == shortcut.session; });
    if (found != clients_.end()) client = found->second;
    at = time_ += delay;
  }
  service_.emit(client, kPortalPath, kInterface, name,
                g_variant_new("(ost@a{sv})", shortcut.session.c_str(), shortcut.id.c_str(), at,
                              g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0)));
}

void FakeGlobalShortcutsPortal::press(const Bound& shortcut, bool held) {
  signal(shortcut, "Activated", 100);
  // A held key sends a second Activated 30 ms later and no Deactivated; release then sends the
  // Deactivated 100 ms on.
  if (held) return signal(shortcut, "Activated", 30);
  signal(shortcut, "Deactivated", 50);
}

void FakeGlobalShortcutsPortal::release(const Bound& shortcut) {
  signal(shortcut, "Deactivated", 100);
}

}  // namespace korvane::testing
