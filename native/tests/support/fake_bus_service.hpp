#pragma once
// A service of the test's own on the test session's bus: one object with the
// interfaces of an introspection text, answered on a thread of its own, so a client
// under test may call it synchronously from the test's thread as well as
// asynchronously. It owns its bus name from construction until it goes away.
#include <gio/gio.h>

#include <functional>
#include <string>
#include <thread>
#include <variant>

#include "korvane/glib_owners.hpp"

namespace korvane::testing {

// A D-Bus error to answer a call with.
struct BusError {
  std::string name;  // "org.freedesktop.DBus.Error.NotSupported"
  std::string message;
};

struct BusCall {
  std::string sender;  // the caller's unique name
  std::string object_path;
  std::string interface;
  std::string method;
  GVariant* parameters;  // lent for the call
};

class FakeBusService {
 public:
  // The reply's parameters (a floating or owned tuple, or nullptr for none), or an error.
  using Answer = std::function<std::variant<GVariant*, BusError>(FakeBusService& service, const BusCall& call)>;
  // A property's value (floating or owned), or nullptr for none; `sender` is the reader's unique name.
  using Property =
      std::function<GVariant*(const std::string& sender, const std::string& interface, const std::string& name)>;

  FakeBusService(std::string bus_name, std::string object_path, std::string introspection, Answer answer,
                 Property property = nullptr);
  ~FakeBusService();
  FakeBusService(const FakeBusService&) = delete;
  FakeBusService& operator=(const FakeBusService&) = delete;

  // Whether the name was ours by the end of construction.
  bool owns_name() const { return owns_name_; }
  // Its own connection's unique name.
  std::string unique_name() const;

  // Sends a signal from this service's connection, to one peer or (destination "") to all.
  void emit(const std::string& destination, const std::string& path, const std::string& interface,
            const std::string& signal, GVariant* parameters);
  // The same once the call being answered has its reply: as a portal sends a request's response.
  void emit_after_reply(const std::string& destination, const std::string& path, const std::string& interface,
                        const std::string& signal, GVariant* parameters);

 private:
  void serve();
  static void on_method(GDBusConnection*, const char* sender, const char* path, const char* interface,
                        const char* method, GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self);
  static GVariant* on_property(GDBusConnection*, const char* sender, const char*, const char* interface,
                               const char* name, GError** error, gpointer self);

  std::string bus_name_, object_path_, introspection_;
  Answer answer_;
  Property property_;
  GMainContext* context_ = nullptr;
  GMainLoop* loop_ = nullptr;
  GObjectPtr<GDBusConnection> connection_;
  bool owns_name_ = false;
  std::thread thread_;
};

// Runs the test thread's default main context until `done` holds or `limit` passes.
bool spin_until(const std::function<bool()>& done, int limit_ms = 10'000);

// A bus name no other test uses at the same time ("org.korvane.test.<what>.p<pid>n<count>").
std::string unique_test_name(const std::string& what);

}  // namespace korvane::testing
