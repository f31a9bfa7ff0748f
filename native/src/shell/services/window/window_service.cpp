/*
 * Answers each page operation on windows by name: the constructor fills the operations table with
 * handlers that read the call's arguments, act on a window found by label or on the app, and
 * answer the call's reply once, by resolving or rejecting it. Most window handlers go through
 * on_window, which looks up the label first and skips the handler when the reply has already been
 * rejected. Listener operations record callback ids for each calling view in moved_ and
 * composited_. setup registers app listeners that deliver to those ids, and on_page_gone drops a
 * view's ids so nothing goes to a page that is gone.
 */
#include "shell/services/window/window_service.hpp"

#include <cmath>

#include "shell/app.hpp"
#include "shell/channel/arguments.hpp"
#include "shell/channel/errors.hpp"
#include "shell/services/window/window_json.hpp"
#include "shell/services/window/window_options.hpp"

namespace korvane::shell::services {
namespace {

using channel::OperationCall;

// The window named by the call's `label`; answers the call when there is none.
Window* target_window(OperationCall& call) {
  // A missing or non-string label rejects with the argument error. Every path either returns a
  // window or has already answered the call, so a caller given nullptr must not answer again.
  auto label = channel::string_argument(call.args, call.operation, "label");
  if (!label) {
    call.reply.reject(label.error().message);
    return nullptr;
  }
  Window* window = call.app.find_window_by_label(*label);
  if (window == nullptr) call.reply.reject("window not found: " + *label);
  return window;
}

// For operations with no value: success resolves with null, failure rejects with the error's
// message.
void answer(OperationCall& call, const Result<void>& outcome) {
  if (outcome) return call.reply.resolve(nullptr);
  call.reply.reject(outcome.error().message);
}

// The value form passes the success value through to_json before resolving, for example
// position_json turning a position into JSON.
template <class T, class ToJson>
void answer(OperationCall& call, const Result<T>& outcome, ToJson to_json) {
  if (outcome) return call.reply.resolve(to_json(*outcome));
  call.reply.reject(outcome.error().message);
}

// An operation on the window named by `label` that answers at once.
template <class Act>
channel::Operation on_window(Act act) {
  // act is copied into the returned operation, and it runs only when a window was found, because
  // target_window has already rejected otherwise.
  return [act](OperationCall& call) {
    if (Window* window = target_window(call)) act(call, *window);
  };
}

// An operation that sets a window's flag from a boolean argument.
channel::Operation set_flag(std::string_view key, Result<void> (Window::*setter)(bool)) {
  // key is a string_view captured by value, so the text it views must outlive the operation; each
  // key passed in this file is a string literal. A missing or non-boolean argument rejects before
  // the member-function pointer is called on the window.
  return on_window([key, setter](OperationCall& call, Window& window) {
    auto on = channel::bool_argument(call.args, call.operation, key);
    if (!on) return call.reply.reject(on.error().message);
    answer(call, (window.*setter)(*on));
  });
}

// Reads both numbers and stops at the first missing or invalid one, returning its error; used for
// x/y coordinates and for width/height alike.
Result<std::pair<double, double>> point_argument(const OperationCall& call, const char* x_key, const char* y_key) {
  auto x = channel::number_argument(call.args, call.operation, x_key);
  if (!x) return x.error();
  auto y = channel::number_argument(call.args, call.operation, y_key);
  if (!y) return y.error();
  return std::pair{*x, *y};
}

}  // namespace

WindowService::WindowService() {
  // Unlike the on_window operations, an unknown label is not an error here: the call resolves
  // false.
  operations_["exists"] = [](OperationCall& call) {
    auto label = channel::string_argument(call.args, call.operation, "label");
    if (!label) return call.reply.reject(label.error().message);
    call.reply.resolve(call.app.find_window_by_label(*label) != nullptr);
  };
  operations_["create"] = [](OperationCall& call) {
    auto config = parse_window_options(call.args, call.operation, call.app.context());
    if (!config) return call.reply.reject(config.error().message);
    auto window = call.app.create_window(*config);
    if (!window) return call.reply.reject(window.error().message);
    // The window is shown only after creation succeeds and only when the config asks for it; a
    // failed show becomes the call's rejection.
    if (config->visible) {
      if (auto shown = (*window)->show(); !shown) return call.reply.reject(shown.error().message);
    }
    call.reply.resolve(nullptr);
  };
  operations_["show"] = on_window([](OperationCall& call, Window& window) { answer(call, window.show()); });
  operations_["hide"] = on_window([](OperationCall& call, Window& window) { answer(call, window.hide()); });
  operations_["set_focus"] = on_window([](OperationCall& call, Window& window) { answer(call, window.set_focus()); });
  operations_["set_position"] = on_window([](OperationCall& call, Window& window) {
    auto point = point_argument(call, "x", "y");
    if (!point) return call.reply.reject(point.error().message);
    // Rounded to the nearest pixel with halves away from zero: x 10.5 becomes 11 and -10.5 becomes
    // -11.
    answer(call, window.set_position({static_cast<int32_t>(std::lround(point->first)),
                                      static_cast<int32_t>(std::lround(point->second))}));
  });
  operations_["set_size"] = on_window([](OperationCall& call, Window& window) {
    auto size = point_argument(call, "width", "height");
    if (!size) return call.reply.reject(size.error().message);
    // Checked before the window is touched: 0.5 x 100 is rejected because the width is below 1.
    if (size->first < 1 || size->second < 1) return call.reply.reject("a window size must be at least 1 x 1");
    // Answered once the window has the size, so a size query after it sees it.
    auto reply = std::make_shared<channel::Reply>(std::move(call.reply));
    // The reply is moved into a shared pointer so the completion callback, which may run after
    // this handler returns, can still answer it; call.reply must not be used after the move.
    window.set_size(size->first, size->second, [reply](Result<void> applied) {
      if (applied) return reply->resolve(nullptr);
      reply->reject(applied.error().message);
    });
  });
  // The argument key is "on" for the two layering flags and "ignore" for cursor events.
  operations_["set_always_on_top"] = set_flag("on", &Window::set_always_on_top);
  operations_["set_always_on_bottom"] = set_flag("on", &Window::set_always_on_bottom);
  operations_["set_ignore_cursor_events"] = set_flag("ignore", &Window::set_ignore_cursor_events);
  operations_["set_opacity"] = on_window([](OperationCall& call, Window& window) {
    auto opacity = channel::number_argument(call.args, call.operation, "opacity");
    // A missing argument, a non-number and a value outside the range all get the same
    // invalid-arguments message; 0 and 1 themselves are accepted.
    if (!opacity || *opacity < 0 || *opacity > 1) {
      return call.reply.reject(
          channel::invalid_arguments_error(call.operation, "opacity", "a number from 0 to 1").message);
    }
    answer(call, window.set_opacity(*opacity));
  });
  operations_["start_dragging"] =
      on_window([](OperationCall& call, Window& window) { answer(call, window.start_dragging()); });
  operations_["destroy"] = on_window([](OperationCall& call, Window& window) { answer(call, window.destroy()); });
  operations_["outer_position"] =
      on_window([](OperationCall& call, Window& window) { answer(call, window.outer_position(), position_json); });
  operations_["outer_size"] =
      on_window([](OperationCall& call, Window& window) { answer(call, window.outer_size(), size_json); });
  operations_["scale_factor"] =
      on_window([](OperationCall& call, Window& window) { call.reply.resolve(window.scale_factor()); });
  // Shared by the three monitor operations: turns the possibly empty monitor into JSON through
  // monitor_json.
  auto monitor = [](const std::optional<Monitor>& found) { return monitor_json(found); };
  operations_["current_monitor"] =
      on_window([monitor](OperationCall& call, Window& window) { answer(call, window.current_monitor(), monitor); });
  operations_["primary_monitor"] =
      on_window([monitor](OperationCall& call, Window& window) { answer(call, window.primary_monitor(), monitor); });
  // Needs no label: the app itself is asked which monitor holds the point.
  operations_["monitor_from_point"] = [monitor](OperationCall& call) {
    auto point = point_argument(call, "x", "y");
    if (!point) return call.reply.reject(point.error().message);
    answer(call, call.app.monitor_at_point(point->first, point->second), monitor);
  };
  operations_["cursor_position"] = [](OperationCall& call) {
    answer(call, call.app.cursor_position(), [](const CursorPosition& cursor) {
      // Rounded to whole pixels the same way as set_position.
      return position_json({static_cast<int32_t>(std::lround(cursor.x)), static_cast<int32_t>(std::lround(cursor.y))});
    });
  };
  operations_["listen_moved"] = [this](OperationCall& call) {
    auto id = channel::callback_id_argument(call.args, call.operation);
    if (!id) return call.reply.reject(id.error().message);
    // Keyed by the caller's view and storing the caller's own label, so a page hears only its own
    // window's moves; adding an id twice keeps one copy.
    auto& listeners = moved_[call.caller.view];
    listeners.label = call.caller.label;
    listeners.callbacks.insert(*id);
    call.reply.resolve(nullptr);
  };
  // Answered at once with the present state, then on every change.
  operations_["listen_composited"] = [this](OperationCall& call) {
    auto id = channel::callback_id_argument(call.args, call.operation);
    if (!id) return call.reply.reject(id.error().message);
    composited_[call.caller.view].insert(*id);
    call.reply.resolve(nullptr);
    // The present state is delivered only after the reply resolves, so the page has its answer
    // before the first callback.
    call.app.deliver_callback(call.caller.view, *id, call.app.screen_composited());
  };
  operations_["unlisten_composited"] = [this](OperationCall& call) {
    auto id = channel::callback_id_argument(call.args, call.operation);
    if (!id) return call.reply.reject(id.error().message);
    // An unknown view or id is not an error. A view's entry is erased once its set is empty, so
    // the listener loops skip empty entries.
    if (auto it = composited_.find(call.caller.view); it != composited_.end()) {
      it->second.erase(*id);
      if (it->second.empty()) composited_.erase(it);
    }
    call.reply.resolve(nullptr);
  };
  operations_["unlisten_moved"] = [this](OperationCall& call) {
    auto id = channel::callback_id_argument(call.args, call.operation);
    if (!id) return call.reply.reject(id.error().message);
    if (auto it = moved_.find(call.caller.view); it != moved_.end()) {
      it->second.callbacks.erase(*id);
      if (it->second.callbacks.empty()) moved_.erase(it);
    }
    call.reply.resolve(nullptr);
  };
}

Result<void> WindowService::setup(App& app) {
  // Both listeners capture this and app by reference, so the service and the app must outlive
  // them.
  app.add_window_listener([this, &app](Window& window, WindowEvent& event) { on_window_event(app, window, event); });
  app.add_composited_listener([this, &app](bool composited) {
    // Each change goes to every registered id of every listening view.
    for (const auto& [view, callbacks] : composited_) {
      for (auto callback : callbacks) app.deliver_callback(view, callback, composited);
    }
  });
  return success();
}

void WindowService::on_window_event(App& app, Window& window, WindowEvent& event) {
  // Only Moved events matter here; the position is converted to JSON once and shared by all
  // deliveries.
  if (event.kind() != WindowEvent::Kind::Moved) return;
  auto position = position_json(event.position());
  for (const auto& [view, listeners] : moved_) {
    // Listeners registered from another window's page are skipped.
    if (listeners.label != window.label()) continue;
    for (auto callback : listeners.callbacks) app.deliver_callback(view, callback, position);
  }
}

// Drops both kinds of listener for the view, so no callback is delivered to a page that is gone.
void WindowService::on_page_gone(App&, events::ViewId view) {
  moved_.erase(view);
  composited_.erase(view);
}

}  // namespace korvane::shell::services
