#pragma once
// System-wide shortcuts. One handler hears every press and every release of every
// registered shortcut. No page may register or remove one.
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "shell/service.hpp"
#include "shell/services/global_shortcut/shortcut.hpp"

namespace korvane::shell::services {

// The window system's hot keys.
class HotKeyBackend {
 public:
  using Listener = std::function<void(const Shortcut& shortcut, ShortcutState state)>;
  virtual ~HotKeyBackend() = default;
  virtual void set_listener(Listener listener) = 0;
  // Fails when the system refuses, e.g. another client holds the key.
  virtual Result<void> grab(const Shortcut& shortcut) = 0;
  virtual void ungrab(const Shortcut& shortcut) = 0;
};

class GlobalShortcutService final : public Service {
 public:
  static constexpr std::string_view kName = "global_shortcut";
  using Handler = std::function<void(App& app, const Shortcut& shortcut, const ShortcutEvent& event)>;

  GlobalShortcutService(std::unique_ptr<HotKeyBackend> backend, Handler handler);

  std::string_view name() const override { return kName; }
  Result<void> setup(App& app) override;
  void on_exit(App& app) override;

  // Grabs the shortcut and records it under its identifier (replacing an earlier
  // record with the same identifier).
  Result<void> register_shortcut(const Shortcut& shortcut);
  bool is_registered(uint32_t id) const;

 private:
  std::unique_ptr<HotKeyBackend> backend_;
  Handler handler_;
  App* app_ = nullptr;
  mutable std::mutex mutex_;
  std::map<uint32_t, Shortcut> registered_;
};

}  // namespace korvane::shell::services
