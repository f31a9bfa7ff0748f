#include "shell/gtk/gtk_app.hpp"

#include <glib-unix.h>
#include <glib/gstdio.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include "engine_language/message_language.hpp"
#include "handover/executables.hpp"
#include "shell/channel/origin.hpp"
#include "shell/gtk/monitors.hpp"
#include "shell/gtk/scheme_handler.hpp"
#include "shell/gtk/web_settings.hpp"
#include "shell/services/app_info/app_info_service.hpp"
#include "shell/services/event/event_service.hpp"
#include "shell/services/notification/notification_service.hpp"
#include "shell/services/webview/webview_service.hpp"
#include "shell/services/window/window_service.hpp"

namespace korvane::shell::gtk {
namespace {

// The window a WebDriver session starts in.
constexpr std::string_view kAutomationStartLabel = "main";

// One of the program's own folders, the user's alone: also one an earlier version made
// open to others. What goes wrong here shows again where the folder is used.
void make_private_folder(const std::filesystem::path& folder) {
  if (g_mkdir_with_parents(folder.c_str(), 0700) != 0 || g_chmod(folder.c_str(), 0700) != 0) {
    std::cerr << "korvane: cannot keep " << folder.string() << " private: " << g_strerror(errno) << "\n";
  }
}

// "5 minutes", "1 hour", "90 seconds": how long until the next try after a crash loop.
std::string pause_text(std::chrono::milliseconds pause) {
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(pause).count();
  auto unit = [](long long n, const char* one) { return std::to_string(n) + " " + one + (n == 1 ? "" : "s"); };
  if (seconds % 3600 == 0) return unit(seconds / 3600, "hour");
  if (seconds % 60 == 0) return unit(seconds / 60, "minute");
  return unit(std::max<long long>(seconds, 1), "second");
}

}  // namespace

GtkApp::GtkApp(ShellParts parts)
    : context_(std::move(parts.context)),
      key_(std::move(parts.key)),
      options_(parts.options),
      setup_hook_(std::move(parts.setup_hook)),
      window_listeners_(std::move(parts.window_hooks)),
      bus_(*this),
      crashes_(parts.crash_back_off),
      dispatcher_(key_, context_.permissions, *this) {
  if (parts.restarter) {
    engine_restart_ = std::make_unique<EngineRestart>(
        EngineRestart::Parts{std::move(parts.restarter),
                             std::move(parts.args),
                             parts.crash_back_off,
                             {},
                             [this](std::chrono::milliseconds limit) { return stop_signals_->wait(limit); },
                             {}});
  }
  // The shell's own services come first; the program's follow in registration order.
  services_.push_back(std::make_unique<services::EventService>(bus_));
  services_.push_back(std::make_unique<services::WindowService>());
  services_.push_back(std::make_unique<services::AppInfoService>());
  services_.push_back(std::make_unique<services::WebViewService>());
  for (auto& service : parts.services) services_.push_back(std::move(service));
  dispatcher_.set_command_handler(std::move(parts.command_handler));
}

GtkApp::~GtkApp() {
  if (crash_retry_timer_ != 0) g_source_remove(crash_retry_timer_);
}

Result<void> GtkApp::start() {
  if (g_get_prgname() == nullptr) g_set_prgname(context_.identity.package_name.c_str());
  if (g_get_application_name() == nullptr || g_get_application_name() == g_get_prgname()) {
    g_set_application_name(context_.identity.product_name.c_str());
  }
  if (context_.assets == nullptr) return Error{"the application context has no embedded pages"};
  // Before any wait: a run that takes over from one the engine ended may wait for it.
  auto stop_signals = StopSignals::take();
  if (!stop_signals) return stop_signals.error();
  stop_signals_ = std::move(*stop_signals);
  // Asked to stop while it waited: nothing is set up yet that needs ending.
  if (engine_restart_ && !engine_restart_->resume()) std::exit(0);

  // The services first, in their order: a second instance hands over to the running one
  // before the display, the toolkit and the web engine start, which is most of a start's
  // cost. No service needs the display while it is set up.
  for (auto& service : services_) {
    if (auto ready = service->setup(*this); !ready) return ready;
  }

  if (!gtk_init_check(nullptr, nullptr)) return Error{"cannot open the display (is DISPLAY set?)"};
  GdkScreen* screen = gdk_screen_get_default();
  composited_signal_ =
      SignalGuard(screen, g_signal_connect(screen, "composited-changed", G_CALLBACK(on_composited_changed), this));

  // One context for every view: local storage is shared by all windows and kept
  // across restarts in the user's data folder.
  const auto& id = context_.identity.identifier;
  auto data_dir = std::filesystem::path(g_get_user_data_dir()) / id;
  auto cache_dir = std::filesystem::path(g_get_user_cache_dir()) / id;
  for (const auto& folder : {data_dir, cache_dir}) make_private_folder(folder);
  auto manager = adopt(webkit_website_data_manager_new("base-data-directory", data_dir.c_str(), "base-cache-directory",
                                                       cache_dir.c_str(), nullptr));
  if (engine_restart_) {
    engine_errors_ =
        std::make_unique<EngineErrors>([this, main = std::this_thread::get_id()](std::string_view message) {
          // An end the user or the session asked for is never undone; what the engine ends
          // off the main thread is past helping.
          if (!exiting_ && std::this_thread::get_id() == main)
            engine_restart_->on_engine_error(message, *this, [this] { end_services(); });
        });
  }
  auto memory = korvane_memory_pressure_settings();
  web_context_ = adopt(WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", manager.get(),
                                                       "memory-pressure-settings", memory.get(), nullptr)));
  // Not the document-viewer model: it turns the memory cache off, and then every preloaded
  // module and style sheet is asked from the scheme (and decompressed) twice, once per page.
  // The pages are all the content there is, so the cache holds only them.
  webkit_web_context_set_cache_model(web_context_.get(), WEBKIT_CACHE_MODEL_DOCUMENT_BROWSER);
  register_app_scheme(web_context_.get(), {context_.assets, context_.content_security_policy});
  // The engine's own texts (a form check's hint) follow the pages' language through a module
  // of ours in each web process; without it (not built) they stay in the system's language.
  auto modules = (platform::linux_desktop::executable_path().parent_path() / engine_language::kModuleFolder);
  webkit_web_context_set_web_extensions_directory(web_context_.get(), modules.lexically_normal().c_str());
  g_signal_connect(web_context_.get(), "initialize-web-extensions", G_CALLBACK(on_initialize_web_extensions), this);
  if (options_.automation) {
    webkit_web_context_set_automation_allowed(web_context_.get(), TRUE);
    g_signal_connect(web_context_.get(), "automation-started", G_CALLBACK(on_automation_started), this);
  }
  set_default_icon();
  return success();
}

void GtkApp::set_default_icon() {
  const auto& icon = context_.default_window_icon;
  if (icon.rgba.size() != static_cast<std::size_t>(icon.width) * icon.height * 4 || icon.rgba.empty()) return;
  GBytesPtr bytes(g_bytes_new(icon.rgba.data(), icon.rgba.size()));
  auto pixbuf = adopt(gdk_pixbuf_new_from_bytes(bytes.get(), GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(icon.width),
                                                static_cast<int>(icon.height), static_cast<int>(icon.width) * 4));
  gtk_window_set_default_icon(pixbuf.get());
}

[[noreturn]] void GtkApp::run() {
  g_idle_add_full(G_PRIORITY_HIGH, on_loop_ready, this, nullptr);
  // Ending the session (or Ctrl+C in a terminal) ends the application properly, so the
  // services' exit handling still runs. Before the windows come up: a stop signal that
  // came during the start ends it without showing them.
  auto on_stop = [](gint, GIOCondition, gpointer data) -> gboolean {
    auto* self = static_cast<GtkApp*>(data);
    self->stop_signals_.reset();
    self->request_exit(0);
    return G_SOURCE_REMOVE;
  };
  g_unix_fd_add_full(G_PRIORITY_HIGH - 1, stop_signals_->wake_fd(), G_IO_IN, on_stop, this, nullptr);
  running_ = true;
  gtk_main();
  running_ = false;
  finish(exit_code_);
}

gboolean GtkApp::on_loop_ready(gpointer data) {
  auto* self = static_cast<GtkApp*>(data);
  for (const auto& config : self->context_.windows) {
    if (!config.create) continue;
    auto window = self->create_window(config);
    if (!window) {
      std::cerr << "error while running the desktop app: " << window.error().message << "\n";
      std::exit(101);
    }
    if (config.visible) (void)(*window)->show();
  }
  if (self->setup_hook_) {
    if (auto ready = self->setup_hook_(*self); !ready) {
      std::cerr << "error while running the desktop app: " << ready.error().message << "\n";
      std::exit(101);
    }
  }
  return G_SOURCE_REMOVE;
}

void GtkApp::request_exit(int code) {
  if (exiting_) return;
  exiting_ = true;
  exit_code_ = code;
  if (running_) {
    gtk_main_quit();
  } else {
    finish(code);
  }
}

[[noreturn]] void GtkApp::finish(int code) {
  end_services();
  std::exit(code);
}

void GtkApp::end_services() {
  for (auto& service : services_) service->on_exit(*this);
}

std::unique_ptr<AppWebView> GtkApp::make_view(const std::string& label, const std::string& home) {
  ViewOptions options;
  options.id = next_view_id_++;
  options.label = label;
  options.key = key_;
  options.home = home;
  options.context = web_context_.get();
  options.related = first_view_.get();
  options.automation = options_.automation;
  auto view = std::make_unique<AppWebView>(*this, std::move(options));
  // Every later view shares the first one's web process.
  if (!first_view_) first_view_ = retain(view->widget());
  return view;
}

Result<Window*> GtkApp::create_window(const WindowConfig& config) {
  if (find_window_by_label(config.label) != nullptr) {
    return Error{"a window labelled \"" + config.label + "\" already exists"};
  }
  auto view = make_view(config.label, channel::page_uri(config.url));
  windows_.push_back(std::make_unique<GtkAppWindow>(*this, config, std::move(view)));
  GtkAppWindow* window = windows_.back().get();
  WindowEvent created(WindowEvent::Kind::Created);
  on_window_event(*window, created);
  return static_cast<Window*>(window);
}

Window* GtkApp::find_window_by_label(std::string_view label) {
  auto it = std::find_if(windows_.begin(), windows_.end(), [label](const auto& w) { return w->label() == label; });
  return it == windows_.end() ? nullptr : it->get();
}

std::vector<Window*> GtkApp::windows() {
  std::vector<Window*> out;
  for (auto& window : windows_) out.push_back(window.get());
  return out;
}

GtkAppWindow* GtkApp::window_of_view(events::ViewId view) {
  auto it = std::find_if(windows_.begin(), windows_.end(), [view](const auto& w) { return w->view().id() == view; });
  return it == windows_.end() ? nullptr : it->get();
}

Result<CursorPosition> GtkApp::cursor_position() {
  return gtk::cursor_position(gdk_display_get_default());
}

Result<std::optional<Monitor>> GtkApp::monitor_at_point(double x, double y) {
  return monitor_containing(gdk_display_get_default(), x, y);
}

Result<void> GtkApp::emit_filtered(std::string_view event, const Json& payload, const events::Target& target) {
  return bus_.emit(event, payload, target);
}

void GtkApp::add_window_listener(WindowListener listener) {
  window_listeners_.push_back(std::move(listener));
}

void GtkApp::set_engine_language(const std::string& tag) {
  engine_language_ = tag;
  const char* languages[] = {tag.c_str(), nullptr};
  webkit_web_context_set_preferred_languages(web_context_.get(), languages);
  webkit_web_context_send_message_to_all_extensions(
      web_context_.get(), webkit_user_message_new(engine_language::kMessageName, g_variant_new_string(tag.c_str())));
}

void GtkApp::on_initialize_web_extensions(WebKitWebContext* context, gpointer data) {
  // A web process started later (after a crash) starts in the language already set.
  const auto& language = static_cast<GtkApp*>(data)->engine_language_;
  webkit_web_context_set_web_extensions_initialization_user_data(context, g_variant_new_string(language.c_str()));
}

bool GtkApp::screen_composited() const {
  GdkScreen* screen = gdk_screen_get_default();
  return screen != nullptr && gdk_screen_is_composited(screen);
}

void GtkApp::add_composited_listener(std::function<void(bool composited)> listener) {
  composited_listeners_.push_back(std::move(listener));
}

void GtkApp::on_composited_changed(GdkScreen* screen, gpointer data) {
  auto* self = static_cast<GtkApp*>(data);
  bool composited = gdk_screen_is_composited(screen);
  for (auto& listener : self->composited_listeners_) listener(composited);
}

std::vector<std::string> GtkApp::shown_before_restart() const {
  return engine_restart_ ? engine_restart_->shown_before() : std::vector<std::string>{};
}

Service* GtkApp::find_service(std::string_view name) {
  for (auto& service : services_) {
    if (service->name() == name) return service.get();
  }
  return nullptr;
}

void GtkApp::deliver(events::ViewId view, const Json& message) {
  if (GtkAppWindow* window = window_of_view(view)) window->view().deliver(message);
}

void GtkApp::on_page_call(events::ViewId view, const std::string& label, const std::string& uri, const Json& message,
                          channel::Reply reply) {
  dispatcher_.dispatch(channel::Caller{view, label, uri}, message, std::move(reply));
}

void GtkApp::deliver_callback(events::ViewId view, uint32_t callback_id, const Json& payload) {
  deliver(view, events::callback_message(callback_id, payload));
}

void GtkApp::page_gone(events::ViewId view) {
  bus_.forget_view(view);
  for (auto& service : services_) service->on_page_gone(*this, view);
}

void GtkApp::on_new_document(events::ViewId view) {
  page_gone(view);
}

void GtkApp::on_close_requested(events::ViewId view) {
  GtkAppWindow* window = window_of_view(view);
  if (window == nullptr) return;
  // A page closing its own window is a close request like any other.
  WindowEvent event(WindowEvent::Kind::CloseRequested);
  on_window_event(*window, event);
  if (!event.close_prevented()) (void)window->destroy();
}

std::optional<std::chrono::milliseconds> GtkApp::reload_after_crash(events::ViewId) {
  auto decision = crashes_.on_crash(CrashBackOff::Clock::now());
  if (decision.gave_up_now) {
    const auto& name = context_.identity.product_name;
    std::string text = "The pages crashed the web process " + std::to_string(decision.crashes) +
                       " times within a minute, so they are not reloaded now. " + name + " tries again in " +
                       pause_text(decision.pause) + ", or when you open one of its windows.";
    std::cerr << "korvane: " << text << "\n";
    if (auto* notifications = service<services::NotificationService>()) notifications->notify(name, text);
    if (crash_retry_timer_ != 0) g_source_remove(crash_retry_timer_);
    crash_retry_timer_ = g_timeout_add(
        static_cast<guint>(decision.pause.count()),
        [](gpointer self) -> gboolean {
          static_cast<GtkApp*>(self)->crash_retry_timer_ = 0;
          static_cast<GtkApp*>(self)->retry_crashed_pages();
          return G_SOURCE_REMOVE;
        },
        this);
  }
  return decision.reload_after;
}

void GtkApp::retry_crashed_pages() {
  if (!crashes_.paused()) return;
  if (crash_retry_timer_ != 0) g_source_remove(crash_retry_timer_);
  crash_retry_timer_ = 0;
  crashes_.resume(CrashBackOff::Clock::now());
  std::cerr << "korvane: trying the pages again after their crashes\n";
  for (auto& window : windows_) window->view().reload_if_left_crashed();
}

void GtkApp::on_window_shown(GtkAppWindow&) {
  // Someone wants a window: worth another try of the pages a crash loop left.
  retry_crashed_pages();
}

void GtkApp::on_window_event(GtkAppWindow& window, WindowEvent& event) {
  // Listeners may add listeners; iterate over the ones present now.
  auto count = window_listeners_.size();
  for (std::size_t i = 0; i < count; ++i) window_listeners_[i](window, event);
}

void GtkApp::on_window_destroyed(GtkAppWindow& window) {
  page_gone(window.view().id());
  auto it = std::find_if(windows_.begin(), windows_.end(), [&window](const auto& w) { return w.get() == &window; });
  if (it == windows_.end()) return;
  // Freed from the loop, not from inside the window's own destroy signal.
  destroyed_.push_back(std::move(*it));
  windows_.erase(it);
  g_idle_add(
      [](gpointer self) -> gboolean {
        static_cast<GtkApp*>(self)->destroyed_.clear();
        return G_SOURCE_REMOVE;
      },
      this);
}

void GtkApp::on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  auto* self = static_cast<GtkApp*>(data);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, self->context_.identity.product_name.c_str());
  const auto& version = self->context_.identity.version;
  webkit_application_info_set_version(info, version.major, version.minor, version.patch);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_view_wanted), self);
}

WebKitWebView* GtkApp::on_automation_view_wanted(WebKitAutomationSession*, gpointer data) {
  // A session drives the application's own windows and gets no window of its own:
  // it starts in the main window. Every view is under automation already, so the
  // session lists and switches to all of them, widgets included.
  auto* self = static_cast<GtkApp*>(data);
  auto* window = static_cast<GtkAppWindow*>(self->find_window_by_label(kAutomationStartLabel));
  return window != nullptr ? window->view().widget() : nullptr;
}

}  // namespace korvane::shell::gtk

namespace korvane::shell {

Result<std::unique_ptr<Application>> ShellBuilder::build(AppContext context) && {
  gtk::ShellParts parts{std::move(context),
                        key_,
                        parse_launch_options(args_, std::getenv("WEBKIT_INSPECTOR_SERVER")),
                        std::move(services_),
                        std::move(setup_hook_),
                        std::move(window_hooks_),
                        std::move(command_handler_),
                        crash_back_off_,
                        args_,
                        std::move(restarter_)};
  auto app = std::make_unique<gtk::GtkApp>(std::move(parts));
  if (auto started = app->start(); !started) return started.error();
  return std::unique_ptr<Application>(std::move(app));
}

}  // namespace korvane::shell
