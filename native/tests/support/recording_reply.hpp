/*
 * Records whatever a channel reply resolves or rejects with into an Answer owned by the test. Each
 * resolve or reject raises count, so a test can tell none, one or several answers. The sink holds
 * a reference, so the Answer must outlive the reply.
 */
#pragma once
// A reply that records the one answer a call got.
#include <memory>
#include <optional>
#include <string>

#include "shell/channel/reply.hpp"

namespace korvane::testing {

struct Answer {
  std::optional<Json> value;
  std::optional<std::string> error;
  int count = 0;
};

class RecordingSink final : public shell::channel::ReplySink {
 public:
  explicit RecordingSink(Answer& answer) : answer_(answer) {}
  void resolve(const Json& value) override {
    answer_.value = value;
    ++answer_.count;
  }
  void reject(const std::string& message) override {
    answer_.error = message;
    ++answer_.count;
  }

 private:
  Answer& answer_;
};

inline shell::channel::Reply recording_reply(Answer& answer) {
  return shell::channel::Reply(std::make_unique<RecordingSink>(answer));
}

}  // namespace korvane::testing
