#include "platform/linux/tray_fallback.hpp"

#include <libayatana-appindicator/app-indicator.h>

#include <filesystem>

#include "platform/linux/desktop_session.hpp"

// GtkStatusIcon is deprecated, and is still what the older system tray takes.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

namespace korvane::platform::linux_desktop {
namespace {

constexpr char kIconKey[] = "korvane-tray-fallback-icon";

struct KorvaneIndicator {
  AppIndicator parent;
};
struct KorvaneIndicatorClass {
  AppIndicatorClass parent;
};

G_DEFINE_TYPE(KorvaneIndicator, korvane_indicator, APP_INDICATOR_TYPE)

// The image by name: ours are PNG files in the indicator's theme folder.
void show_image(AppIndicator* indicator, GtkStatusIcon* icon) {
  bool attention = app_indicator_get_status(indicator) == APP_INDICATOR_STATUS_ATTENTION;
  const char* name = attention ? app_indicator_get_attention_icon(indicator) : app_indicator_get_icon(indicator);
  if (name == nullptr || *name == '\0') return;
  if (const char* folder = app_indicator_get_icon_theme_path(indicator)) {
    auto file = std::filesystem::path(folder) / (std::string(name) + ".png");
    std::error_code missing;
    if (std::filesystem::is_regular_file(file, missing)) return gtk_status_icon_set_from_file(icon, file.c_str());
  }
  gtk_status_icon_set_from_icon_name(icon, name);
}

void show_state(AppIndicator* indicator, GtkStatusIcon* icon) {
  show_image(indicator, icon);
  gtk_status_icon_set_visible(icon, app_indicator_get_status(indicator) != APP_INDICATOR_STATUS_PASSIVE);
}

void show_title(AppIndicator* indicator, GtkStatusIcon* icon) {
  const char* title = app_indicator_get_title(indicator);
  gtk_status_icon_set_title(icon, title != nullptr ? title : "");
  gtk_status_icon_set_tooltip_text(icon, title);
}

void on_changed(AppIndicator* indicator, gpointer icon) {
  show_state(indicator, GTK_STATUS_ICON(icon));
}
void on_changed_to(AppIndicator* indicator, const char*, gpointer icon) {
  show_state(indicator, GTK_STATUS_ICON(icon));
}
void on_title(GObject* indicator, GParamSpec*, gpointer icon) {
  show_title(APP_INDICATOR(indicator), GTK_STATUS_ICON(icon));
}

// Either button opens the indicator's menu, as a StatusNotifier host does.
void open_menu(AppIndicator* indicator) {
  if (GtkMenu* menu = app_indicator_get_menu(indicator)) gtk_menu_popup_at_pointer(menu, nullptr);
}
void on_activate(GtkStatusIcon*, gpointer indicator) {
  open_menu(APP_INDICATOR(indicator));
}
void on_popup_menu(GtkStatusIcon*, guint, guint, gpointer indicator) {
  open_menu(APP_INDICATOR(indicator));
}

GtkStatusIcon* fallback(AppIndicator* indicator) {
  // The older tray is an X11 one: on a Wayland display GTK's icon has nothing to draw into
  // (and says so on every change); the indicator then waits for a StatusNotifier host.
  if (running_on_wayland_display()) return nullptr;
  // Shown by GTK at once, unnamed: a name given now would rebuild its window.
  GtkStatusIcon* icon = gtk_status_icon_new();
  show_title(indicator, icon);
  show_state(indicator, icon);
  g_signal_connect(indicator, APP_INDICATOR_SIGNAL_NEW_ICON, G_CALLBACK(on_changed), icon);
  g_signal_connect(indicator, APP_INDICATOR_SIGNAL_NEW_ATTENTION_ICON, G_CALLBACK(on_changed), icon);
  g_signal_connect(indicator, APP_INDICATOR_SIGNAL_NEW_ICON_THEME_PATH, G_CALLBACK(on_changed_to), icon);
  g_signal_connect(indicator, APP_INDICATOR_SIGNAL_NEW_STATUS, G_CALLBACK(on_changed_to), icon);
  g_signal_connect(indicator, "notify::title", G_CALLBACK(on_title), icon);
  g_signal_connect(icon, "activate", G_CALLBACK(on_activate), indicator);
  g_signal_connect(icon, "popup-menu", G_CALLBACK(on_popup_menu), indicator);
  g_object_set_data(G_OBJECT(indicator), kIconKey, icon);
  return icon;
}

// A StatusNotifier host came, or the indicator goes.
void unfallback(AppIndicator* indicator, GtkStatusIcon* icon) {
  g_object_set_data(G_OBJECT(indicator), kIconKey, nullptr);
  g_signal_handlers_disconnect_by_data(indicator, icon);
  g_signal_handlers_disconnect_by_data(icon, indicator);
  gtk_status_icon_set_visible(icon, FALSE);
  g_object_unref(icon);
}

void korvane_indicator_class_init(KorvaneIndicatorClass* klass) {
  auto* indicator_class = APP_INDICATOR_CLASS(klass);
  indicator_class->fallback = fallback;
  indicator_class->unfallback = unfallback;
}

void korvane_indicator_init(KorvaneIndicator*) {}

}  // namespace

AppIndicator* new_indicator(const std::string& id) {
  return APP_INDICATOR(
      g_object_new(korvane_indicator_get_type(), "id", id.c_str(), "category", "ApplicationStatus", nullptr));
}

GtkStatusIcon* tray_fallback_icon(AppIndicator* indicator) {
  return static_cast<GtkStatusIcon*>(g_object_get_data(G_OBJECT(indicator), kIconKey));
}

}  // namespace korvane::platform::linux_desktop

G_GNUC_END_IGNORE_DEPRECATIONS
