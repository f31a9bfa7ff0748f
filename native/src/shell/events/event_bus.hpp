#pragma once
// Shell events between pages and native code. An event goes to every window
// (no target) or is addressed to one label. Delivery rule: an event addressed to
// a label reaches the listeners bound to that label and every listener bound to no
// particular target; an event to all reaches every listener.
//
// A page subscribes to event names only; it receives every event of a name it
// subscribed to, with its target, and applies the rule to its own listeners.
// Native listeners are bound (or not) to a label and the bus applies the rule.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "shell/core/json.hpp"
#include "shell/core/result.hpp"

namespace korvane::shell::events {

using ViewId = uint64_t;
using ListenerId = uint64_t;
// The label an event is addressed to; nullopt means all windows. For a listener:
// the label it is bound to; nullopt means bound to no particular target.
using Target = std::optional<std::string>;

// Letters and digits of any script, and '-', '/', ':', '_'.
bool validate_event_name(std::string_view name);
Error illegal_event_name_error(std::string_view name);

// Whether a listener bound to `bound` hears an event addressed to `addressed`.
bool reaches(const Target& bound, const Target& addressed);

// The message a page receives for an event, through its deliver function.
Json event_message(std::string_view event, const Json& payload, const Target& target);

// The message a page receives for a stream it opened, through its deliver function.
Json callback_message(uint32_t callback_id, const Json& payload);

// Where pages' events go: the GTK backend evaluates the message in the view.
class PageSink {
 public:
  virtual ~PageSink() = default;
  virtual void deliver(ViewId view, const Json& message) = 0;
};

class EventBus {
 public:
  using NativeHandler = std::function<void(const Json& payload, const Target& target)>;

  explicit EventBus(PageSink& sink) : sink_(sink) {}

  ListenerId listen_native(std::string event, Target bound, NativeHandler handler);
  void unlisten_native(ListenerId id);

  // Idempotent: a view is subscribed to a name or not.
  void subscribe(ViewId view, std::string event);
  void unsubscribe(ViewId view, const std::string& event);
  // A page that starts a new document or goes away loses its subscriptions.
  void forget_view(ViewId view);

  Result<void> emit(std::string_view event, const Json& payload, const Target& target);

 private:
  struct NativeListener {
    std::string event;
    Target bound;
    NativeHandler handler;
  };
  PageSink& sink_;
  std::map<ListenerId, NativeListener> natives_;
  std::set<std::pair<std::string, ViewId>, std::less<>> subscriptions_;
  ListenerId next_id_ = 1;
};

}  // namespace korvane::shell::events
