/*
 * Shows status-bar icons through an AppIndicator that loads images by name from a folder.
 * IconFolder makes a private temporary directory and writes RGBA pixels there as PNG files.
 * IndicatorIcon names each new image from its stem and a counter, points the indicator at it, then
 * deletes the previous file. The factory shares one folder among all living icons.
 */
#include "platform/linux/indicator_icon.hpp"

#include <cerrno>

#include <glib/gstdio.h>
#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>

#include "korvane/glib_owners.hpp"
#include "platform/linux/gtk_menu.hpp"
#include "platform/linux/tray_fallback.hpp"

namespace korvane::platform::linux_desktop {
namespace {

// Letters, digits, '-' and '_' only: the id ends up in a D-Bus object path.
std::string safe_name(std::string_view text) {
  std::string out;
  // Each byte is tested on its own: "my app.1" becomes "my_app_1", and every byte of a non-ASCII
  // character becomes '_'.
  for (char c : text) out += g_ascii_isalnum(c) || c == '-' || c == '_' ? c : '_';
  return out;
}

}  // namespace

Result<std::shared_ptr<IconFolder>> IconFolder::create(const std::filesystem::path& parent) {
  auto pattern = (parent / "korvane-tray-XXXXXX").string();
  // g_mkdtemp_full fills in the X's in place, so on success pattern holds the new folder's path.
  if (g_mkdtemp_full(pattern.data(), 0700) == nullptr) {
    return Error{"tray: no folder for icon images in " + parent.string() + ": " + g_strerror(errno)};
  }
  return std::shared_ptr<IconFolder>(new IconFolder(pattern));
}

IconFolder::~IconFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

Result<void> IconFolder::write(const std::string& name, const shell::RgbaIcon& image) const {
  GBytesPtr bytes(g_bytes_new(image.rgba.data(), image.rgba.size()));
  // Rows are width * 4 bytes with no padding (a 32x32 image: 128 bytes a row, 4096 in all), so
  // rgba must hold that many bytes.
  auto pixbuf = adopt(gdk_pixbuf_new_from_bytes(bytes.get(), GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(image.width),
                                                static_cast<int>(image.height), static_cast<int>(image.width) * 4));
  GErrorSlot error;
  auto file = (path_ / (name + ".png")).string();
  if (!pixbuf || !gdk_pixbuf_save(pixbuf.get(), file.c_str(), "png", error.out(), nullptr)) {
    return Error{"tray: the icon image could not be written: " + error.message()};
  }
  return success();
}

IndicatorIcon::IndicatorIcon(std::shared_ptr<IconFolder> folder, const std::string& indicator_id,
                             shell::services::NativeMenu* menu)
    : folder_(std::move(folder)), name_stem_(safe_name(indicator_id)) {
  indicator_ = new_indicator(name_stem_);
  app_indicator_set_icon_theme_path(indicator_, folder_->path().c_str());
  auto* gtk_menu = dynamic_cast<GtkNativeMenu*>(menu);
  // Any other kind of menu, or none, leaves the indicator an empty menu of its own.
  if (gtk_menu == nullptr) {
    own_menu_ = GTK_MENU(gtk_menu_new());
    g_object_ref_sink(own_menu_);
  }
  app_indicator_set_menu(indicator_, gtk_menu != nullptr ? gtk_menu->menu() : own_menu_);
}

IndicatorIcon::~IndicatorIcon() {
  app_indicator_set_status(indicator_, APP_INDICATOR_STATUS_PASSIVE);
  g_object_unref(indicator_);
  if (own_menu_ != nullptr) {
    gtk_widget_destroy(GTK_WIDGET(own_menu_));
    g_object_unref(own_menu_);
  }
  if (!current_image_.empty()) g_unlink((folder_->path() / (current_image_ + ".png")).c_str());
}

Result<void> IndicatorIcon::set_image(const shell::RgbaIcon& image) {
  if (image.rgba.empty()) return Error{"tray: the application has no icon"};
  // The counter moves before the write, so a failed write only skips a number: stem "tray" gives
  // tray-1, tray-2 and so on.
  auto name = name_stem_ + "-" + std::to_string(++images_);
  if (auto written = folder_->write(name, image); !written) return written;
  app_indicator_set_icon_full(indicator_, name.c_str(), "");
  app_indicator_set_status(indicator_, APP_INDICATOR_STATUS_ACTIVE);
  // The old file goes only after the indicator has the new name; a failed write above leaves the
  // old image shown.
  if (!current_image_.empty()) g_unlink((folder_->path() / (current_image_ + ".png")).c_str());
  current_image_ = name;
  return success();
}

void IndicatorIcon::set_tooltip(const std::optional<std::string>& tooltip) {
  // The indicator's title is what panels show as its tooltip.
  app_indicator_set_title(indicator_, tooltip ? tooltip->c_str() : nullptr);
}

void IndicatorIcon::set_title(const std::optional<std::string>& title) {
  app_indicator_set_label(indicator_, title ? title->c_str() : "", "");
}

shell::services::StatusIconFactory indicator_icon_factory(std::filesystem::path parent) {
  // The icons share the folder; it goes with the last of them.
  std::weak_ptr<IconFolder> shared;
  return [shared, parent = std::move(parent)](
             const std::string& id, shell::services::NativeMenu* menu,
             const shell::RgbaIcon& image) mutable -> Result<std::unique_ptr<shell::services::StatusIcon>> {
    auto folder = shared.lock();
    if (!folder) {
      auto made = IconFolder::create(parent);
      if (!made) return made.error();
      folder = *made;
      shared = folder;
    }
    auto icon = std::make_unique<IndicatorIcon>(folder, id, menu);
    if (auto shown = icon->set_image(image); !shown) return shown.error();
    return std::unique_ptr<shell::services::StatusIcon>(std::move(icon));
  };
}

}  // namespace korvane::platform::linux_desktop
