// The engine's floor: the least a WebKitGTK program with Korvane's web settings can do what
// Korvane does. Four related views of blank pages in four windows (the first shown), three
// more shown on request, and a script message handler that replies at once. Built and run by
// the bench only.
//
// Standard output, one line each:
//   loaded <views> <wall-clock ms>   every view has finished loading its page
//   channel <JSON>                   the samples of a channel measurement, or its error
// Standard input, one command a line: "widgets", "channel <calls>", "quit".
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "korvane/glib_owners.hpp"
#include "shell/gtk/web_settings.hpp"

namespace {

using korvane::GCharPtr;
using korvane::GObjectPtr;
using korvane::GVariantPtr;

struct Size {
  int width;
  int height;
};

// The windows Korvane configures (main, capture, alert, hub) and the bench's three widgets.
constexpr Size kConfigured[] = {{900, 640}, {600, 88}, {480, 220}, {200, 100}};
constexpr Size kWidgets[] = {{300, 230}, {300, 250}, {320, 104}};
constexpr const char* kBlankPage = "<!doctype html><html><head><meta charset=\"utf-8\"></head><body></body></html>";

struct Floor {
  GObjectPtr<WebKitWebContext> context;
  std::vector<WebKitWebView*> views;  // owned by their windows
  std::size_t loaded = 0;
  std::size_t expected = 0;
  std::string channel_body;  // the measurement script, read once from the file the bench names
};

long long wall_clock_ms() {
  return g_get_real_time() / 1000;
}

void say(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer) {
  // The cheapest answer Korvane's channel gives (app.name): a short string.
  GObjectPtr<JSCValue> answer(jsc_value_new_string(jsc_value_get_context(value), "Korvane"));
  webkit_script_message_reply_return_value(reply, answer.get());
  return TRUE;
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  auto* floor = static_cast<Floor*>(data);
  if (event != WEBKIT_LOAD_FINISHED) return;
  if (++floor->loaded == floor->expected)
    say("loaded " + std::to_string(floor->loaded) + " " + std::to_string(wall_clock_ms()));
}

// A window with one view, related to the first view as Korvane's are; Korvane's settings.
void add_view(Floor& floor, Size size, bool shown) {
  GObjectPtr<WebKitUserContentManager> content(webkit_user_content_manager_new());
  g_signal_connect(content.get(), "script-message-with-reply-received::floor", G_CALLBACK(on_message), nullptr);
  webkit_user_content_manager_register_script_message_handler_with_reply(content.get(), "floor", nullptr);
  auto settings = korvane::shell::gtk::korvane_web_settings(false);
  WebKitWebView* view =
      floor.views.empty()
          ? WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", floor.context.get(),
                                         "user-content-manager", content.get(), "settings", settings.get(), nullptr))
          : WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", floor.views.front(),
                                         "user-content-manager", content.get(), "settings", settings.get(), nullptr));
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), size.width, size.height);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  gtk_widget_show(GTK_WIDGET(view));
  if (shown) gtk_widget_show(window);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), &floor);
  floor.views.push_back(view);
  ++floor.expected;
  webkit_web_view_load_html(view, kBlankPage, nullptr);
}

void on_channel_done(GObject* view, GAsyncResult* result, gpointer) {
  GError* error = nullptr;
  GObjectPtr<JSCValue> value(
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error));
  if (!value) {
    say(std::string("channel \"") + (error != nullptr ? error->message : "failed") + "\"");
    if (error != nullptr) g_error_free(error);
    return;
  }
  GCharPtr json(jsc_value_to_json(value.get(), 0));
  say(std::string("channel ") + (json ? json.get() : "null"));
}

void measure_channel(Floor& floor, int calls) {
  GVariantDict arguments;
  g_variant_dict_init(&arguments, nullptr);
  g_variant_dict_insert(&arguments, "calls", "i", calls);
  // WebKit never sinks a floating argument: ours is sunk and released, or it stays behind.
  GVariantPtr owned(g_variant_ref_sink(g_variant_dict_end(&arguments)));
  webkit_web_view_call_async_javascript_function(floor.views.front(), floor.channel_body.c_str(), -1, owned.get(),
                                                 nullptr, nullptr, nullptr, on_channel_done, nullptr);
}

gboolean on_command(GIOChannel* input, GIOCondition, gpointer data) {
  auto* floor = static_cast<Floor*>(data);
  gchar* raw = nullptr;
  if (g_io_channel_read_line(input, &raw, nullptr, nullptr, nullptr) != G_IO_STATUS_NORMAL) {
    gtk_main_quit();
    return G_SOURCE_REMOVE;
  }
  GCharPtr line(raw);
  std::string command = g_strstrip(line.get());
  if (command == "widgets") {
    for (Size size : kWidgets) add_view(*floor, size, true);
  } else if (command.rfind("channel ", 0) == 0) {
    measure_channel(*floor, std::atoi(command.c_str() + 8));
  } else if (command == "quit") {
    gtk_main_quit();
    return G_SOURCE_REMOVE;
  }
  return G_SOURCE_CONTINUE;
}

}  // namespace

// Usage: engine-floor CHANNEL_SCRIPT (the body of an async function of `calls` that gives the samples)
int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  if (argc != 2) {
    std::fputs("usage: engine-floor CHANNEL_SCRIPT\n", stderr);
    return 2;
  }
  Floor floor;
  gchar* body = nullptr;
  if (!g_file_get_contents(argv[1], &body, nullptr, nullptr)) {
    std::fprintf(stderr, "engine-floor: cannot read %s\n", argv[1]);
    return 2;
  }
  floor.channel_body = GCharPtr(body).get();

  // Korvane's context: its own data folders and its cache model.
  GCharPtr data_dir(g_build_filename(g_get_user_data_dir(), "engine-floor", nullptr));
  GCharPtr cache_dir(g_build_filename(g_get_user_cache_dir(), "engine-floor", nullptr));
  GObjectPtr<WebKitWebsiteDataManager> manager(webkit_website_data_manager_new(
      "base-data-directory", data_dir.get(), "base-cache-directory", cache_dir.get(), nullptr));
  floor.context.reset(webkit_web_context_new_with_website_data_manager(manager.get()));
  webkit_web_context_set_cache_model(floor.context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_BROWSER);

  // Korvane shows its main window and keeps the other three hidden.
  bool first = true;
  for (Size size : kConfigured) {
    add_view(floor, size, first);
    first = false;
  }

  GIOChannel* input = g_io_channel_unix_new(0);
  g_io_add_watch(input, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP), on_command, &floor);
  g_io_channel_unref(input);
  gtk_main();
  return 0;
}
