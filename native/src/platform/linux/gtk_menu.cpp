/*
 * Builds a GtkMenu from a list of entries and keeps every non-separator item in a map by id, so
 * set_text and set_checked can reach it later. Each item also carries its own copy of the id as
 * object data, which on_activate reads to hand the user's choice to the callback. set_checked
 * blocks that handler while it moves a mark, so only the user's activations reach the callback.
 */
#include "platform/linux/gtk_menu.hpp"

namespace korvane::platform::linux_desktop {

using shell::services::MenuEntry;

GtkNativeMenu::GtkNativeMenu(const std::vector<MenuEntry>& entries, shell::services::MenuChoice on_choice)
    : menu_(GTK_MENU(gtk_menu_new())), on_choice_(std::move(on_choice)) {
  // Sinks the floating reference, so the menu stays alive until the destructor's unref, whoever
  // else holds it.
  g_object_ref_sink(menu_);
  for (const auto& entry : entries) {
    GtkWidget* widget = nullptr;
    switch (entry.kind) {
      case MenuEntry::Kind::Separator:
        widget = gtk_separator_menu_item_new();
        break;
      case MenuEntry::Kind::Check:
        widget = gtk_check_menu_item_new_with_label(entry.text.c_str());
        gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget), entry.checked);
        break;
      case MenuEntry::Kind::Item:
        widget = gtk_menu_item_new_with_label(entry.text.c_str());
        break;
    }
    gtk_widget_set_sensitive(widget, entry.enabled);
    if (entry.kind != MenuEntry::Kind::Separator) {
      // With duplicate ids emplace keeps the first item, so set_text and set_checked reach only
      // that one.
      items_.emplace(entry.id, GTK_MENU_ITEM(widget));
      // The copy belongs to the widget and is freed with g_free along with it.
      g_object_set_data_full(G_OBJECT(widget), "korvane-item", g_strdup(entry.id.c_str()), g_free);
      // "activate" is the user's choice (set_checked keeps it quiet).
      g_signal_connect(widget, "activate", G_CALLBACK(on_activate), this);
    }
    gtk_widget_show(widget);
    gtk_menu_shell_append(GTK_MENU_SHELL(menu_), widget);
  }
}

GtkNativeMenu::~GtkNativeMenu() {
  // The handlers are disconnected before the menu is destroyed, so nothing emitted during the
  // teardown calls back into this object.
  for (auto& [id, item] : items_) g_signal_handlers_disconnect_by_data(item, this);
  gtk_widget_destroy(GTK_WIDGET(menu_));
  g_object_unref(menu_);
}

void GtkNativeMenu::on_activate(GtkMenuItem* item, gpointer data) {
  auto* self = static_cast<GtkNativeMenu*>(data);
  const auto* id = static_cast<const char*>(g_object_get_data(G_OBJECT(item), "korvane-item"));
  // A missing id or an empty callback drops the activation.
  if (id != nullptr && self->on_choice_) self->on_choice_(id);
}

GtkMenuItem* GtkNativeMenu::item(const std::string& id) const {
  auto it = items_.find(id);
  // Unknown ids give null, which set_text and set_checked treat as nothing to do.
  return it != items_.end() ? it->second : nullptr;
}

void GtkNativeMenu::set_text(const std::string& id, const std::string& text) {
  if (GtkMenuItem* widget = item(id)) gtk_menu_item_set_label(widget, text.c_str());
}

void GtkNativeMenu::set_checked(const std::string& id, bool checked) {
  GtkMenuItem* widget = item(id);
  // Plain items and unknown ids are left alone.
  if (widget == nullptr || !GTK_IS_CHECK_MENU_ITEM(widget)) return;
  // GTK activates the item to move its mark; that is not the user's choice.
  g_signal_handlers_block_by_func(widget, reinterpret_cast<gpointer>(on_activate), this);
  gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget), checked);
  g_signal_handlers_unblock_by_func(widget, reinterpret_cast<gpointer>(on_activate), this);
}

std::unique_ptr<shell::services::NativeMenu> make_gtk_menu(const std::vector<MenuEntry>& entries,
                                                           shell::services::MenuChoice on_choice) {
  return std::make_unique<GtkNativeMenu>(entries, std::move(on_choice));
}

}  // namespace korvane::platform::linux_desktop
