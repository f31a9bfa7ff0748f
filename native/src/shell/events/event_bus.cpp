/*
 * Checks event names, builds the JSON messages pages receive, and routes events. EventBus keeps
 * native listeners in a map keyed by ids counted up from 1, and page subscriptions as a set of
 * (name, view) pairs ordered by name first. emit checks the name and gathers the matching handlers
 * and views before calling anything. It then runs the native handlers and hands one shared message
 * to the PageSink for each view.
 */
#include "shell/events/event_bus.hpp"

#include <glib.h>

#include <vector>

namespace korvane::shell::events {

bool validate_event_name(std::string_view name) {
  // Invalid UTF-8 is rejected before the walk below, which steps through the name one character at
  // a time with g_utf8_next_char.
  if (name.empty() || !g_utf8_validate(name.data(), static_cast<gssize>(name.size()), nullptr)) return false;
  const char* end = name.data() + name.size();
  for (const char* p = name.data(); p < end; p = g_utf8_next_char(p)) {
    gunichar c = g_utf8_get_char(p);
    if (g_unichar_isalnum(c) || c == '-' || c == '/' || c == ':' || c == '_') continue;
    return false;
  }
  return true;
}

Error illegal_event_name_error(std::string_view name) {
  return Error{
      "illegal event name \"" + std::string(name) + "\": only letters, digits and '-', '/', ':', '_' are allowed",
      ErrorCategory::InvalidArguments};
}

bool reaches(const Target& bound, const Target& addressed) {
  // A side that is nullopt always matches: a listener bound to "main" hears an event to "main" or
  // to all, but not one addressed to "prefs".
  return !addressed.has_value() || !bound.has_value() || *bound == *addressed;
}

Json event_message(std::string_view event, const Json& payload, const Target& target) {
  return Json{
      {"kind", "event"}, {"event", event}, {"payload", payload}, {"target", target ? Json(*target) : Json(nullptr)}};
}

Json callback_message(uint32_t callback_id, const Json& payload) {
  return Json{{"kind", "callback"}, {"id", callback_id}, {"payload", payload}};
}

ListenerId EventBus::listen_native(std::string event, Target bound, NativeHandler handler) {
  auto id = next_id_++;
  natives_.emplace(id, NativeListener{std::move(event), std::move(bound), std::move(handler)});
  return id;
}

void EventBus::unlisten_native(ListenerId id) {
  natives_.erase(id);
}

void EventBus::subscribe(ViewId view, std::string event) {
  // A pair already present is left as it is, so subscribing twice stores one entry.
  subscriptions_.emplace(std::move(event), view);
}

void EventBus::unsubscribe(ViewId view, const std::string& event) {
  subscriptions_.erase({event, view});
}

void EventBus::forget_view(ViewId view) {
  std::erase_if(subscriptions_, [view](const auto& entry) { return entry.second == view; });
}

Result<void> EventBus::emit(std::string_view event, const Json& payload, const Target& target) {
  if (!validate_event_name(event)) return illegal_event_name_error(event);
  // Handlers run on copies: one may add or remove listeners while we deliver.
  std::vector<NativeHandler> natives;
  for (const auto& [id, listener] : natives_) {
    if (listener.event == event && reaches(listener.bound, target)) natives.push_back(listener.handler);
  }
  std::vector<ViewId> views;
  std::string name(event);
  // 0 is the smallest ViewId, so this lands on the first pair with this name; the walk stops at
  // the next name.
  for (auto it = subscriptions_.lower_bound(std::pair<std::string, ViewId>{name, 0});
       it != subscriptions_.end() && it->first == name; ++it) {
    views.push_back(it->second);
  }
  for (auto& handler : natives) handler(payload, target);
  if (!views.empty()) {
    auto message = event_message(event, payload, target);
    for (auto view : views) sink_.deliver(view, message);
  }
  return success();
}

}  // namespace korvane::shell::events
