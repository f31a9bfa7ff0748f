#pragma once
// Start at login: the pages ask whether it is on and switch it on or off.
#include <functional>
#include <memory>

#include "shell/service.hpp"

namespace korvane::shell {
struct AppContext;
}

namespace korvane::shell::services {

// The platform's per-user login item.
class LoginItem {
 public:
  virtual ~LoginItem() = default;
  virtual Result<bool> is_enabled() = 0;
  virtual Result<void> enable() = 0;
  virtual Result<void> disable() = 0;
};

class AutostartService final : public Service {
 public:
  static constexpr std::string_view kName = "autostart";
  // The login item is made at set-up, once the application's identity is known.
  using LoginItemFactory = std::function<std::unique_ptr<LoginItem>(const AppContext& context)>;

  explicit AutostartService(LoginItemFactory factory);

  std::string_view name() const override { return kName; }
  Result<void> setup(App& app) override;
  const OperationTable& operations() const override { return operations_; }

  LoginItem* login_item() { return item_.get(); }

 private:
  LoginItemFactory factory_;
  std::unique_ptr<LoginItem> item_;
  OperationTable operations_;
};

}  // namespace korvane::shell::services
