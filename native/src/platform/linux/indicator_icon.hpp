#pragma once
// Status-bar icons through libayatana-appindicator (StatusNotifierItem, or the
// older system tray where the panel has no StatusNotifier host: tray_fallback). The indicator
// takes icons by name from a folder, so each image is written as a PNG to a
// private temporary folder, under a new name each time (panels cache by name).
#include <gtk/gtk.h>

#include <filesystem>
#include <memory>
#include <string>

#include "shell/services/tray/tray_service.hpp"

typedef struct _AppIndicator AppIndicator;

namespace korvane::platform::linux_desktop {

// The private folder (mode 0700) for the icons' images, made inside `parent`; removed
// when the last user of it goes.
class IconFolder {
 public:
  static Result<std::shared_ptr<IconFolder>> create(const std::filesystem::path& parent);
  ~IconFolder();
  const std::filesystem::path& path() const { return path_; }
  // Writes the image as "<name>.png".
  Result<void> write(const std::string& name, const shell::RgbaIcon& image) const;

 private:
  explicit IconFolder(std::filesystem::path path) : path_(std::move(path)) {}
  std::filesystem::path path_;
};

class IndicatorIcon final : public shell::services::StatusIcon {
 public:
  IndicatorIcon(std::shared_ptr<IconFolder> folder, const std::string& indicator_id, shell::services::NativeMenu* menu);
  ~IndicatorIcon() override;
  IndicatorIcon(const IndicatorIcon&) = delete;
  IndicatorIcon& operator=(const IndicatorIcon&) = delete;

  Result<void> set_image(const shell::RgbaIcon& image) override;
  void set_tooltip(const std::optional<std::string>& tooltip) override;
  void set_title(const std::optional<std::string>& title) override;
  AppIndicator* indicator() const { return indicator_; }

 private:
  std::shared_ptr<IconFolder> folder_;
  std::string name_stem_;
  std::string current_image_;
  unsigned images_ = 0;
  AppIndicator* indicator_ = nullptr;
  GtkMenu* own_menu_ = nullptr;  // when the page gave none: the indicator needs one
};

// Icons sharing one folder of images, made inside `parent`: the user's runtime folder,
// so what a killed process leaves behind goes with the session rather than piling up
// in the shared temporary folder.
shell::services::StatusIconFactory indicator_icon_factory(std::filesystem::path parent);

}  // namespace korvane::platform::linux_desktop
