/*
 * Grabs each shortcut through the preferred backend and, when that fails, through the fallback.
 * holders_ records which backend took each shortcut, so ungrab goes to the same one. The notice
 * runs after the first successful fallback grab and at most once per object.
 */
#include "shell/services/global_shortcut/fallback_hot_keys.hpp"

namespace korvane::shell::services {

FallbackHotKeys::FallbackHotKeys(std::unique_ptr<HotKeyBackend> preferred, std::unique_ptr<HotKeyBackend> fallback,
                                 Notice notice)
    : preferred_(std::move(preferred)), fallback_(std::move(fallback)), notice_(std::move(notice)) {}

void FallbackHotKeys::set_listener(Listener listener) {
  // Both backends hear the listener, since either may hold a given shortcut.
  preferred_->set_listener(listener);
  fallback_->set_listener(std::move(listener));
}

void FallbackHotKeys::grab(const Shortcut& shortcut, Granted done) {
  // The callback captures this, so the object must outlive every grab still waiting for its
  // answer.
  preferred_->grab(shortcut, [this, shortcut, done = std::move(done)](Result<void> granted) mutable {
    if (!granted) return fall_back(shortcut, granted.error(), std::move(done));
    holders_[shortcut.id] = preferred_.get();
    done(success());
  });
}

void FallbackHotKeys::fall_back(const Shortcut& shortcut, const Error& why, Granted done) {
  fallback_->grab(shortcut, [this, shortcut, why, done = std::move(done)](Result<void> granted) {
    // When both fail, done gets one error joining the two reasons with ", and ".
    if (!granted) return done(Error{why.message + ", and " + granted.error().message});
    holders_[shortcut.id] = fallback_.get();
    if (!told_ && notice_) notice_(shortcut, why);
    told_ = true;
    done(success());
  });
}

void FallbackHotKeys::ungrab(const Shortcut& shortcut) {
  auto holder = holders_.find(shortcut.id);
  // A shortcut that was never granted, or was already ungrabbed, is ignored.
  if (holder == holders_.end()) return;
  holder->second->ungrab(shortcut);
  holders_.erase(holder);
}

}  // namespace korvane::shell::services
