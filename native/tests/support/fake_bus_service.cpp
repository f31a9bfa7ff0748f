/*
 * Serves a D-Bus object from its own session bus connection and its own GMainContext on a worker
 * thread. The constructor blocks until that thread has connected, registered every interface of
 * the introspection text and heard whether the bus name is its own; the thread then runs its loop
 * only if it owns the name. Method calls and property reads are dispatched on that thread to the
 * answer_ and property_ callbacks, while emit_after_reply queues a signal into the same context.
 * The destructor quits the loop, joins the thread and closes the connection. spin_until and
 * unique_test_name help tests drive their own side.
 */
#include "support/fake_bus_service.hpp"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>

namespace korvane::testing {

namespace {

// Both the acquired and the lost callback can fire for one name; answer keeps only the first,
// because setting a promise twice throws.
struct NameWait {
  std::promise<bool> owned;
  bool answered = false;
  void answer(bool value) {
    if (answered) return;
    answered = true;
    owned.set_value(value);
  }
};

}  // namespace

FakeBusService::FakeBusService(std::string bus_name, std::string object_path, std::string introspection, Answer answer,
                               Property property)
    : bus_name_(std::move(bus_name)),
      object_path_(std::move(object_path)),
      introspection_(std::move(introspection)),
      answer_(std::move(answer)),
      property_(std::move(property)),
      context_(g_main_context_new()),
      loop_(g_main_loop_new(context_, FALSE)) {
  std::promise<bool> started;
  auto ready = started.get_future();
  // started lives on the constructor's stack; capturing it by reference holds because the
  // constructor waits on ready before returning.
  thread_ = std::thread([this, &started] {
    // Made thread-default first, so the connection and name callbacks created below attach to this
    // context and run only when this thread iterates it.
    g_main_context_push_thread_default(context_);
    NameWait wait;
    auto owned = wait.owned.get_future();
    bool registered = false;
    GErrorSlot error;
    // If the bus address or connection fails, registered stays false and construction still
    // finishes, with owns_name false.
    GCharPtr address(g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, error.out()));
    if (address) {
      // A private connection rather than the process's shared bus connection, so the service gets
      // a unique name distinct from any client in this process.
      connection_ = adopt(g_dbus_connection_new_for_address_sync(
          address.get(),
          static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                            G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
          nullptr, nullptr, error.out()));
    }
    if (connection_) {
      GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(introspection_.c_str(), error.out());
      // One static table serves every instance; the this pointer passed at registration picks the
      // instance in the handlers.
      static const GDBusInterfaceVTable vtable{on_method, on_property, nullptr, {}};
      registered = node != nullptr;
      // registered stays true only if every interface registers; the && stops registering after
      // the first failure, and a node with no interfaces leaves it true.
      for (int i = 0; node != nullptr && node->interfaces[i] != nullptr; ++i) {
        registered =
            registered && g_dbus_connection_register_object(connection_.get(), object_path_.c_str(),
                                                            node->interfaces[i], &vtable, this, nullptr, nullptr) != 0;
      }
      if (node != nullptr) g_dbus_node_info_unref(node);
    }
    guint owner = 0;
    if (registered) {
      // DO_NOT_QUEUE makes a name held by someone else report lost at once instead of waiting in
      // the queue, so the wait below ends.
      owner = g_bus_own_name_on_connection(
          connection_.get(), bus_name_.c_str(), G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE,
          [](GDBusConnection*, const char*, gpointer data) { static_cast<NameWait*>(data)->answer(true); },
          [](GDBusConnection*, const char*, gpointer data) { static_cast<NameWait*>(data)->answer(false); }, &wait,
          nullptr);
      // Blocks on this context until one of the two name callbacks has answered.
      while (owned.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        g_main_context_iteration(context_, TRUE);
      }
      owns_name_ = owned.get();
    }
    // Signalled on every path, so the constructor never waits forever even when connecting or
    // registering failed.
    started.set_value(true);
    if (owns_name_) g_main_loop_run(loop_);
    if (owner != 0) g_bus_unown_name(owner);
    g_main_context_pop_thread_default(context_);
  });
  ready.wait();
}

FakeBusService::~FakeBusService() {
  // Quits from its own context, so a loop that had not started yet still sees it.
  g_main_context_invoke(
      context_,
      [](gpointer loop) {
        g_main_loop_quit(static_cast<GMainLoop*>(loop));
        return G_SOURCE_REMOVE;
      },
      loop_);
  thread_.join();
  // The connection is closed only after the thread has ended, so no handler runs while it goes
  // away.
  if (connection_) g_dbus_connection_close_sync(connection_.get(), nullptr, nullptr);
  connection_.reset();
  g_main_loop_unref(loop_);
  g_main_context_unref(context_);
}

std::string FakeBusService::unique_name() const {
  // Empty when no connection was made.
  return connection_ ? g_dbus_connection_get_unique_name(connection_.get()) : "";
}

void FakeBusService::emit(const std::string& destination, const std::string& path, const std::string& interface,
                          const std::string& signal, GVariant* parameters) {
  g_dbus_connection_emit_signal(connection_.get(), destination.empty() ? nullptr : destination.c_str(), path.c_str(),
                                interface.c_str(), signal.c_str(), parameters, nullptr);
  // flush_sync waits until the signal has been written out, so it has left this connection before
  // emit returns.
  g_dbus_connection_flush_sync(connection_.get(), nullptr, nullptr);
}

void FakeBusService::emit_after_reply(const std::string& destination, const std::string& path,
                                      const std::string& interface, const std::string& signal, GVariant* parameters) {
  // ref_sink takes ownership of a floating value, or adds a reference to an owned one, so the
  // parameters outlive this call until the idle source runs and releases them.
  auto* send = new std::function<void()>(
      [this, destination, path, interface, signal, parameters = g_variant_ref_sink(parameters)] {
        emit(destination, path, interface, signal, parameters);
        g_variant_unref(parameters);
      });
  // The idle source runs on the service thread in a later iteration of its context, after the
  // method handler that queued it has returned and sent its reply.
  GSource* idle = g_idle_source_new();
  g_source_set_callback(
      idle,
      [](gpointer data) {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      send, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
  g_source_attach(idle, context_);
  // Attaching gives the context its own reference, so dropping this one does not cancel the
  // source.
  g_source_unref(idle);
}

void FakeBusService::on_method(GDBusConnection*, const char* sender, const char* path, const char* interface,
                               const char* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                               gpointer data) {
  // Runs on the service thread; an error variant becomes a D-Bus error reply, anything else is
  // passed as the reply value.
  auto& self = *static_cast<FakeBusService*>(data);
  auto reply = self.answer_(self, BusCall{sender, path, interface, method, parameters});
  if (auto* error = std::get_if<BusError>(&reply)) {
    g_dbus_method_invocation_return_dbus_error(invocation, error->name.c_str(), error->message.c_str());
  } else {
    g_dbus_method_invocation_return_value(invocation, std::get<GVariant*>(reply));
  }
}

GVariant* FakeBusService::on_property(GDBusConnection*, const char* sender, const char*, const char* interface,
                                      const char* name, GError** error, gpointer data) {
  auto& self = *static_cast<FakeBusService*>(data);
  // With no property_ set, or when it returns nullptr, the read fails with InvalidArgs and "no
  // property <name>".
  GVariant* value = self.property_ ? self.property_(sender, interface, name) : nullptr;
  if (value == nullptr) g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS, "no property %s", name);
  return value;
}

bool spin_until(const std::function<bool()>& done, int limit_ms) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    // A non-blocking iteration; when nothing was dispatched it sleeps 2 ms so the wait does not
    // spin the CPU.
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(2'000);
  }
  return true;
}

std::string unique_test_name(const std::string& what) {
  static std::atomic<int> count{0};
  // The pid separates processes sharing one bus and the atomic counter separates calls within one;
  // the first call with "portal" in process 4242 gives "org.korvane.test.portal.p4242n1".
  return "org.korvane.test." + what + ".p" + std::to_string(getpid()) + "n" + std::to_string(++count);
}

}  // namespace korvane::testing
