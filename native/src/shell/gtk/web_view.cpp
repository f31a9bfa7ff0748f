#include "shell/gtk/web_view.hpp"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "shell/channel/origin.hpp"
#include "shell/channel/start_up_script.hpp"
#include "shell/gtk/web_settings.hpp"

namespace korvane::shell::gtk {
namespace {

constexpr const char* kHandlerName = "korvane";

std::string dump(const Json& value) {
  return value.dump(-1, ' ', true, Json::error_handler_t::replace);
}

class ScriptReplySink final : public channel::ReplySink {
 public:
  ScriptReplySink(WebKitScriptMessageReply* reply, JSCContext* context)
      : reply_(webkit_script_message_reply_ref(reply)), context_(retain(context)) {}
  ~ScriptReplySink() override { webkit_script_message_reply_unref(reply_); }

  void resolve(const Json& value) override {
    auto text = dump(value);
    auto result = adopt(jsc_value_new_from_json(context_.get(), text.c_str()));
    webkit_script_message_reply_return_value(reply_, result.get());
  }
  void reject(const std::string& message) override {
    webkit_script_message_reply_return_error_message(reply_, message.c_str());
  }

 private:
  WebKitScriptMessageReply* reply_;
  GObjectPtr<JSCContext> context_;
};

// One string argument of a function called in a page. WebKit takes a reference of its own to
// the arguments but never sinks a floating one: each call would leave its dictionary behind
// in this process (1.6 MiB per thousand messages of 1.6 KB), so ours is sunk and released.
GVariantPtr function_arguments(const char* name, const std::string& value) {
  GVariantDict arguments;
  g_variant_dict_init(&arguments, nullptr);
  g_variant_dict_insert(&arguments, name, "s", value.c_str());
  return GVariantPtr(g_variant_ref_sink(g_variant_dict_end(&arguments)));
}

bool console_to_stdout() {
  const char* value = std::getenv("KORVANE_CONSOLE");
  return value != nullptr && std::string_view(value) == "1";
}

}  // namespace

AppWebView::AppWebView(ViewHost& host, ViewOptions options) : host_(host), options_(std::move(options)) {
  content_ = adopt(webkit_user_content_manager_new());
  std::string allow = std::string(channel::kOrigin) + "/*";
  const char* allow_list[] = {allow.c_str(), nullptr};
  auto script_text = channel::start_up_script(options_.label, options_.key);
  WebKitUserScript* script = webkit_user_script_new(script_text.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr);
  webkit_user_content_manager_add_script(content_.get(), script);
  webkit_user_script_unref(script);
  g_signal_connect(content_.get(), "script-message-with-reply-received::korvane", G_CALLBACK(on_script_message), this);
  webkit_user_content_manager_register_script_message_handler_with_reply(content_.get(), kHandlerName, nullptr);

  auto settings = korvane_web_settings(console_to_stdout());
  // A view related to another takes its context and its being under automation from it.
  if (options_.related != nullptr) {
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", options_.related, "user-content-manager",
                                         content_.get(), "settings", settings.get(), nullptr));
  } else {
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", options_.context, "user-content-manager",
                                         content_.get(), "settings", settings.get(), "is-controlled-by-automation",
                                         options_.automation, nullptr));
  }
  view_ref_ = retain(view_);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(on_load_changed), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(on_web_process_terminated), this);
  g_signal_connect(view_, "close", G_CALLBACK(on_close), this);
}

AppWebView::~AppWebView() {
  if (reload_timer_ != 0) g_source_remove(reload_timer_);
  g_signal_handlers_disconnect_by_data(view_, this);
  g_signal_handlers_disconnect_by_data(content_.get(), this);
  webkit_user_content_manager_unregister_script_message_handler(content_.get(), kHandlerName);
}

std::string AppWebView::uri() const {
  const char* uri = webkit_web_view_get_uri(view_);
  return uri != nullptr ? uri : "";
}

void AppWebView::load(const std::string& uri) {
  left_crashed_ = false;
  webkit_web_view_load_uri(view_, uri.c_str());
}

void AppWebView::reload_if_left_crashed() {
  if (left_crashed_) reload_page();
}

void AppWebView::reload_page() {
  auto uri = this->uri();
  load(uri.empty() ? options_.home : uri);
}

void AppWebView::deliver(const Json& message) {
  if (!channel::is_app_page(uri())) return;
  // The message goes as the argument of one unchanging function. A script text of its own
  // per message was compiled anew, and the web process kept what it made of each: it grew
  // by 2.5 MiB per thousand messages of 1.6 KB and never gave it back, while a busy day
  // sends tens of thousands an hour.
  static constexpr const char* kDeliverBody = "window.__KORVANE__ && window.__KORVANE__.deliver(JSON.parse(message));";
  auto text = dump(message);  // ASCII only: a valid GVariant string
  webkit_web_view_call_async_javascript_function(view_, kDeliverBody, -1, function_arguments("message", text).get(),
                                                 nullptr, nullptr, nullptr, nullptr, nullptr);
}

gboolean AppWebView::on_script_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                                       gpointer data) {
  auto* self = static_cast<AppWebView*>(data);
  channel::Reply answer(std::make_unique<ScriptReplySink>(reply, jsc_value_get_context(value)));
  try {
    GCharPtr text(jsc_value_to_json(value, 0));
    Json message = text ? Json::parse(text.get(), nullptr, false) : Json();
    if (message.is_discarded()) message = Json();
    self->host_.on_page_call(self->options_.id, self->options_.label, self->uri(), message, std::move(answer));
  } catch (const std::exception& error) {
    // Nothing may unwind into WebKit; the page still gets its one answer.
    answer.reject(std::string("internal error: ") + error.what());
  }
  return TRUE;
}

gboolean AppWebView::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                      gpointer) {
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
      auto* action =
          webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      std::string_view uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
      if (channel::is_app_page(uri)) {
        webkit_policy_decision_use(decision);
      } else {
        // Links leave through open_url; nothing else is shown in a window of ours.
        webkit_policy_decision_ignore(decision);
      }
      return TRUE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
      webkit_policy_decision_ignore(decision);
      return TRUE;
    default:
      return FALSE;
  }
}

void AppWebView::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  auto* self = static_cast<AppWebView*>(data);
  if (event == WEBKIT_LOAD_COMMITTED) self->host_.on_new_document(self->options_.id);
}

void AppWebView::on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data) {
  auto* self = static_cast<AppWebView*>(data);
  self->host_.on_new_document(self->options_.id);
  auto wait = self->host_.reload_after_crash(self->options_.id);
  std::cerr << "korvane: the web process of \"" << self->options_.label << "\" ended (reason " << reason << "); "
            << (wait ? "reloading the page in " + std::to_string(wait->count()) + " ms" : "the page is not reloaded")
            << "\n";
  if (wait) {
    self->reload_after(*wait);
  } else {
    self->left_crashed_ = true;
  }
}

void AppWebView::reload_after(std::chrono::milliseconds wait) {
  if (reload_timer_ != 0) g_source_remove(reload_timer_);
  reload_timer_ = g_timeout_add(
      static_cast<guint>(wait.count()),
      [](gpointer data) -> gboolean {
        auto* self = static_cast<AppWebView*>(data);
        self->reload_timer_ = 0;
        self->reload_page();
        return G_SOURCE_REMOVE;
      },
      this);
}

void AppWebView::on_close(WebKitWebView*, gpointer data) {
  auto* self = static_cast<AppWebView*>(data);
  self->host_.on_close_requested(self->options_.id);
}

}  // namespace korvane::shell::gtk
