/*
 * Connects a HotKeyBackend to one handler. setup installs a listener that passes presses and
 * releases on only for recorded shortcuts. register_shortcut records a shortcut once its grab
 * succeeds, and on_exit ungrabs every recorded shortcut. The record is read and written only under
 * mutex_.
 */
#include "shell/services/global_shortcut/global_shortcut_service.hpp"

namespace korvane::shell::services {

GlobalShortcutService::GlobalShortcutService(std::unique_ptr<HotKeyBackend> backend, Handler handler)
    : backend_(std::move(backend)), handler_(std::move(handler)) {}

Result<void> GlobalShortcutService::setup(App& app) {
  app_ = &app;
  backend_->set_listener([this](const Shortcut& shortcut, ShortcutState state) {
    // Events for a shortcut whose grab has not succeeded, or that come after on_exit emptied the
    // record, are dropped.
    if (!is_registered(shortcut.id) || app_ == nullptr) return;
    handler_(*app_, shortcut, ShortcutEvent{shortcut.id, state});
  });
  return success();
}

void GlobalShortcutService::register_shortcut(const Shortcut& shortcut, HotKeyBackend::Granted done) {
  backend_->grab(shortcut, [this, shortcut, done = std::move(done)](Result<void> granted) {
    if (granted) {
      std::lock_guard lock(mutex_);
      registered_[shortcut.id] = shortcut;
    }
    // done may be empty.
    if (done) done(std::move(granted));
  });
}

bool GlobalShortcutService::is_registered(uint32_t id) const {
  std::lock_guard lock(mutex_);
  return registered_.contains(id);
}

void GlobalShortcutService::on_exit(App&) {
  std::map<uint32_t, Shortcut> registered;
  {
    std::lock_guard lock(mutex_);
    // Swapping under the lock and ungrabbing outside it keeps backend calls off the mutex, and it
    // leaves the record empty so later events are dropped.
    registered.swap(registered_);
  }
  for (const auto& [id, shortcut] : registered) backend_->ungrab(shortcut);
}

}  // namespace korvane::shell::services
