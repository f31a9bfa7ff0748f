#pragma once
// A hot-key backend that grants or refuses as told, at once or when the test says,
// and presses on request.
#include <optional>
#include <string>
#include <vector>

#include "shell/services/global_shortcut/global_shortcut_service.hpp"

namespace korvane::testing {

class FakeHotKeys final : public shell::services::HotKeyBackend {
 public:
  void set_listener(Listener listener) override { listener_ = std::move(listener); }
  void grab(const shell::services::Shortcut& shortcut, Granted done) override {
    asked.push_back(shortcut);
    if (answer_later) {
      pending = std::move(done);
      return;
    }
    answer(std::move(done));
  }
  void ungrab(const shell::services::Shortcut& shortcut) override { ungrabbed.push_back(shortcut); }

  // Answers a grab held back by `answer_later`.
  void answer_now() { answer(std::move(pending)); }
  void press(const shell::services::Shortcut& shortcut, shell::services::ShortcutState state) {
    listener_(shortcut, state);
  }

  std::optional<std::string> refuse;  // the reason, when it refuses
  bool answer_later = false;
  std::vector<shell::services::Shortcut> asked, ungrabbed;
  Granted pending;

 private:
  void answer(Granted done) {
    if (refuse) return done(Error{*refuse});
    done(success());
  }
  Listener listener_;
};

}  // namespace korvane::testing
