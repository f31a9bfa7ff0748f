/*
 * A Reply owns its sink until the first answer. `resolve` and `reject` move the sink out, so any
 * later answer finds none and does nothing. The destructor and move assignment reject a sink still
 * held with the dropped text.
 */
#include "shell/channel/reply.hpp"

namespace korvane::shell::channel {
namespace {

constexpr const char* kDropped = "the call was dropped without an answer";

}  // namespace

Reply& Reply::operator=(Reply&& other) noexcept {
  if (this != &other) {
    // The target's own pending call is rejected before it takes over the other's sink.
    if (sink_) sink_->reject(kDropped);
    sink_ = std::move(other.sink_);
  }
  return *this;
}

Reply::~Reply() {
  if (sink_) sink_->reject(kDropped);
}

void Reply::resolve(const Json& value) {
  if (!sink_) return;
  // The sink is moved out before it is called, so `answered()` already reports true while the sink
  // runs.
  auto sink = std::move(sink_);
  sink->resolve(value);
}

void Reply::reject(const std::string& message) {
  if (!sink_) return;
  auto sink = std::move(sink_);
  sink->reject(message);
}

}  // namespace korvane::shell::channel
