#pragma once
// One web view of the shell with its own user content manager, so every page call
// is known to come from this view (and so from its window's label). Shows only the
// application's own pages; refuses other origins and new windows.
#include <webkit2/webkit2.h>

#include <chrono>
#include <optional>

#include <string>

#include "korvane/glib_owners.hpp"
#include "shell/channel/reply.hpp"
#include "shell/core/json.hpp"
#include "shell/events/event_bus.hpp"

namespace korvane::shell::gtk {

// What a view reports to the application that owns it.
class ViewHost {
 public:
  virtual ~ViewHost() = default;
  virtual void on_page_call(events::ViewId view, const std::string& label, const std::string& uri, const Json& message,
                            channel::Reply reply) = 0;
  // The view started showing a new document: its page listeners are gone.
  virtual void on_new_document(events::ViewId view) = 0;
  // The page asked to close its window (window.close(), or a WebDriver session).
  virtual void on_close_requested(events::ViewId view) = 0;
  // The web process ended under the view: how long to wait before reloading its
  // page, or none to leave it.
  virtual std::optional<std::chrono::milliseconds> reload_after_crash(events::ViewId view) = 0;
};

struct ViewOptions {
  events::ViewId id = 0;
  std::string label;
  std::string key;
  std::string home;  // the page the view shows first, and again after a crash if it had none
  WebKitWebContext* context = nullptr;
  // The first view: later views share its web process (and so its memory).
  WebKitWebView* related = nullptr;
  // Under the control of a WebDriver session (only when the driver started us).
  bool automation = false;
};

class AppWebView {
 public:
  AppWebView(ViewHost& host, ViewOptions options);
  ~AppWebView();
  AppWebView(const AppWebView&) = delete;
  AppWebView& operator=(const AppWebView&) = delete;

  // Floating until a container takes it.
  WebKitWebView* widget() const { return view_; }
  events::ViewId id() const { return options_.id; }
  const std::string& label() const { return options_.label; }
  std::string uri() const;

  void load(const std::string& uri);
  void load_home() { load(options_.home); }
  // Reloads the page when its web process ended and it was left so (a crash loop).
  void reload_if_left_crashed();
  // Calls `window.__KORVANE__.deliver(message)` in the page, if it is one of ours.
  void deliver(const Json& message);

 private:
  static gboolean on_script_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                                    gpointer self);
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer self);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  static void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self);
  static void on_close(WebKitWebView*, gpointer self);
  void reload_after(std::chrono::milliseconds wait);
  void reload_page();

  ViewHost& host_;
  ViewOptions options_;
  GObjectPtr<WebKitUserContentManager> content_;
  WebKitWebView* view_ = nullptr;
  GObjectPtr<WebKitWebView> view_ref_;
  guint reload_timer_ = 0;
  bool left_crashed_ = false;  // the web process ended and the page was not reloaded
};

}  // namespace korvane::shell::gtk
