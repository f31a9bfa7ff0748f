#include "platform/linux/portal_global_shortcuts.hpp"

#include <algorithm>
#include <utility>

namespace korvane::platform::linux_desktop {
namespace {

using shell::services::Shortcut;
using shell::services::ShortcutState;

constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kShortcutsInterface = "org.freedesktop.portal.GlobalShortcuts";
constexpr const char* kRequestInterface = "org.freedesktop.portal.Request";
constexpr const char* kSessionInterface = "org.freedesktop.portal.Session";
constexpr const char* kRegistryInterface = "org.freedesktop.host.portal.Registry";
// Repeats of a held key come far closer together than this (the portal's times are in ms).
constexpr guint64 kRepeatsWithinMs = 1000;

std::string key_name(uint8_t key) {
  switch (key) {
    case shell::services::keys::kSpace:
      return "space";
    default:
      return "";
  }
}

// Our unique bus name as the portal writes it into request paths (":1.42" -> "1_42").
std::string sender_element(std::string_view unique_name) {
  std::string element(unique_name.starts_with(':') ? unique_name.substr(1) : unique_name);
  std::replace(element.begin(), element.end(), '.', '_');
  return element;
}

// Takes a call's reply (null, with `error` set, when it failed). False when the call
// was cancelled: its binding is gone, and nothing of it may be touched.
bool finish(GObject* source, GAsyncResult* result, GVariantPtr& reply, GErrorSlot& error) {
  reply.reset(g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, error.out()));
  return !g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED);
}

// A request's response code: 0 granted, 1 the user declined, 2 ended otherwise.
Error declined(guint32 code) {
  return Error{code == 1 ? "the request to allow it was declined" : "the desktop did not allow it"};
}

// Whether the bound shortcuts of a BindShortcuts response hold `id`.
bool bound_in(GVariant* results, const std::string& id) {
  GVariantPtr shortcuts(g_variant_lookup_value(results, "shortcuts", G_VARIANT_TYPE("a(sa{sv})")));
  if (!shortcuts) return false;
  GVariantIter iter;
  g_variant_iter_init(&iter, shortcuts.get());
  const char* bound = nullptr;
  GVariant* properties = nullptr;
  while (g_variant_iter_next(&iter, "(&s@a{sv})", &bound, &properties)) {
    GVariantPtr owned(properties);
    if (id == bound) return true;
  }
  return false;
}

// The session handle of a CreateSession response: a string in the portal's own
// replies, an object path in some.
std::string session_handle(GVariant* results) {
  GVariantPtr handle(g_variant_lookup_value(results, "session_handle", nullptr));
  if (!handle) return "";
  if (!g_variant_is_of_type(handle.get(), G_VARIANT_TYPE_STRING) &&
      !g_variant_is_of_type(handle.get(), G_VARIANT_TYPE_OBJECT_PATH)) {
    return "";
  }
  const char* path = g_variant_get_string(handle.get(), nullptr);
  return g_variant_is_object_path(path) ? path : "";
}

}  // namespace

std::string portal_trigger(const Shortcut& shortcut) {
  namespace mods = shell::services::modifiers;
  std::string key = key_name(shortcut.key);
  if (key.empty()) return "";
  std::string trigger;
  for (auto [bit, name] : {std::pair{mods::kControl, "CTRL"}, std::pair{mods::kAlt, "ALT"},
                           std::pair{mods::kShift, "SHIFT"}, std::pair{mods::kSuper, "LOGO"}}) {
    if ((shortcut.modifiers & bit) != 0) trigger += std::string(name) + "+";
  }
  return trigger + key;
}

struct PortalGlobalShortcuts::Binding {
  Binding(PortalGlobalShortcuts& client, const Shortcut& shortcut, PortalShortcut shown, Granted done)
      : client(client), shortcut(shortcut), shown(std::move(shown)), done(std::move(done)) {}
  // Ends its calls still under way; their callbacks then touch nothing.
  ~Binding() { g_cancellable_cancel(cancellable.get()); }

  PortalGlobalShortcuts& client;
  Shortcut shortcut;
  PortalShortcut shown;
  Granted done;
  GObjectPtr<GCancellable> cancellable{g_cancellable_new()};
  // Waiting: for the registration, before anything is asked of the portal.
  enum class Step { Waiting, Asking, Bound, Failed } step = Step::Waiting;
  std::string request;  // the request whose response is awaited
  std::string session;  // once the portal made it
};

PortalGlobalShortcuts::PortalGlobalShortcuts(Describe describe, std::string app_id, std::string portal)
    : describe_(std::move(describe)), app_id_(std::move(app_id)), portal_(std::move(portal)) {}

PortalGlobalShortcuts::~PortalGlobalShortcuts() {
  g_cancellable_cancel(cancellable_.get());
  for (auto& binding : bindings_) close_session(*binding);
}

void PortalGlobalShortcuts::grab(const Shortcut& shortcut, Granted done) {
  auto& binding =
      *bindings_.emplace_back(std::make_unique<Binding>(*this, shortcut, describe_(shortcut), std::move(done)));
  if (!bus_) {
    // GTK reads the desktop's settings through the portal on GIO's shared connection, which
    // then could no longer register.
    auto bus = own_session_bus();
    if (!bus) return fail(binding, bus.error());
    bus_ = std::move(*bus);
  }
  switch (registration_) {
    case Registration::NotAsked:
      return register_app();
    case Registration::Asking:
      return;  // asked on when the registration has its answer
    case Registration::Done:
      return ask_version(binding);
  }
}

void PortalGlobalShortcuts::register_app() {
  registration_ = Registration::Asking;
  // The bus starts the portal where it can.
  g_dbus_connection_call(bus_.get(), portal_.c_str(), kPortalPath, kRegistryInterface, "Register",
                         g_variant_new("(sa{sv})", app_id_.c_str(), nullptr), G_VARIANT_TYPE("()"),
                         G_DBUS_CALL_FLAGS_NONE, -1, cancellable_.get(), on_registered, this);
}

void PortalGlobalShortcuts::on_registered(GObject* source, GAsyncResult* result, gpointer data) {
  GErrorSlot error;
  GVariantPtr reply;
  if (!finish(source, result, reply, error)) return;
  auto& self = *static_cast<PortalGlobalShortcuts*>(data);
  self.registration_ = Registration::Done;
  // A portal without the registry needs no app id; one that refused us (a sandbox names the
  // program itself) may still make sessions: either way the portal's own answer tells.
  if (!reply && !is_missing_service(error.get())) {
    self.registration_error_ = "registering as " + self.app_id_ + ": " + bus_error_text(error.get());
  }
  // Each asks on in turn; a failure may end a binding, never remove one.
  for (auto& binding : self.bindings_) {
    if (binding->step == Binding::Step::Waiting) self.ask_version(*binding);
  }
}

void PortalGlobalShortcuts::ask_version(Binding& binding) {
  binding.step = Binding::Step::Asking;
  // Whether the portal is there and offers global shortcuts.
  g_dbus_connection_call(bus_.get(), portal_.c_str(), kPortalPath, "org.freedesktop.DBus.Properties", "Get",
                         g_variant_new("(ss)", kShortcutsInterface, "version"), G_VARIANT_TYPE("(v)"),
                         G_DBUS_CALL_FLAGS_NONE, -1, binding.cancellable.get(), on_version, &binding);
}

void PortalGlobalShortcuts::on_version(GObject* source, GAsyncResult* result, gpointer data) {
  GErrorSlot error;
  GVariantPtr reply;
  if (!finish(source, result, reply, error)) return;
  auto& binding = *static_cast<Binding*>(data);
  auto& self = binding.client;
  if (!reply) {
    return self.fail(binding,
                     Error{"this desktop does not let programs set global shortcuts", ErrorCategory::NotFound});
  }
  g_dbus_connection_call(self.bus_.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                         "GetNameOwner", g_variant_new("(s)", self.portal_.c_str()), G_VARIANT_TYPE("(s)"),
                         G_DBUS_CALL_FLAGS_NONE, -1, binding.cancellable.get(), on_owner, &binding);
}

void PortalGlobalShortcuts::on_owner(GObject* source, GAsyncResult* result, gpointer data) {
  GErrorSlot error;
  GVariantPtr reply;
  if (!finish(source, result, reply, error)) return;
  auto& binding = *static_cast<Binding*>(data);
  auto& self = binding.client;
  if (!reply) return self.fail(binding, Error{"the desktop's shortcut service left: " + bus_error_text(error.get())});
  const char* owner = nullptr;
  g_variant_get(reply.get(), "(&s)", &owner);
  self.listen_to(owner);
  self.create_session(binding);
}

void PortalGlobalShortcuts::listen_to(const std::string& owner) {
  if (owner == owner_) return;
  owner_ = owner;
  // From the portal's own connection only: another program cannot press our shortcut.
  auto subscribe = [&](const char* interface, const char* signal, const char* path, GDBusSignalCallback callback) {
    return SignalSubscription(
        bus_.get(), g_dbus_connection_signal_subscribe(bus_.get(), owner_.c_str(), interface, signal, path, nullptr,
                                                       G_DBUS_SIGNAL_FLAGS_NONE, callback, this, nullptr));
  };
  responses_ = subscribe(kRequestInterface, "Response", nullptr, on_response);
  activations_ = subscribe(kShortcutsInterface, "Activated", kPortalPath, on_key);
  deactivations_ = subscribe(kShortcutsInterface, "Deactivated", kPortalPath, on_key);
}

std::string PortalGlobalShortcuts::next_token() {
  return "korvane" + std::to_string(++tokens_);
}

void PortalGlobalShortcuts::call_for_request(Binding& binding, const char* method, GVariant* parameters) {
  g_dbus_connection_call(bus_.get(), owner_.c_str(), kPortalPath, kShortcutsInterface, method, parameters,
                         G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE, -1, binding.cancellable.get(), on_request_sent,
                         &binding);
}

void PortalGlobalShortcuts::create_session(Binding& binding) {
  auto token = next_token();
  GVariantBuilder options;
  g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
  g_variant_builder_add(&options, "{sv}", "session_handle_token", g_variant_new_string(next_token().c_str()));
  // Known before the call: the response may not wait for our reading of the reply.
  binding.request = std::string(kPortalPath) + "/request/" +
                    sender_element(g_dbus_connection_get_unique_name(bus_.get())) + "/" + token;
  call_for_request(binding, "CreateSession", g_variant_new("(a{sv})", &options));
}

void PortalGlobalShortcuts::bind(Binding& binding) {
  GVariantBuilder shown;
  g_variant_builder_init(&shown, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&shown, "{sv}", "description", g_variant_new_string(binding.shown.description.c_str()));
  if (auto trigger = portal_trigger(binding.shortcut); !trigger.empty()) {
    g_variant_builder_add(&shown, "{sv}", "preferred_trigger", g_variant_new_string(trigger.c_str()));
  }
  GVariantBuilder shortcuts;
  g_variant_builder_init(&shortcuts, G_VARIANT_TYPE("a(sa{sv})"));
  g_variant_builder_add(&shortcuts, "(sa{sv})", binding.shown.id.c_str(), &shown);

  auto token = next_token();
  GVariantBuilder options;
  g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
  binding.request = std::string(kPortalPath) + "/request/" +
                    sender_element(g_dbus_connection_get_unique_name(bus_.get())) + "/" + token;
  call_for_request(binding, "BindShortcuts",
                   g_variant_new("(oa(sa{sv})sa{sv})", binding.session.c_str(), &shortcuts, "", &options));
}

void PortalGlobalShortcuts::on_request_sent(GObject* source, GAsyncResult* result, gpointer data) {
  GErrorSlot error;
  GVariantPtr reply;
  if (!finish(source, result, reply, error)) return;
  auto& binding = *static_cast<Binding*>(data);
  if (!reply) {
    auto& self = binding.client;
    std::string why = "the desktop's shortcut service failed: " + bus_error_text(error.get());
    if (!self.registration_error_.empty()) why += " (" + self.registration_error_ + ")";
    return self.fail(binding, Error{why});
  }
  const char* request = nullptr;
  g_variant_get(reply.get(), "(&o)", &request);
  // Portals older than handle tokens name the request themselves.
  if (binding.step == Binding::Step::Asking && binding.request != request) binding.request = request;
}

void PortalGlobalShortcuts::on_response(GDBusConnection*, const char*, const char* path, const char*, const char*,
                                        GVariant* parameters, gpointer data) {
  auto& self = *static_cast<PortalGlobalShortcuts*>(data);
  auto found = std::find_if(self.bindings_.begin(), self.bindings_.end(), [&](const auto& binding) {
    return binding->step == Binding::Step::Asking && !binding->request.empty() && binding->request == path;
  });
  if (found == self.bindings_.end() || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ua{sv})"))) return;
  auto& binding = **found;
  binding.request.clear();
  guint32 code = 2;
  GVariant* raw_results = nullptr;
  g_variant_get(parameters, "(u@a{sv})", &code, &raw_results);
  GVariantPtr results(raw_results);
  if (code != 0) return self.fail(binding, declined(code));
  if (binding.session.empty()) {
    binding.session = session_handle(results.get());
    if (binding.session.empty()) return self.fail(binding, Error{"the desktop's shortcut service made no session"});
    return self.bind(binding);
  }
  if (!bound_in(results.get(), binding.shown.id)) return self.fail(binding, Error{"the desktop did not allow it"});
  binding.step = Binding::Step::Bound;
  auto done = std::move(binding.done);
  if (done) done(success());
}

void PortalGlobalShortcuts::on_key(GDBusConnection*, const char*, const char*, const char*, const char* signal,
                                   GVariant* parameters, gpointer data) {
  auto& self = *static_cast<PortalGlobalShortcuts*>(data);
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(osta{sv})"))) return;
  const char* session = nullptr;
  const char* id = nullptr;
  guint64 timestamp = 0;
  g_variant_get(parameters, "(&o&sta{sv})", &session, &id, &timestamp, nullptr);
  auto found = std::find_if(self.bindings_.begin(), self.bindings_.end(), [&](const auto& binding) {
    return binding->step == Binding::Step::Bound && binding->session == session && binding->shown.id == id;
  });
  if (found == self.bindings_.end()) return;
  bool pressed = std::string_view(signal) == "Activated";
  auto shortcut = (*found)->shortcut;  // the listener may change the bindings
  if (pressed) {
    // A held key repeats many times a second; a desktop that never says Deactivated
    // would leave the key down for good: an activation well after the last one is a new press.
    auto last = self.last_activation_.find(shortcut.id);
    if (last != self.last_activation_.end() && timestamp > last->second + kRepeatsWithinMs) {
      (void)self.presses_.release(shortcut.id, last->second);
    }
    self.last_activation_[shortcut.id] = timestamp;
  }
  // A portal that repeats a held key sends it again while it is down: one press acts once.
  bool acts = pressed ? self.presses_.press(shortcut.id, timestamp) : self.presses_.release(shortcut.id, timestamp);
  if (acts && self.listener_) self.listener_(shortcut, pressed ? ShortcutState::Pressed : ShortcutState::Released);
}

void PortalGlobalShortcuts::fail(Binding& binding, Error why) {
  binding.step = Binding::Step::Failed;
  binding.request.clear();
  close_session(binding);
  auto done = std::move(binding.done);
  if (done) done(std::move(why));
}

void PortalGlobalShortcuts::close_session(Binding& binding) {
  if (binding.session.empty() || !bus_ || owner_.empty()) return;
  // Answered or not: the portal ends our sessions with our connection anyway.
  g_dbus_connection_call(bus_.get(), owner_.c_str(), binding.session.c_str(), kSessionInterface, "Close", nullptr,
                         nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
  binding.session.clear();
}

void PortalGlobalShortcuts::ungrab(const Shortcut& shortcut) {
  std::erase_if(bindings_, [&](const auto& binding) {
    if (binding->shortcut.id != shortcut.id) return false;
    close_session(*binding);
    return true;
  });
}

}  // namespace korvane::platform::linux_desktop
