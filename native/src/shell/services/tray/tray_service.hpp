#pragma once
// Status-bar icons. An icon is named by a text id of the page's choosing and
// belongs to the application: it outlives the page that made it, so a reloaded
// page finds it by id. Activating an icon opens its menu; it has no click action
// of its own.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "shell/context.hpp"
#include "shell/service.hpp"
#include "shell/services/menu/menu_service.hpp"

namespace korvane::shell::services {

// An icon of the platform's status bar.
class StatusIcon {
 public:
  virtual ~StatusIcon() = default;
  virtual Result<void> set_image(const RgbaIcon& image) = 0;
  // Where the panel shows tooltips; nullopt clears.
  virtual void set_tooltip(const std::optional<std::string>& tooltip) = 0;
  // Text beside the icon where the panel shows one; nullopt clears.
  virtual void set_title(const std::optional<std::string>& title) = 0;
};

// Makes the icon `id` (unique among the desktop's icons) showing `image`, with
// `menu` (none: an empty one).
using StatusIconFactory =
    std::function<Result<std::unique_ptr<StatusIcon>>(const std::string& id, NativeMenu* menu, const RgbaIcon& image)>;

class TrayService final : public Service {
 public:
  static constexpr std::string_view kName = "tray";

  explicit TrayService(StatusIconFactory factory);

  std::string_view name() const override { return kName; }
  // The menu service must be registered before this one.
  Result<void> setup(App& app) override;
  void on_exit(App& app) override;
  const OperationTable& operations() const override { return operations_; }

 private:
  struct Icon {
    std::unique_ptr<StatusIcon> native;
    std::optional<int64_t> menu;
  };

  void create(channel::OperationCall& call);
  void remove(const std::string& id);
  // The icon named by the call's `id`; answers the call when there is none.
  Icon* find(channel::OperationCall& call);
  // The call's `key` image; null or absent gives the application's own icon.
  Result<RgbaIcon> image_argument(const channel::OperationCall& call, std::string_view key) const;

  StatusIconFactory factory_;
  MenuService* menus_ = nullptr;
  RgbaIcon app_icon_;
  std::string identifier_;
  std::map<std::string, Icon, std::less<>> icons_;
  OperationTable operations_;
};

}  // namespace korvane::shell::services
