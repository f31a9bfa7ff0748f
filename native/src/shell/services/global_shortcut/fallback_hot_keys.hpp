#pragma once
// Two ways to the same shortcuts: the preferred one first (the desktop's shortcut
// service); where it is missing or refuses, the fallback (the X11 hot key), and the
// user is told once why the shortcut now works only in part.
#include <map>
#include <memory>

#include "shell/services/global_shortcut/global_shortcut_service.hpp"

namespace korvane::shell::services {

class FallbackHotKeys final : public HotKeyBackend {
 public:
  // Hears why the preferred way failed, once, when the fallback took the shortcut.
  using Notice = std::function<void(const Shortcut& shortcut, const Error& why)>;

  FallbackHotKeys(std::unique_ptr<HotKeyBackend> preferred, std::unique_ptr<HotKeyBackend> fallback, Notice notice);

  void set_listener(Listener listener) override;
  // Fails only when both ways fail, with both reasons.
  void grab(const Shortcut& shortcut, Granted done) override;
  void ungrab(const Shortcut& shortcut) override;

 private:
  void fall_back(const Shortcut& shortcut, const Error& why, Granted done);

  std::unique_ptr<HotKeyBackend> preferred_;
  std::unique_ptr<HotKeyBackend> fallback_;
  Notice notice_;
  bool told_ = false;
  std::map<uint32_t, HotKeyBackend*> holders_;  // which way holds each granted shortcut
};

}  // namespace korvane::shell::services
