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
  // Hears how one grab ended, once: at once, or later where the desktop asks the user first.
  using Granted = std::function<void(Result<void> outcome)>;
  virtual ~HotKeyBackend() = default;
  virtual void set_listener(Listener listener) = 0;
  // Fails when the system refuses, e.g. another client holds the key.
  virtual void grab(const Shortcut& shortcut, Granted done) = 0;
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

  // Grabs the shortcut and, once the system granted it, records it under its
  // identifier (replacing an earlier record with the same identifier); `done` hears
  // the outcome.
  void register_shortcut(const Shortcut& shortcut, HotKeyBackend::Granted done);
  bool is_registered(uint32_t id) const;

 private:
  std::unique_ptr<HotKeyBackend> backend_;
  Handler handler_;
  App* app_ = nullptr;
  mutable std::mutex mutex_;
  std::map<uint32_t, Shortcut> registered_;
};

}  // namespace korvane::shell::services
