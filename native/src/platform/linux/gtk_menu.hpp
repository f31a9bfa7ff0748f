#pragma once
// A menu of the pages as a GtkMenu, which the status-bar icon shows (through
// dbusmenu when the panel speaks StatusNotifierItem).
#include <gtk/gtk.h>

#include <map>
#include <string>
#include <vector>

#include "shell/services/menu/menu_service.hpp"

namespace korvane::platform::linux_desktop {

class GtkNativeMenu final : public shell::services::NativeMenu {
 public:
  GtkNativeMenu(const std::vector<shell::services::MenuEntry>& entries, shell::services::MenuChoice on_choice);
  ~GtkNativeMenu() override;
  GtkNativeMenu(const GtkNativeMenu&) = delete;
  GtkNativeMenu& operator=(const GtkNativeMenu&) = delete;

  void set_text(const std::string& item, const std::string& text) override;
  void set_checked(const std::string& item, bool checked) override;

  GtkMenu* menu() const { return menu_; }
  // The widget of an item, or null.
  GtkMenuItem* item(const std::string& id) const;

 private:
  static void on_activate(GtkMenuItem* item, gpointer self);

  GtkMenu* menu_;
  std::map<std::string, GtkMenuItem*> items_;
  shell::services::MenuChoice on_choice_;
};

std::unique_ptr<shell::services::NativeMenu> make_gtk_menu(const std::vector<shell::services::MenuEntry>& entries,
                                                           shell::services::MenuChoice on_choice);

}  // namespace korvane::platform::linux_desktop
