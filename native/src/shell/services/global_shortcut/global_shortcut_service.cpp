#include "shell/services/global_shortcut/global_shortcut_service.hpp"

namespace korvane::shell::services {

GlobalShortcutService::GlobalShortcutService(std::unique_ptr<HotKeyBackend> backend, Handler handler)
    : backend_(std::move(backend)), handler_(std::move(handler)) {}

Result<void> GlobalShortcutService::setup(App& app) {
  app_ = &app;
  backend_->set_listener([this](const Shortcut& shortcut, ShortcutState state) {
    if (!is_registered(shortcut.id) || app_ == nullptr) return;
    handler_(*app_, shortcut, ShortcutEvent{shortcut.id, state});
  });
  return success();
}

Result<void> GlobalShortcutService::register_shortcut(const Shortcut& shortcut) {
  if (auto grabbed = backend_->grab(shortcut); !grabbed) return grabbed;
  std::lock_guard lock(mutex_);
  registered_[shortcut.id] = shortcut;
  return success();
}

bool GlobalShortcutService::is_registered(uint32_t id) const {
  std::lock_guard lock(mutex_);
  return registered_.contains(id);
}

void GlobalShortcutService::on_exit(App&) {
  std::map<uint32_t, Shortcut> registered;
  {
    std::lock_guard lock(mutex_);
    registered.swap(registered_);
  }
  for (const auto& [id, shortcut] : registered) backend_->ungrab(shortcut);
}

}  // namespace korvane::shell::services
