#pragma once
// The GTK 3 / WebKitGTK application: event loop, one shared web context serving the
// embedded pages, the windows, the event bus and the page-to-native channel.
#include <webkit2/webkit2.h>

#include <memory>
#include <vector>

#include "korvane/glib_owners.hpp"
#include "shell/builder.hpp"
#include "shell/channel/dispatcher.hpp"
#include "shell/crash_back_off.hpp"
#include "shell/events/event_bus.hpp"
#include "shell/gtk/engine_errors.hpp"
#include "shell/gtk/gtk_window.hpp"
#include "shell/gtk/web_view.hpp"
#include "shell/restart/engine_restart.hpp"
#include "shell/stop_signals.hpp"

namespace korvane::shell::gtk {

struct ShellParts {
  AppContext context;
  std::string key;
  LaunchOptions options;
  std::vector<std::unique_ptr<Service>> services;
  SetupHook setup_hook;
  std::vector<WindowListener> window_hooks;
  channel::CommandHandler command_handler;
  CrashBackOff::Settings crash_back_off;
  std::vector<std::string> args;
  std::unique_ptr<ProgramRestarter> restarter;  // may be null
};

class GtkApp final : public App, public Application, public events::PageSink, public ViewHost, public WindowHost {
 public:
  explicit GtkApp(ShellParts parts);
  ~GtkApp() override;

  // Opens the display, makes the web context, then sets the services up in order.
  Result<void> start();

  // App
  const AppContext& context() const override { return context_; }
  Window* find_window_by_label(std::string_view label) override;
  std::vector<Window*> windows() override;
  Result<Window*> create_window(const WindowConfig& config) override;
  Result<CursorPosition> cursor_position() override;
  Result<std::optional<Monitor>> monitor_at_point(double x, double y) override;
  Result<void> emit_filtered(std::string_view event, const Json& payload, const events::Target& target) override;
  void deliver_callback(events::ViewId view, uint32_t callback_id, const Json& payload) override;
  void add_window_listener(WindowListener listener) override;
  void set_engine_language(const std::string& tag) override;
  bool screen_composited() const override;
  void add_composited_listener(std::function<void(bool composited)> listener) override;
  void request_exit(int code) override;
  Service* find_service(std::string_view name) override;
  std::vector<std::string> shown_before_restart() const override;

  // Application
  App& app() override { return *this; }
  [[noreturn]] void run() override;

  // PageSink
  void deliver(events::ViewId view, const Json& message) override;

  // ViewHost
  void on_page_call(events::ViewId view, const std::string& label, const std::string& uri, const Json& message,
                    channel::Reply reply) override;
  void on_new_document(events::ViewId view) override;
  void on_close_requested(events::ViewId view) override;
  std::optional<std::chrono::milliseconds> reload_after_crash(events::ViewId view) override;

  // WindowHost
  void on_window_event(GtkAppWindow& window, WindowEvent& event) override;
  void on_window_destroyed(GtkAppWindow& window) override;
  void on_window_shown(GtkAppWindow& window) override;
  void on_quit_requested() override { request_exit(0); }

 private:
  static gboolean on_loop_ready(gpointer self);
  static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self);
  static WebKitWebView* on_automation_view_wanted(WebKitAutomationSession*, gpointer self);
  static void on_composited_changed(GdkScreen* screen, gpointer self);
  static void on_initialize_web_extensions(WebKitWebContext* context, gpointer self);

  std::unique_ptr<AppWebView> make_view(const std::string& label, const std::string& home);
  GtkAppWindow* window_of_view(events::ViewId view);
  void set_default_icon();
  void page_gone(events::ViewId view);
  // The next try after a crash loop: every page left crashed loads again.
  void retry_crashed_pages();
  [[noreturn]] void finish(int code);
  // The services' exit handling, in their order.
  void end_services();

  AppContext context_;
  std::string key_;
  LaunchOptions options_;
  std::vector<std::unique_ptr<Service>> services_;
  SetupHook setup_hook_;
  std::vector<WindowListener> window_listeners_;
  std::vector<std::function<void(bool)>> composited_listeners_;
  SignalGuard composited_signal_;

  events::EventBus bus_;
  CrashBackOff crashes_;
  std::unique_ptr<StopSignals> stop_signals_;      // from the start until the first stop signal is handled
  std::unique_ptr<EngineRestart> engine_restart_;  // null: an end by the engine stands
  std::unique_ptr<EngineErrors> engine_errors_;
  guint crash_retry_timer_ = 0;
  channel::Dispatcher dispatcher_;
  GObjectPtr<WebKitWebContext> web_context_;
  // The language of the engine's own texts, as a tag ("he-IL"); empty until a page sets it.
  std::string engine_language_;
  GObjectPtr<WebKitWebView> first_view_;
  events::ViewId next_view_id_ = 1;
  std::vector<std::unique_ptr<GtkAppWindow>> windows_;
  std::vector<std::unique_ptr<GtkAppWindow>> destroyed_;
  bool running_ = false;
  bool exiting_ = false;
  int exit_code_ = 0;
};

}  // namespace korvane::shell::gtk
